// The dispatcher's handler lists, delayed calls and sequences on the headless engine.
#include <engine/Engine.h>
#include <engine/Log.h>
#include <engine/Scheduler.h>
#include <engine/headless/HeadlessBackend.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "CoreInterfaces/Errors.h"
#include "Modules/Core/EventDispatcher.h"

namespace tarsa {
namespace {

using Journal = std::vector<std::string>;

// A module that wants engine callbacks.
class Listener {
 public:
  Listener(std::string name, Journal& journal) : name_(std::move(name)), journal_(journal) {}
  void OnGui() { journal_.push_back(name_ + ":gui"); }
  void OnLate() { journal_.push_back(name_ + ":late"); }
  void OnFocus(bool hasFocus) { journal_.push_back(name_ + (hasFocus ? ":focus" : ":blur")); }
  void OnPause(bool suspended) { journal_.push_back(name_ + (suspended ? ":suspend" : ":resume")); }
  void OnFirst() { journal_.push_back(name_ + ":first"); }
  void OnDestroyed() { journal_.push_back(name_ + ":destroyed"); }
  // Throws without writing to the journal, so a failing listener shows only through the exception
  // or the engine's log.
  void Fail() { throw std::runtime_error(name_ + " failed"); }

 private:
  std::string name_;
  Journal& journal_;
};

// [SECTION] Handler lists alone

TEST(HandlerList, RemovalTakesTheLastEqualEntryAndAFreshHandlerMatches) {
  Journal journal;
  Listener a("a", journal), b("b", journal);
  HandlerList<bool> list;
  list.Add(EventHandler<bool>::Bind(&a, &Listener::OnFocus));
  list.Add(EventHandler<bool>::Bind(&b, &Listener::OnFocus));
  list.Add(EventHandler<bool>::Bind(&a, &Listener::OnFocus));
  list.Raise(true);
  EXPECT_EQ(journal, (Journal{"a:focus", "b:focus", "a:focus"}));

  // Neither another operation of the same object nor the same operation of another object
  // matches; a freshly made handler of the same pair does.
  list.Remove(EventHandler<bool>::Bind(&a, &Listener::OnPause));
  Listener stranger("s", journal);
  list.Remove(EventHandler<bool>::Bind(&stranger, &Listener::OnFocus));
  EXPECT_EQ(list.Size(), 3u);
  // The list is a, b, a at this point, so dropping the last match leaves a, b; dropping the first
  // would leave b, a and the journal below would differ.
  list.Remove(EventHandler<bool>::Bind(&a, &Listener::OnFocus));
  journal.clear();
  list.Raise(false);
  EXPECT_EQ(journal, (Journal{"a:blur", "b:blur"}));
}

// Writers swap lists in while other threads raise the ones they loaded: no entry is lost, and
// no raise reaches a handler whose object the swap released (the sanitizer build would see it).
TEST(HandlerList, ConcurrentChangesAndRaisesLoseNothingAndFreeNothingInUse) {
  struct Counter {
    // A pointer rather than the atomic itself, because an atomic cannot be copied or moved into
    // the shared allocation each Counter gets.
    std::atomic<int>* hits;
    void Hit() { hits->fetch_add(1, std::memory_order_relaxed); }
  };
  constexpr int kWriters = 4, kEach = 100;
  std::atomic<int> hits{0};
  std::atomic<bool> writing{true};
  HandlerList<> list;
  std::vector<std::thread> raisers, writers;
  for (int r = 0; r < 2; ++r)
    raisers.emplace_back([&] {
      while (writing.load()) list.Raise();
    });
  for (int w = 0; w < kWriters; ++w)
    writers.emplace_back([&] {
      // Keeps a copy of each handler so that the removals below can match it. Every handler is
      // bound to its own Counter, so one removal takes out exactly one entry, whatever the other
      // writers add meanwhile.
      std::vector<EventHandler<>> mine;
      for (int i = 0; i < kEach; ++i) {
        mine.push_back(EventHandler<>::Bind(std::make_shared<Counter>(Counter{&hits}), &Counter::Hit));
        list.Add(mine.back());
      }
      // Drops the even indices, 50 of each writer's 100, which leaves 4 * 50 = 200 entries in the
      // list after the join.
      for (int i = 0; i < kEach; i += 2) list.Remove(mine[static_cast<std::size_t>(i)]);
    });
  // Writers are joined first so that raises can overlap with their changes. The raisers loop until
  // the flag falls, so joining them before clearing it would never return.
  for (auto& t : writers) t.join();
  writing = false;
  for (auto& t : raisers) t.join();
  ASSERT_EQ(list.Size(), static_cast<std::size_t>(kWriters * kEach / 2));
  // With all threads joined, resetting here makes the final count come from one raise alone: 200
  // entries give 200 hits.
  hits = 0;
  list.Raise();
  EXPECT_EQ(hits.load(), kWriters * kEach / 2);
}

// Used alone, the list lets the exception out to the caller of Raise: `a` has run and `c` is not
// reached. The failing entry stays until it is removed, and the next raise begins at the first
// entry again.
TEST(HandlerList, AFailingHandlerEndsOnlyThatRaise) {
  Journal journal;
  Listener a("a", journal), bad("bad", journal), c("c", journal);
  HandlerList<> list;
  list.Add(EventHandler<>::Bind(&a, &Listener::OnGui));
  list.Add(EventHandler<>::Bind(&bad, &Listener::Fail));
  list.Add(EventHandler<>::Bind(&c, &Listener::OnGui));
  EXPECT_THROW(list.Raise(), std::runtime_error);
  EXPECT_EQ(journal, (Journal{"a:gui"}));
  list.Remove(EventHandler<>::Bind(&bad, &Listener::Fail));
  journal.clear();
  list.Raise();
  EXPECT_EQ(journal, (Journal{"a:gui", "c:gui"}));
}

// [SECTION] On the engine

class DispatcherTest : public ::testing::Test {
 protected:
  // The scene files must be on disk before LoadSceneNow reads them, and the dispatcher comes last
  // because it needs the engine. Naming the directory after the test keeps tests from sharing
  // files.
  void SetUp() override {
    assets_ = std::filesystem::temp_directory_path() /
              ("tarsa-dispatcher-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(assets_ / "scenes");
    std::ofstream(assets_ / "scenes" / "One.json") << R"({"objects": [{"name": "InOne"}]})";
    std::ofstream(assets_ / "scenes" / "Two.json") << R"({"objects": [{"name": "InTwo"}]})";
    engine::EngineConfig config;
    config.assetsPath = assets_.string();
    engine = std::make_unique<engine::Engine>(config);
    engine->SetBackend(&backend);
    engine->LoadSceneNow("One");
    dispatcher = std::make_unique<EventDispatcher>(*engine);
  }
  // Undoes SetUp in reverse: the dispatcher was given a reference to the engine, so it goes first,
  // and the asset files go once the engine that loads them is gone.
  void TearDown() override {
    dispatcher.reset();
    engine.reset();
    std::filesystem::remove_all(assets_);
  }
  void Frames(long n) { backend.RunFrames(*engine, n); }
  void Seconds(double s) { backend.RunSeconds(*engine, s); }

  std::filesystem::path assets_;
  engine::HeadlessBackend backend;  // outlives the engine
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<EventDispatcher> dispatcher;
  Journal journal;
};

TEST_F(DispatcherTest, TheHiddenObjectCarriesTheProxyAndSurvivesSceneChanges) {
  engine::GameObject* object = engine->Find("BehaviourProxy");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetComponent<BehaviourProxy>(), dispatcher->Proxy());
  EXPECT_TRUE(object->SurvivesSceneChange());

