// The interstitial countdown in real time, through the minimal overlay and the bus.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "OverlayFixture.h"
#include "OverlayService/OverlayModules/CountdownInterstitial.h"

namespace tarsa::overlaytest {
namespace {

using Entries = std::vector<std::string>;

// Runs the interstitial countdown frame by frame on a headless backend and checks both what is
// drawn and what is published. A request on the bus starts a warning phase and then an ad phase;
// at the end of the warning the overlay pauses the game, and at the end of the ad phase it
// releases the pause and asks for the interstitial. The journal keeps bus records and log lines in
// order with their times. The parameterized half breaks one handler at a time and expects the
// countdown to finish regardless.
class Countdown : public OverlayFixture {
 protected:
  void SetUp() override {
    // A frame time that sums exactly, so each second of waiting ends on a frame boundary.
    engine::HeadlessDef def;
    // A power of two is exact in binary, so 64 frames add up to exactly 1.0; 1/60 would leave a
    // rounding error that could move a step by one frame.
    def.frameTime = 1.0 / 64;
    Start(false, def);
    Localize();
    Frames(1);
    engine->SetTimeScale(0);  // the countdown must not depend on game time
    // The very instance that the overlay drives, so its fields change when a request is published
    // on the bus.
    countdown = overlay->Container().Resolve<CountdownInterstitial>();
  }
  // The countdown's box as drawn in the last frame ("" when it was not drawn).
  std::string Shown() const {
    // The rectangle identifies the box. Exact comparison works because the box is drawn with this
    // same value.
    for (const auto& c : engine->Gui().DrawCalls())
      if (c.rect == countdown->notificationRect) return c.text;
    return "";
  }
  std::shared_ptr<CountdownInterstitial> countdown;
};

TEST_F(Countdown, ThreeTwoOneThenTwoOneAndTheInterstitialAtFiveSeconds) {
  // Unscaled time, since the scale is 0 and game time stands still.
  const double start = engine->Time().unscaledTime;
  bus->Publish(AdsMasterEvent::InvokeCountdown(3, 2));
  EXPECT_TRUE(countdown->Visible);
  EXPECT_EQ(countdown->notificationText, "Pause in 3") << "the first step runs inside the call";

  Entries shown;
  for (int second = 0; second < 5; ++second) {
    // Samples at 0.5, 1.5, 2.5, 3.5 and 4.5 s: three fall in the warning of 3 s and two in the ad
    // phase of 2 s.
    backend->RunSeconds(*engine, second == 0 ? 0.5 : 1.0);  // sample the middle of each second
    shown.push_back(Shown());
  }
  EXPECT_EQ(shown, (Entries{"Pause in 3", "Pause in 2", "Pause in 1", "Ad in 2 s", "Ad in 1 s"}));
  backend->RunSeconds(*engine, 1.0);
  EXPECT_FALSE(countdown->Visible);
  EXPECT_FALSE(countdown->InProgress());
  Frames(1);
  EXPECT_EQ(Shown(), "");

  EXPECT_EQ(journal->entries, (Entries{"OverlayMaster Countdown/BeforePause", "Pause Countdown=true",
                                       "OverlayScope Countdown/BeforePause", "Pause Countdown=false",
                                       "OverlayMaster Interstitial/Loading", "OverlayScope Interstitial/Invoke"}));
  // Times run parallel to the entries: index 1 is the pause being set and index 4 the
  // interstitial's Loading record.
  EXPECT_DOUBLE_EQ(journal->times[1] - start, 3.0) << "paused when the warning ends";
  EXPECT_DOUBLE_EQ(journal->times[4] - start, 5.0) << "interstitial announced at 5 s";
  EXPECT_EQ(engine->TimeScale(), 0) << "nothing here touched the time scale";
}

TEST_F(Countdown, ZeroSecondsRunsTheWholeCountdownInsideTheCall) {
  bus->Publish(AdsMasterEvent::InvokeCountdown(0, 0));
  // All six records exist before a single frame has run, so a phase of zero seconds must not wait
  // even for the next frame.
  EXPECT_EQ(journal->entries, (Entries{"OverlayMaster Countdown/BeforePause", "Pause Countdown=true",
                                       "OverlayScope Countdown/BeforePause", "Pause Countdown=false",
                                       "OverlayMaster Interstitial/Loading", "OverlayScope Interstitial/Invoke"}));
  EXPECT_FALSE(countdown->Visible);
  EXPECT_FALSE(countdown->InProgress());

  journal->entries.clear();
  // The empty warning ends inside the call, which therefore publishes its milestone and stops at
  // the first step of the ad phase. After 1.5 s the second step, "Ad in 1 s", is on screen.
  bus->Publish(AdsMasterEvent::InvokeCountdown(0, 2));  // a new one starts at once
  EXPECT_EQ(journal->entries, (Entries{"OverlayMaster Countdown/BeforePause", "Pause Countdown=true",
                                       "OverlayScope Countdown/BeforePause"}));
  EXPECT_EQ(countdown->notificationText, "Ad in 2 s");
  backend->RunSeconds(*engine, 1.5);
  EXPECT_EQ(Shown(), "Ad in 1 s");
}

TEST_F(Countdown, ASecondRequestIsRefusedAndTheRunningOneContinues) {
  bus->Publish(AdsMasterEvent::InvokeCountdown(2, 1));
  backend->RunSeconds(*engine, 0.5);
  bus->Publish(AdsMasterEvent::InvokeCountdown(5, 5));
  // The running countdown is still in its warning and has published nothing yet, so the refusal is
  // the only entry.
  EXPECT_EQ(journal->entries, (Entries{"Log CountdownInterstitial Warning: Countdown already in progress."}));
  EXPECT_EQ(countdown->notificationText, "Pause in 2");
  // Brings the total to 3.5 s, past the 2 + 1 s of the first request but well short of the 5 + 5 s
  // of the refused one.
  backend->RunSeconds(*engine, 3.0);
  EXPECT_FALSE(countdown->InProgress());
  EXPECT_EQ(journal->entries.back(), "OverlayScope Interstitial/Invoke");
}

// [SECTION] Failing handlers

// Throws from its handler on the records `match` picks, while armed.
template <class T>
class Thrower final : public ISubscriber<T> {
 public:
  Thrower(std::function<bool(const T&)> match, bool unknownKind) : match(std::move(match)), unknownKind(unknownKind) {}
  void OnEvent(const T& e) override {
    if (!armed || !match(e)) return;
    // An int is not a std::exception, so a handler for that type alone would miss it; the log then
    // has no message to quote and says "unknown error".
    if (unknownKind) throw 42;
    throw std::runtime_error("handler broke");
  }
  bool armed = true;

