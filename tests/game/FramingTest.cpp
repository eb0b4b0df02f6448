// What the camera shows at the start gate and from Start to the shot, level by level, on portrait phones of the sizes
// the layout tests use and on a 16:9 desktop: the shooter, the President, the player and the line
// between shooter and President inside the view, and none of them under the HUD or the controls,
// in at least nine frames of ten. The player walks into the line of fire meanwhile. (The look pad
// is a clear drag area over most of a phone's view and does not count as covering it.)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "_Scripts/LevelHud.h"
#include "_Scripts/ShooterControll.h"
#include "engine/Rendering.h"
#include "engine/Ui.h"

namespace gametest {
namespace {

using engine::Vec3;

struct Screen {
  int width, height;
  engine::DeviceKind device;
};

constexpr Screen kScreens[] = {{1080, 1920, engine::DeviceKind::Phone}, {720, 1600, engine::DeviceKind::Phone},
                               {1080, 2400, engine::DeviceKind::Phone}, {1440, 3200, engine::DeviceKind::Phone},
                               {1920, 1080, engine::DeviceKind::Desktop}};

struct Box {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  bool behind = false;  // a point lies behind the camera
};

bool Overlap(const Box& b, const engine::Rect& r) {
  return b.x0 < r.x + r.width && r.x < b.x1 && b.y0 < r.y + r.height && r.y < b.y1;
}

class Framing : public GameTest, public ::testing::WithParamInterface<std::string> {
 protected:
  // Screen pixels (top left origin) of world points, as the main camera sees them.
  Box Project(const std::vector<Vec3>& points) {
    const engine::GameObject& cam = Object(level::kMainCamera);
    const auto& c = *cam.GetComponent<engine::Camera>();
    const engine::Transform& t = cam.GetTransform();
    const float w = static_cast<float>(engine->Screen().width), h = static_cast<float>(engine->Screen().height);
    const float tanY = std::tan(c.fieldOfView * 0.5f * 3.14159265f / 180.0f), tanX = tanY * w / h;
    const engine::Quat inverse = engine::Conjugate(t.Rotation());
    Box b;
    for (Vec3 p : points) {
      const Vec3 q = engine::Rotate(inverse, p - t.Position());
      if (q.z <= c.nearPlane) {
        b.behind = true;
        continue;
      }
      const float x = (q.x / (q.z * tanX) + 1) * 0.5f * w, y = (1 - q.y / (q.z * tanY)) * 0.5f * h;
      b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y), b.behind};
    }
    return b;
  }
  // A standing character's box around an object's origin.
  static std::vector<Vec3> Character(Vec3 p) {
    std::vector<Vec3> out;
    for (float dx : {-0.35f, 0.35f})
      for (float dz : {-0.35f, 0.35f})
        for (float dy : {0.0f, 1.7f}) out.push_back(p + Vec3{dx, dy, dz});
    return out;
  }
  // The HUD (texts, the pause button, the desktop's help line) and the controls that are shown;
  // the look pad, a clear drag area over the whole view, is not among them.
  std::vector<engine::Rect> Covered() {
    std::vector<engine::Rect> out;
    for (const char* path : {"Canvas/Hud/Level Value", "Canvas/Hud/Shot Timer/Shot Value", level::kPauseButton,
                             level::kJoystick, level::kJumpButton, level::kDiveButton, level::kSlowMoButton,
                             "Canvas/Pc Panel/Help", level::kMission, level::kStartButton}) {
      engine::GameObject* o = engine->Find(path);
      if (!o || !o->ActiveInHierarchy()) continue;
      if (auto* e = o->GetComponent<engine::UiElement>()) out.push_back(e->ScreenRect());
    }
    // The labels left of the values.
    for (const char* path : {"Canvas/Hud/Level Label", "Canvas/Hud/Shot Timer/Shot Label"})
      if (engine::GameObject* o = engine->Find(path); o && o->ActiveInHierarchy())
        if (auto* e = o->GetComponent<engine::UiElement>()) out.push_back(e->ScreenRect());
    return out;
  }
  bool Framed() {
    const float w = static_cast<float>(engine->Screen().width), h = static_cast<float>(engine->Screen().height);
    const Vec3 shooter = Object(level::kShooter).GetTransform().Position();
    const Vec3 president = Object(level::kPresident).GetTransform().Position();
    const Vec3 muzzle = Object(level::kBullet).GetTransform().Position();
    std::vector<Vec3> line;
    for (int i = 0; i <= 10; ++i) line.push_back(muzzle + (Vec3{president.x, muzzle.y, muzzle.z} - muzzle) * (i / 10.0f));
    const std::vector<Box> boxes = {Project(Character(shooter)), Project(Character(president)),
                                    Project(Character(Object(level::kPlayer).GetTransform().Position())),
                                    Project(line)};
    const auto covered = Covered();
    for (const Box& b : boxes) {
      if (b.behind || b.x0 < 0 || b.y0 < 0 || b.x1 > w || b.y1 > h) return false;
      for (const engine::Rect& r : covered)
        if (Overlap(b, r)) return false;
    }
    return true;
  }
};

TEST_P(Framing, TheFourAreInTheClearPartOfTheViewFromStartToTheShot) {
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    Open(GetParam(), s.device);
    engine->Screen().width = s.width;
    engine->Screen().height = s.height;
    // At the gate once its camera move has ended: the hint and Start cover nothing of the four.
    Seconds(Get<game::GateCamera>(level::kMainCamera).duration + 0.2);
    EXPECT_TRUE(Framed()) << "at the gate";
    StartLevel();
    auto& shooter = Get<game::ShooterControll>(level::kGame);
    int frames = 0, framed = 0;
    while (!shooter.shot && frames < 60 * 30) {
      SteerIntoLineOfFire();
      Frames(1);
      ++frames;
      framed += Framed();
    }
    const double share = frames ? static_cast<double>(framed) / frames : 0;
    std::printf("%s at %dx%d: framed in %.0f%% of %d frames\n", GetParam().c_str(), s.width, s.height, share * 100,
                frames);
    EXPECT_GE(share, 0.9);
    engine.reset();
    backend.reset();
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, Framing, ::testing::ValuesIn(LevelScenes()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace gametest
