/*
 * Connects an ad plugin to the shared ads wrapper in both directions. Show and hide requests go
 * out through the Extern methods, and the plugin's reports come back through handlers registered
 * in ConnectService. The interstitial and rewarded reports that begin or end a show become
 * published events, while banner reports only move a flag; loads, clicks and expiries are
 * otherwise just logged. The three visibility flags are the shared state: the plugin's handlers
 * write them, and hiding a banner clears its flag directly. Create fixes the order, because
 * handlers can be made only once a shared pointer owns the object.
 */
#include "Modules/Shared/Ads/Appodeal/AppodealAds.h"

#include <adnetwork/TestNetwork.h>
#include <engine/Engine.h>
#include <engine/NumberText.h>

namespace tarsa {
namespace {

std::string BoolText(bool value) { return value ? "True" : "False"; }

}  // namespace

std::shared_ptr<AppodealAds> AppodealAds::Create(const std::shared_ptr<IEventAggregator>& eventAggregator,
                                                 std::shared_ptr<IEventDispatcher> eventDispatcher,
                                                 std::shared_ptr<IRewardsTemplate> rewardsTemplate,
                                                 std::shared_ptr<RuntimeSettings> runtimeSettings,
                                                 adnetwork::Plugin* plugin) {
  adnetwork::Plugin& service = plugin ? *plugin : adnetwork::TestNetwork::Current();
  auto provider = std::make_shared<AppodealAds>(ConstructionKey{}, eventAggregator, std::move(eventDispatcher),
                                                std::move(rewardsTemplate), std::move(runtimeSettings), service);
  // Start comes before ConnectService so that the wrapper is already listening when the plugin's
  // first report is published. Neither call can move into the constructor's place: ConnectService
  // builds handlers through shared_from_this, which works only after make_shared has returned.
  provider->Start();
  provider->ConnectService();
  return provider;
}

// The base receives a copy of runtimeSettings and is initialised first; only then is the parameter
// moved into settings_. Moving it into the base instead would leave settings_ null, and
// ConnectService dereferences it.
AppodealAds::AppodealAds(ConstructionKey, const std::shared_ptr<IEventAggregator>& eventAggregator,
                         std::shared_ptr<IEventDispatcher> eventDispatcher,
                         std::shared_ptr<IRewardsTemplate> rewardsTemplate,
                         std::shared_ptr<RuntimeSettings> runtimeSettings, adnetwork::Plugin& plugin)
    : AdsWrapper(eventAggregator, std::move(eventDispatcher), std::move(rewardsTemplate), runtimeSettings),
      plugin(plugin),
      settings_(std::move(runtimeSettings)) {}

void AppodealAds::PublishThenSet(const AdsPlatformEvent& record, bool& flag, bool value) {
  // The destructor runs on a normal return and while an exception unwinds, so the flag is written
  // without catching anything. For a shown interstitial, the event's handlers read false and the
  // flag turns true once Publish is left.
  struct SetOnExit {
    bool& flag;
    bool value;
    ~SetOnExit() { flag = value; }
  } set{flag, value};
  Publish(record);
}

// Args are the plugin callback's parameter types and must be spelled out by the caller, as in
// Handler<bool>, since only F can be deduced. The lambda holds a weak pointer, so a handler stored
// in the plugin does not keep the provider alive.
template <class... Args, class F>
auto AppodealAds::Handler(F body) {
  std::weak_ptr<AppodealAds> weak = std::static_pointer_cast<AppodealAds>(shared_from_this());
  return [weak, body](Args... args) {
    // The locked pointer lasts until the body returns, so the flag reference inside PublishThenSet
    // stays valid even if an event handler drops the last other owner.
    if (auto self = weak.lock()) body(*self, args...);
  };
}

void AppodealAds::ConnectService() {
  std::string appKey;
  const engine::RuntimePlatform platform = engine::Engine::Current().App().platform;
  if (platform == engine::RuntimePlatform::Android) appKey = settings_->AppodealAndroidAppKey;
  if (platform == engine::RuntimePlatform::IPhonePlayer) appKey = settings_->AppodealIOSAppKey;

  // Registered ahead of Initialize, so a completion reported from within that call still finds its
  // handler.
  plugin.SetSdkInitialized(Handler([](AppodealAds& a) { a.LogMessage("Initialization finished."); }));
  // The key goes to the plugin as it is and nowhere else.
  plugin.Initialize(appKey, adnetwork::AdType::All, nullptr);

  // [SECTION] Interstitial
  plugin.SetInterstitialLoaded(Handler([](AppodealAds& a) { a.LogMessage("Interstitial loaded."); }));
  // A failed load is not a failed show: no request ends here, so no event is published and the
  // flag stays as it is.
  plugin.SetInterstitialFailedToLoad(Handler([](AppodealAds& a) { a.LogMessage("Interstitial failed to load."); }));
  plugin.SetInterstitialShown(Handler([](AppodealAds& a) {
    a.LogMessage("Interstitial shown.");
    a.PublishThenSet(AdsPlatformEvent::interstitialBegin, a.isInterstitialVisible, true);
  }));
  plugin.SetInterstitialShowFailed(Handler([](AppodealAds& a) {
    a.LogMessage("Interstitial show failed.");
    a.PublishThenSet(AdsPlatformEvent::interstitialError, a.isInterstitialVisible, false);
  }));
  plugin.SetInterstitialClosed(Handler([](AppodealAds& a) {
    a.LogMessage("Interstitial closed.");
    a.PublishThenSet(AdsPlatformEvent::interstitialClose, a.isInterstitialVisible, false);
  }));
  plugin.SetInterstitialClicked(Handler([](AppodealAds& a) { a.LogMessage("Interstitial clicked."); }));
  plugin.SetInterstitialExpired(Handler([](AppodealAds& a) { a.LogMessage("Interstitial expired."); }));

  // [SECTION] Rewarded video
  plugin.SetRewardedVideoLoaded(Handler<bool>([](AppodealAds& a, bool isPrecache) {
    a.LogMessage("[APDEngine] [Callback] OnRewardedVideoLoaded(bool isPrecache:" + BoolText(isPrecache) + ").");
  }));
  plugin.SetRewardedVideoFailedToLoad(
      Handler([](AppodealAds& a) { a.LogMessage("[APDEngine] [Callback] OnRewardedVideoFailedToLoad()."); }));
  plugin.SetRewardedVideoShown(Handler([](AppodealAds& a) {
    a.LogMessage("[APDEngine] [Callback] OnRewardedVideoShown().");
    a.PublishThenSet(AdsPlatformEvent::rewardedBegin, a.isRewardedVisible, true);
  }));
  plugin.SetRewardedVideoShowFailed(Handler([](AppodealAds& a) {
    a.LogMessage("[APDEngine] [Callback] OnRewardedVideoShowFailed().");
    a.PublishThenSet(AdsPlatformEvent::rewardedError, a.isRewardedVisible, false);
  }));
  // The finished argument is only logged; a completed view is announced by the separate finished
  // callback below.
  plugin.SetRewardedVideoClosed(Handler<bool>([](AppodealAds& a, bool finished) {
    a.LogMessage("[APDEngine] [Callback] OnRewardedVideoClosed(bool finished:" + BoolText(finished) + ").");
    a.PublishThenSet(AdsPlatformEvent::rewardedClose, a.isRewardedVisible, false);
  }));
  // This clears the flag as the close callback does. If the plugin reports finished before closed,
  // rewardedSuccess is handled with the flag true and the later rewardedClose with it already
  // false.
  plugin.SetRewardedVideoFinished(
      Handler<double, const std::string&>([](AppodealAds& a, double amount, const std::string& currency) {
        a.LogMessage("[APDEngine] [Callback] OnRewardedVideoFinished(double amount:" + engine::DecimalText(amount) +
                     ", string name:" + currency + ").");
        a.PublishThenSet(AdsPlatformEvent::rewardedSuccess, a.isRewardedVisible, false);
      }));
  plugin.SetRewardedVideoClicked(
      Handler([](AppodealAds& a) { a.LogMessage("[APDEngine] [Callback] OnRewardedVideoClicked()."); }));
  plugin.SetRewardedVideoExpired(
      Handler([](AppodealAds& a) { a.LogMessage("[APDEngine] [Callback] OnRewardedVideoExpired()."); }));

  // [SECTION] Banner
  plugin.SetBannerLoaded(Handler([](AppodealAds& a) { a.LogMessage("Banner loaded."); }));
  plugin.SetBannerFailedToLoad(Handler([](AppodealAds& a) { a.LogMessage("Banner failed to load."); }));
  // Banner handlers publish nothing, so they set the flag directly instead of going through
  // PublishThenSet.
  plugin.SetBannerShown(Handler([](AppodealAds& a) {
    a.LogMessage("Banner shown.");
    a.isBannerVisible = true;
  }));
  plugin.SetBannerShowFailed(Handler([](AppodealAds& a) {
    a.LogMessage("Banner show failed.");
    a.isBannerVisible = false;
  }));
  plugin.SetBannerClicked(Handler([](AppodealAds& a) { a.LogMessage("Banner clicked."); }));
  plugin.SetBannerExpired(Handler([](AppodealAds& a) {
    a.LogMessage("Banner expired.");
    a.isBannerVisible = false;
  }));
}

// [SECTION] Extern operations

void AppodealAds::InvokeBannerExtern() {
  // With no banner loaded this does nothing, and no event is published. The flag is not raised
  // here either; it waits for the shown callback.
  if (plugin.IsLoaded(adnetwork::AdType::Banner)) plugin.Show(adnetwork::ShowStyle::BannerBottom);
}

// The plugin reports no hide, so the flag is cleared here; left set, every later InvokeBanner
// would be refused as "already visible".
void AppodealAds::DisableBannerExtern() {
  plugin.Hide(adnetwork::AdType::Banner);
  isBannerVisible = false;
}

// Nothing loaded yet (or the plugin refuses the show): the plugin will never report on this
// request, so it ends here as a failed show would, with its callbacks.
void AppodealAds::InvokeInterstitialExtern() {
  // Show is tried only when something is loaded, and a true result leaves the ending to the
  // callbacks. The failure path leaves the visibility flag alone, since nothing appeared.
  if (plugin.IsLoaded(adnetwork::AdType::Interstitial) && plugin.Show(adnetwork::ShowStyle::Interstitial)) return;
  LogWarning("Interstitial is not loaded; the request ends as a failed show.");
  Publish(AdsPlatformEvent::interstitialError);
}

// Follows the same path as the interstitial: with nothing loaded, Show is skipped, a warning is
// logged and rewardedError is published before the call returns.
void AppodealAds::InvokeRewardedExtern() {
  if (plugin.IsLoaded(adnetwork::AdType::RewardedVideo) && plugin.Show(adnetwork::ShowStyle::RewardedVideo)) return;
  LogWarning("Rewarded video is not loaded; the request ends as a failed show.");
  Publish(AdsPlatformEvent::rewardedError);
}

}  // namespace tarsa
