// IAdsCallbacks: the ads life cycle as operations, for a game that prefers an object to
// callbacks. Nothing in the SDK implements or calls it.
#pragma once

namespace tarsa {

// The ads life cycle, one operation per step.
class IAdsCallbacks {
 public:
  virtual ~IAdsCallbacks() = default;
  // A pre-roll advertisement came on screen.
  virtual void OnPreloaderBegin() = 0;
  // The pre-roll advertisement went away.
  virtual void OnPreloaderClose() = 0;
  // An interstitial came on screen.
  virtual void OnInterstitialBegin() = 0;
  // The interstitial closed.
  virtual void OnInterstitialClose() = 0;
  // A rewarded advertisement came on screen.
  virtual void OnRewardedBegin() = 0;
  // The rewarded advertisement closed, with or without the reward.
  virtual void OnRewardedClose() = 0;
  // The player earned the reward.
  virtual void OnRewardedSuccess() = 0;
};

}  // namespace tarsa
