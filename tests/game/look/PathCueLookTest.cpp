// The path cue through the real renderer (the offscreen video driver): the aiming line and its
// footprint on the ground change colour on screen once the player walks into the shot's path.
#include <gtest/gtest.h>

#include <cmath>

#include "DesktopFixture.h"
#include "GameFixture.h"
#include "GameRegistration.h"
#include "Master/Startup.h"
#include "_Scripts/LevelHud.h"
#include "_Scripts/PathCue.h"
#include "_Scripts/Quest.h"
#include "ragdoll/CharacterController.h"
#include "ragdoll/UserControl.h"

namespace {

using desktoptest::DesktopRun;
namespace level = game::names::level;

// Pixels in the cue's "in the path" green.
int CueGreen(const engine::FrameImage& img) {
  int n = 0;
  // Looks at every second pixel in both directions, so the result is about a quarter of the green
  // pixels on screen; the thresholds in the test below count these samples.
  for (int y = 0; y < img.height; y += 2)
    for (int x = 0; x < img.width; x += 2) {
      const engine::Color c = img.Pixel(x, y);
      // The comparison adds 1 or 0. Red and blue are capped as well as green being high, so white
      // and light grey pixels, bright in all three channels, do not count.
      n += c.g > 0.75f && c.r < 0.55f && c.b < 0.65f;
    }
  return n;
}

TEST(PathCueLook, TheLineAndItsFootprintChangeOnScreenWhenThePlayerEntersThePath) {
  game::RegisterAllComponents();
  engine::WindowDef def = desktoptest::TestDef();
  def.width = 960;
  def.height = 540;
  DesktopRun run(def, gametest::LevelScene(1), STRAYBULLET_ASSETS_DIR, {tarsa::StartupHook});
  engine::Engine& e = *run.engine;
  // With each frame fixed at 1/60 s, the walk below does not depend on how fast the machine
  // renders.
  ASSERT_TRUE(run.backend->UseFixedFrameTime(1.0 / 60));
  e.Find(level::kMainCamera)->GetComponent<game::GateCamera>()->pinnedAt = 0.999f;
  run.Frames(3);
  e.Find(level::kGame)->GetComponent<game::Quest>()->QuestStart();
  run.Frames(2);
  auto* cue = e.Find(level::kAimLine)->GetComponent<game::PathCue>();
  ASSERT_FALSE(cue->inPath) << "the player starts out of the path";
  const int before = CueGreen(run.Frame());

  engine::GameObject& player = *e.Find(level::kPlayer);
  // Disabled before the walk so that it does not steer the controller against the Move calls in
  // the loop.
  player.GetComponent<ragdoll::UserControl>()->SetEnabled(false);
  auto* controller = player.GetComponent<ragdoll::CharacterController>();
  const float lineZ = e.Find(level::kBullet)->GetTransform().Position().z;
  // At most 240 frames, 4 s at the fixed step, so a player who never reaches the path fails the
  // assertion below instead of hanging the test.
  for (int i = 0; i < 240 && !cue->inPath; ++i) {
    const float dz = lineZ - player.GetTransform().Position().z;
    // The direction is worked out again each frame: with the line at z 1 and the player at z 3, dz
    // is -2 and the move is -1; past the line it turns back.
    controller->Move({0, 0, dz > 0 ? 1.0f : -1.0f}, false);
    run.Frames(1);
  }
  ASSERT_TRUE(cue->inPath) << "walking onto the line never put the player in the path";
  const int after = CueGreen(run.Frame());
  EXPECT_LT(before, 20) << "the cue shows green before the player is in the path";
  // Measured against the earlier count, so green scenery present in both frames cannot pass for
  // the cue: with 5 samples before, at least 106 are needed after.
  EXPECT_GT(after, before + 100) << "the cue's change does not show on screen";
}

}  // namespace
