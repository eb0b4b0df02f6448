// AppodealAds: the ads provider of the Android build. It connects the wrapper's eight Extern
// operations to the ad network's client plugin and turns the plugin's callbacks into log
// records and AdsPlatformEvent records; every request rule lives in AdsWrapper.
//
// Each callback logs, then publishes, then updates its visibility flag, so while an event is
// being handled the flag still shows the state before it. The flag follows the callback even
// when a handler of the event fails; the failure itself goes on to the plugin.
// The plugin reports no hide: DisableBanner clears the banner's flag itself. A show asked for
// while the plugin has nothing loaded is reported as a failed show at once (the plugin would
// report nothing), so the request still ends with its callbacks.
#pragma once

#include <adnetwork/AdNetwork.h>

#include <memory>

#include "Modules/Common/AdsWrapper.h"

namespace tarsa {

class AppodealAds final : public AdsWrapper {
 public:
  // Builds the provider in the wrapper's two phases (subscriptions and preroll watch first),
  // then starts the plugin: the application key of the running platform (Android or iPhone,
  // otherwise empty) with every ad type. `plugin` defaults to the running engine's test
  // network; it must outlive the provider's use of it.
  static std::shared_ptr<AppodealAds> Create(const std::shared_ptr<IEventAggregator>& eventAggregator,
                                             std::shared_ptr<IEventDispatcher> eventDispatcher,
                                             std::shared_ptr<IRewardsTemplate> rewardsTemplate,
                                             std::shared_ptr<RuntimeSettings> runtimeSettings,
                                             adnetwork::Plugin* plugin = nullptr);
  AppodealAds(ConstructionKey, const std::shared_ptr<IEventAggregator>& eventAggregator,
              std::shared_ptr<IEventDispatcher> eventDispatcher, std::shared_ptr<IRewardsTemplate> rewardsTemplate,
              std::shared_ptr<RuntimeSettings> runtimeSettings, adnetwork::Plugin& plugin);

 protected:
  bool IsAdblockDetectedExtern() const override { return false; }
  bool IsBannerVisibleExtern() const override { return isBannerVisible; }
  void InvokeBannerExtern() override;
  void DisableBannerExtern() override;
  bool IsInterstitialVisibleExtern() const override { return isInterstitialVisible; }
  void InvokeInterstitialExtern() override;
  bool IsRewardedVisibleExtern() const override { return isRewardedVisible; }
  void InvokeRewardedExtern() override;

 private:
  // Chooses the key, registers the handlers around the plugin's initialisation.
  void ConnectService();
  // Publishes `record`, then sets `flag` to `value` whether or not a handler of it throws.
  void PublishThenSet(const AdsPlatformEvent& record, bool& flag, bool value);
  // A handler that reaches this provider while it exists, and does nothing after.
  template <class... Args, class F>
  auto Handler(F body);

  adnetwork::Plugin& plugin;
  std::shared_ptr<RuntimeSettings> settings_;
  bool isBannerVisible = false;
  bool isInterstitialVisible = false;
  bool isRewardedVisible = false;
};

}  // namespace tarsa
