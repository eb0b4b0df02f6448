// IAdsState: what the ads module can tell about itself right now.
#pragma once

namespace tarsa {

// Each answer is read when asked (nothing is cached), on the main thread.
class IAdsState {
 public:
  virtual ~IAdsState() = default;
  // An ad blocker keeps advertisements from showing (false for the Android providers; in
  // development mode, the RuntimeSettings switch EditorAdblockDetected).
  virtual bool IsAdblockDetected() const = 0;
  // The no-ads switch of EnableNoAds is on and honoured by the provider.
  virtual bool IsNoAdsActive() const = 0;
  // A pre-roll advertisement shown before the game is on screen.
  virtual bool IsPreloaderVisible() const = 0;
  // A banner can be shown now.
  virtual bool IsBannerReady() const = 0;
  // The banner is on screen.
  virtual bool IsBannerVisible() const = 0;
  // An interstitial request would not be refused by the cooldown: none has closed yet, or the
  // last one closed more than 60 s of wall-clock time ago.
  virtual bool IsInterstitialReady() const = 0;
  // An interstitial is on screen (the game is paused meanwhile).
  virtual bool IsInterstitialVisible() const = 0;
  // The countdown before an interstitial is on screen.
  virtual bool IsCountdownVisible() const = 0;
  // A rewarded advertisement can be asked for (always, for the providers of this SDK).
  virtual bool IsRewardedReady() const = 0;
  // A rewarded advertisement is on screen.
  virtual bool IsRewardedVisible() const = 0;
};

}  // namespace tarsa
