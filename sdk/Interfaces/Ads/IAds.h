// IAds: the game's way to show advertisements (banner, interstitials with an optional
// countdown, rewarded advertisements).
//
// A callback is a parameterless action that may be empty; an operation calls it only when it
// is set. Close times are local wall-clock date-times, absent until the first close.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Interfaces/Ads/IAdsState.h"

namespace tarsa {

using Action = std::function<void()>;
using OptionalDateTime = std::optional<std::chrono::system_clock::time_point>;

class IAds : public IAdsState {
 public:
  // [SECTION] No-ads switch
  virtual void EnableNoAds() = 0;
  virtual void DisableNoAds() = 0;

  // [SECTION] Banner
  virtual void InvokeBanner() = 0;
  virtual void RefreshBanner() = 0;
  virtual void DisableBanner() = 0;

  // [SECTION] Interstitial
  virtual OptionalDateTime GetLastInterstitialClose() const = 0;
  // `onAnyClose` runs when the advertisement ends, however it ends, or at once when refused.
  virtual void InvokeInterstitial(Action onAnyClose) = 0;
  virtual void InvokeInterstitial(bool ignoreOnce, Action onAnyClose) = 0;
  // A warning count of `warningSeconds`, then a paused count of `pauseSeconds`, then the
  // interstitial; `afterWarning` and `afterPause` mark the two steps.
  virtual void InvokeCountdown(std::int32_t warningSeconds, std::int32_t pauseSeconds, Action onAnyClose,
                               Action afterWarning, Action afterPause) = 0;

  // [SECTION] Rewarded
  virtual OptionalDateTime GetLastRewardedClose() const = 0;
  virtual OptionalDateTime GetLastRewardedClose(const std::string& rewardTag) const = 0;
  // Pays out through the rewards template's action for `rewardTag`.
  virtual void InvokeRewarded(const std::string& rewardTag, Action onNotReady, Action onAnyClose) = 0;
  virtual void InvokeRewarded(Action onSuccess, Action onNotReady, Action onAnyClose, const std::string& rewardTag) = 0;
};

}  // namespace tarsa
