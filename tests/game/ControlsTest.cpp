// The player's jump (the character leaves the ground, the hold, the limp time) and slow motion, in a
// running level.
#include <algorithm>

#include "GameFixture.h"
#include "_Scripts/ControlSetup.h"
#include "_Scripts/SlowMo.h"
#include "engine/Ui.h"
#include "engine/physics/Animator.h"
#include "ragdoll/Ragdoll.h"

namespace gametest {
namespace {

// The length of one simulated frame in seconds. Run also uses it to predict the time the next
// frame will show.
constexpr double kFrame = 1.0 / 60.0;
// Jump events are only seen at frame boundaries, so a measured time may be off by a whole frame;
// the extra 1e-6 absorbs rounding.
constexpr double kTolerance = kFrame + 1e-6;

// How a press and release of the jump input went, in game seconds from the press.
struct JumpTrace {
  int triggers = 0;
  double limpFrom = -1, limpTo = -1;  // first and last frame with the ragdoll limp (-1: never)
  double jumpingUntil = -1;           // last frame with a jump sequence running
  double rise = 0;                    // highest the player's feet came above where they stood
};

// One input pattern and the trace it must leave. `limpTo` is also the expected end of the jump
// sequence, since HoldTimings checks `jumpingUntil` against it.
struct JumpCase {
  const char* name;
  engine::DeviceKind device;
  double releaseAt;
  int triggers;
  double limpFrom, limpTo;
};

class Jump : public GameTest, public ::testing::WithParamInterface<JumpCase> {
 protected:
  // Sends the same press or release through the device's own input: touch 0 on the jump button for
  // a phone, mouse button 0 otherwise. It only queues the input; a frame has to run before the
  // game reacts.
  void Press(bool down) {
    if (GetParam().device == engine::DeviceKind::Phone) {
      engine::Vec2 at = Get<engine::UiButton>(level::kJumpButton).ScreenRect().Center();
      backend->Touch(0, at, down ? engine::TouchPhase::Began : engine::TouchPhase::Ended);
    } else {
      backend->MoveTo({640, 200});  // open ground, no button there
      backend->SetMouseButton(0, down);
    }
  }

