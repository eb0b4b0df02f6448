// The ads wrapper's request rules, cooldown, countdown, rewarded bookkeeping and preroll watch,
// over the bus with a scripted provider.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "AdsTestSupport.h"
#include "Modules/Common/AdsWrapper.h"
#include "Modules/Core/RewardsTemplate/IRewardsTemplate.h"

namespace tarsa {
namespace {

using adstest::Lines;

// A provider whose visibility the test sets; every Extern call is noted in the recorder.
class ScriptedAds final : public AdsWrapper {
 public:
  // The visibility flag is set between construction and Start because Start runs the preroll
  // check, which reads it through IsInterstitialVisibleExtern. A flag set after Create returns
  // would be too late to make the wrapper see a preroll.
  static std::shared_ptr<ScriptedAds> Create(std::shared_ptr<IEventAggregator> bus,
                                             std::shared_ptr<IEventDispatcher> dispatcher,
                                             std::shared_ptr<IRewardsTemplate> rewards,
                                             std::shared_ptr<RuntimeSettings> settings, adstest::Recorder& recorder,
                                             bool interstitialVisibleAtStart = false) {
    auto ads = std::make_shared<ScriptedAds>(ConstructionKey{}, bus, dispatcher, rewards, settings, recorder);
    ads->interstitialVisible = interstitialVisibleAtStart;
    ads->Start();
    return ads;
  }
  // Public because make_shared has to call it. The base part is built first, and virtual calls
  // made during that time would not reach the overrides below, so the work that needs them waits
  // for Start.
  ScriptedAds(ConstructionKey, std::shared_ptr<IEventAggregator> bus, std::shared_ptr<IEventDispatcher> dispatcher,
              std::shared_ptr<IRewardsTemplate> rewards, std::shared_ptr<RuntimeSettings> settings,
              adstest::Recorder& recorder)
      : AdsWrapper(std::move(bus), std::move(dispatcher), std::move(rewards), std::move(settings)),
        recorder(recorder) {}

  // Read afresh at every query, so a test can change one in mid-run. Nothing in this class writes
  // them: after InvokeBanner a test still has to set bannerVisible itself.
  bool interstitialVisible = false, rewardedVisible = false, bannerVisible = false, adblock = false;

 protected:
  bool IsAdblockDetectedExtern() const override { return adblock; }
  bool IsBannerVisibleExtern() const override { return bannerVisible; }
  // The Invoke and Disable overrides only leave a note. They publish no platform event, so each
  // test plays the ad service itself by publishing Begin, Success, Close or Error on the bus.
  void InvokeBannerExtern() override { recorder.Note("extern InvokeBanner"); }
  void DisableBannerExtern() override { recorder.Note("extern DisableBanner"); }
  bool IsInterstitialVisibleExtern() const override { return interstitialVisible; }
  void InvokeInterstitialExtern() override { recorder.Note("extern InvokeInterstitial"); }
  bool IsRewardedVisibleExtern() const override { return rewardedVisible; }
  void InvokeRewardedExtern() override { recorder.Note("extern InvokeRewarded"); }