  auto module = std::make_shared<Listener>("m", journal);
  dispatcher->AddLateFrame(EventHandler<>::Bind(module, &Listener::OnLate));
  bool fired = false;
  SequenceHandle delayed = dispatcher->StartWithDelay([&] { fired = true; }, 1.0f);
  (void)delayed;

  engine->LoadScene("Two");
  Frames(2);
  ASSERT_EQ(engine->ActiveSceneName(), "Two");
  EXPECT_EQ(engine->Find("InOne"), nullptr);
  EXPECT_NE(dispatcher->Proxy(), nullptr);
  journal.clear();
  Frames(1);
  EXPECT_EQ(journal, (Journal{"m:late"})) << "handlers continue";
  // The delay began before the scene change, so waiting its full length again from here is enough
  // to see it fire.
  Seconds(1.0);
  EXPECT_TRUE(fired) << "running sequences continue";
}

// A raise works on the handlers it started with, so `b` is still called after its removal and the
// first frame gives a:gui, b:gui; the second gives nothing. The event bus differs: there, changing
// the delivered type's list ends the delivery with an error.
TEST_F(DispatcherTest, AHandlerRemovedDuringARaiseStillRunsInThatRaiseOnly) {
  Listener a("a", journal), b("b", journal);
  // `a` removes `b` and itself on its first call; `b` comes after it in the same raise.
  struct Remover {
    EventDispatcher* dispatcher;
    Listener* a;
    Listener* b;
    int calls = 0;
    void OnGui() {
      a->OnGui();
      if (calls++ == 0) {
        dispatcher->RemoveGuiPass(EventHandler<>::Bind(this, &Remover::OnGui));
        dispatcher->RemoveGuiPass(EventHandler<>::Bind(b, &Listener::OnGui));
      }
    }
  } remover{dispatcher.get(), &a, &b};
  dispatcher->AddGuiPass(EventHandler<>::Bind(&remover, &Remover::OnGui));
  dispatcher->AddGuiPass(EventHandler<>::Bind(&b, &Listener::OnGui));
  Frames(1);
  EXPECT_EQ(journal, (Journal{"a:gui", "b:gui"}));
  journal.clear();
  Frames(1);
  EXPECT_TRUE(journal.empty());
}

// In the first frame the list being raised does not yet hold `late`, so the journal stays empty;
// the second frame calls it once.
TEST_F(DispatcherTest, AHandlerAddedDuringARaiseRunsFromTheNextRaise) {
  Listener late("late", journal);
  struct Adder {
    EventDispatcher* dispatcher;
    Listener* late;
    bool added = false;
    void OnLate() {
      // The flag guards against adding one more entry at each frame, which would make `late` run
      // more and more often.
      if (!std::exchange(added, true)) dispatcher->AddLateFrame(EventHandler<>::Bind(late, &Listener::OnLate));
    }
  } adder{dispatcher.get(), &late};
  dispatcher->AddLateFrame(EventHandler<>::Bind(&adder, &Adder::OnLate));
  Frames(1);
  EXPECT_TRUE(journal.empty());
  Frames(1);
  EXPECT_EQ(journal, (Journal{"late:late"}));
}

// Each add makes its own entry, so one blur is recorded twice, and one removal leaves a single
// a:focus. No frame is run between the engine calls and the checks: focus and suspend changes
// reach the handlers inside the call.
TEST_F(DispatcherTest, FocusAndSuspendHandlersAddedTwiceRunTwice) {
  Listener a("a", journal);
  const auto focus = EventHandler<bool>::Bind(&a, &Listener::OnFocus);
  dispatcher->AddFocusChanged(focus);
  dispatcher->AddFocusChanged(focus);
  dispatcher->AddPauseChanged(EventHandler<bool>::Bind(&a, &Listener::OnPause));
  Frames(1);
  engine->SetFocus(false);
  EXPECT_EQ(journal, (Journal{"a:blur", "a:blur"}));
  dispatcher->RemoveFocusChanged(focus);
  journal.clear();
  engine->SetFocus(true);
  engine->SetSuspended(true);
  EXPECT_EQ(journal, (Journal{"a:focus", "a:suspend"}));
}

// On the engine a handler's exception does not reach the code that runs the frames; it becomes one
// error line. The handler stays registered, so two frames give two lines, and `after`, which comes
// second, runs in neither.
TEST_F(DispatcherTest, AFailingHandlerIsLoggedAndTheNextRaiseStartsAgain) {
  Listener bad("bad", journal), after("after", journal);
  dispatcher->AddGuiPass(EventHandler<>::Bind(&bad, &Listener::Fail));
  dispatcher->AddGuiPass(EventHandler<>::Bind(&after, &Listener::OnGui));
  engine::LogCapture capture;
  Frames(2);
  EXPECT_TRUE(journal.empty()) << "later handlers are skipped in every failing raise";
  ASSERT_EQ(capture.Lines().size(), 2u) << "one report per failing raise";
  for (const auto& line : capture.Lines()) {
    EXPECT_EQ(line.level, engine::LogLevel::Error);
    EXPECT_NE(line.text.find("bad failed"), std::string::npos) << line.text;
  }
}

TEST_F(DispatcherTest, FirstFrameOnceAndDestroyedAtShutdown) {
  auto module = std::make_shared<Listener>("m", journal);
  std::weak_ptr<Listener> watch = module;
  dispatcher->AddFirstFrame(EventHandler<>::Bind(module, &Listener::OnFirst));
  dispatcher->AddDestroyed(EventHandler<>::Bind(module, &Listener::OnDestroyed));
  // From here the handler lists hold the only owning references, so the module's life depends on
  // them.
  module.reset();
  Frames(3);
  EXPECT_EQ(journal, (Journal{"m:first"}));
  EXPECT_FALSE(watch.expired()) << "a module with no other owner lives through its handlers";
  // Shutdown calls the destroyed handlers and takes the proxy away. From then on adding a handler
  // or starting a delay throws, while removing one does not, so a module may still unregister
  // late.
  engine->Shutdown();
  EXPECT_EQ(journal, (Journal{"m:first", "m:destroyed"}));
  EXPECT_EQ(dispatcher->Proxy(), nullptr);
  EXPECT_THROW((void)dispatcher->StartWithDelay([] {}, 1.0f), MissingObjectError);
  EXPECT_THROW(dispatcher->AddGuiPass(EventHandler<>::Bind(+[] {})), MissingObjectError);
  EXPECT_NO_THROW(dispatcher->RemoveGuiPass(EventHandler<>::Bind(+[] {})));
}

// [SECTION] Sequences

TEST_F(DispatcherTest, StartWithDelayWaitsRealTimeEvenWhenTimeStands) {
  // With the scale at 0 only real time can end the wait: nothing at 1.9 s, one call by 2.1 s, and
  // no second call in the three seconds after.
  engine->SetTimeScale(0);
  int calls = 0;
  SequenceHandle handle = dispatcher->StartWithDelay([&] { ++calls; }, 2.0f);
  EXPECT_TRUE(handle);
  Seconds(1.9);
  EXPECT_EQ(calls, 0);
  Seconds(0.2);
  EXPECT_EQ(calls, 1);
  Seconds(3);
  EXPECT_EQ(calls, 1) << "called once";
  EXPECT_EQ(engine->Time().time, 0) << "game time never moved";
}

// The stop comes at 1 s of 2, and the run goes on to 4 s, well past the moment the call was due.
TEST_F(DispatcherTest, AStoppedDelayNeverCalls) {
  int calls = 0;
  SequenceHandle handle = dispatcher->StartWithDelay([&] { ++calls; }, 2.0f);
  Seconds(1);
  dispatcher->StopSequence(handle);
  Seconds(3);
  EXPECT_EQ(calls, 0);
  dispatcher->StopSequence(handle);  // stopping an ended sequence is harmless
}

// A null action is accepted at the start; the error comes only when the delay ends, between 0.4 s
// and 0.6 s, and goes to the log rather than to the caller.
TEST_F(DispatcherTest, ADelayWithoutAnActionFailsWhenItIsDue) {
  engine::LogCapture capture;
  SequenceHandle handle = dispatcher->StartWithDelay(nullptr, 0.5f);
  (void)handle;
  Seconds(0.4);
  EXPECT_TRUE(capture.Lines().empty());
  Seconds(0.2);
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_NE(capture.Lines()[0].text.find("StartWithDelay has no action to call."), std::string::npos);
}

// The coroutine keeps only a reference to the journal, so the journal must live until the sequence
// has ended.
engine::Routine Steps(Journal& journal) {
  journal.push_back("step1");
  co_await engine::WaitNextFrame{};
  journal.push_back("step2");
}

TEST_F(DispatcherTest, StartSequenceRunsTheFirstStepInsideTheCall) {
  SequenceHandle handle = dispatcher->StartSequence(Steps(journal));
  EXPECT_EQ(journal, (Journal{"step1"}));
  Frames(2);
  EXPECT_EQ(journal, (Journal{"step1", "step2"}));
  EXPECT_FALSE(engine->Sequences().Running(handle));
}

}  // namespace
}  // namespace tarsa