  // Presses, holds for `releaseAt` seconds, releases, and watches until 1.5 s after the press.
  JumpTrace Run(double releaseAt) {
    auto& setup = Get<game::ControlSetup>(level::kGame);
    auto& ragdoll = Get<ragdoll::Ragdoll>(level::kPlayer);
    auto& animator = Get<engine::Animator>(level::kPlayer);
    // Triggers are counted as a difference, so earlier ones on this animator do not matter.
    const int before = animator.TriggerCount("MateyJump");
    const double ground = Object(level::kPlayer).GetTransform().Position().y;
    JumpTrace trace;
    Press(true);
    Frames(1);  // the press frame
    // Read after the press frame, so the first pass of the loop samples that frame's result as t =
    // 0.
    const double t0 = engine->Time().time;
    bool released = false;
    for (;;) {
      double t = engine->Time().time - t0;
      if (ragdoll.state == ragdoll::Ragdoll::State::Dead) {
        if (trace.limpFrom < 0) trace.limpFrom = t;
        trace.limpTo = t;
      }
      if (setup.isJumping) trace.jumpingUntil = t;
      trace.rise = std::max(trace.rise, Object(level::kPlayer).GetTransform().Position().y - ground);
      // Both flags must agree in every sampled frame, before, during and after the limp time.
      EXPECT_EQ(setup.isJumping, setup.isTranslating) << "at " << t;
      if (t > 1.5) break;
      // Releases just before the frame that reaches `releaseAt`. For 0.1 that is at t = 5/60, so
      // the sixth frame, at 0.1, sees it; the 1e-9 keeps rounding from delaying it by a frame.
      if (!released && t + kFrame > releaseAt - 1e-9) {
        Press(false);
        released = true;
      }
      Frames(1);
    }
    trace.triggers = animator.TriggerCount("MateyJump") - before;
    return trace;
  }
};

// A jump that never goes limp leaves -1 in the trace and fails the time checks. The last check
// makes sure the ragdoll has recovered by the end of the run.
TEST_P(Jump, HoldTimings) {
  const JumpCase& c = GetParam();
  Open(LevelScene(1), c.device);
  StartLevel();
  JumpTrace trace = Run(c.releaseAt);
  EXPECT_EQ(trace.triggers, c.triggers);
  EXPECT_NEAR(trace.limpFrom, c.limpFrom, kTolerance);
  EXPECT_NEAR(trace.limpTo, c.limpTo, kTolerance);
  EXPECT_NEAR(trace.jumpingUntil, c.limpTo, kTolerance);
  EXPECT_GT(trace.rise, 1.0) << "the press did not start the character's own jump";
  EXPECT_EQ(Get<ragdoll::Ragdoll>(level::kPlayer).state, ragdoll::Ragdoll::State::Alive);
}

// Held, the limp time starts by itself at 0.5, and the release at 1.0 comes after the jump has
// ended at 0.7, adding no trigger. Released at 0.1, it starts right then and a second trigger
// fires. Either way it lasts 0.2 s.
INSTANTIATE_TEST_SUITE_P(
    Cases, Jump,
    ::testing::Values(JumpCase{"MouseHeldOneSecond", engine::DeviceKind::Desktop, 1.0, 1, 0.5, 0.7},
                      JumpCase{"MouseReleasedEarly", engine::DeviceKind::Desktop, 0.1, 2, 0.1, 0.3},
                      JumpCase{"PhoneButtonHeldOneSecond", engine::DeviceKind::Phone, 1.0, 1, 0.5, 0.7},
                      JumpCase{"PhoneButtonReleasedEarly", engine::DeviceKind::Phone, 0.1, 2, 0.1, 0.3}),
    [](const auto& info) { return info.param.name; });

using Controls = GameTest;

TEST_F(Controls, APressWhileAJumpRunsIsIgnored) {
  Open(LevelScene(1));
  StartLevel();
  auto& animator = Get<engine::Animator>(level::kPlayer);
  backend->MoveTo({640, 200});
  backend->Click({640, 200});  // a press and, a frame later, a release: two triggers
  // Few enough frames that the limp time, about twelve frames long, is still running at the next
  // press.
  Frames(3);
  ASSERT_EQ(animator.TriggerCount("MateyJump"), 2);
  backend->SetMouseButton(0, true);  // again while the limp time runs
  Frames(2);
  EXPECT_EQ(animator.TriggerCount("MateyJump"), 2);
}

TEST_F(Controls, OnAPhoneTheMouseAndTheDiveKeyDoNothing) {
  Open(LevelScene(1), engine::DeviceKind::Phone);
  StartLevel();
  auto& animator = Get<engine::Animator>(level::kPlayer);
  backend->MoveTo({540, 300});
  backend->SetMouseButton(0, true);
  backend->PressKey(engine::Key::X);
  Frames(3);
  // The release is tested too, because on a desktop an early release fires a trigger of its own.
  backend->SetMouseButton(0, false);
  Frames(2);
  EXPECT_EQ(animator.TriggerCount("MateyJump"), 0);
  EXPECT_EQ(animator.TriggerCount("Dive"), 0);
  EXPECT_FALSE(Get<game::ControlSetup>(level::kGame).isJumping);
}

TEST_F(Controls, TheDiveKeyFiresTheDiveTrigger) {
  Open(LevelScene(1));
  StartLevel();
  backend->PressKey(engine::Key::X);
  Frames(2);
  EXPECT_EQ(Get<engine::Animator>(level::kPlayer).TriggerCount("Dive"), 1);
}

TEST_F(Controls, OnAPhoneTheDiveButtonFiresTheDiveTrigger) {
  Open(LevelScene(1), engine::DeviceKind::Phone);
  StartLevel();
  auto& dispatcher = Get<engine::UiInputDispatcher>(level::kEvents);
  const int clicks = dispatcher.clicksDispatched;
  Click(level::kDiveButton);
  // Tells a click that missed the button apart from a button that did not fire the trigger.
  ASSERT_EQ(dispatcher.clicksDispatched, clicks + 1) << "the press did not reach the button";
  EXPECT_EQ(Get<engine::Animator>(level::kPlayer).TriggerCount("Dive"), 1);
}

TEST_F(Controls, SlowMotionLeavesAFrozenLevelFrozen) {
  Open(LevelScene(1));
  Frames(10);  // behind the start control
  EXPECT_EQ(engine->TimeScale(), 0.0);
  StartLevel();
  backend->PressKey(engine::Key::Escape);  // paused
  Frames(10);
  // Confirms the pause took hold, so the zero below is not due to something else.
  ASSERT_TRUE(Get<game::SlowMo>(level::kGame).isPause);
  EXPECT_EQ(engine->TimeScale(), 0.0);
}

TEST_F(Controls, OnADesktopSlowMotionDrivesTheTimeScaleEveryFrame) {
  Open(LevelScene(1));
  StartLevel();
  EXPECT_EQ(engine->TimeScale(), 1.0);
  // No pause flag is set here, so the next frame must overwrite this zero with 1.
  engine->SetTimeScale(0);  // as a win or an advertisement's pause would
  Frames(1);
  EXPECT_EQ(engine->TimeScale(), 1.0);

  backend->SetKey(engine::Key::LeftShift, true);
  Frames(3);
  // Compared as floats, so a 0.3 that went through single precision still matches.
  EXPECT_FLOAT_EQ(engine->TimeScale(), 0.3);
  backend->SetKey(engine::Key::LeftShift, false);
  Frames(1);
  EXPECT_EQ(engine->TimeScale(), 1.0);

  backend->MoveTo({640, 200});
  backend->SetMouseButton(1, true);
  Frames(3);
  EXPECT_FLOAT_EQ(engine->TimeScale(), 0.3);
  backend->SetMouseButton(1, false);
  Frames(1);
  EXPECT_EQ(engine->TimeScale(), 1.0);
}

TEST_F(Controls, OnAPhoneSlowMotionLeavesTheTimeScaleAlone) {
  Open(LevelScene(1), engine::DeviceKind::Phone);
  StartLevel();
  // Neither 1 nor 0.3, so a write of either scale would show.
  engine->SetTimeScale(0.5);
  backend->SetKey(engine::Key::LeftShift, true);
  Frames(3);
  EXPECT_EQ(engine->TimeScale(), 0.5);
}

TEST_F(Controls, OnAPhoneTheSlowMotionButtonToggles) {
  Open(LevelScene(1), engine::DeviceKind::Phone);
  StartLevel();
  Click(level::kSlowMoButton);
  EXPECT_FLOAT_EQ(engine->TimeScale(), 0.3);
  Click(level::kSlowMoButton);
  EXPECT_EQ(engine->TimeScale(), 1.0);
}

// Only a scale of 1 switches to slow; the others, a frozen 0 and an in-between 0.5 included, go to
// 1. No frame runs between setting and reading the scale, so the result is the toggle's alone.
TEST_F(Controls, ToggleSlowMoSwitchesBetweenOneAndTheSlowScale) {
  Open(LevelScene(1));
  auto& slowMo = Get<game::SlowMo>(level::kGame);
  struct Row {
    double before, after;
  };
  for (Row r : {Row{1.0, 0.3}, Row{0.3, 1.0}, Row{0.0, 1.0}, Row{0.5, 1.0}}) {
    engine->SetTimeScale(r.before);
    slowMo.ToggleSlowMo();
    EXPECT_FLOAT_EQ(engine->TimeScale(), r.after) << "from " << r.before;
  }
}

}  // namespace
}  // namespace gametest
