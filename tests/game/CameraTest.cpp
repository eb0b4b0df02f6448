// The follow camera in every level: turned all the way round at its lowest and highest pitch, it
// stays above the ground and out of the obstacles, and so does its near plane.
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "_Scripts/Quest.h"
#include "engine/Rendering.h"
#include "engine/physics/Collider.h"
#include "ragdoll/FollowCamera.h"

namespace gametest {
namespace {

using engine::Vec3;

constexpr float kMargin = 0.01f;  // metres every point of the near plane keeps from a surface

struct View {
  std::string level;
  bool started;  // in play, or still frozen behind the start control
};

void PrintTo(const View& v, std::ostream* os) { *os << v.level << (v.started ? " in play" : " frozen"); }

class CameraClearance : public GameTest, public ::testing::WithParamInterface<View> {
 protected:
  // The eye and the corners of the near plane, as the renderer sets up its view.
  std::array<Vec3, 5> EyeAndNearCorners(const engine::GameObject& camera) {
    const engine::Camera& c = *camera.GetComponent<engine::Camera>();
    const engine::Transform& t = camera.GetTransform();
    const float aspect = static_cast<float>(engine->Screen().width) / static_cast<float>(engine->Screen().height);
    const float h = c.nearPlane * std::tan(c.fieldOfView * 0.5f * 3.14159265f / 180.0f), w = h * aspect;
    const Vec3 mid = t.Position() + t.Forward() * c.nearPlane;
    const Vec3 up = engine::Rotate(t.Rotation(), {0, 1, 0}) * h, right = engine::Rotate(t.Rotation(), {1, 0, 0}) * w;
    return {t.Position(), mid + up + right, mid + up - right, mid - up + right, mid - up - right};
  }
};

// How far `p` is from the box collider (0 inside), in the box's own axes.
float DistanceToBox(Vec3 p, const engine::BoxCollider& box) {
  const engine::Transform& t = box.Object().GetTransform();
  const Vec3 s = t.localScale;
  const Vec3 centre =
      t.Position() + engine::Rotate(t.Rotation(), {box.center.x * s.x, box.center.y * s.y, box.center.z * s.z});
  const Vec3 local = engine::Rotate(engine::Conjugate(t.Rotation()), p - centre);
  auto out = [](float d, float half) { return std::max(std::fabs(d) - std::fabs(half), 0.0f); };
  return engine::Length(
      {out(local.x, box.size.x * s.x / 2), out(local.y, box.size.y * s.y / 2), out(local.z, box.size.z * s.z / 2)});
}

TEST_P(CameraClearance, AllRoundAtBothPitchLimits) {
  const View& v = GetParam();
  Open(v.level);
  if (v.started) StartLevel();
  engine::GameObject& camera = Object(level::kMainCamera);
  auto& follow = Get<ragdoll::FollowCamera>(level::kMainCamera);
  const float ground = 0;  // every level's floor (open ground or platforms) has its top at 0
  const auto obstacles = engine->FindComponents<engine::BoxCollider>();
  ASSERT_GE(obstacles.size(), 1u) << "the shooter's stand at least";

  for (float pitch : {follow.minPitch, follow.maxPitch}) {
    for (int yaw = 0; yaw < 360; yaw += 15) {
      follow.pitch = pitch;
      follow.yaw = static_cast<float>(yaw);
      Frames(1);
      std::ostringstream where;
      where << "pitch " << pitch << ", yaw " << yaw << ", distance " << follow.CurrentDistance();
      const auto points = EyeAndNearCorners(camera);
      for (Vec3 p : points) EXPECT_GT(p.y, ground + kMargin) << where.str();
      for (const engine::BoxCollider* box : obstacles) {
        // The whole near plane lies within this distance of the eye.
        const float reach = engine::Length(points[1] - points[0]);
        EXPECT_GT(DistanceToBox(points[0], *box), reach + kMargin) << box->Object().Name() << " at " << where.str();
      }
    }
  }
}

// Every level scene there is, each frozen and in play.
std::vector<View> AllLevels() {
  std::vector<std::string> levels;
  for (const auto& entry : std::filesystem::directory_iterator(STRAYBULLET_ASSETS_DIR "/scenes")) {
    const std::string name = entry.path().stem().string();
    if (name.starts_with("Level") && entry.path().extension() == ".json") levels.push_back(name);
  }
  std::sort(levels.begin(), levels.end());
  std::vector<View> views;
  for (const std::string& level : levels)
    for (bool started : {false, true}) views.push_back({level, started});
  return views;
}

INSTANTIATE_TEST_SUITE_P(Levels, CameraClearance, ::testing::ValuesIn(AllLevels()), [](const auto& info) {
  return info.param.level + (info.param.started ? "InPlay" : "Frozen");
});

}  // namespace
}  // namespace gametest
