// AdsWrapper: the rules around a real advertising service, whatever the service.
//
// [SECTION] What it owns
//   - readiness and the 60-second interstitial cooldown (on the engine's wall clock);
//   - refusing a request while an advertisement of that kind is visible, or asked for and not
//     ended yet (every accepted request ends with its provider's Close or Error report, so a
//     second request never replaces the callbacks of one in progress);
//   - interrupting a running countdown, remembering callbacks and close times;
//   - the preroll watch: an interstitial already on screen when the SDK starts pauses the game.
// A request is announced as an AdsMasterEvent; the overlay answers with an OverlayMasterEvent
// "loading" record and only then is the provider asked to show. The provider reports back with
// AdsPlatformEvent records. A provider that cannot show what it was asked for reports an Error
// at once, so the request ends with its callbacks instead of waiting for nothing.
//
// [SECTION] Building a provider
// A provider derives from this class and supplies the eight ...Extern operations. Construction
// takes two phases, because subscribing needs the object's shared pointer and the preroll watch
// asks the provider (a virtual call) whether an interstitial is visible, which must reach the
// finished provider and name it in the log:
//
//   auto provider = std::make_shared<MyAds>(ConstructionKey{}, bus, dispatcher, rewards, settings);
//   provider->Start();            // subscribe, then run the preroll watch's first step
//   provider->ConnectService();   // the provider's own start-up steps
//
// Every log record names the provider's class as its source.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "CoreInterfaces/IEventAggregator.h"
#include "CoreInterfaces/IEventDispatcher.h"
#include "Interfaces/Ads/IAds.h"
#include "Modules/Core/MasterEvents.h"
#include "Modules/Core/PlatformEvents.h"
#include "Modules/Core/RuntimeSettings.h"

namespace tarsa {

class IRewardsTemplate;

class AdsWrapper : public IAds,
                   public ISubscriber<AdsPlatformEvent>,
                   public ISubscriber<OverlayMasterEvent>,
                   public std::enable_shared_from_this<AdsWrapper> {
 public:
  ~AdsWrapper() override;
  AdsWrapper(const AdsWrapper&) = delete;
  AdsWrapper& operator=(const AdsWrapper&) = delete;

  // [SECTION] State
  bool IsAdblockDetected() const final;
  bool IsNoAdsActive() const final { return false; }
  bool IsPreloaderVisible() const final { return isPreloaderVisible; }
  bool IsBannerReady() const final { return true; }
  bool IsBannerVisible() const final;
  bool IsInterstitialReady() const final;
  bool IsInterstitialVisible() const final;
  bool IsCountdownVisible() const final { return isCountdownVisible; }
  bool IsRewardedReady() const final { return true; }
  bool IsRewardedVisible() const final;

  // [SECTION] Requests
  // The no-ads switch changes nothing here and logs nothing.
  void EnableNoAds() final {}
  void DisableNoAds() final {}
  void InvokeBanner() final;
  void RefreshBanner() final;
  void DisableBanner() final;
  OptionalDateTime GetLastInterstitialClose() const final { return lastInterstitialClose; }
  void InvokeInterstitial(Action onAnyClose) final;
  void InvokeInterstitial(bool ignoreOnce, Action onAnyClose) final;
  void InvokeCountdown(std::int32_t warningSeconds, std::int32_t pauseSeconds, Action onAnyClose, Action afterWarning,
                       Action afterPause) final;
  OptionalDateTime GetLastRewardedClose() const final { return lastRewardedClose; }
  OptionalDateTime GetLastRewardedClose(const std::string& rewardTag) const final;
  void InvokeRewarded(const std::string& rewardTag, Action onNotReady, Action onAnyClose) final;
  void InvokeRewarded(Action onSuccess, Action onNotReady, Action onAnyClose, const std::string& rewardTag) final;
  // Rewarded request without a close callback.
  void InvokeRewarded(Action onSuccess, Action onNotReady, const std::string& rewardTag);

  // [SECTION] Reports from the provider and the overlay
  void OnEvent(const AdsPlatformEvent& eventToHandle) final;
  void OnEvent(const OverlayMasterEvent& eventToHandle) final;

  // Second construction phase: subscribes to AdsPlatformEvent, then OverlayMasterEvent, and
  // starts the preroll watch. Call once, on the finished provider held by a shared pointer.
  void Start();

 protected:
  // Only providers can build the wrapper; `ConstructionKey{}` must be spelled out.
  struct ConstructionKey {
    explicit ConstructionKey() = default;
  };
  AdsWrapper(const std::shared_ptr<IEventAggregator>& eventAggregator,
             std::shared_ptr<IEventDispatcher> eventDispatcher, std::shared_ptr<IRewardsTemplate> rewardsTemplate,
             std::shared_ptr<RuntimeSettings> runtimeSettings);

  // [SECTION] The provider's operations
  virtual bool IsAdblockDetectedExtern() const = 0;
  virtual bool IsBannerVisibleExtern() const = 0;
  virtual void InvokeBannerExtern() = 0;
  virtual void DisableBannerExtern() = 0;
  virtual bool IsInterstitialVisibleExtern() const = 0;
  virtual void InvokeInterstitialExtern() = 0;
  virtual bool IsRewardedVisibleExtern() const = 0;
  virtual void InvokeRewardedExtern() = 0;

  // Log records on behalf of the provider.
  void LogMessage(std::string message) const;
  void LogWarning(std::string message) const;
  template <class T>
  void Publish(const T& record) const {
    if (auto bus = eventAggregator.lock()) bus->Publish(record);
  }

 private:
  static engine::Routine PrerollHandler(std::weak_ptr<AdsWrapper> wrapper);

  // [SECTION] Platform layer: the editor has no advertising service.
  bool IsAdblockDetectedByPlatform() const;
  bool IsBannerVisibleByPlatform() const;
  void InvokeBannerByPlatform();
  void DisableBannerByPlatform();
  bool IsInterstitialVisibleByPlatform() const;
  bool IsRewardedVisibleByPlatform() const;
  void InvokeInterstitialByPlatform();
  void InvokeCountdownByPlatform(std::int32_t warningSeconds, std::int32_t pauseSeconds);
  void InterruptCountdown();
  void InvokeRewardedByPlatform();

  static bool IsEditor();
  static OptionalDateTime::value_type Now();

  // Weak: the bus holds this module, and a strong pointer back would keep both alive forever.
  std::weak_ptr<IEventAggregator> eventAggregator;
  std::shared_ptr<IEventDispatcher> eventDispatcher;
  std::shared_ptr<RuntimeSettings> runtimeSettings;
  std::shared_ptr<IRewardsTemplate> rewardsTemplate;
  std::optional<std::string> rewardTag;
  Action rewardedSuccess;
  Action rewardedClose;
  OptionalDateTime lastRewardedClose;
  std::map<std::string, OptionalDateTime> lastRewardedCloseByTag;
  Action interstitialClose;
  Action countdownBeforePause;
  Action countdownAfterPause;
  OptionalDateTime lastInterstitialClose;
  bool isPreloaderVisible = false;
  bool isCountdownVisible = false;
  // From an accepted request (for the interstitial, also a countdown's) to its Close or Error.
  bool interstitialPending = false;
  bool rewardedPending = false;
  bool started_ = false;
};

}  // namespace tarsa
