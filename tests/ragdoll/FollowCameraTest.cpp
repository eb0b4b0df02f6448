// The follow camera against the world: it stays above the ground and out of obstacles, keeping
// its near plane clear of them, and looks through what physics moves.
#include <algorithm>
#include <array>
#include <cmath>

#include "SandboxFixture.h"
#include "engine/Rendering.h"

namespace ragdolltest {
namespace {

using engine::Vec3;

class CameraFixture : public SandboxFixture {
 protected:
  void SetUp() override {
    SandboxFixture::SetUp();
    cam = Comp<ragdoll::FollowCamera>("Main Camera");
    Seconds(0.1);
  }

  engine::GameObject& CamObject() { return cam->Object(); }
  Vec3 Focus() { return Obj("Player")->GetTransform().Position() + Vec3{0, cam->height, 0}; }

  // The corners of the near plane as the renderer sets up its view.
  std::array<Vec3, 4> NearCorners() {
    const engine::Camera& c = *CamObject().GetComponent<engine::Camera>();
    const engine::Transform& t = CamObject().GetTransform();
    const float aspect = static_cast<float>(eng->Screen().width) / static_cast<float>(eng->Screen().height);
    const float h = c.nearPlane * std::tan(c.fieldOfView * 0.5f * 3.14159265f / 180.0f), w = h * aspect;
    const Vec3 mid = t.Position() + t.Forward() * c.nearPlane;
    const Vec3 up = engine::Rotate(t.Rotation(), {0, 1, 0}) * h, right = engine::Rotate(t.Rotation(), {1, 0, 0}) * w;
    return {mid + up + right, mid + up - right, mid - up + right, mid - up - right};
  }

  // The look-at point stays in the middle of the screen, however near the camera came.
  void ExpectLooksAtTheFocus() {
    const Vec3 to = Focus() - CamObject().GetTransform().Position();
    const Vec3 forward = CamObject().GetTransform().Forward();
    EXPECT_GT(engine::Dot(forward, to), 0);
    EXPECT_LT(engine::Length(engine::Cross(forward, to)), 1e-3f);
  }

  engine::GameObject* Box(const std::string& name, Vec3 at, Vec3 size) {
    engine::GameObject* o = eng->CreateObject(name);
    o->GetTransform().localPosition = at;
    o->AddComponent<engine::BoxCollider>().size = size;
    return o;
  }

  ragdoll::FollowCamera* cam = nullptr;
};

// How far `p` is from an axis-aligned box (0 inside).
float DistanceToBox(Vec3 p, Vec3 centre, Vec3 size) {
  auto out = [](float d, float half) { return std::max(std::fabs(d) - half, 0.0f); };
  return engine::Length(
      {out(p.x - centre.x, size.x / 2), out(p.y - centre.y, size.y / 2), out(p.z - centre.z, size.z / 2)});
}

struct Floor {
  const char* name;
  bool avoidObstacles;  // false: the floor clamp alone
  float floorHeight;
};

class LookingUp : public CameraFixture, public ::testing::WithParamInterface<Floor> {};

TEST_P(LookingUp, KeepsTheCameraAndItsNearPlaneAboveTheFloor) {
  const Floor& f = GetParam();
  cam->avoidObstacles = f.avoidObstacles;
  cam->floorHeight = f.floorHeight;
  // Drag up with the orbit button, far past the lower pitch limit.
  backend->MoveTo({600, 300});
  Seconds(0.02);
  backend->SetMouseButton(1, true);
  Seconds(0.02);
  backend->MoveTo({600, 50});
  Seconds(0.02);
  ASSERT_FLOAT_EQ(cam->pitch, cam->minPitch);
  for (Vec3 corner : NearCorners()) EXPECT_GT(corner.y, f.floorHeight + 0.01f);
  EXPECT_LT(cam->CurrentDistance(), cam->distance);
  ExpectLooksAtTheFocus();
}

INSTANTIATE_TEST_SUITE_P(Floors, LookingUp,
                         ::testing::Values(Floor{"OnTheGroundCollider", true, 0}, Floor{"ByTheFloorClamp", false, 0},
                                           Floor{"OnARaisedFloor", false, 0.5f}),
                         [](const auto& info) { return info.param.name; });

TEST_F(CameraFixture, AWallBehindThePlayerPullsTheCameraInUntilItGoes) {
  // Across the line of sight, 2.4 m behind the player; the camera wants to be 4.35 m behind.
  const Vec3 at{0, 1.5f, -4.5f}, size{4, 3, 0.2f};
  engine::GameObject* wall = Box("Wall", at, size);
  Seconds(0.02);
  const Vec3 p = CamObject().GetTransform().Position();
  EXPECT_GT(p.z, at.z + size.z / 2) << "behind the wall";
  for (Vec3 corner : NearCorners()) EXPECT_GT(DistanceToBox(corner, at, size), 0.01f);
  EXPECT_LT(cam->CurrentDistance(), 2.4f);
  ExpectLooksAtTheFocus();

  wall->SetActive(false);
  Seconds(0.02);
  EXPECT_NEAR(cam->CurrentDistance(), cam->distance, 1e-3f);
  EXPECT_NEAR(engine::Length(CamObject().GetTransform().Position() - Focus()), cam->distance, 1e-3f);
}

// A ball 2 m behind the look-at point, on the line to where the camera wants to be.
struct InTheWay {
  const char* name;
  bool kinematic;
  bool childOfTheTarget;
  bool pullsIn;
};

class BodyInTheWay : public CameraFixture, public ::testing::WithParamInterface<InTheWay> {};

TEST_P(BodyInTheWay, PullsTheCameraInUnlessPhysicsMovesItOrItIsTheTargets) {
  const InTheWay& c = GetParam();
  const Vec3 back = Normalize(CamObject().GetTransform().Position() - Focus());
  engine::GameObject* ball = eng->CreateObject("Ball");
  ball->GetTransform().localPosition = Focus() + back * 2.0f;
  ball->AddComponent<engine::SphereCollider>().radius = 0.3f;
  auto& body = ball->AddComponent<engine::RigidBody>();
  body.useGravity = false;
  body.isKinematic = c.kinematic;
  if (c.childOfTheTarget) ball->SetParent(Obj("Player"));
  Seconds(0.02);
  if (c.pullsIn)
    EXPECT_LT(cam->CurrentDistance(), 2.0f - 0.3f);
  else
    EXPECT_NEAR(cam->CurrentDistance(), cam->distance, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Bodies, BodyInTheWay,
                         ::testing::Values(InTheWay{"Dynamic", false, false, false},
                                           InTheWay{"Kinematic", true, false, true},
                                           InTheWay{"KinematicOnTheTarget", true, true, false}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace ragdolltest
