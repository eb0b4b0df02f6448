// The pause template's source set, its events and log lines, the default template's engine
// pause and restore, and the pause-events providers.
#include <engine/Engine.h>
#include <engine/Ui.h>
#include <engine/headless/HeadlessBackend.h>
#include <gtest/gtest.h>

#include <functional>

#include "Modules/Core/EventAggregator.h"
#include "Modules/Core/EventDispatcher.h"
#include "Modules/Core/PauseTemplate/DefaultPauseTemplate.h"
#include "Modules/Engine/EnginePauseEvents.h"
#include "pause/BusRecorder.h"

namespace tarsa {
namespace {

using testing::Listen;
using testing::LogRecorder;
using testing::PauseRecorder;
using Sources = std::set<EventSource>;

// Counts the hook calls instead of touching the engine, so the base class's bookkeeping of sources
// can be tested on its own.
class CountingPauseTemplate final : public BasePauseTemplate {
 public:
  int pauses = 0;
  int resumes = 0;

 protected:
  void Pause() override { ++pauses; }
  void Resume() override { ++resumes; }
};

class PauseTemplateTest : public ::testing::Test {
 protected:
  // The recorders subscribe before a test makes its template, so the template's first event is
  // already recorded.
  void SetUp() override {
    bus->Subscribe<PauseMasterEvent>(pauseEvents);
    bus->Subscribe<LoggerSharedEvent>(logs);
  }
  // Construction alone does not connect a template; Initialize hands it the bus. The recorders
  // hear each template made this way, because they all share the fixture's bus.
  template <class T>
  std::shared_ptr<T> Make() {
    auto made = std::make_shared<T>();
    made->Initialize(bus);
    return made;
  }
  // Reduces the recorded events to their flags, in order, for comparison with a table row.
  std::vector<bool> PauseValues() const {
    std::vector<bool> out;
    for (const auto& e : pauseEvents->seen) out.push_back(e.pauseValue);
    return out;
  }

