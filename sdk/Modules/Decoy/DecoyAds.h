// DecoyAds: the stand-by ads provider. It shows nothing and publishes nothing but log lines,
// and answers callbacks at once so that a game goes on: an interstitial counts as finished, a
// rewarded advertisement as not ready. Every state reads false.
#pragma once

#include <memory>

#include "CoreInterfaces/IEventAggregator.h"
#include "Interfaces/Ads/IAds.h"

namespace tarsa {

class DecoyAds final : public IAds {
 public:
  explicit DecoyAds(const std::shared_ptr<IEventAggregator>& eventAggregator);

  bool IsAdblockDetected() const override { return isAdblockDetected; }
  bool IsNoAdsActive() const override { return isNoAdsActive; }
  bool IsPreloaderVisible() const override { return isPreloaderVisible; }
  bool IsBannerReady() const override { return isBannerReady; }
  bool IsBannerVisible() const override { return isBannerVisible; }
  bool IsInterstitialReady() const override { return isInterstitialReady; }
  bool IsInterstitialVisible() const override { return isInterstitialVisible; }
  bool IsCountdownVisible() const override { return isCountdownVisible; }
  bool IsRewardedReady() const override { return isRewardedReady; }
  bool IsRewardedVisible() const override { return isRewardedVisible; }

  void EnableNoAds() override;
  void DisableNoAds() override;
  void InvokeBanner() override;
  void RefreshBanner() override;
  void DisableBanner() override;
  OptionalDateTime GetLastInterstitialClose() const override { return {}; }
  void InvokeInterstitial(Action onAnyClose) override;
  void InvokeInterstitial(bool ignoreOnce, Action onAnyClose) override;
  void InvokeCountdown(std::int32_t warningSeconds, std::int32_t pauseSeconds, Action onAnyClose, Action afterWarning,
                       Action afterPause) override;
  OptionalDateTime GetLastRewardedClose() const override { return {}; }
  OptionalDateTime GetLastRewardedClose(const std::string&) const override { return {}; }
  void InvokeRewarded(const std::string& rewardTag, Action onNotReady, Action onAnyClose) override;
  void InvokeRewarded(Action onSuccess, Action onNotReady, Action onAnyClose, const std::string& rewardTag) override;
  // The two forms outside the interface; both only call onNotReady.
  void InvokeRewarded(const std::string& rewardTag, const Action& onNotReady);
  void InvokeRewarded(const Action& onSuccess, const Action& onNotReady, const std::string& rewardTag);

 private:
  void Log(std::string message) const;

  // Weak: a module the bus may hold must not hold the bus back.
  std::weak_ptr<IEventAggregator> eventAggregator;
  bool isAdblockDetected = false;
  bool isNoAdsActive = false;
  bool isPreloaderVisible = false;
  bool isBannerReady = false;
  bool isBannerVisible = false;
  bool isInterstitialReady = false;
  bool isInterstitialVisible = false;
  bool isCountdownVisible = false;
  bool isRewardedReady = false;
  bool isRewardedVisible = false;
};

}  // namespace tarsa
