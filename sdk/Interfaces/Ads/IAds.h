// IAds: the game's way to show advertisements (banner, interstitials with an optional
// countdown, rewarded advertisements).
//
// A callback is a parameterless action that may be empty; an operation calls it only when it
// is set. Close times are local wall-clock date-times, absent until the first close.
//
// Thread and clock: every operation is called on the engine's main thread, and every callback
// runs there too, from a later frame (the ad network reports on the main loop) or, when a
// request is refused, inside the call. The interstitial cooldown counts wall-clock time (60 s
// after the last close); the countdown counts real time, unaffected by the time scale. Nothing
// here throws for a refused request: a refusal is a warning in the log ("Interstitial is not
// ready.", "Interstitial is already visible.") and, where the operation says so, a callback.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "IAdsState.h"

namespace tarsa {

// A parameterless callback; an empty one is skipped.
using Action = std::function<void()>;
// A local wall-clock date-time, or none.
using OptionalDateTime = std::optional<std::chrono::system_clock::time_point>;

class IAds : public IAdsState {
 public:
  // [SECTION] No-ads switch
  // Turns advertisements off, for a player who paid for that. Providers that have no such
  // switch accept the call and change nothing: IsNoAdsActive says whether it took effect.
  virtual void EnableNoAds() = 0;
  // Turns the no-ads switch off again.
  virtual void DisableNoAds() = 0;

  // [SECTION] Banner
  // Shows the banner at the bottom of the screen; a banner already visible is left as it is
  // (a warning). It stays until DisableBanner.
  virtual void InvokeBanner() = 0;
  // Asks for a fresh banner where the provider supports it; only logged otherwise.
  virtual void RefreshBanner() = 0;
  // Hides the banner; a warning when none is visible.
  virtual void DisableBanner() = 0;

  // [SECTION] Interstitial
  // When the last interstitial closed (wall clock); none before the first close. An interstitial
  // that failed to show records no close.
  virtual OptionalDateTime GetLastInterstitialClose() const = 0;
  // Shows a full-screen interstitial. While it is on screen the SDK pauses the game (time scale
  // 0, audio muted, UI input off) and gives everything back when it closes. Refused, with a
  // warning, within 60 s of wall-clock time of the last close ("not ready": `onAnyClose` runs at
  // once) and while one is already visible or asked for and not ended yet, so also a second
  // request in the same frame ("Interstitial is already visible.", no callback). A countdown on
  // screen is interrupted. When the network has nothing loaded the request ends at once as a
  // failed show (a warning, `onAnyClose`). `onAnyClose` runs when the advertisement ends,
  // however it ends, or at once when refused for the cooldown.
  virtual void InvokeInterstitial(Action onAnyClose) = 0;
  // The same; `ignoreOnce` is logged and otherwise has no effect in this SDK.
  virtual void InvokeInterstitial(bool ignoreOnce, Action onAnyClose) = 0;
  // A warning count of `warningSeconds`, then a paused count of `pauseSeconds`, then the
  // interstitial; `afterWarning` and `afterPause` mark the two steps. Both counts are in seconds
  // of real time, drawn by the SDK's overlay. Refused like InvokeInterstitial: within the
  // cooldown `onAnyClose` runs at once; while any advertisement or countdown is on screen, or
  // asked for and not ended yet, nothing runs ("Ad is already visible.").
  virtual void InvokeCountdown(std::int32_t warningSeconds, std::int32_t pauseSeconds, Action onAnyClose,
                               Action afterWarning, Action afterPause) = 0;

  // [SECTION] Rewarded
  // When the last rewarded advertisement closed (wall clock), whatever its tag; none before.
  virtual OptionalDateTime GetLastRewardedClose() const = 0;
  // When the last rewarded advertisement requested under `rewardTag` closed; none before.
  virtual OptionalDateTime GetLastRewardedClose(const std::string& rewardTag) const = 0;
  // Shows a rewarded advertisement (the game is paused meanwhile, as for an interstitial) and
  // pays out through the rewards template's action for `rewardTag` when the player has earned
  // it. A rewarded advertisement already visible, or asked for and not ended yet, refuses the
  // request ("Rewarded is already visible.", no callback). When the network has nothing loaded
  // the request ends at once as a failed show (a warning, then the callbacks of a failed show).
  // `onNotReady` is kept for providers that can be out of rewarded advertisements; the
  // providers of this SDK never call it. `onAnyClose` runs when it ends, however it ends. The
  // template's action throws MissingObjectError when no rewards template is known.
  virtual void InvokeRewarded(const std::string& rewardTag, Action onNotReady, Action onAnyClose) = 0;
  // The same, with the reward paid by calling `onSuccess` instead of the template. A failed
  // show still calls `onSuccess`: the player is not punished for the network's error.
  virtual void InvokeRewarded(Action onSuccess, Action onNotReady, Action onAnyClose, const std::string& rewardTag) = 0;
};

}  // namespace tarsa
