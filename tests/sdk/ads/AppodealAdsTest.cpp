// The network provider against a recording plugin: start-up order, key choice, the Extern
// operations and every callback's log line, event and flag.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "AdsTestSupport.h"
#include "Modules/Core/RewardsTemplate/DefaultRewardsTemplate.h"
#include "Modules/Shared/Ads/Appodeal/AppodealAds.h"

namespace tarsa {
namespace {

using adnetwork::Callback;
using adstest::Lines;

// Records every call made to it; the test fires the registered handlers.
class RecordingPlugin final : public adnetwork::Plugin {
 public:
  // The listener is only noted as present or absent. The expected "none" in the start-up tests
  // shows that the provider passes no listener and relies on the registered handlers instead.
  void Initialize(const std::string& appKey, int adTypes, adnetwork::InitializationListener* listener) override {
    calls.push_back("initialize '" + appKey + "' " + std::to_string(adTypes) + (listener ? " listener" : " none"));
  }
  bool IsLoaded(int adType) override {
    calls.push_back("isLoaded " + std::to_string(adType));
    // Ad types are single bits, so one mask can mark several types as loaded. With loaded = 1 | 4,
    // a query for 4 is true and a query for 2 is false. The default of 0 means nothing is loaded
    // until a test says so.
    return (loaded & adType) != 0;
  }
  bool Show(int showStyle) override {
    calls.push_back("show " + std::to_string(showStyle));
    // Success is returned but no handler is fired. A test that wants the ad to count as shown has
    // to fire the shown handler itself.
    return true;
  }
  void Hide(int adType) override { calls.push_back("hide " + std::to_string(adType)); }
  const Handlers& H() const { return RegisteredHandlers(); }

  std::vector<std::string> calls;
  // Set by a test before it asks for a show; IsLoaded tests the queried type against it.
  int loaded = 0;

