// The ad network's client plugin as the game sees it: start the service, ask whether an ad of a
// type is loaded, show one in a style, hide the banner, and hear about each ad's life through
// one registered handler per callback.
//
// [SECTION] Constants   ad types (a mask at start) and show styles
// [SECTION] Callbacks   the names of the twenty-two handlers, for logs and tests
// [SECTION] Plugin      the operations; a network implementation derives from it
//
// Every handler is called on the main loop, once per occurrence, never from inside the call
// that caused it (Show reports "shown" on a later frame). A handler that is not registered is
// simply not called.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace adnetwork {

// [SECTION] Constants

// Ad types; Initialize takes a mask of them, IsLoaded and Hide take one.
namespace AdType {
inline constexpr int Interstitial = 1;     // full-screen advertisement with a close button
inline constexpr int Banner = 2;           // strip at the bottom of the screen
inline constexpr int RewardedVideo = 4;    // video that pays a reward when watched
inline constexpr int MediumRectangle = 8;  // boxed advertisement inside the game's screen
inline constexpr int All = Interstitial | Banner | RewardedVideo | MediumRectangle;  // 15
}  // namespace AdType

// How Show presents an ad.
namespace ShowStyle {
inline constexpr int Interstitial = 1;    // full screen
inline constexpr int BannerBottom = 2;    // the banner at the bottom
inline constexpr int RewardedVideo = 32;  // full screen, with the reward
}  // namespace ShowStyle

// [SECTION] Callbacks

// The callbacks a network raises.
enum class Callback {
  SdkInitialized,
  InterstitialLoaded,
  InterstitialFailedToLoad,
  InterstitialShown,
  InterstitialShowFailed,
  InterstitialClosed,
  InterstitialClicked,
  InterstitialExpired,
  RewardedVideoLoaded,
  RewardedVideoFailedToLoad,
  RewardedVideoShown,
  RewardedVideoShowFailed,
  RewardedVideoClosed,
  RewardedVideoFinished,
  RewardedVideoClicked,
  RewardedVideoExpired,
  BannerLoaded,
  BannerFailedToLoad,
  BannerShown,
  BannerShowFailed,
  BannerClicked,
  BannerExpired,
};
// The callback's name ("InterstitialShown"), for logs and tests.
std::string_view CallbackName(Callback callback);

// A handler without arguments.
using Handler = std::function<void()>;
using PrecacheHandler = std::function<void(bool isPrecache)>;                           // rewarded video loaded
using ClosedHandler = std::function<void(bool finished)>;                               // rewarded video closed
using RewardHandler = std::function<void(double amount, const std::string& currency)>;  // finished

// Told when initialisation has finished, with the errors met (none on success). Optional.
class InitializationListener {
 public:
  virtual ~InitializationListener() = default;
  // Initialisation has finished; `errors` is empty on success.
  virtual void OnInitializationFinished(const std::vector<std::string>& errors) = 0;
};

// [SECTION] Plugin

// An ad network's client plugin. Call it on the main thread; it reports on the main loop.
class Plugin {
 public:
  virtual ~Plugin() = default;

  // Starts the service for the ad types in `adTypes`. `appKey` is passed on unchanged and is
  // never written to a log. `listener` may be null.
  virtual void Initialize(const std::string& appKey, int adTypes, InitializationListener* listener) = 0;
  // An ad of `adType` is ready to show.
  virtual bool IsLoaded(int adType) = 0;
  // Shows an ad in `showStyle`; false when nothing could be shown. The outcome arrives through
  // the callbacks.
  virtual bool Show(int showStyle) = 0;
  // Hides the ad of `adType` (the banner).
  virtual void Hide(int adType) = 0;

  // [SECTION] Handler registration: a later registration of the same callback replaces the
  // earlier one; every handler runs on the main loop, once per occurrence.

