// The network provider on the local test network, end to end over the bus: ads load after the
// delay, are shown through the GUI, and are closed by clicking their buttons in the recorded
// draw list. The overlay's answers are published by the test.
#include <adnetwork/TestNetwork.h>
#include <engine/Log.h>
#include <gtest/gtest.h>

#include "AdsTestSupport.h"
#include "Modules/Core/RewardsTemplate/DefaultRewardsTemplate.h"
#include "Modules/Shared/Ads/Appodeal/AppodealAds.h"

namespace tarsa {
namespace {

using adstest::Lines;

// Drives the provider in simulated time. A test makes a request, publishes the loading event in
// the overlay's place, and then runs frames or seconds until the network reports back. The
// network's own buttons are found in the drawn GUI and clicked.
class AppodealTestNetworkTest : public adstest::AdsFixture {
 protected:
  // Brings the provider to the point where the first ads have been loaded. The network is
  // configured before Create, so that the definition already holds for the first loads. Tests that
  // look at the loading itself must not use this, because it runs past it and drops the lines.
  void Build(adnetwork::TestNetworkDef def = {}) {
    Boot(false, engine::RuntimePlatform::Android);
    settings->AppodealAndroidAppKey = kKey;
    network = &adnetwork::TestNetwork::Current();
    network->Configure(def);
    recorder->recordPlatform = false;  // the provider's and the wrapper's lines tell the story
    // No plugin is passed here, so the provider uses its default one, which in these tests is the
    // local test network.
    ads = AppodealAds::Create(bus, dispatcher, std::make_shared<DefaultRewardsTemplate>(), settings);
    // Loading takes 1 s, so 1.1 s leaves a small margin for all three types.
    Seconds(1.1);
    recorder->Take();
  }
  // Presses a button of the last GUI pass by its text; false when it was not drawn.
  bool Click(const std::string& text) {
    const engine::GuiDrawCall* button = engine->Gui().FindButton(text);
    if (!button) return false;
    // The rectangle is taken from the last drawn pass, so it is used before any further frame
    // runs. The frames that follow let the GUI take in the click, and its effects are there when
    // Click returns.
    backend.ClickRect(button->rect);
    Frames(3);
    return true;
  }
  // Searching backwards from position 0 can only match at the start, so this is a prefix test.
  // "AppodealAds: Invoke" drops "AppodealAds: InvokeBanner called." but keeps a warning, which
  // begins with "! ". The list is taken by value, so calls can be nested to drop several prefixes.
  std::vector<std::string> Without(const std::string& prefix, Lines lines) {
    std::erase_if(lines, [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    return lines;
  }

  static constexpr const char* kKey = "app-key-7f3a";
  adnetwork::TestNetwork* network = nullptr;
  std::shared_ptr<AppodealAds> ads;
  // Captures the engine's log itself, apart from the recorder's bus lines, for the check that the
  // key is not written there.
  engine::LogCapture engineLog;
};

// Does the steps of Build by hand, since Build would run past the moments examined here. At 0.9 s
// only the initialisation has been reported; at 1.1 s all three types are loaded. The finished
// line comes after the first Take, so it is reported while frames run and not inside Create.
TEST_F(AppodealTestNetworkTest, LoadsEveryTypeAfterTheDelayAndKeepsTheKeySecret) {
  Boot(false, engine::RuntimePlatform::Android);
  settings->AppodealAndroidAppKey = kKey;
  ads = AppodealAds::Create(bus, dispatcher, std::make_shared<DefaultRewardsTemplate>(), settings);
  recorder->Take();
  Seconds(0.9);
  EXPECT_EQ(recorder->Take(), (Lines{"AppodealAds: Initialization finished."}));
  Seconds(0.2);
  EXPECT_EQ(recorder->Take(),
            (Lines{"AppodealAds: Interstitial loaded.",
                   "AppodealAds: [APDEngine] [Callback] OnRewardedVideoLoaded(bool isPrecache:False).",
                   "AppodealAds: Banner loaded."}));
  // Shows that the network did receive the key; without this the search through the log would
  // prove nothing.
  EXPECT_EQ(adnetwork::TestNetwork::Current().AppKey(), kKey);
  EXPECT_EQ(adnetwork::TestNetwork::Current().AdTypes(), 15);
  for (const auto& line : engineLog.Texts()) EXPECT_EQ(line.find(kKey), std::string::npos) << line;
}

TEST_F(AppodealTestNetworkTest, InterstitialShownThenClosedByItsButton) {
  Build();
  ads->InvokeInterstitial(recorder->NoteAction("onAnyClose"));
  // The request alone shows nothing. This event, the overlay's answer, is what makes the provider
  // show the ad.
  bus->Publish(OverlayMasterEvent::interstitialLoading);
  Frames(1);
  EXPECT_TRUE(ads->IsInterstitialVisible());
  EXPECT_FALSE(engine->Gui().FindButton(adnetwork::TestNetwork::kCloseText));  // not before 2 s
  // Clicking the ad's body reports a click but leaves the ad open; only the close button ends it.
  EXPECT_TRUE(Click(adnetwork::TestNetwork::kInterstitialText));
  Seconds(2);
  // Must succeed for the rest to mean anything, so a missing button ends the test here.
  ASSERT_TRUE(Click(adnetwork::TestNetwork::kCloseText));
  EXPECT_EQ(recorder->Take(), (Lines{
                                  "AppodealAds: InvokeInterstitial (base) called.",
                                  "AppodealAds: Playing interstitial.",
                                  "master Interstitial Invoke",
                                  "AppodealAds: Interstitial shown.",
                                  "AppodealAds: Platform interstitial begin.",
                                  "master Interstitial Begin",
                                  "AppodealAds: Interstitial clicked.",
                                  "AppodealAds: Interstitial loaded.",  // the next one, 1 s after the show
                                  "AppodealAds: Interstitial closed.",
                                  "AppodealAds: Platform interstitial close.",
                                  "master Interstitial Close",
                                  "onAnyClose",
                              }));
  EXPECT_FALSE(ads->IsInterstitialVisible());
  EXPECT_FALSE(ads->IsInterstitialReady());  // the cooldown runs
}

// Plays one video to its end and skips a second. In the first, the finished callback pays the
// reward and the closed callback then ends the request, so onSuccess comes before onAnyClose.
TEST_F(AppodealTestNetworkTest, RewardedVideoReportsFinishedThenClosed) {
  Build();
  ads->InvokeRewarded(recorder->NoteAction("onSuccess"), nullptr, recorder->NoteAction("onAnyClose"), "A");
  bus->Publish(OverlayMasterEvent::rewardedLoading);
  Seconds(5.1);
  // The next video finishes loading while this one is still playing. Its line is left out because
  // the test is about the order of the request's own steps.
  EXPECT_EQ(Without("AppodealAds: [APDEngine] [Callback] OnRewardedVideoLoaded", recorder->Take()),
            (Lines{
                "AppodealAds: InvokeRewarded action(A) called.",
                "AppodealAds: Playing rewarded A.",
                "master Rewarded Invoke",
                "AppodealAds: [APDEngine] [Callback] OnRewardedVideoShown().",
                "AppodealAds: Platform rewarded begin.",
                "master Rewarded Begin",
                "AppodealAds: [APDEngine] [Callback] OnRewardedVideoFinished(double amount:10, string name:coins).",
                "AppodealAds: Platform rewarded success.",
                "onSuccess",
                "AppodealAds: [APDEngine] [Callback] OnRewardedVideoClosed(bool finished:True).",
                "AppodealAds: Platform rewarded close.",
                "master Rewarded Close",
                "onAnyClose",
            }));
  // The result is looked up by the action name that was given to the request.
  EXPECT_TRUE(ads->GetLastRewardedClose("A"));

  // Skipping closes without the reward.
  ads->InvokeRewarded(recorder->NoteAction("onSuccess"), nullptr, recorder->NoteAction("onAnyClose"), "B");
  // The replacement loaded during the first video, so this one can be shown without waiting.
  bus->Publish(OverlayMasterEvent::rewardedLoading);
  Frames(1);
  ASSERT_TRUE(Click(adnetwork::TestNetwork::kSkipText));
  const Lines lines = Without("AppodealAds: [APDEngine] [Callback] OnRewardedVideoLoaded", recorder->Take());
  // Only the ending differs from the first video, so the last four lines are enough.
  EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
            (Lines{"AppodealAds: [APDEngine] [Callback] OnRewardedVideoClosed(bool finished:False).",
                   "AppodealAds: Platform rewarded close.", "master Rewarded Close", "onAnyClose"}));
  // Searches all the lines, since a reward paid before the closing four would go unnoticed above.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "onSuccess"), 0);
}

TEST_F(AppodealTestNetworkTest, BannerAtTheBottomShownClickedHiddenAndShownAgain) {
  Build();
  ads->InvokeBanner();
  Frames(1);
  EXPECT_TRUE(ads->IsBannerVisible());
  const engine::GuiDrawCall* banner = engine->Gui().FindButton(adnetwork::TestNetwork::kBannerText);
  ASSERT_TRUE(banner);
  // Screen y grows downwards, so the banner's top plus its height must meet the screen's height
  // exactly.
  EXPECT_FLOAT_EQ(banner->rect.y + banner->rect.height, float(engine->Screen().height));
  ASSERT_TRUE(Click(adnetwork::TestNetwork::kBannerText));
  ads->DisableBanner();
  EXPECT_FALSE(ads->IsBannerVisible());
  // The flag falls at once, but the draw list still holds the old pass until another frame has
  // been drawn.
  Frames(1);
  EXPECT_FALSE(engine->Gui().FindButton(adnetwork::TestNetwork::kBannerText));
  ads->InvokeBanner();
  Frames(1);
  EXPECT_TRUE(ads->IsBannerVisible());
  EXPECT_TRUE(engine->Gui().FindButton(adnetwork::TestNetwork::kBannerText));
  // No loaded line stands between hiding and the second show: the same banner is shown again
  // without a new load.
  EXPECT_EQ(
      recorder->Take(),
      (Lines{"AppodealAds: InvokeBanner called.", "AppodealAds: Playing banner.", "AppodealAds: Banner shown.",
             "AppodealAds: Banner clicked.", "AppodealAds: DisableBanner called.", "AppodealAds: Disabling banner.",
             "AppodealAds: InvokeBanner called.", "AppodealAds: Playing banner.", "AppodealAds: Banner shown."}));
}

// The three requests are made before any frame runs, and the network reports its failures only in
// the next one. That is why both master Invoke lines come before the first error. A failed
// rewarded show still runs onSuccess, so the player gets the reward.
TEST_F(AppodealTestNetworkTest, FailedShowsEndTheRequestWithErrorsAndNoCooldown) {
  adnetwork::TestNetworkDef def;
  def.failShows = true;
  Build(def);
  ads->InvokeInterstitial(recorder->NoteAction("onAnyClose"));
  bus->Publish(OverlayMasterEvent::interstitialLoading);
  ads->InvokeRewarded(recorder->NoteAction("onSuccess"), nullptr, recorder->NoteAction("onAnyClose"), "A");
  bus->Publish(OverlayMasterEvent::rewardedLoading);
  ads->InvokeBanner();
  Frames(1);
  EXPECT_EQ(Without("AppodealAds: Invoke", Without("AppodealAds: Playing", recorder->Take())),
            (Lines{
                "master Interstitial Invoke",
                "master Rewarded Invoke",
                "AppodealAds: Interstitial show failed.",
                "AppodealAds: Platform interstitial error.",
                "master Interstitial Error",
                "onAnyClose",
                "AppodealAds: [APDEngine] [Callback] OnRewardedVideoShowFailed().",
                "AppodealAds: Platform rewarded error.",
                "master Rewarded Error",
                "onSuccess",
                "onAnyClose",
                "AppodealAds: Banner show failed.",
            }));
  // After a normal close this would be false because of the cooldown; a failed show starts none.
  EXPECT_TRUE(ads->IsInterstitialReady());
}

// Here the provider itself finds nothing to show and ends the request with a warning, whereas with
// failShows the network accepts the show and reports the failure later. The start-up is done by
// hand because the failed loads are part of what is checked.
TEST_F(AppodealTestNetworkTest, FailedLoadsEndTheRequestAtOnceWithItsCallback) {
  adnetwork::TestNetworkDef def;
  def.failLoads = true;
  Boot(false, engine::RuntimePlatform::Android);
  adnetwork::TestNetwork::Current().Configure(def);
  recorder->recordPlatform = false;
  ads = AppodealAds::Create(bus, dispatcher, std::make_shared<DefaultRewardsTemplate>(), settings);
  Seconds(1.1);
  EXPECT_EQ(Without("AppodealAds: Preroll", Without("AppodealAds: PrerollHandler", recorder->Take())),
            (Lines{"AppodealAds: Initialization finished.", "AppodealAds: Interstitial failed to load.",
                   "AppodealAds: [APDEngine] [Callback] OnRewardedVideoFailedToLoad().",
                   "AppodealAds: Banner failed to load."}));
  ads->InvokeInterstitial(recorder->NoteAction("onAnyClose"));
  bus->Publish(OverlayMasterEvent::interstitialLoading);
  // The request has already ended during the publish; the extra frames show that nothing follows,
  // so the callback runs just once.
  Frames(5);
  EXPECT_EQ(recorder->Take(),
            (Lines{"AppodealAds: InvokeInterstitial (base) called.", "AppodealAds: Playing interstitial.",
                   "master Interstitial Invoke",
                   "! AppodealAds: Interstitial is not loaded; the request ends as a failed show.",
                   "AppodealAds: Platform interstitial error.", "master Interstitial Error", "onAnyClose"}));
}

// With an ad that never closes, the provider keeps waiting: 30 s pass without a close button, an
// error or the callback.
TEST_F(AppodealTestNetworkTest, AStuckInterstitialKeepsTheGameWaitingWithoutATimeOut) {
  adnetwork::TestNetworkDef def;
  def.stuckInterstitial = true;
  Build(def);
  ads->InvokeInterstitial(recorder->NoteAction("onAnyClose"));
  bus->Publish(OverlayMasterEvent::interstitialLoading);
  Seconds(30);
  EXPECT_TRUE(ads->IsInterstitialVisible());
  EXPECT_FALSE(engine->Gui().FindButton(adnetwork::TestNetwork::kCloseText));
  const Lines lines = recorder->Take();
  // The next interstitial loads about 1 s after the show. As this is still the last line, nothing
  // was reported for the remaining 29 s or so.
  EXPECT_EQ(lines.back(), "AppodealAds: Interstitial loaded.");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "onAnyClose"), 0);
  // A second request is refused while it stays on screen.
  ads->InvokeInterstitial(nullptr);
  EXPECT_EQ(recorder->Take().back(), "! AppodealAds: Interstitial is already visible.");
}

// Expiry counts from the load. Ads load at 1 s and expire at 4 s; Build stops at 1.1 s, so 3 s
// more reaches 4.1 s, just past it. The reload takes another second, to 5 s, and the final wait
// ends at 5.2 s.
TEST_F(AppodealTestNetworkTest, UnshownAdsExpireAndReload) {
  adnetwork::TestNetworkDef def;
  def.expireSeconds = 3;
  Build(def);
  Seconds(3);
  EXPECT_EQ(recorder->Take(),
            (Lines{"AppodealAds: Interstitial expired.",
                   "AppodealAds: [APDEngine] [Callback] OnRewardedVideoExpired().", "AppodealAds: Banner expired."}));
  Seconds(1.1);
  // One line for each of the three types, and no second expiry yet.
  EXPECT_EQ(recorder->Take().size(), 3u);  // loaded again
}

}  // namespace
}  // namespace tarsa