 private:
  std::function<bool(const T&)> match;
  bool unknownKind;
};

// Subscribes a Thrower of T after everything else; returns its switch.
template <class T>
std::function<void()> BreakOn(IEventAggregator& bus, std::function<bool(const T&)> match, bool unknownKind = false) {
  auto thrower = std::make_shared<Thrower<T>>(std::move(match), unknownKind);
  bus.Subscribe<T>(thrower);
  // The switch shares ownership of the thrower and only disarms it. The subscription stays, so
  // later records still pass through it without an error.
  return [thrower] { thrower->armed = false; };
}

bool Is(const OverlayMasterEvent& e, EventSource s, EventType t) { return e.eventSource == s && e.eventType == t; }

struct FailureCase {
  const char* name;
  // Breaks one handler on the bus; returns what mends it.
  std::function<std::function<void()>(IEventAggregator&)> breakHandler;
  Entries expected;  // everything published or logged over the whole countdown of 1 + 1 s
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in messages
// instead of the struct's raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

constexpr const char* kWarningFailed =
    "Log CountdownInterstitial Error: A handler of countdownBeforePause failed: handler broke";
constexpr const char* kInvokeFailed =
    "Log CountdownInterstitial Error: A handler of invokeInterstitial failed: handler broke";

// The fixture is set up anew for each case, so a broken handler cannot reach into the next one.
class CountdownFailure : public Countdown, public ::testing::WithParamInterface<FailureCase> {};

// Whatever a handler of the countdown's milestones does, the countdown goes to its end: the
// overlay still pauses and releases the pause and announces the interstitial, the failure is
// logged once as an error, and the module ends hidden and idle, ready for the next request.
TEST_P(CountdownFailure, TheCountdownStillEndsHiddenAndIdle) {
  const std::function<void()> mend = GetParam().breakHandler(*bus);
  bus->Publish(AdsMasterEvent::InvokeCountdown(1, 1));
  // The failure at the end of the warning, at 1 s, must already have passed without stopping the
  // ad phase.
  backend->RunSeconds(*engine, 1.5);
  EXPECT_EQ(Shown(), "Ad in 1 s");
  backend->RunSeconds(*engine, 1.0);
  EXPECT_EQ(journal->entries, GetParam().expected);
  EXPECT_FALSE(countdown->Visible);
  EXPECT_FALSE(countdown->InProgress());
  Frames(1);
  EXPECT_EQ(Shown(), "");

  mend();
  journal->entries.clear();
  // Zero seconds runs the whole countdown in the call, which shows at once that the module accepts
  // a new request and publishes all six records again.
  bus->Publish(AdsMasterEvent::InvokeCountdown(0, 0));
  EXPECT_EQ(journal->entries, (Entries{"OverlayMaster Countdown/BeforePause", "Pause Countdown=true",
                                       "OverlayScope Countdown/BeforePause", "Pause Countdown=false",
                                       "OverlayMaster Interstitial/Loading", "OverlayScope Interstitial/Invoke"}));
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, CountdownFailure,
    ::testing::Values(
        FailureCase{
            "AfterWarningCallback",
            [](IEventAggregator& bus) {
              // The throw cuts off the OverlayScope record, which is absent from the expected
              // list, but the pause is still set.
              return BreakOn<OverlayMasterEvent>(bus, [](const OverlayMasterEvent& e) {
                return Is(e, EventSource::Countdown, EventType::BeforePause);
              });
            },
            {"OverlayMaster Countdown/BeforePause", "Pause Countdown=true", kWarningFailed, "Pause Countdown=false",
             "OverlayMaster Interstitial/Loading", "OverlayScope Interstitial/Invoke"}},
        FailureCase{
            "PauseAtTheWarningsEnd",
            [](IEventAggregator& bus) {
              // Matches the setting of the pause only. The outcome equals the case above: the
              // scope record is lost and the release still comes.
              return BreakOn<PauseSharedEvent>(bus, [](const PauseSharedEvent& e) { return e.pauseValue; });
            },
            {"OverlayMaster Countdown/BeforePause", "Pause Countdown=true", kWarningFailed, "Pause Countdown=false",
             "OverlayMaster Interstitial/Loading", "OverlayScope Interstitial/Invoke"}},
        FailureCase{
            "AnotherSubscriberOfTheMilestoneWithAnUnknownError",
            [](IEventAggregator& bus) {
              // This record is the last of its milestone, so the journal already has it when the
              // throw comes and only the error line is added.
              return BreakOn<OverlayScopeEvent>(
                  bus, [](const OverlayScopeEvent& e) { return e.eventType == EventType::BeforePause; }, true);
            },
            {"OverlayMaster Countdown/BeforePause", "Pause Countdown=true", "OverlayScope Countdown/BeforePause",
             "Log CountdownInterstitial Error: A handler of countdownBeforePause failed: unknown error",
             "Pause Countdown=false", "OverlayMaster Interstitial/Loading", "OverlayScope Interstitial/Invoke"}},
        FailureCase{
            "PauseRelease",
            [](IEventAggregator& bus) {
              // Matches the release only. Loading is still published after the failure, and the
              // error line takes the place of the scope's Invoke.
              return BreakOn<PauseSharedEvent>(bus, [](const PauseSharedEvent& e) { return !e.pauseValue; });
            },
            {"OverlayMaster Countdown/BeforePause", "Pause Countdown=true", "OverlayScope Countdown/BeforePause",
             "Pause Countdown=false", "OverlayMaster Interstitial/Loading", kInvokeFailed}},
        FailureCase{
            "InterstitialLoading",
            [](IEventAggregator& bus) {
              // By now the pause has been released, so only the scope's Invoke is lost, as in the
              // case above.
              return BreakOn<OverlayMasterEvent>(bus, [](const OverlayMasterEvent& e) {
                return Is(e, EventSource::Interstitial, EventType::Loading);
              });
            },
            {"OverlayMaster Countdown/BeforePause", "Pause Countdown=true", "OverlayScope Countdown/BeforePause",
             "Pause Countdown=false", "OverlayMaster Interstitial/Loading", kInvokeFailed}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CountdownTemplate, EveryMarkerIsReplacedAndATextWithoutOneStaysAsItIs) {
  EXPECT_EQ(CountdownInterstitial::FillSeconds("[...]..[...]", 7), "7..7");
  EXPECT_EQ(CountdownInterstitial::FillSeconds("Pause soon", 3), "Pause soon");
  // The first lacks a dot and the second its closing bracket; only the complete marker is
  // replaced.
  EXPECT_EQ(CountdownInterstitial::FillSeconds("[..] [...", 3), "[..] [...");
  EXPECT_EQ(CountdownInterstitial::FillSeconds("", 3), "");
}

}  // namespace
}  // namespace tarsa::overlaytest
