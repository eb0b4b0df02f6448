// WebPageAds: the ads provider of the browser build, for the platforms whose advertisements the
// hosting web page shows (ads providers TarsaGames and VKontakte). Its Extern operations call
// the page's services (engine::HostPage); the page answers later through the scene object
// "JSCallbacks", whose records (AdsPlatformEvent) the wrapper handles like any provider's.
//
// The visibility flags follow those records: set after the wrapper has handled a Begin, cleared
// after a Close or an Error, so while a record is being handled a flag still shows the state
// before it (as the Android provider does). The page reports no banner events: the banner's
// flag is set by the show call and cleared by the hide call.
#pragma once

#include <memory>

#include "Modules/Common/AdsWrapper.h"

namespace engine {
class HostPage;
}

namespace tarsa {

class WebPageAds final : public AdsWrapper {
 public:
  // The page's service names.
  static constexpr const char* kShowInterstitial = "ShowInterstitial";
  static constexpr const char* kShowRewarded = "ShowRewarded";
  static constexpr const char* kShowBanner = "ShowBanner";
  static constexpr const char* kHideBanner = "HideBanner";

  // Builds the provider in the wrapper's two phases, then starts following the page's answers.
  // `page` defaults to the running engine's host page; it must outlive the provider's use of it.
  static std::shared_ptr<WebPageAds> Create(const std::shared_ptr<IEventAggregator>& eventAggregator,
                                            std::shared_ptr<IEventDispatcher> eventDispatcher,
                                            std::shared_ptr<IRewardsTemplate> rewardsTemplate,
                                            std::shared_ptr<RuntimeSettings> runtimeSettings,
                                            engine::HostPage* page = nullptr);
  WebPageAds(ConstructionKey, const std::shared_ptr<IEventAggregator>& eventAggregator,
             std::shared_ptr<IEventDispatcher> eventDispatcher, std::shared_ptr<IRewardsTemplate> rewardsTemplate,
             std::shared_ptr<RuntimeSettings> runtimeSettings, engine::HostPage& page);
  ~WebPageAds() override;

 protected:
  bool IsAdblockDetectedExtern() const override { return false; }
  bool IsBannerVisibleExtern() const override { return isBannerVisible; }
  void InvokeBannerExtern() override;
  void DisableBannerExtern() override;
  bool IsInterstitialVisibleExtern() const override;
  void InvokeInterstitialExtern() override;
  bool IsRewardedVisibleExtern() const override;
  void InvokeRewardedExtern() override;

 private:
  class Visibility;  // follows the page's answers on the bus, after the wrapper
  void ConnectService();

  engine::HostPage& page;
  std::weak_ptr<IEventAggregator> bus_;
  std::shared_ptr<Visibility> visibility_;
  bool isBannerVisible = false;
};

}  // namespace tarsa
