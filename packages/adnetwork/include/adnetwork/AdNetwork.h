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
inline constexpr int Interstitial = 1;
inline constexpr int Banner = 2;
inline constexpr int RewardedVideo = 4;
inline constexpr int MediumRectangle = 8;
inline constexpr int All = Interstitial | Banner | RewardedVideo | MediumRectangle;  // 15
}  // namespace AdType

// How Show presents an ad.
namespace ShowStyle {
inline constexpr int Interstitial = 1;
inline constexpr int BannerBottom = 2;
inline constexpr int RewardedVideo = 32;
}  // namespace ShowStyle

// [SECTION] Callbacks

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
std::string_view CallbackName(Callback callback);

using Handler = std::function<void()>;
using PrecacheHandler = std::function<void(bool isPrecache)>;                           // rewarded video loaded
using ClosedHandler = std::function<void(bool finished)>;                               // rewarded video closed
using RewardHandler = std::function<void(double amount, const std::string& currency)>;  // finished

// Told when initialisation has finished, with the errors met (none on success). Optional.
class InitializationListener {
 public:
  virtual ~InitializationListener() = default;
  virtual void OnInitializationFinished(const std::vector<std::string>& errors) = 0;
};

// [SECTION] Plugin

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

  // Handler registration; a later registration of the same callback replaces the earlier one.
  void SetSdkInitialized(Handler h) { Store(Callback::SdkInitialized, handlers_.sdkInitialized, std::move(h)); }
  void SetInterstitialLoaded(Handler h) {
    Store(Callback::InterstitialLoaded, handlers_.interstitialLoaded, std::move(h));
  }
  void SetInterstitialFailedToLoad(Handler h) {
    Store(Callback::InterstitialFailedToLoad, handlers_.interstitialFailedToLoad, std::move(h));
  }
  void SetInterstitialShown(Handler h) {
    Store(Callback::InterstitialShown, handlers_.interstitialShown, std::move(h));
  }
  void SetInterstitialShowFailed(Handler h) {
    Store(Callback::InterstitialShowFailed, handlers_.interstitialShowFailed, std::move(h));
  }
  void SetInterstitialClosed(Handler h) {
    Store(Callback::InterstitialClosed, handlers_.interstitialClosed, std::move(h));
  }
  void SetInterstitialClicked(Handler h) {
    Store(Callback::InterstitialClicked, handlers_.interstitialClicked, std::move(h));
  }
  void SetInterstitialExpired(Handler h) {
    Store(Callback::InterstitialExpired, handlers_.interstitialExpired, std::move(h));
  }
  void SetRewardedVideoLoaded(PrecacheHandler h) {
    Store(Callback::RewardedVideoLoaded, handlers_.rewardedVideoLoaded, std::move(h));
  }
  void SetRewardedVideoFailedToLoad(Handler h) {
    Store(Callback::RewardedVideoFailedToLoad, handlers_.rewardedVideoFailedToLoad, std::move(h));
  }
  void SetRewardedVideoShown(Handler h) {
    Store(Callback::RewardedVideoShown, handlers_.rewardedVideoShown, std::move(h));
  }
  void SetRewardedVideoShowFailed(Handler h) {
    Store(Callback::RewardedVideoShowFailed, handlers_.rewardedVideoShowFailed, std::move(h));
  }
  void SetRewardedVideoClosed(ClosedHandler h) {
    Store(Callback::RewardedVideoClosed, handlers_.rewardedVideoClosed, std::move(h));
  }
  void SetRewardedVideoFinished(RewardHandler h) {
    Store(Callback::RewardedVideoFinished, handlers_.rewardedVideoFinished, std::move(h));
  }
  void SetRewardedVideoClicked(Handler h) {
    Store(Callback::RewardedVideoClicked, handlers_.rewardedVideoClicked, std::move(h));
  }
  void SetRewardedVideoExpired(Handler h) {
    Store(Callback::RewardedVideoExpired, handlers_.rewardedVideoExpired, std::move(h));
  }
  void SetBannerLoaded(Handler h) { Store(Callback::BannerLoaded, handlers_.bannerLoaded, std::move(h)); }
  void SetBannerFailedToLoad(Handler h) {
    Store(Callback::BannerFailedToLoad, handlers_.bannerFailedToLoad, std::move(h));
  }
  void SetBannerShown(Handler h) { Store(Callback::BannerShown, handlers_.bannerShown, std::move(h)); }
  void SetBannerShowFailed(Handler h) { Store(Callback::BannerShowFailed, handlers_.bannerShowFailed, std::move(h)); }
  void SetBannerClicked(Handler h) { Store(Callback::BannerClicked, handlers_.bannerClicked, std::move(h)); }
  void SetBannerExpired(Handler h) { Store(Callback::BannerExpired, handlers_.bannerExpired, std::move(h)); }

 protected:
  struct Handlers {
    Handler sdkInitialized;
    Handler interstitialLoaded, interstitialFailedToLoad, interstitialShown, interstitialShowFailed, interstitialClosed,
        interstitialClicked, interstitialExpired;
    PrecacheHandler rewardedVideoLoaded;
    Handler rewardedVideoFailedToLoad, rewardedVideoShown, rewardedVideoShowFailed;
    ClosedHandler rewardedVideoClosed;
    RewardHandler rewardedVideoFinished;
    Handler rewardedVideoClicked, rewardedVideoExpired;
    Handler bannerLoaded, bannerFailedToLoad, bannerShown, bannerShowFailed, bannerClicked, bannerExpired;
  };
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