 private:
  // Not owned. The fixture's recorder has to stay alive for as long as the wrapper can still call
  // an override.
  adstest::Recorder& recorder;
};

// Notes each payment in the recorder, so its place among the log lines and events can be checked.
// The tag "missing" is the one that fails.
class Rewards final : public IRewardsTemplate {
 public:
  explicit Rewards(adstest::Recorder& r) : recorder(r) {}
  const TemplateActions& Actions() const override { return actions; }
  void GiveReward(const std::string& tag) override {
    // Throws before the note is written, so a failed payment leaves no "reward" line.
    if (tag == "missing") throw std::out_of_range("There is no (" + tag + ") in rewards template.");
    recorder.Note("reward " + tag);
  }
  TemplateActions actions;
  adstest::Recorder& recorder;
};

class AdsWrapperTest : public adstest::AdsFixture {
 protected:
  // Boot comes first because it creates the engine, the dispatcher and the recorder that the later
  // lines dereference. It also subscribes the recorder ahead of the wrapper, which is why the
  // expected lists show "platform ..." before the wrapper's own reaction to the same event.
  std::shared_ptr<ScriptedAds> Build(bool editor = false, bool prerollVisible = false) {
    Boot(editor);
    rewards = std::make_shared<Rewards>(*recorder);
    auto ads = ScriptedAds::Create(bus, dispatcher, rewards, settings, *recorder, prerollVisible);
    return ads;
  }
  std::shared_ptr<Rewards> rewards;
};

TEST_F(AdsWrapperTest, StartsWithThePrerollCheckInTheProvidersName) {
  auto ads = Build();
  EXPECT_EQ(recorder->Take(), (Lines{"ScriptedAds: PrerollHandler called.", "ScriptedAds: Preroll is not visible."}));
  // With no close recorded yet there is nothing to measure a cooldown from, so the first request
  // may play at once.
  EXPECT_TRUE(ads->IsInterstitialReady());
  EXPECT_FALSE(ads->GetLastInterstitialClose());
  EXPECT_EQ(bus->SubscriberCount<AdsPlatformEvent>(), 2u);  // the recorder and the wrapper
  // Dropping the test's pointer does not destroy the wrapper, since the bus holds shared ownership
  // of it. The last test depends on the same fact.
  ads.reset();
  EXPECT_EQ(bus->SubscriberCount<AdsPlatformEvent>(), 2u);  // the bus keeps its subscribers
}

// A request alone only announces itself with "master Interstitial Invoke". The provider is called
// when the overlay reports interstitialLoading, and the callback waits for the platform's close,
// after the master Close event has gone out.
TEST_F(AdsWrapperTest, InterstitialLifeCycleEndToEnd) {
  auto ads = Build();
  recorder->Take();
  ads->InvokeInterstitial(recorder->NoteAction("onAnyClose"));
  bus->Publish(OverlayMasterEvent::interstitialLoading);
  bus->Publish(AdsPlatformEvent::interstitialBegin);
  // The virtual clock stands still between publishes because no frames run here, so the recorded
  // close time can be compared for exact equality.
  const auto closeTime = Now();
  bus->Publish(AdsPlatformEvent::interstitialClose);
  EXPECT_EQ(recorder->Take(), (Lines{
                                  "ScriptedAds: InvokeInterstitial (base) called.",
                                  "ScriptedAds: Playing interstitial.",
                                  "master Interstitial Invoke",
                                  "extern InvokeInterstitial",
                                  "platform Interstitial Begin",
                                  "ScriptedAds: Platform interstitial begin.",
                                  "master Interstitial Begin",
                                  "platform Interstitial Close",
                                  "ScriptedAds: Platform interstitial close.",
                                  "master Interstitial Close",
                                  "onAnyClose",
                              }));
  EXPECT_EQ(ads->GetLastInterstitialClose(), closeTime);
}

// The limit is exclusive: 60 s after the close is still refused, 60.5 s plays. A refused request
// runs its onAnyClose at once, so a caller waiting on it is not left hanging.
TEST_F(AdsWrapperTest, CooldownRefusesAtSixtySecondsAndPlaysJustAfter) {
  auto ads = Build();
  ads->InvokeInterstitial(nullptr);
  const auto closedAt = Now();
  bus->Publish(AdsPlatformEvent::interstitialClose);
  recorder->Take();

  // The clock is set directly instead of running frames, which puts the test exactly on the
  // boundary.
  engine->Clock().Set(closedAt + std::chrono::seconds(60));
  EXPECT_FALSE(ads->IsInterstitialReady());
  ads->InvokeInterstitial(recorder->NoteAction("onAnyClose"));
  EXPECT_EQ(recorder->Take(), (Lines{"ScriptedAds: InvokeInterstitial (base) called.",
                                     "! ScriptedAds: Interstitial is not ready.", "onAnyClose"}));

  // A clock set back before the close stays inside the cooldown.
  engine->Clock().Set(closedAt - std::chrono::hours(1));
  // Elapsed time is now minus one hour, which is not more than 60 s, so the answer stays no.
  EXPECT_FALSE(ads->IsInterstitialReady());

  engine->Clock().Set(closedAt + std::chrono::milliseconds(60500));
  ads->InvokeInterstitial(recorder->NoteAction("onAnyClose"));
  // No "onAnyClose" here, unlike the refusal above: the request was accepted and its callback is
  // held until the ad ends.
  EXPECT_EQ(recorder->Take(), (Lines{"ScriptedAds: InvokeInterstitial (base) called.",
                                     "ScriptedAds: Playing interstitial.", "master Interstitial Invoke"}));
}

// The same limit reached by running frames: 59 s is refused, and 59 + 1.5 = 60.5 s is past it.
TEST_F(AdsWrapperTest, CooldownRunsOnTheVirtualWallClock) {
  auto ads = Build();
  ads->InvokeInterstitial(nullptr);
  bus->Publish(AdsPlatformEvent::interstitialClose);
  Seconds(59);
  EXPECT_FALSE(ads->IsInterstitialReady());
  Seconds(1.5);
  EXPECT_TRUE(ads->IsInterstitialReady());
}

// A failed ad still runs the callback, but it leaves the last close time empty. The next request
// is therefore accepted without any time passing.
TEST_F(AdsWrapperTest, AnErrorEndsTheRequestWithoutStartingTheCooldown) {
  auto ads = Build();
  ads->InvokeInterstitial(recorder->NoteAction("first close"));
  recorder->Take();
  bus->Publish(AdsPlatformEvent::interstitialError);
  EXPECT_EQ(recorder->Take(), (Lines{"platform Interstitial Error", "ScriptedAds: Platform interstitial error.",
                                     "master Interstitial Error", "first close"}));
  EXPECT_FALSE(ads->GetLastInterstitialClose());
  ads->InvokeInterstitial(nullptr);
  // Entry 0 is the "called" line; entry 1 tells whether the request was played or refused.
  EXPECT_EQ(recorder->Take()[1], "ScriptedAds: Playing interstitial.");
}

// This differs from the cooldown refusal: the new callback is neither run nor stored, so "dropped"
// never appears. Replacing the stored one would lose the callback of the request that is still
// open.
TEST_F(AdsWrapperTest, AVisibleInterstitialDropsTheRequestWithoutItsCallback) {
  auto ads = Build();
  ads->InvokeInterstitial(recorder->NoteAction("stored"));
  ads->interstitialVisible = true;
  recorder->Take();
  // The bool overload logs its own line and then goes through the base form, hence two "called"
  // lines before the warning.
  ads->InvokeInterstitial(true, recorder->NoteAction("dropped"));
  EXPECT_EQ(recorder->Take(), (Lines{"ScriptedAds: InvokeInterstitial (ignore once True) called.",
                                     "ScriptedAds: InvokeInterstitial (base) called.",
                                     "! ScriptedAds: Interstitial is already visible."}));
  // The earlier request's callback is still the one that runs.
  bus->Publish(AdsPlatformEvent::interstitialClose);
  EXPECT_EQ(recorder->Take().back(), "stored");
}

// The adblock warning comes before "Playing interstitial." and does not stop the request.
// IsNoAdsActive still answers false after EnableNoAds.
TEST_F(AdsWrapperTest, AdblockOnlyWarnsAndNoAdsChangesNothing) {
  auto ads = Build();
  ads->adblock = true;
  ads->EnableNoAds();
  // Discards the start-up lines along with whatever EnableNoAds logged, so the list below covers
  // the request alone.
  recorder->Take();
  ads->InvokeInterstitial(false, nullptr);
  EXPECT_EQ(recorder->Take(),
            (Lines{"ScriptedAds: InvokeInterstitial (ignore once False) called.",
                   "ScriptedAds: InvokeInterstitial (base) called.", "! ScriptedAds: Adblock detected.",
                   "ScriptedAds: Playing interstitial.", "master Interstitial Invoke"}));
  EXPECT_FALSE(ads->IsNoAdsActive());
  EXPECT_TRUE(ads->IsAdblockDetected());
}

// The overlay's events drive the countdown: countdownBeforePause runs afterWarning,
// interstitialLoading calls the provider, and countdownAfterPause runs afterPause and ends the
// countdown's visibility. onAnyClose waits for the ad itself to close.
TEST_F(AdsWrapperTest, CountdownLifeCycle) {
  auto ads = Build();
  recorder->Take();
  // The first number is the warning and the second the pause, in seconds; the recorder prints them
  // as "3/2".
  ads->InvokeCountdown(3, 2, recorder->NoteAction("onAnyClose"), recorder->NoteAction("afterWarning"),
                       recorder->NoteAction("afterPause"));
  EXPECT_TRUE(ads->IsCountdownVisible());
  // A second countdown is refused and calls nothing.
  ads->InvokeCountdown(1, 1, recorder->NoteAction("x"), recorder->NoteAction("y"), recorder->NoteAction("z"));
  bus->Publish(OverlayMasterEvent::countdownBeforePause);
  bus->Publish(OverlayMasterEvent::interstitialLoading);
  bus->Publish(OverlayMasterEvent::countdownAfterPause);
  EXPECT_FALSE(ads->IsCountdownVisible());
  bus->Publish(AdsPlatformEvent::interstitialBegin);
  bus->Publish(AdsPlatformEvent::interstitialClose);
  EXPECT_EQ(recorder->Take(), (Lines{
                                  "ScriptedAds: InvokeInterstitial (cooldown) called.",
                                  "ScriptedAds: Playing countdown interstitial.",
                                  "master Countdown Invoke 3/2",
                                  "ScriptedAds: InvokeInterstitial (cooldown) called.",
                                  "! ScriptedAds: Ad is already visible.",
                                  "afterWarning",
                                  "extern InvokeInterstitial",
                                  "afterPause",
                                  "platform Interstitial Begin",
                                  "ScriptedAds: Platform interstitial begin.",
                                  "master Interstitial Begin",
                                  "platform Interstitial Close",
                                  "ScriptedAds: Platform interstitial close.",
                                  "master Interstitial Close",
                                  "onAnyClose",
                              }));
}

// Both kinds of request must announce the interruption before anything else they publish, so that
// the running countdown is taken down before the new ad starts.
TEST_F(AdsWrapperTest, AnotherRequestInterruptsARunningCountdownFirst) {
  auto ads = Build();
  for (bool rewarded : {false, true}) {
    ads->InvokeCountdown(3, 2, nullptr, nullptr, nullptr);
    recorder->Take();
    if (rewarded)
      ads->InvokeRewarded(nullptr, nullptr, nullptr, "A");
    else
      ads->InvokeInterstitial(nullptr);
    const Lines lines = recorder->Take();
    // Stops the test here if lines are missing, since indexing a shorter vector would be undefined
    // behaviour.
    ASSERT_GE(lines.size(), 2u);
    // Entry 0 is the "called" line of the new request, so entry 1 is the first thing it does after
    // logging.
    EXPECT_EQ(lines[1], "master Countdown Interrupt") << "rewarded " << rewarded;
    EXPECT_FALSE(ads->IsCountdownVisible());
    // An error is used rather than a close because a close would record a time and start the
    // cooldown, which would carry over into the second pass.
    bus->Publish(AdsPlatformEvent::interstitialError);  // end the interstitial request
  }
}

// The reward is paid on the Success event, before the ad closes; the close then records one
// overall time and one under the request's tag. Tag "B" was never requested and stays empty.
TEST_F(AdsWrapperTest, RewardedLifeCycleRecordsCloseTimesPerTag) {
  auto ads = Build();
  recorder->Take();
  ads->InvokeRewarded(recorder->NoteAction("onSuccess"), recorder->NoteAction("onNotReady"),
                      recorder->NoteAction("onAnyClose"), "A");
  bus->Publish(OverlayMasterEvent::rewardedLoading);
  bus->Publish(AdsPlatformEvent::rewardedBegin);
  bus->Publish(AdsPlatformEvent::rewardedSuccess);
  const auto before = Now();
  bus->Publish(AdsPlatformEvent::rewardedClose);
  EXPECT_EQ(recorder->Take(), (Lines{
                                  "ScriptedAds: InvokeRewarded action(A) called.",
                                  "ScriptedAds: Playing rewarded A.",
                                  "master Rewarded Invoke",
                                  "extern InvokeRewarded",
                                  "platform Rewarded Begin",
                                  "ScriptedAds: Platform rewarded begin.",
                                  "master Rewarded Begin",
                                  "platform Rewarded Success",
                                  "ScriptedAds: Platform rewarded success.",
                                  "onSuccess",
                                  "platform Rewarded Close",
                                  "ScriptedAds: Platform rewarded close.",
                                  "master Rewarded Close",
                                  "onAnyClose",
                              }));
  EXPECT_EQ(ads->GetLastRewardedClose(), before);
  EXPECT_EQ(ads->GetLastRewardedClose("A"), before);
  EXPECT_FALSE(ads->GetLastRewardedClose("B"));
  EXPECT_TRUE(ads->IsRewardedReady());
}

// An error runs onSuccess and then onAnyClose, so the player is paid although the ad failed.
// Neither the overall nor the per-tag close time is written.
TEST_F(AdsWrapperTest, RewardedErrorPaysThenClosesWithoutCloseTimes) {
  auto ads = Build();
  ads->InvokeRewarded(recorder->NoteAction("onSuccess"), nullptr, recorder->NoteAction("onAnyClose"), "A");
  recorder->Take();
  bus->Publish(AdsPlatformEvent::rewardedError);
  EXPECT_EQ(recorder->Take(), (Lines{"platform Rewarded Error", "ScriptedAds: Platform rewarded error.",
                                     "master Rewarded Error", "onSuccess", "onAnyClose"}));
  EXPECT_FALSE(ads->GetLastRewardedClose());
  EXPECT_FALSE(ads->GetLastRewardedClose("A"));
}

TEST_F(AdsWrapperTest, RewardedFormsLogAndPayAsTheirTagSays) {
  auto ads = Build();
  recorder->Take();
  // Tag only: switch line, action line; the template pays with the tag of the request.
  ads->InvokeRewarded("coins", recorder->NoteAction("onNotReady"), recorder->NoteAction("onAnyClose"));
  EXPECT_EQ(recorder->Take(), (Lines{"ScriptedAds: InvokeRewarded switch(coins) called.",
                                     "ScriptedAds: InvokeRewarded action(coins) called.",
                                     "ScriptedAds: Playing rewarded coins.", "master Rewarded Invoke"}));
  // Mutes the recorder's "platform ..." lines, so the lists from here on hold only what the
  // wrapper and its callbacks produce.
  recorder->recordPlatform = false;
  bus->Publish(AdsPlatformEvent::rewardedSuccess);
  bus->Publish(AdsPlatformEvent::rewardedClose);
  EXPECT_EQ(recorder->Take(), (Lines{"ScriptedAds: Platform rewarded success.", "reward coins",
                                     "ScriptedAds: Platform rewarded close.", "master Rewarded Close", "onAnyClose"}));

  // Three-argument action form: the action line twice, no close callback; an empty tag adds
  // no per-tag entry.
  ads->InvokeRewarded(recorder->NoteAction("onSuccess"), recorder->NoteAction("onNotReady"), "");
  EXPECT_EQ(recorder->Take(),
            (Lines{"ScriptedAds: InvokeRewarded action() called.", "ScriptedAds: InvokeRewarded action() called.",
                   "ScriptedAds: Playing rewarded .", "master Rewarded Invoke"}));
  // Closed without a Success event, so nothing is paid and "onSuccess" is absent.
  bus->Publish(AdsPlatformEvent::rewardedClose);
  EXPECT_EQ(recorder->Take(), (Lines{"ScriptedAds: Platform rewarded close.", "master Rewarded Close"}));
  EXPECT_FALSE(ads->GetLastRewardedClose(""));

  // A visible rewarded drops the request.
  ads->rewardedVisible = true;
  ads->InvokeRewarded("coins", recorder->NoteAction("onNotReady"), nullptr);
  // The warning is the last line, so onNotReady did not run after it: a visible ad drops the
  // request silently, as with interstitials.
  EXPECT_EQ(recorder->Take().back(), "! ScriptedAds: Rewarded is already visible.");
}

// Exceptions thrown by the template or by a callback pass through Publish to whoever published the
// event. State that has to survive such a failure must be written before the call that may throw.
TEST_F(AdsWrapperTest, ATemplateFailureReachesThePublisherAfterTheCloseTimes) {
  auto ads = Build();
  ads->InvokeRewarded("missing", nullptr, nullptr);
  // GiveReward throws for this tag. Success does not end the request, failed or not; only the
  // close below does.
  EXPECT_THROW(bus->Publish(AdsPlatformEvent::rewardedSuccess), std::out_of_range);
  bus->Publish(AdsPlatformEvent::rewardedClose);  // the request ends; until then another is refused
  ads->InvokeRewarded(
      nullptr, nullptr, [] { throw std::runtime_error("close failed"); }, "T");
  EXPECT_THROW(bus->Publish(AdsPlatformEvent::rewardedClose), std::runtime_error);
  // The close callback threw, yet the time is there, which shows that it is recorded before the
  // callback runs. Swapping the two steps would lose it.
  EXPECT_TRUE(ads->GetLastRewardedClose("T"));
}

// Showing requires a hidden banner and hiding requires a visible one; otherwise there is a warning
// and no provider call. RefreshBanner only logs here, even with the banner visible.
TEST_F(AdsWrapperTest, BannerRules) {
  auto ads = Build();
  recorder->Take();
  ads->InvokeBanner();
  ads->bannerVisible = true;
  ads->InvokeBanner();
  ads->RefreshBanner();
  ads->DisableBanner();
  ads->bannerVisible = false;
  ads->DisableBanner();
  EXPECT_EQ(recorder->Take(), (Lines{
                                  "ScriptedAds: InvokeBanner called.",
                                  "ScriptedAds: Playing banner.",
                                  "extern InvokeBanner",
                                  "ScriptedAds: InvokeBanner called.",
                                  "! ScriptedAds: Banner is already visible.",
                                  "ScriptedAds: RefreshBanner called.",
                                  "ScriptedAds: DisableBanner called.",
                                  "ScriptedAds: Disabling banner.",
                                  "extern DisableBanner",
                                  "ScriptedAds: DisableBanner called.",
                                  "! ScriptedAds: Banner is not visible.",
                              }));
}

TEST_F(AdsWrapperTest, InTheEditorThereIsNoServiceAndNoCooldown) {
  // The settings object exists before Build, so the value is in place when the wrapper starts. The
  // provider's own adblock flag stays false, so the warnings below can only come from this
  // setting.
  settings->EditorAdblockDetected = true;
  auto ads = Build(/*editor=*/true);
  ads->interstitialVisible = true;  // never asked in the editor
  recorder->Take();
  ads->InvokeBanner();
  ads->DisableBanner();
  EXPECT_EQ(recorder->Take(), (Lines{"ScriptedAds: InvokeBanner called.", "ScriptedAds: Playing banner.",
                                     "ScriptedAds: Banner is not implemented in Editor.",
                                     "ScriptedAds: DisableBanner called.", "! ScriptedAds: Banner is not visible."}));
  EXPECT_TRUE(ads->IsAdblockDetected());
  recorder->recordPlatform = false;
  // Two rounds with no time passing between them. Outside the editor the second would fall inside
  // the 60 s cooldown and be refused.
  for (int i = 0; i < 2; ++i) {
    ads->InvokeInterstitial(nullptr);
    // In the editor this event leads straight to "master Interstitial Begin": there is no "extern"
    // line and no platform Begin is needed.
    bus->Publish(OverlayMasterEvent::interstitialLoading);
    bus->Publish(AdsPlatformEvent::interstitialClose);
    EXPECT_EQ(recorder->Take(),
              (Lines{"ScriptedAds: InvokeInterstitial (base) called.", "! ScriptedAds: Adblock detected.",
                     "ScriptedAds: Playing interstitial.", "master Interstitial Invoke", "master Interstitial Begin",
                     "ScriptedAds: Platform interstitial close.", "master Interstitial Close"}));
  }
  ads->InvokeRewarded(nullptr, nullptr, nullptr, "A");
  bus->Publish(OverlayMasterEvent::rewardedLoading);
  EXPECT_EQ(recorder->Take().back(), "master Rewarded Begin");
}

// While the start-up ad is visible the wrapper checks it frame by frame and keeps the pause on.
// Its disappearance lifts the pause and counts as a close, so a normal interstitial cannot follow
// at once.
TEST_F(AdsWrapperTest, PrerollPausesUntilTheInterstitialDisappearsThenStartsTheCooldown) {
  auto ads = Build(false, /*prerollVisible=*/true);
  EXPECT_EQ(recorder->Take(),
            (Lines{"ScriptedAds: PrerollHandler called.", "ScriptedAds: Preroll is visible.", "pause Preroll on"}));
  Frames(10);
  EXPECT_TRUE(recorder->Take().empty());
  ads->interstitialVisible = false;
  const auto gone = Now();
  // One frame is enough for the watch to notice the change.
  Frames(1);
  EXPECT_EQ(recorder->Take(), (Lines{"ScriptedAds: Preroll is not visible.", "pause Preroll off"}));
  ASSERT_TRUE(ads->GetLastInterstitialClose());
  // Not tested for equality, because running the frame may move the clock on before the watch
  // records the time.
  EXPECT_GE(*ads->GetLastInterstitialClose(), gone);
  EXPECT_FALSE(ads->IsInterstitialReady());
  Frames(5);
  EXPECT_TRUE(recorder->Take().empty());  // the watch has ended
}

// The per-frame watch must not keep its provider alive. An owning pointer held by the watch, or a
// wrapper that owned the bus owning it, would leave weak unexpired.
TEST_F(AdsWrapperTest, AProviderDroppedDuringThePrerollEndsTheWatch) {
  auto ads = Build(false, true);
  std::weak_ptr<ScriptedAds> weak = ads;
  // Both owners have to go: the fixture's bus with its subscriber list, and the test's own
  // pointer.
  bus.reset();  // the bus held the provider
  ads.reset();
  EXPECT_TRUE(weak.expired());
  Frames(3);  // the watch finds its provider gone and ends quietly
}

}  // namespace
}  // namespace tarsa