 protected:
  // Registrations go into the same list as the calls, which is what lets a test check the order
  // between registering a handler and initialising the plugin.
  void HandlerRegistered(Callback c) override { calls.push_back("register " + std::string(CallbackName(c))); }
};

// The provider gets a raw pointer to the plugin member, so the plugin must outlive it. The tests
// keep the provider in a local variable, which goes away before the fixture does.
class AppodealAdsTest : public adstest::AdsFixture {
 protected:
  // Boots the engine for the platform, fills in both keys and creates the provider on the
  // recording plugin. The keys must be set before Create, because the plugin is already
  // initialised with one of them by the time Create returns. The two keys differ so that a wrong
  // choice shows up in the recorded call.
  std::shared_ptr<AppodealAds> Build(engine::RuntimePlatform platform = engine::RuntimePlatform::Android) {
    Boot(false, platform);
    settings->AppodealAndroidAppKey = "android-key";
    settings->AppodealIOSAppKey = "ios-key";
    auto ads = AppodealAds::Create(bus, dispatcher, std::make_shared<DefaultRewardsTemplate>(), settings, &plugin);
    // Drops what was logged during creation, so a test's first Take holds only what the test
    // itself caused. The plugin's own call list is kept and has to be cleared separately.
    recorder->Take();
    return ads;
  }
  RecordingPlugin plugin;
};

// The whole list is compared, so a second initialize, an extra handler or a changed order fails
// the test. The SdkInitialized handler has to be in place first, or a plugin that reports during
// Initialize would find nobody to tell. The mask 15 includes the bits 1, 2 and 4 that the later
// tests see for interstitial, banner and rewarded video.
TEST_F(AppodealAdsTest, StartsThePluginOnceAfterTheInitialisedHandlerAndBeforeTheOthers) {
  auto ads = Build();
  const std::vector<std::string> expected = {
      "register SdkInitialized",
      "initialize 'android-key' 15 none",
      "register InterstitialLoaded",
      "register InterstitialFailedToLoad",
      "register InterstitialShown",
      "register InterstitialShowFailed",
      "register InterstitialClosed",
      "register InterstitialClicked",
      "register InterstitialExpired",
      "register RewardedVideoLoaded",
      "register RewardedVideoFailedToLoad",
      "register RewardedVideoShown",
      "register RewardedVideoShowFailed",
      "register RewardedVideoClosed",
      "register RewardedVideoFinished",
      "register RewardedVideoClicked",
      "register RewardedVideoExpired",
      "register BannerLoaded",
      "register BannerFailedToLoad",
      "register BannerShown",
      "register BannerShowFailed",
      "register BannerClicked",
      "register BannerExpired",
  };
  EXPECT_EQ(plugin.calls, expected);
}

TEST_F(AppodealAdsTest, TheKeyFollowsThePlatform) {
  struct Case {
    engine::RuntimePlatform platform;
    const char* initialize;
  };
  for (const Case& c : {Case{engine::RuntimePlatform::IPhonePlayer, "initialize 'ios-key' 15 none"},
                        Case{engine::RuntimePlatform::LinuxPlayer, "initialize '' 15 none"},
                        Case{engine::RuntimePlatform::WebGLPlayer, "initialize '' 15 none"}}) {
    // One plugin object serves all rounds, so the previous round's calls must go first. Otherwise
    // index 1 below would still be the first platform's initialize call.
    plugin.calls.clear();
    // The old engine is dropped before Build boots the next one. The provider of the previous
    // round is already released by then, because it is local to the loop body.
    engine.reset();
    auto ads = Build(c.platform);
    // Entry 0 is the SdkInitialized registration, so the initialize call is entry 1. Using at()
    // turns a missing call into a reported exception instead of a read past the end.
    EXPECT_EQ(plugin.calls.at(1), c.initialize);
  }
}

// Runs the same three requests twice, first with nothing loaded and then with all three types
// loaded. The loading events stand for the overlay's answer, on which the provider asks the plugin
// to show. A banner that is not loaded leaves no warning and no error event, unlike the other two,
// so its log lines are the same in both rounds.
TEST_F(AppodealAdsTest, ShowsOnlyWhatIsLoaded) {
  auto ads = Build();
  bus->Publish(OverlayMasterEvent::interstitialLoading);
  bus->Publish(OverlayMasterEvent::rewardedLoading);
  ads->InvokeBanner();
  plugin.loaded = adnetwork::AdType::Interstitial | adnetwork::AdType::RewardedVideo | adnetwork::AdType::Banner;
  // Forgets the start-up calls and the first round, so the list below holds only the round with
  // loaded ads. There each show follows its own query. Rewarded video is queried as type 4 but
  // shown with style 32, since show styles are a separate set of values from ad types.
  plugin.calls.clear();
  bus->Publish(OverlayMasterEvent::interstitialLoading);
  bus->Publish(OverlayMasterEvent::rewardedLoading);
  ads->InvokeBanner();
  EXPECT_EQ(plugin.calls,
            (std::vector<std::string>{"isLoaded 1", "show 1", "isLoaded 4", "show 32", "isLoaded 2", "show 2"}));
  // Nothing loaded: the plugin would never report, so the request ends at once as a failed show.
  EXPECT_EQ(
      recorder->Take(),
      (Lines{"! AppodealAds: Interstitial is not loaded; the request ends as a failed show.",
             "platform Interstitial Error", "AppodealAds: Platform interstitial error.", "master Interstitial Error",
             "! AppodealAds: Rewarded video is not loaded; the request ends as a failed show.",
             "platform Rewarded Error", "AppodealAds: Platform rewarded error.", "master Rewarded Error",
             "AppodealAds: InvokeBanner called.", "AppodealAds: Playing banner.", "AppodealAds: InvokeBanner called.",
             "AppodealAds: Playing banner."}));
}

// One plugin callback: how to fire it, the provider's line, the platform event it publishes
// ("" for none), and the state of its flag before and after.
struct CallbackCase {
  const char* name;
  std::function<void(const RecordingPlugin&)> fire;
  const char* line;
  const char* event;
  std::function<bool(const AppodealAds&)> flag;  // null: no flag
  // Expected value once the callback has returned; not looked at when flag is null.
  bool flagAfter;
};

// All rows run in order against one provider, so each row starts from the state the previous one
// left. The "shown again" rows raise a flag so that the failure row after them has something to
// clear. Inserting or moving a row can therefore change what its neighbours prove.
TEST_F(AppodealAdsTest, EveryCallbackLogsPublishesThenSetsItsFlag) {
  using H = const RecordingPlugin&;
  auto inter = [](const AppodealAds& a) { return a.IsInterstitialVisible(); };
  auto rew = [](const AppodealAds& a) { return a.IsRewardedVisible(); };
  auto ban = [](const AppodealAds& a) { return a.IsBannerVisible(); };
  const std::vector<CallbackCase> cases = {
      {"init", [](H p) { p.H().sdkInitialized(); }, "Initialization finished.", "", nullptr, false},
      {"banner loaded", [](H p) { p.H().bannerLoaded(); }, "Banner loaded.", "", nullptr, false},
      {"banner load failed", [](H p) { p.H().bannerFailedToLoad(); }, "Banner failed to load.", "", nullptr, false},
      {"banner shown", [](H p) { p.H().bannerShown(); }, "Banner shown.", "", ban, true},
      {"banner clicked", [](H p) { p.H().bannerClicked(); }, "Banner clicked.", "", ban, true},
      {"banner expired", [](H p) { p.H().bannerExpired(); }, "Banner expired.", "", ban, false},
      {"banner shown again", [](H p) { p.H().bannerShown(); }, "Banner shown.", "", ban, true},
      {"banner show failed", [](H p) { p.H().bannerShowFailed(); }, "Banner show failed.", "", ban, false},
      {"interstitial loaded", [](H p) { p.H().interstitialLoaded(); }, "Interstitial loaded.", "", nullptr, false},
      {"interstitial load failed", [](H p) { p.H().interstitialFailedToLoad(); }, "Interstitial failed to load.", "",
       nullptr, false},
      {"interstitial shown", [](H p) { p.H().interstitialShown(); }, "Interstitial shown.",
       "platform Interstitial Begin", inter, true},
      {"interstitial clicked", [](H p) { p.H().interstitialClicked(); }, "Interstitial clicked.", "", inter, true},
      {"interstitial closed", [](H p) { p.H().interstitialClosed(); }, "Interstitial closed.",
       "platform Interstitial Close", inter, false},
      {"interstitial shown again", [](H p) { p.H().interstitialShown(); }, "Interstitial shown.",
       "platform Interstitial Begin", inter, true},
      {"interstitial show failed", [](H p) { p.H().interstitialShowFailed(); }, "Interstitial show failed.",
       "platform Interstitial Error", inter, false},
      {"interstitial expired", [](H p) { p.H().interstitialExpired(); }, "Interstitial expired.", "", nullptr, false},
      {"rewarded loaded", [](H p) { p.H().rewardedVideoLoaded(true); },
       "[APDEngine] [Callback] OnRewardedVideoLoaded(bool isPrecache:True).", "", nullptr, false},
      {"rewarded load failed", [](H p) { p.H().rewardedVideoFailedToLoad(); },
       "[APDEngine] [Callback] OnRewardedVideoFailedToLoad().", "", nullptr, false},
      {"rewarded shown", [](H p) { p.H().rewardedVideoShown(); }, "[APDEngine] [Callback] OnRewardedVideoShown().",
       "platform Rewarded Begin", rew, true},
      {"rewarded clicked", [](H p) { p.H().rewardedVideoClicked(); },
       "[APDEngine] [Callback] OnRewardedVideoClicked().", "", rew, true},
      {"rewarded finished", [](H p) { p.H().rewardedVideoFinished(10, "C"); },
       "[APDEngine] [Callback] OnRewardedVideoFinished(double amount:10, string name:C).", "platform Rewarded Success",
       rew, false},
      {"rewarded closed", [](H p) { p.H().rewardedVideoClosed(false); },
       "[APDEngine] [Callback] OnRewardedVideoClosed(bool finished:False).", "platform Rewarded Close", rew, false},
      {"rewarded shown again", [](H p) { p.H().rewardedVideoShown(); },
       "[APDEngine] [Callback] OnRewardedVideoShown().", "platform Rewarded Begin", rew, true},
      {"rewarded show failed", [](H p) { p.H().rewardedVideoShowFailed(); },
       "[APDEngine] [Callback] OnRewardedVideoShowFailed().", "platform Rewarded Error", rew, false},
      {"rewarded expired", [](H p) { p.H().rewardedVideoExpired(); },
       "[APDEngine] [Callback] OnRewardedVideoExpired().", "", nullptr, false},
  };
  auto ads = Build();
  ads->InvokeRewarded(nullptr, nullptr, nullptr, "");  // something for the rewarded events to end
  recorder->Take();

  // Reads the flag while the wrapper handles the event, to show it still has its old value.
  struct Probe : ISubscriber<AdsPlatformEvent> {
    std::function<void()> onEvent;
    void OnEvent(const AdsPlatformEvent&) override {
      // Does nothing until a row installs its function; calling an empty std::function would throw
      // into the bus.
      if (onEvent) onEvent();
    }
  };
  auto probe = std::make_shared<Probe>();
  bus->Subscribe<AdsPlatformEvent>(probe);

  for (const CallbackCase& c : cases) {
    SCOPED_TRACE(c.name);
    const bool before = c.flag ? c.flag(*ads) : false;
    // Optional, so that "no event arrived" can be told from "an event arrived while the flag was
    // false".
    std::optional<bool> seen;
    // Captures this round's locals by reference, so it has to be replaced in every round before
    // the callback fires.
    probe->onEvent = [&] { seen = c.flag ? c.flag(*ads) : false; };
    c.fire(plugin);
    const Lines lines = recorder->Take();
    // Stops the test here if nothing was logged, since the next line reads the first element.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], std::string("AppodealAds: ") + c.line);
    if (*c.event) {
      ASSERT_GE(lines.size(), 2u);
      EXPECT_EQ(lines[1], c.event);
      // An empty optional equals neither true nor false, so this also demands that the event
      // arrived. For "interstitial shown" the flag is false before, the probe still reads false
      // during the event, and only the check further down sees true.
      EXPECT_EQ(seen, before);
    } else {
      // A callback without an event leaves exactly its own log line, so nothing else may be
      // recorded.
      EXPECT_EQ(lines.size(), 1u);
      // Tests that the optional is empty, not that it holds false: no platform event may have been
      // published.
      EXPECT_FALSE(seen);
    }
    if (c.flag) {
      EXPECT_EQ(c.flag(*ads), c.flagAfter);
    }
  }
}

// The amount is written as a plain decimal whatever its size, never with an exponent.
TEST_F(AppodealAdsTest, TheRewardAmountIsLoggedAsAPlainDecimal) {
  auto ads = Build();
  // 1e-7 is the value that usual shortest or %g formatting would turn into an exponent; 100000
  // covers the large side and 0.5 an ordinary fraction.
  const std::pair<double, const char*> amounts[] = {{100000, "100000"}, {0.5, "0.5"}, {1e-7, "0.0000001"}};
  for (const auto& [amount, text] : amounts) {
    ads->InvokeRewarded(nullptr, nullptr, nullptr, "");
    // Drops the request's lines and, from the second round on, those of the previous close, so
    // that lines[0] is the finished callback's line.
    recorder->Take();
    plugin.H().rewardedVideoFinished(amount, "coins");
    const Lines lines = recorder->Take();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], std::string("AppodealAds: [APDEngine] [Callback] OnRewardedVideoFinished(double amount:") +
                            text + ", string name:coins).");
    // Ends this round's video before the next round makes a new request.
    plugin.H().rewardedVideoClosed(true);
  }
}

