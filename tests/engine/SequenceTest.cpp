/*
 * Runs coroutines as sequences owned by a component and checks when they resume, which clock they
 * wait on and when their frames are freed. StartSequence runs a routine up to its first wait
 * before it returns, and later frames carry it on. The routines report through references and
 * pointers to the test's local variables, so those must live as long as the coroutine does.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"

namespace {
using namespace engine;

struct Host : Component {};

// Sets a flag when the routine's frame is destroyed: proves RAII release.
struct FrameGuard {
  bool* freed;
  ~FrameGuard() { *freed = true; }
};

class SequenceTest : public enginetest::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Start();
    // The component belongs to its object, so this pointer is invalid once that object has been
    // destroyed.
    host = &engine->CreateObject("Host")->AddComponent<Host>();
  }
  Host* host = nullptr;
};

// The chosen kind selects one of the three waits. The log is kept by reference in the coroutine
// frame, not copied.
Routine Steps(std::vector<std::string>& log, Wait::Kind kind, double seconds) {
  log.push_back("first");
  if (kind == Wait::Kind::RealTime) co_await WaitRealSeconds{seconds};
  if (kind == Wait::Kind::GameTime) co_await WaitGameSeconds{seconds};
  if (kind == Wait::Kind::NextFrame) co_await WaitNextFrame{};
  log.push_back("second");
}

TEST_F(SequenceTest, FirstStepRunsInsideStartAndTheRestAfterTheWait) {
  std::vector<std::string> log;
  auto h = host->StartSequence(Steps(log, Wait::Kind::NextFrame, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  EXPECT_TRUE(engine->Sequences().Running(h));
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
  EXPECT_FALSE(engine->Sequences().Running(h));
}

TEST_F(SequenceTest, RealTimeWaitsIgnoreTheTimeScaleAndGameTimeWaitsStandStill) {
  std::vector<std::string> real, game;
  engine->SetTimeScale(0);
  (void)host->StartSequence(Steps(real, Wait::Kind::RealTime, 2));
  (void)host->StartSequence(Steps(game, Wait::Kind::GameTime, 0.1));
  // 1.9 seconds are short of the two-second wait, and the 0.2 after it bring the total to 2.1.
  Seconds(1.9);
  EXPECT_EQ(real.size(), 1u);
  Seconds(0.2);
  EXPECT_EQ(real.size(), 2u) << "two seconds of real time passed";
  Seconds(10);
  EXPECT_EQ(game.size(), 1u) << "game time does not move at scale 0";
  engine->SetTimeScale(1);
  Seconds(0.2);
  EXPECT_EQ(game.size(), 2u);
}

// The loop has no end, so the guard's destructor runs only when the frame is destroyed from
// outside.
Routine Guarded(bool* freed, int* steps) {
  FrameGuard guard{freed};
  for (;;) {
    ++*steps;
    co_await WaitNextFrame{};
  }
}

TEST_F(SequenceTest, StoppingOrDestroyingTheOwnerFreesTheFrame) {
  bool freedA = false, freedB = false;
  int stepsA = 0, stepsB = 0;
  auto a = host->StartSequence(Guarded(&freedA, &stepsA));
  GameObject* other = engine->CreateObject("Other");
  (void)other->AddComponent<Host>().StartSequence(Guarded(&freedB, &stepsB));
  Frames(2);
  // One step inside StartSequence and one in each of the two frames.
  EXPECT_EQ(stepsA, 3);
  host->StopSequence(a);
  EXPECT_TRUE(freedA);
  engine->Destroy(other);
  Frames(1);
  EXPECT_TRUE(freedB);
  // Taken after the frame in which the owner goes, since the routine may take another step before
  // that.
  int before = stepsB;
  Frames(2);
  EXPECT_EQ(stepsA, 3);
  EXPECT_EQ(stepsB, before);
  EXPECT_EQ(engine->Sequences().Count(), 0u);
}

Routine Inner(std::vector<std::string>& log) {
  log.push_back("inner start");
  co_await WaitGameSeconds{0.1};
  log.push_back("inner end");
}

Routine Outer(std::vector<std::string>& log, bool& flag) {
  co_await Inner(log);
  log.push_back("after inner");
  // The condition is checked again as frames pass, so setting the flag has no effect until the
  // next frame runs.
  co_await WaitUntil{[&] { return flag; }};
  log.push_back("after condition");
}

TEST_F(SequenceTest, WaitsForAnotherSequenceAndForACondition) {
  std::vector<std::string> log;
  bool flag = false;
  (void)host->StartSequence(Outer(log, flag));
  EXPECT_EQ(log, (std::vector<std::string>{"inner start"}));
  Seconds(0.2);
  EXPECT_EQ(log.back(), "after inner");
  Frames(5);
  EXPECT_EQ(log.back(), "after inner");
  flag = true;
  Frames(1);
  EXPECT_EQ(log.back(), "after condition");
}

TEST_F(SequenceTest, DelayedCallRunsOnceInRealTime) {
  int calls = 0;
  engine->SetTimeScale(0);
  (void)host->StartDelayed([&] { ++calls; }, 2);
  // Adding 100 instead of 1 makes a stopped call that runs anyway stand out in the count.
  auto stopped = host->StartDelayed([&] { calls += 100; }, 2);
  host->StopSequence(stopped);
  Seconds(1.95);
  EXPECT_EQ(calls, 0);
  Seconds(0.1);
  EXPECT_EQ(calls, 1);
  Seconds(3);
  EXPECT_EQ(calls, 1);
}

// The wait comes first so that the exception is thrown while a frame runs and not inside
// StartSequence.
Routine Throws() {
  co_await WaitNextFrame{};
  throw std::runtime_error("boom");
}

TEST_F(SequenceTest, AFailingStepIsLoggedAndEndsOnlyThatSequence) {
  LogCapture log;
  bool freed = false;
  int steps = 0;
  (void)host->StartSequence(Throws());
  (void)host->StartSequence(Guarded(&freed, &steps));
  Frames(2);
  EXPECT_TRUE(log.Contains("sequence failed: boom"));
  EXPECT_EQ(steps, 3);
  // The other sequence runs on; its frame goes with its owner, while `freed` still exists.
  engine->Destroy(&host->Object());
  Frames(1);
  EXPECT_TRUE(freed);
}

// Takes a pointer to the handle because the handle has no value until StartSequence returns. The
// first wait makes sure that it has been assigned before it is read.
Routine StopsItself(Host* host, SequenceHandle* self, int* after) {
  co_await WaitNextFrame{};
  host->StopSequence(*self);
  co_await WaitNextFrame{};
  ++*after;
}

TEST_F(SequenceTest, ASequenceCanStopItself) {
  SequenceHandle self;
  int after = 0;
  self = host->StartSequence(StopsItself(host, &self, &after));
  Frames(3);
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(engine->Sequences().Running(self));
}

}  // namespace
