// IAdsState: what the ads module can tell about itself right now.
#pragma once

namespace tarsa {

class IAdsState {
 public:
  virtual ~IAdsState() = default;
  virtual bool IsAdblockDetected() const = 0;
  virtual bool IsNoAdsActive() const = 0;
  virtual bool IsPreloaderVisible() const = 0;
  virtual bool IsBannerReady() const = 0;
  virtual bool IsBannerVisible() const = 0;
  virtual bool IsInterstitialReady() const = 0;
  virtual bool IsInterstitialVisible() const = 0;
  virtual bool IsCountdownVisible() const = 0;
  virtual bool IsRewardedReady() const = 0;
  virtual bool IsRewardedVisible() const = 0;
};

}  // namespace tarsa