// The exception from a subscriber must travel through the bus and the provider's handler to
// whoever fired the callback, and the visibility flag must be updated on the way. If the flag were
// skipped, a closed ad would go on counting as visible.
TEST_F(AppodealAdsTest, AFailingHandlerReachesThePluginAndTheFlagStillFollowsTheCallback) {
  auto ads = Build();
  struct Thrower : ISubscriber<AdsPlatformEvent> {
    void OnEvent(const AdsPlatformEvent&) override { throw std::runtime_error("handler broke"); }
  };
  // The test keeps no reference of its own, so it relies on the bus to keep this subscriber alive.
  bus->Subscribe<AdsPlatformEvent>(std::make_shared<Thrower>());
  using H = const RecordingPlugin&;
  auto inter = [](const AppodealAds& a) { return a.IsInterstitialVisible(); };
  auto rew = [](const AppodealAds& a) { return a.IsRewardedVisible(); };
  struct Case {
    const char* name;
    std::function<void(H)> fire;
    std::function<bool(const AppodealAds&)> flag;
    bool after;
  };
  // Only callbacks that publish a platform event are listed, because only those reach the throwing
  // subscriber. The expected values alternate between true and false for each flag, so an update
  // that is lost leaves the wrong value and fails its row.
  const Case cases[] = {
      {"interstitial shown", [](H p) { p.H().interstitialShown(); }, inter, true},
      {"interstitial closed", [](H p) { p.H().interstitialClosed(); }, inter, false},
      {"interstitial shown again", [](H p) { p.H().interstitialShown(); }, inter, true},
      {"interstitial show failed", [](H p) { p.H().interstitialShowFailed(); }, inter, false},
      {"rewarded shown", [](H p) { p.H().rewardedVideoShown(); }, rew, true},
      {"rewarded finished", [](H p) { p.H().rewardedVideoFinished(10, "C"); }, rew, false},
      {"rewarded shown again", [](H p) { p.H().rewardedVideoShown(); }, rew, true},
      {"rewarded closed", [](H p) { p.H().rewardedVideoClosed(true); }, rew, false},
      {"rewarded shown once more", [](H p) { p.H().rewardedVideoShown(); }, rew, true},
      {"rewarded show failed", [](H p) { p.H().rewardedVideoShowFailed(); }, rew, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(c.fire(plugin), std::runtime_error);
    EXPECT_EQ(c.flag(*ads), c.after);
  }
}

// Two full rounds of show and hide, to prove that hiding leaves no state behind that blocks the
// next show.
TEST_F(AppodealAdsTest, AHiddenBannerCanBeShownAgain) {
  auto ads = Build();
  plugin.loaded = adnetwork::AdType::Banner;
  plugin.calls.clear();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ads->InvokeBanner();
    // The flag follows the plugin's shown callback, not the request, and the recording plugin
    // reports nothing by itself.
    plugin.H().bannerShown();
    EXPECT_TRUE(ads->IsBannerVisible());
    ads->DisableBanner();
    // No callback was fired in between: DisableBanner lowers the flag itself.
    EXPECT_FALSE(ads->IsBannerVisible());
    EXPECT_EQ(recorder->Take(),
              (Lines{"AppodealAds: InvokeBanner called.", "AppodealAds: Playing banner.", "AppodealAds: Banner shown.",
                     "AppodealAds: DisableBanner called.", "AppodealAds: Disabling banner."}));
  }
  EXPECT_EQ(plugin.calls,
            (std::vector<std::string>{"isLoaded 2", "show 2", "hide 2", "isLoaded 2", "show 2", "hide 2"}));
  ads->DisableBanner();  // hidden already: the plugin is not asked again
  EXPECT_EQ(recorder->Take().back(), "! AppodealAds: Banner is not visible.");
  // Three calls in each of the two rounds make 6; a further hide would make 7.
  EXPECT_EQ(plugin.calls.size(), 6u);
}

// The plugin keeps its registered handlers after the test has let go of the bus and the provider.
// There is nothing to compare: the test passes when both calls return without a crash or an
// exception. One callback without arguments and one with them are tried.
TEST_F(AppodealAdsTest, HandlersOutliveTheProviderHarmlessly) {
  auto ads = Build();
  bus.reset();
  ads.reset();
  plugin.H().interstitialShown();
  plugin.H().rewardedVideoFinished(1, "x");
}

}  // namespace
}  // namespace tarsa
