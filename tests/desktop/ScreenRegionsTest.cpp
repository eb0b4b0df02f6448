// Where a frame's sky and shadow taps can show: the geometry on its own, then whole frames drawn
// with and without leaving out the rest, which must be the same pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "DesktopFixture.h"
#include "GlMath.h"
#include "Renderer.h"
#include "ScreenRegions.h"
#include "engine/Engine.h"
#include "engine/Rendering.h"

using namespace engine;
using namespace engine::desktop;
using desktoptest::DesktopRun;

namespace {

constexpr int kWidth = 320, kHeight = 180;

// The renderer's camera: 60 degrees up and down, looking along the pose's forward axis.
Mat4 ViewProj(Vec3 eye, Quat rotation, float farPlane = 500) {
  return Perspective(60, static_cast<float>(kWidth) / kHeight, 0.1f, farPlane) * ViewFromPose(eye, rotation);
}

// Whether the ray through a pixel's centre meets the ground (y = 0) inside the quad |x|, |z| <=
// half, nearer than `reach` along the view; false if it does not.
bool PixelSeesGround(Vec3 eye, Quat rotation, int px, int py, float half, float reach) {
  float tanY = std::tan(30 * 3.14159265f / 180), tanX = tanY * kWidth / kHeight;
  float sx = ((px + 0.5f) / kWidth * 2 - 1) * tanX, sy = ((py + 0.5f) / kHeight * 2 - 1) * tanY;
  Vec3 forward = Rotate(rotation, {0, 0, 1});
  Vec3 dir = forward + Rotate(rotation, {1, 0, 0}) * sx + Rotate(rotation, {0, 1, 0}) * sy;
  float t = dir.y != 0 ? -eye.y / dir.y : -1;  // from above or, the plane being two-sided, below
  if (t <= 0) return false;
  Vec3 hit = eye + dir * t;
  return std::fabs(hit.x) <= half && std::fabs(hit.z) <= half && Dot(dir * t, forward) < reach;
}

struct SkyCase {
  const char* name;
  Vec3 eye;
  Vec3 euler;  // pitch, yaw, roll in degrees
  float farPlane;
  bool skyShows;
  int minCoveredRows;  // of the 180
};

class UncoveredRowsCase : public ::testing::TestWithParam<SkyCase> {};

// Every pixel outside the band sees the ground, and the band is not the whole screen when the
// ground covers rows from edge to edge.
TEST_P(UncoveredRowsCase, LeavesOutOnlyRowsTheGroundCoversWhole) {
  const SkyCase& c = GetParam();
  const float half = 100;
  Quat rotation = FromEulerDegrees(c.euler);
  std::array<Vec3, 4> quad{Vec3{-half, 0, -half}, Vec3{half, 0, -half}, Vec3{half, 0, half}, Vec3{-half, 0, half}};
  PixelRect band = UncoveredRows(ViewProj(c.eye, rotation, c.farPlane), std::span(&quad, 1), kWidth, kHeight);
  EXPECT_EQ(band.Empty(), !c.skyShows);
  int coveredRows = 0;
  for (int y = 0; y < kHeight; ++y) {
    if (!band.Empty() && y >= band.y0 && y < band.y1) continue;
    ++coveredRows;
    for (int x = 0; x < kWidth; ++x)
      ASSERT_TRUE(PixelSeesGround(c.eye, rotation, x, y, half, c.farPlane)) << "pixel " << x << ", " << y;
  }
  EXPECT_GE(coveredRows, c.minCoveredRows);
  if (!band.Empty()) {
    EXPECT_EQ(band.x1 - band.x0, kWidth);
  }
}

INSTANTIATE_TEST_SUITE_P(Views, UncoveredRowsCase,
                         ::testing::Values(SkyCase{"LevelView", {0, 4, -12}, {12, 0, 0}, 500, true, 100},
                                           SkyCase{"StraightDown", {0, 20, 0}, {90, 0, 0}, 500, false, 180},
                                           SkyCase{"UpAtTheSky", {0, 2, 0}, {-40, 0, 0}, 500, true, 0},
                                           SkyCase{"RolledSideways", {0, 3, -10}, {15, 20, 35}, 500, true, 10},
                                           SkyCase{"PastTheEdge", {0, 3, 95}, {10, 0, 0}, 500, true, 10},
                                           SkyCase{"FarPlaneCutsTheGround", {0, 3, -90}, {8, 0, 0}, 40, true, 50},
                                           SkyCase{"UnderTheGround", {0, -2, 0}, {-20, 0, 0}, 500, true, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenBounds, HoldTheVisiblePartOfAHullAndNothingBehindTheEye) {
  Mat4 vp = ViewProj({0, 0, 0}, {});
  std::vector<Vec3> behind{{0, 0, -2}, {1, 1, -3}, {-1, 0, -5}};
  EXPECT_TRUE(ScreenBounds(vp, behind, kWidth, kHeight).Empty());
  std::vector<Vec3> offToTheSide{{100, 0, 5}, {120, 1, 6}};
  EXPECT_TRUE(ScreenBounds(vp, offToTheSide, kWidth, kHeight).Empty());

  // A rod from behind the eye to in front of it, off to the right: what shows of it runs from
  // the right edge (where it passes the near plane) in towards its far end.
  std::vector<Vec3> rod{{1, 0, -5}, {1, 0, 10}};
  PixelRect r = ScreenBounds(vp, rod, kWidth, kHeight);
  ASSERT_FALSE(r.Empty());
  EXPECT_EQ(r.x1, kWidth);
  Vec4 far = vp * Vec4{1, 0, 10, 1};
  float farX = (far.x / far.w * 0.5f + 0.5f) * kWidth;
  EXPECT_LE(r.x0, farX);
  EXPECT_GE(r.x0, farX - 2);

  // Every sampled point of a box's hull projects inside its bounds.
  std::vector<Vec3> box;
  for (int i = 0; i < 8; ++i) box.push_back({i & 1 ? 1.5f : -0.5f, i & 2 ? 1.0f : -1.0f, i & 4 ? 9.0f : 4.0f});
  PixelRect b = ScreenBounds(vp, box, kWidth, kHeight);
  for (float u = 0; u <= 1; u += 0.125f)
    for (float v = 0; v <= 1; v += 0.125f) {
      Vec4 c = vp * Vec4{-0.5f + 2 * u, -1 + 2 * v, 4 + 5 * u * v, 1};
      float x = (c.x / c.w * 0.5f + 0.5f) * kWidth, y = (c.y / c.w * 0.5f + 0.5f) * kHeight;
      EXPECT_TRUE(x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1) << x << ", " << y;
    }
}

// Points of a tilted box carried along the light land inside the footprint's bounds on the
// plane, widened by the margin; a light along the plane may shade all of it.
TEST(ShadowFootprint, HoldsEveryPointTheBoxCanShade) {
  const Vec3 light = Normalize(Vec3{0.3f, -1, 0.2f});
  Mat4 model = Trs({1, 2, -1}, FromEulerDegrees({20, 35, 10}), {3, 0.5f, 1});
  std::array<Vec3, 8> corners;
  for (std::size_t i = 0; i < 8; ++i) {
    Vec4 w = model * Vec4{i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f, 1};
    corners[i] = {w.x, w.y, w.z};
  }
  const float margin = 0.1f;
  std::vector<Vec3> footprint;
  ASSERT_TRUE(AppendShadowFootprint(corners, {0, 0, 0}, {0, 1, 0}, light, margin, footprint));
  ASSERT_EQ(footprint.size(), 32u);
  float x0 = 1e9f, x1 = -1e9f, z0 = 1e9f, z1 = -1e9f;
  for (Vec3 p : footprint) {
    EXPECT_NEAR(p.y, 0, 1e-4f);
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), z0 = std::min(z0, p.z), z1 = std::max(z1, p.z);
  }
  for (float a = -0.5f; a <= 0.5f; a += 0.25f)
    for (float b = -0.5f; b <= 0.5f; b += 0.25f) {
      Vec4 w = model * Vec4{a, b, 0.5f, 1};
      Vec3 p{w.x, w.y, w.z};
      Vec3 q = p - light * (p.y / light.y);
      EXPECT_TRUE(q.x > x0 + margin * 0.99f && q.x < x1 - margin * 0.99f && q.z > z0 + margin * 0.99f &&
                  q.z < z1 - margin * 0.99f)
          << q.x << ", " << q.z;
    }
  footprint.clear();
  EXPECT_FALSE(AppendShadowFootprint(corners, {0, 0, 0}, {0, 1, 0}, Normalize(Vec3{1, -0.01f, 0}), margin, footprint));
  EXPECT_TRUE(footprint.empty());
}

TEST(MergeRects, LeavesFewDisjointRectanglesHoldingEveryOne) {
  struct Case {
    std::vector<PixelRect> in;
    std::size_t cap;
    std::vector<PixelRect> out;
  };
  const std::vector<Case> cases{
      {{{0, 0, 10, 10}, {20, 20, 30, 30}}, 4, {{0, 0, 10, 10}, {20, 20, 30, 30}}},
      {{{0, 0, 10, 10}, {5, 5, 15, 15}}, 4, {{0, 0, 15, 15}}},
      // A merge that reaches a third rectangle takes it too.
      {{{0, 0, 10, 10}, {8, 0, 20, 2}, {18, 8, 30, 12}}, 4, {{0, 0, 30, 12}}},
      // Over the cap: the two nearest go together first.
      {{{0, 0, 10, 10}, {12, 0, 22, 10}, {100, 100, 110, 110}}, 2, {{0, 0, 22, 10}, {100, 100, 110, 110}}},
      {{{0, 0, 0, 10}, {5, 5, 6, 6}}, 4, {{5, 5, 6, 6}}},
  };
  for (const Case& c : cases) {
    std::vector<PixelRect> rects = c.in;
    MergeRects(rects, c.cap);
    EXPECT_EQ(rects, c.out);
  }
}

// A frozen scene of our own: a tiled ground, a long wall at an angle, a tilted crate, a ball,
// a leaning post and a box behind the camera, under a low sun.
struct FrozenScene {
  DesktopRun run{desktoptest::TestDef(), ""};
  Transform* eye = nullptr;

  FrozenScene() {
    Engine& e = *run.engine;
    GameObject* cam = e.CreateObject("Eye");
    cam->AddComponent<Camera>();
    eye = &cam->GetTransform();
    GameObject* sun = e.CreateObject("Sun");
    sun->AddComponent<Light>();
    sun->GetTransform().localRotation = FromEulerDegrees({50, 30, 0});
    auto add = [&](const char* name, Primitive p, Vec3 at, Vec3 scale, Vec3 euler, Color color) {
      GameObject* o = e.CreateObject(name);
      auto& r = o->AddComponent<MeshRenderer>();
      r.primitive = p;
      r.material.color = color;
      o->GetTransform().localPosition = at;
      o->GetTransform().localScale = scale;
      o->GetTransform().localRotation = FromEulerDegrees(euler);
      return &r;
    };
    MeshRenderer* ground = add("Ground", Primitive::Plane, {0, 0, 0}, {6, 1, 6}, {0, 0, 0}, {0.5f, 0.5f, 0.5f, 1});
    ground->pattern = Pattern::Tiles;
    ground->patternScale = 1.5f;
    add("Wall", Primitive::Box, {1, 1.5f, 4}, {11, 3, 0.4f}, {0, 25, 0}, {0.6f, 0.3f, 0.2f, 1});
    add("Crate", Primitive::Box, {-3, 0.5f, 0}, {1, 1, 1}, {10, 40, 5}, {0.7f, 0.5f, 0.3f, 1});
    add("Ball", Primitive::Sphere, {2, 1.2f, -1}, {0.8f, 0.8f, 0.8f}, {0, 0, 0}, {0.2f, 0.4f, 0.8f, 1});
    add("Post", Primitive::Capsule, {-1, 1, 2}, {0.3f, 1, 0.3f}, {0, 0, 15}, {0.9f, 0.9f, 0.9f, 1});
    add("Behind", Primitive::Box, {0, 1, -20}, {2, 2, 2}, {0, 0, 0}, {0.3f, 0.3f, 0.3f, 1});
  }

  FrameImage Draw(bool culling) {
    run.backend->SetRegionCulling(culling);
    run.Frames(1);  // the shadow map settles
    return run.Frame();
  }
};

struct ViewCase {
  const char* name;
  Vec3 eye, euler;
};

class RegionCulling : public ::testing::TestWithParam<ViewCase> {};

TEST_P(RegionCulling, DrawsTheSameFrameAsTheWholePasses) {
  FrozenScene scene;
  scene.eye->localPosition = GetParam().eye;
  scene.eye->localRotation = FromEulerDegrees(GetParam().euler);
  for (ShadowQuality q : {ShadowQuality::All, ShadowQuality::HardOnly}) {
    scene.run.engine->Quality().shadows = q;
    FrameImage whole = scene.Draw(false);
    FrameImage culled = scene.Draw(true);
    ASSERT_EQ(whole.rgba.size(), culled.rgba.size());
    int differing = 0;
    for (std::size_t i = 0; i < whole.rgba.size(); ++i) differing += whole.rgba[i] != culled.rgba[i];
    EXPECT_EQ(differing, 0) << "shadows " << static_cast<int>(q);
  }
}

INSTANTIATE_TEST_SUITE_P(Views, RegionCulling,
                         ::testing::Values(ViewCase{"LevelView", {0, 4, -10}, {15, 0, 0}},
                                           ViewCase{"StraightDown", {0, 14, 1}, {89, 0, 0}},
                                           ViewCase{"LowBesideTheWall", {4, 0.6f, 1}, {5, -60, 0}},
                                           ViewCase{"FromAboveTheWall", {1, 5, 7}, {40, 190, 10}}),
                         [](const auto& info) { return std::string(info.param.name); });

// In a view like a level's, the sky pass keeps to the top of the screen and the taps to where
// the shadows lie.
TEST(RegionCulling, LeavesOutMostOfTheSkyAndTapsInALevelView) {
  FrozenScene scene;
  scene.eye->localPosition = {0, 4, -10};
  scene.eye->localRotation = FromEulerDegrees({15, 0, 0});
  scene.run.engine->Quality().shadows = ShadowQuality::All;
  scene.Draw(true);
  const FrameStats& drawn = scene.run.backend->RenderStats();
  const int width = scene.run.backend->DrawableWidth(), height = scene.run.backend->DrawableHeight();
  EXPECT_GT(drawn.skyRows, 0);
  EXPECT_LT(drawn.skyRows, height / 2);
  EXPECT_GE(drawn.shadowTapRects, 1);
  EXPECT_GT(drawn.shadowTapPixels, 0);
  EXPECT_LT(drawn.shadowTapPixels, static_cast<long long>(width) * height / 2);
}

// The switch holds when set before an engine attaches (there is no renderer yet, nor stats);
// the engine goes first, as it detaches from the backend.
TEST(RegionCulling, SetBeforeTheEngineAttachesHolds) {
  auto backend = std::make_unique<DesktopBackend>(desktoptest::TestDef());
  backend->SetRegionCulling(false);
  EXPECT_EQ(backend->RenderStats().meshes, 0);
  Engine engine(EngineConfig{STRAYBULLET_ASSETS_DIR, "", false, ""});
  engine.SetBackend(backend.get());
  engine.LoadSceneNow("DesktopDemo");
  engine.RunFrame();
  EXPECT_EQ(backend->RenderStats().skyRows, backend->DrawableHeight()) << "the sky over the whole screen";
}

}  // namespace
