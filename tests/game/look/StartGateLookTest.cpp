// The levels through the real renderer (the offscreen video driver): at the start gate, in the
// middle of the camera's move, the President, the player, the shooter and the HUD's shot timer
// are all on screen. Each is hidden in turn: where it was, the picture changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "DesktopFixture.h"
#include "GameFixture.h"
#include "GameRegistration.h"
#include "Master/Startup.h"
#include "_Scripts/LevelHud.h"

namespace {

using desktoptest::DesktopRun;
namespace level = game::names::level;

// How many pixels of two frames differ visibly.
int Differing(const engine::FrameImage& a, const engine::FrameImage& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  int n = 0;
  for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4)
    for (int c = 0; c < 3; ++c)
      if (std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > 10) {
        ++n;
        break;
      }
  return n;
}

// The object named `name` and the ragdoll limbs made for it ("President_Head" ...).
void SetShown(engine::Engine& e, const std::string& name, bool shown) {
  for (engine::GameObject* o : e.Objects())
    if (o && (o->Name() == name || o->Name().rfind(name + "_", 0) == 0) && !o->Parent()) o->SetActive(shown);
}

class StartGateLook : public ::testing::TestWithParam<std::string> {
 protected:
  static void SetUpTestSuite() { game::RegisterAllComponents(); }
};

TEST_P(StartGateLook, ThePresidentThePlayerTheShooterAndTheShotTimerAreOnScreen) {
  engine::WindowDef def = desktoptest::TestDef();
  def.width = 1280;
  def.height = 720;
  DesktopRun run(def, GetParam(), STRAYBULLET_ASSETS_DIR, {tarsa::StartupHook});
  engine::Engine& e = *run.engine;
  auto* gate = e.Find(level::kMainCamera)->GetComponent<game::GateCamera>();
  ASSERT_NE(gate, nullptr);
  gate->pinnedAt = 0.5f;  // the wide shot over the whole line
  run.Frames(3);
  const engine::FrameImage all = run.Frame();
  if (const char* dir = std::getenv("STRAYBULLET_LOOK_DIR"))
    run.backend->SavePng(std::string(dir) + "/" + GetParam() + ".png");

  struct Part {
    const char* name;
    int minPixels;
  } parts[] = {{level::kPresident, 40}, {level::kPlayer, 40}, {level::kShooter, 40}};
  for (const Part& p : parts) {
    SCOPED_TRACE(p.name);
    SetShown(e, p.name, false);
    const engine::FrameImage without = run.Frame();
    SetShown(e, p.name, true);
    EXPECT_GE(Differing(all, without), p.minPixels) << p.name << " is not on screen";
  }
  // The shot timer: its component keeps it shown, so it rests while the timer is hidden.
  e.Find(level::kGame)->GetComponent<game::LevelHud>()->SetEnabled(false);
  e.Find(level::kShotTimer)->SetActive(false);
  const engine::FrameImage noTimer = run.Frame();
  EXPECT_GE(Differing(all, noTimer), 100) << "the shot timer is not on screen";
}

INSTANTIATE_TEST_SUITE_P(Levels, StartGateLook, ::testing::ValuesIn(gametest::LevelScenes()),
                         [](const auto& info) { return info.param; });

}  // namespace