  // The service has started.
  void SetSdkInitialized(Handler h) { Store(Callback::SdkInitialized, handlers_.sdkInitialized, std::move(h)); }
  // An interstitial has loaded and can be shown.
  void SetInterstitialLoaded(Handler h) {
    Store(Callback::InterstitialLoaded, handlers_.interstitialLoaded, std::move(h));
  }
  // Loading an interstitial failed (the network tries again later).
  void SetInterstitialFailedToLoad(Handler h) {
    Store(Callback::InterstitialFailedToLoad, handlers_.interstitialFailedToLoad, std::move(h));
  }
  // An interstitial came on screen.
  void SetInterstitialShown(Handler h) {
    Store(Callback::InterstitialShown, handlers_.interstitialShown, std::move(h));
  }
  // Showing an interstitial failed.
  void SetInterstitialShowFailed(Handler h) {
    Store(Callback::InterstitialShowFailed, handlers_.interstitialShowFailed, std::move(h));
  }
  // The player closed the interstitial.
  void SetInterstitialClosed(Handler h) {
    Store(Callback::InterstitialClosed, handlers_.interstitialClosed, std::move(h));
  }
  // The player clicked the interstitial.
  void SetInterstitialClicked(Handler h) {
    Store(Callback::InterstitialClicked, handlers_.interstitialClicked, std::move(h));
  }
  // A loaded interstitial expired before it was shown.
  void SetInterstitialExpired(Handler h) {
    Store(Callback::InterstitialExpired, handlers_.interstitialExpired, std::move(h));
  }
  // A rewarded video has loaded (`isPrecache`: a cheap, precached one).
  void SetRewardedVideoLoaded(PrecacheHandler h) {
    Store(Callback::RewardedVideoLoaded, handlers_.rewardedVideoLoaded, std::move(h));
  }
  // Loading a rewarded video failed.
  void SetRewardedVideoFailedToLoad(Handler h) {
    Store(Callback::RewardedVideoFailedToLoad, handlers_.rewardedVideoFailedToLoad, std::move(h));
  }
  // A rewarded video came on screen.
  void SetRewardedVideoShown(Handler h) {
    Store(Callback::RewardedVideoShown, handlers_.rewardedVideoShown, std::move(h));
  }
  // Showing a rewarded video failed.
  void SetRewardedVideoShowFailed(Handler h) {
    Store(Callback::RewardedVideoShowFailed, handlers_.rewardedVideoShowFailed, std::move(h));
  }
  // The rewarded video closed (`finished`: watched to the end).
  void SetRewardedVideoClosed(ClosedHandler h) {
    Store(Callback::RewardedVideoClosed, handlers_.rewardedVideoClosed, std::move(h));
  }
  // The player earned the reward (`amount` of `currency`).
  void SetRewardedVideoFinished(RewardHandler h) {
    Store(Callback::RewardedVideoFinished, handlers_.rewardedVideoFinished, std::move(h));
  }
  // The player clicked the rewarded video.
  void SetRewardedVideoClicked(Handler h) {
    Store(Callback::RewardedVideoClicked, handlers_.rewardedVideoClicked, std::move(h));
  }
  // A loaded rewarded video expired before it was shown.
  void SetRewardedVideoExpired(Handler h) {
    Store(Callback::RewardedVideoExpired, handlers_.rewardedVideoExpired, std::move(h));
  }
  // A banner has loaded.
  void SetBannerLoaded(Handler h) { Store(Callback::BannerLoaded, handlers_.bannerLoaded, std::move(h)); }
  // Loading a banner failed.
  void SetBannerFailedToLoad(Handler h) {
    Store(Callback::BannerFailedToLoad, handlers_.bannerFailedToLoad, std::move(h));
  }
  // The banner came on screen.
  void SetBannerShown(Handler h) { Store(Callback::BannerShown, handlers_.bannerShown, std::move(h)); }
  // Showing the banner failed.
  void SetBannerShowFailed(Handler h) { Store(Callback::BannerShowFailed, handlers_.bannerShowFailed, std::move(h)); }
  // The player clicked the banner.
  void SetBannerClicked(Handler h) { Store(Callback::BannerClicked, handlers_.bannerClicked, std::move(h)); }
  // A loaded banner expired before it was shown.
  void SetBannerExpired(Handler h) { Store(Callback::BannerExpired, handlers_.bannerExpired, std::move(h)); }

 protected:
  // The registered handlers, one per callback (empty when not registered).
  struct Handlers {
    Handler sdkInitialized;               // SdkInitialized
    Handler interstitialLoaded;           // InterstitialLoaded
    Handler interstitialFailedToLoad;     // InterstitialFailedToLoad
    Handler interstitialShown;            // InterstitialShown
    Handler interstitialShowFailed;       // InterstitialShowFailed
    Handler interstitialClosed;           // InterstitialClosed
    Handler interstitialClicked;          // InterstitialClicked
    Handler interstitialExpired;          // InterstitialExpired
    PrecacheHandler rewardedVideoLoaded;  // RewardedVideoLoaded
    Handler rewardedVideoFailedToLoad;    // RewardedVideoFailedToLoad
    Handler rewardedVideoShown;           // RewardedVideoShown
    Handler rewardedVideoShowFailed;      // RewardedVideoShowFailed
    ClosedHandler rewardedVideoClosed;    // RewardedVideoClosed
    RewardHandler rewardedVideoFinished;  // RewardedVideoFinished
    Handler rewardedVideoClicked;         // RewardedVideoClicked
    Handler rewardedVideoExpired;         // RewardedVideoExpired
    Handler bannerLoaded;                 // BannerLoaded
    Handler bannerFailedToLoad;           // BannerFailedToLoad
    Handler bannerShown;                  // BannerShown
    Handler bannerShowFailed;             // BannerShowFailed
    Handler bannerClicked;                // BannerClicked
    Handler bannerExpired;                // BannerExpired
  };
  // The handlers registered so far, for an implementation to raise.
  const Handlers& RegisteredHandlers() const { return handlers_; }
  // Told of every registration, in order (a recording plugin in tests uses it).
  virtual void HandlerRegistered(Callback) {}

  // Calls a handler when one is registered. It runs from a copy, so a handler that registers
  // a replacement for itself finishes safely.
  template <class F, class... Args>
  static void Raise(const F& handler, Args&&... args) {
    if (!handler) return;
    F running = handler;
    running(std::forward<Args>(args)...);
  }

 private:
  template <class F>
  void Store(Callback which, F& slot, F handler) {
    slot = std::move(handler);
    HandlerRegistered(which);
  }
  Handlers handlers_;
};

}  // namespace adnetwork