  // Declared before the engine and so destroyed after it, which matters to the test that attaches
  // it with SetBackend.
  engine::HeadlessBackend backend;
  engine::Engine engine{engine::EngineConfig{}};
  std::shared_ptr<EventAggregator> bus = std::make_shared<EventAggregator>();
  std::shared_ptr<PauseRecorder> pauseEvents = std::make_shared<PauseRecorder>();
  std::shared_ptr<LogRecorder> logs = std::make_shared<LogRecorder>();
};

// [SECTION] Counting sources

struct Step {
  // One call of Register: true holds the source, false releases it.
  EventSource source;
  bool value;
};
struct CountCase {
  const char* name;
  std::vector<Step> steps;
  // Expected hook calls. Pause runs when the first source arrives and Resume when the last one
  // leaves, so the steps in between change neither number.
  int pauses, resumes;
  std::vector<bool> pauseValues;  // of the PauseMasterEvents, one per step
  std::vector<std::string> logs;
  // The sources still held after the last step.
  Sources left;
};

// Sources form a set and are not counted: Interstitial held twice is gone after one release. The
// event's flag tells whether any source remains, not what the step asked for, so releasing Preroll
// while Interstitial is held publishes true. The log line does show the step's own value, followed
// by the number of sources after it.
TEST_F(PauseTemplateTest, SourceCountTable) {
  using enum EventSource;
  const CountCase cases[] = {
      {"one source held twice, released once",
       {{Interstitial, true}, {Interstitial, true}, {Interstitial, false}},
       1,
       1,
       {true, true, false},
       {"Pause True by Interstitial, there are 1 sources.", "Pause True by Interstitial, there are 1 sources.",
        "Pause False by Interstitial, there are 0 sources."},
       {}},
      {"a release with nothing held",
       {{Countdown, false}},
       0,
       0,
       {false},
       {"Pause False by Countdown, there are 0 sources."},
       {}},
      {"two sources: the first release keeps the pause",
       {{Rewarded, true}, {ProductPurchase, true}, {Rewarded, false}, {ProductPurchase, false}},
       1,
       1,
       {true, true, true, false},
       {"Pause True by Rewarded, there are 1 sources.", "Pause True by ProductPurchase, there are 2 sources.",
        "Pause False by Rewarded, there are 1 sources.", "Pause False by ProductPurchase, there are 0 sources."},
       {}},
      {"releasing a source that is not held",
       {{Interstitial, true}, {Preroll, false}},
       1,
       0,
       {true, true},
       {"Pause True by Interstitial, there are 1 sources.", "Pause False by Preroll, there are 1 sources."},
       {Interstitial}},
      {"pausing again after a resume",
       {{WebDocumentPause, true}, {WebDocumentPause, false}, {ExternalPause, true}},
       2,
       1,
       {true, false, true},
       {"Pause True by WebDocumentPause, there are 1 sources.", "Pause False by WebDocumentPause, there are 0 sources.",
        "Pause True by ExternalPause, there are 1 sources."},
       {ExternalPause}},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The recorders belong to the fixture and outlive a round, so each case starts by emptying
    // them.
    pauseEvents->seen.clear();
    logs->seen.clear();
    // A new template per case starts with no sources and both counters at zero.
    auto pause = Make<CountingPauseTemplate>();
    for (const Step& s : c.steps) pause->Register(s.source, s.value);
    EXPECT_EQ(pause->pauses, c.pauses);
    EXPECT_EQ(pause->resumes, c.resumes);
    EXPECT_EQ(PauseValues(), c.pauseValues);
    EXPECT_EQ(logs->Messages(), c.logs);
    EXPECT_EQ(pause->PauseSources(), c.left);
    EXPECT_EQ(pause->IsPauseActive(), !c.left.empty());
    // The event shares the template's own set, so its content changes with later registrations. A
    // subscriber that needs the value at delivery has to copy it, as PauseRecorder does.
    for (const auto& e : pauseEvents->seen) EXPECT_EQ(e.set, &pause->PauseSources()) << "a copy, not the live set";
    for (const auto& e : logs->seen) {
      // The log names the concrete class, although the base class does the registering.
      EXPECT_EQ(e.sourceName, "CountingPauseTemplate");
      EXPECT_EQ(e.eventType, EventType::Message);
    }
  }
}

// [SECTION] Which events hold and release a source

struct RouteCase {
  // Each case publishes records on a bus, then checks which sources are held and how many pause
  // events came out. Comparing that number shows whether a record was ignored or was registered
  // without changing the set.
  const char* name;
  std::function<void(IEventAggregator&)> publish;
  Sources held;
  std::size_t registrations;  // PauseMasterEvents published
};

TEST_F(PauseTemplateTest, EventsHoldAndReleaseTheirSources) {
  using enum EventSource;
  const RouteCase cases[] = {
      {"interstitial begin", [](auto& b) { b.Publish(AdsMasterEvent::interstitialBegin); }, {Interstitial}, 1},
      {"interstitial error releases",
       [](auto& b) {
         b.Publish(AdsMasterEvent::interstitialBegin);
         b.Publish(AdsMasterEvent::interstitialError);
       },
       {},
       2},
      {"rewarded close releases",
       [](auto& b) {
         b.Publish(AdsMasterEvent::rewardedBegin);
         b.Publish(AdsMasterEvent::rewardedClose);
       },
       {},
       2},
      {"ads invoke and countdown records are ignored",
       [](auto& b) {
         b.Publish(AdsMasterEvent::invokeInterstitial);
         b.Publish(AdsMasterEvent::countdownBegin);
         b.Publish(AdsMasterEvent::InvokeCountdown(3, 2));
       },
       {},
       0},
      {"a purchase error does not release, its close does",
       [](auto& b) {
         // An error ends an ad's hold but not a purchase's, so a single registration is expected
         // here.
         b.Publish(PaymentsMasterEvent::productPurchaseBegin);
         b.Publish(PaymentsMasterEvent::productPurchaseError);
       },
       {ProductPurchase},
       1},
      {"purchase close",
       [](auto& b) {
         // Three records but two registrations: Success registers nothing, and the hold lasts
         // until Close.
         b.Publish(PaymentsMasterEvent::productPurchaseBegin);
         b.Publish(PaymentsMasterEvent::productPurchaseSuccess);
         b.Publish(PaymentsMasterEvent::productPurchaseClose);
       },
       {},
       2},
      {"shared pause requests",
       [](auto& b) {
         // Shared requests name their source themselves. Each of the three is registered, and the
         // last one releases Countdown and leaves Preroll.
         b.Publish(PauseSharedEvent::CreatePauseValue(Countdown, true));
         b.Publish(PauseSharedEvent::CreatePauseValue(Preroll, true));
         b.Publish(PauseSharedEvent::CreatePauseValue(Countdown, false));
       },
       {Preroll},
       3},
  };
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A bus of its own per case keeps the templates and recorders of other rounds from hearing
    // these records.
    auto localBus = std::make_shared<EventAggregator>();
    auto recorder = Listen<PauseMasterEvent>(*localBus);
    auto pause = std::make_shared<CountingPauseTemplate>();
    pause->Initialize(localBus);
    c.publish(*localBus);
    EXPECT_EQ(pause->PauseSources(), c.held);
    EXPECT_EQ(recorder->seen.size(), c.registrations);
  }
}

// [SECTION] The default template on the engine

TEST_F(PauseTemplateTest, DefaultTemplateHoldsTheEngineAndGivesBackWhatTheGameAskedForMeanwhile) {
  engine.Audio().SetListenerVolume(0.8f);
  auto pause = Make<DefaultPauseTemplate>();
  engine.SetTimeScale(0.3);

  // Three dispatchers cover the ways a pause can find them: enabled, already disabled, and enabled
  // on an inactive object.
  auto* enabled = &engine.CreateObject("EventSystem")->AddComponent<engine::UiInputDispatcher>();
  auto* disabledBefore = &engine.CreateObject("Disabled")->AddComponent<engine::UiInputDispatcher>();
  disabledBefore->SetEnabled(false);
  engine::GameObject* inactive = engine.CreateObject("Inactive");
  auto* onInactive = &inactive->AddComponent<engine::UiInputDispatcher>();
  inactive->SetActive(false);

  pause->Register(EventSource::Interstitial, true);
  EXPECT_EQ(engine.TimeScale(), 0);
  EXPECT_EQ(engine.Audio().Listener().volume, 0);
  EXPECT_TRUE(engine.Audio().Listener().pause);
  EXPECT_FALSE(enabled->Enabled());
  EXPECT_FALSE(disabledBefore->Enabled());
  EXPECT_FALSE(onInactive->Enabled()) << "inactive dispatchers are found too";

  // What the game writes meanwhile stays under the hold and is in force after the resume.
  engine.SetTimeScale(0.7);
  engine.Audio().SetListenerVolume(0.4f);
  EXPECT_EQ(engine.TimeScale(), 0);
  EXPECT_EQ(engine.Audio().Listener().volume, 0);
  // Disabled by hand so that a resume which simply enabled every dispatcher would be caught.
  auto* createdDuring = &engine.CreateObject("Late")->AddComponent<engine::UiInputDispatcher>();
  createdDuring->SetEnabled(false);

  pause->Register(EventSource::Interstitial, false);
  EXPECT_EQ(engine.TimeScale(), 0.7);
  EXPECT_FLOAT_EQ(engine.Audio().Listener().volume, 0.4f);
  EXPECT_FALSE(engine.Audio().Listener().pause);
  EXPECT_TRUE(enabled->Enabled());
  EXPECT_FALSE(disabledBefore->Enabled()) << "disabled before the pause, disabled after it";
  // The component's own flag is restored even though its object is still inactive.
  EXPECT_TRUE(onInactive->Enabled());
  EXPECT_FALSE(createdDuring->Enabled()) << "a dispatcher the pause did not touch is left alone";
}

// A game that froze itself (its pause menu, its start gate, a win) before an advertisement or a
// focus loss is still frozen when the SDK lets go; a game that wrote nothing gets its own state.
TEST_F(PauseTemplateTest, AResumeNeverUnfreezesAGameThatFrozeItself) {
  // One template serves all the cases, so state saved for an earlier pause must not leak into a
  // later one.
  auto pause = Make<DefaultPauseTemplate>();
  struct Case {
    const char* name;
    double scaleBefore;
    bool pausedBefore;
  } cases[] = {{"pause menu open", 0, true}, {"playing", 1, false}, {"slow motion", 0.3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.SetTimeScale(c.scaleBefore);
    engine.Audio().SetListenerPause(c.pausedBefore);
    pause->Register(EventSource::ApplicationFocus, true);
    // The pause is already in force here, with the time scale at 0. If this second source saved
    // the state again, the final release would give back 0 instead of the game's own 1 or 0.3.
    pause->Register(EventSource::Interstitial, true);
    EXPECT_EQ(engine.TimeScale(), 0);
    EXPECT_TRUE(engine.Audio().Listener().pause);
    pause->Register(EventSource::ApplicationFocus, false);
    EXPECT_EQ(engine.TimeScale(), 0) << "one source still holds the pause";
    pause->Register(EventSource::Interstitial, false);
    EXPECT_EQ(engine.TimeScale(), c.scaleBefore);
    EXPECT_EQ(engine.Audio().Listener().pause, c.pausedBefore);
  }
}

TEST_F(PauseTemplateTest, ADispatcherDestroyedDuringThePauseDoesNotLendItsFlagToItsSuccessor) {
  // Destroying takes effect when a frame runs, and running frames needs a backend.
  engine.SetBackend(&backend);
  engine::GameObject* holder = engine.CreateObject("EventSystem");
  auto* old = &holder->AddComponent<engine::UiInputDispatcher>();
  // Disabled before the pause, so the template remembers "disabled" for this dispatcher.
  old->SetEnabled(false);
  auto pause = Make<DefaultPauseTemplate>();
  pause->Register(EventSource::Rewarded, true);

  // Copied now, because old must not be dereferenced once it has been destroyed.
  const engine::Handle oldId = old->Id();
  engine.Destroy(old);
  backend.RunFrames(engine, 1);
  auto* successor = &holder->AddComponent<engine::UiInputDispatcher>();
  // The test proves something only if the slot is reused. With equal indexes, a resume that
  // compared the index alone would apply the old dispatcher's "disabled" to its successor.
  ASSERT_EQ(successor->Id().index, oldId.index) << "the successor should reuse the freed handle slot";
  pause->Register(EventSource::Rewarded, false);
  EXPECT_TRUE(successor->Enabled());
}

TEST_F(PauseTemplateTest, TimeAndAudioRequestsAreAppliedWhenFreeAndBufferedWhilePaused) {
  auto pause = Make<DefaultPauseTemplate>();
  // With no source held, requests reach the engine at once, inside Publish.
  bus->Publish(AudioMasterEvent(0.6f, true));
  EXPECT_FLOAT_EQ(engine.Audio().Listener().volume, 0.6f);
  EXPECT_TRUE(engine.Audio().Listener().pause);
  bus->Publish(TimeMasterEvent(1.5f));
  EXPECT_EQ(engine.TimeScale(), 1.5);

  pause->Register(EventSource::Countdown, true);
  // While a source is held, the requests are kept for the resume and the engine stays silent and
  // stopped. The buffer already holds 0.5 before the release.
  bus->Publish(TimeMasterEvent(0.5f));
  bus->Publish(AudioMasterEvent(0.9f, false));
  EXPECT_EQ(engine.TimeScale(), 0);
  EXPECT_EQ(engine.Audio().Listener().volume, 0);
  EXPECT_EQ(pause->TimeScaleBuffer(), 0.5f);

  pause->Register(EventSource::Countdown, false);
  // The last request wins: the resume applies 0.5 and not the 1.5 that was in force when the pause
  // began.
  EXPECT_EQ(engine.TimeScale(), 0.5);
  EXPECT_FLOAT_EQ(engine.Audio().Listener().volume, 0.9f);
  EXPECT_FALSE(engine.Audio().Listener().pause);
}

// [SECTION] Pause events from the application's focus and suspend callbacks

TEST_F(PauseTemplateTest, FocusAndSuspendHoldTheirSourcesThroughTheDispatcher) {
  auto pause = Make<CountingPauseTemplate>();
  auto dispatcher = std::make_shared<EventDispatcher>(engine);
  // Nothing but the dispatcher's lists keeps the module once it is built.
  std::weak_ptr<EnginePauseEvents> module = EnginePauseEvents::Create(bus, dispatcher);
  // If the module were gone, the focus and suspend calls below would reach nobody, so the test
  // stops here.
  ASSERT_FALSE(module.expired());

  engine.SetFocus(false);
  EXPECT_EQ(pause->PauseSources(), Sources{EventSource::ApplicationFocus});
  // Focus and suspend are separate sources, so losing both holds two entries in the set.
  engine.SetSuspended(true);
  EXPECT_EQ(pause->PauseSources(), (Sources{EventSource::ApplicationFocus, EventSource::ApplicationPause}));
  engine.SetSuspended(false);
  engine.SetFocus(true);
  EXPECT_TRUE(pause->PauseSources().empty());
  // The two holds overlapped, so they make a single pause, and a single resume once the second is
  // released.
  EXPECT_EQ(pause->pauses, 1);
  EXPECT_EQ(pause->resumes, 1);
}

}  // namespace
}  // namespace tarsa
