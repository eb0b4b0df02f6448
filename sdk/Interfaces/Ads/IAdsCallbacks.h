// IAdsCallbacks: the ads life cycle as operations, for a game that prefers an object to
// callbacks. Nothing in the SDK implements or calls it.
#pragma once

namespace tarsa {

class IAdsCallbacks {
 public:
  virtual ~IAdsCallbacks() = default;
  virtual void OnPreloaderBegin() = 0;
  virtual void OnPreloaderClose() = 0;
  virtual void OnInterstitialBegin() = 0;
  virtual void OnInterstitialClose() = 0;
  virtual void OnRewardedBegin() = 0;
  virtual void OnRewardedClose() = 0;
  virtual void OnRewardedSuccess() = 0;
};

}  // namespace tarsa
