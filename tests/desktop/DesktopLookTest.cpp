// How the renderer's look shows in pixels: linear lighting written as sRGB, sky and ground
// ambient, distance fog that ends in the horizon colour, procedural patterns laid out in metres,
// and the effects (trail, flash, slow-motion cue). Each test writes a small scene of its own, so
// the scene fields are read from data as a level would have them.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "DesktopFixture.h"
#include "Renderer.h"
#include "engine/Rendering.h"

using namespace engine;
using desktoptest::At;
using desktoptest::DesktopRun;
using desktoptest::Luma;
using desktoptest::TestDef;

namespace {

namespace fs = std::filesystem;

// A scene file in an asset folder of its own, and the window that shows it.
class LookScene {
 public:
  // The objects are pasted between the brackets of one JSON array, so each one after the first has
  // to bring its own leading comma. Process id and counter keep the folders of parallel runs, and
  // of several scenes in one run, apart.
  explicit LookScene(const std::string& objects)
      : assets_(fs::temp_directory_path() /
                ("sb-look-" + std::to_string(::getpid()) + "-" + std::to_string(++count_))) {
    fs::create_directories(assets_ / "scenes");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the engine loads it below.
    std::ofstream(assets_ / "scenes" / "Look.json") << R"({"objects": [)" << objects << "]}";
    run_ = std::make_unique<DesktopRun>(TestDef(), "Look", assets_.string());
    // Without shadows a sampled colour depends only on lighting, fog and pattern, not on what
    // stands between a surface and the sun.
    run_->engine->Quality().shadows = ShadowQuality::Disable;
  }
  ~LookScene() {
    // The engine and its window go first, so nothing is using the folder when it is removed.
    run_.reset();
    fs::remove_all(assets_);
  }
  DesktopRun& Run() { return *run_; }
  Engine& E() { return *run_->engine; }
  template <class T>
  T& Get(const std::string& object) {
    // The object and its component must be in the scene text; a misspelt name is not reported
    // here.
    return *E().Find(object)->GetComponent<T>();
  }
  // This reads whatever is frontmost at the pixel the point projects to, so the point has to be in
  // view and not hidden behind something nearer.
  Color AtWorld(const FrameImage& img, Vec3 p) { return At(img, run_->Project(p)); }

 private:
  static inline int count_ = 0;
  fs::path assets_;
  std::unique_ptr<DesktopRun> run_;
};

// The sum over three channels, so it runs from 0 for equal colours to 3 for black against white;
// alpha does not count.
float Distance(Color a, Color b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); }

// Both arguments are evaluated once, into locals. A braced Color passed as an argument needs
// parentheses around it, or the preprocessor splits it at its commas.
#define EXPECT_COLOR_NEAR(actual, expected, tolerance) \
  do {                                                 \
    Color a_ = (actual), e_ = (expected);              \
    EXPECT_NEAR(a_.r, e_.r, tolerance) << "red";       \
    EXPECT_NEAR(a_.g, e_.g, tolerance) << "green";     \
    EXPECT_NEAR(a_.b, e_.b, tolerance) << "blue";      \
  } while (0)

// A camera at eye height looking along +z, no fog unless a test turns it on.
std::string CameraAt(const std::string& extra = "") {
  // The extra text lands inside the Camera component, straight after fogEnd, so it has to start
  // with a comma. With no rotation given the camera looks along +z.
  return R"({"name": "Camera", "position": [0, 1, -6], "components": [{"type": "Camera", "fieldOfView": 60,
             "clearColor": "#3060a0", "horizonColor": "#c8d8e8", "fogEnd": 0)" +
         extra + "}]}";
}

TEST(Look, LightingIsLinearAndWrittenAsSrgb) {
  // A white sun 30 degrees up, no ambient: the ground takes half the light a face turned to
  // the sun takes. In linear light that half is 0.5^(1/2.2) = 0.73 on screen, not 0.5; the face
  // turned squarely to the sun shows exactly its authored colour.
  LookScene scene(CameraAt() + R"(,
    {"name": "Sun", "rotation": [30, 0, 0],
     "components": [{"type": "Light", "color": "#ffffff", "intensity": 1, "ambient": 0}]},
    {"name": "Ground", "scale": [3, 1, 3],
     "components": [{"type": "MeshRenderer", "primitive": "Plane", "material": {"color": "#ffffff"}}]},
    {"name": "Tilted", "position": [0, 1, 2], "rotation": [-60, 0, 0], "scale": [1.5, 0.2, 1.5],
     "components": [{"type": "MeshRenderer", "primitive": "Box", "material": {"color": "#c04020"}}]})");
  scene.Run().Frames(1);
  const FrameImage& img = scene.Run().Frame();
  float half = std::pow(0.5f, 1 / 2.2f);
  EXPECT_COLOR_NEAR(scene.AtWorld(img, {-2.5f, 0, -2}), (Color{half, half, half, 1}), 0.02f);
  // Turned -60 degrees about x, the box's top face has the normal (0, 0.5, -0.87), exactly against
  // light falling at 30 degrees. The cosine is 1, so the material colour comes through unchanged.
  EXPECT_COLOR_NEAR(scene.AtWorld(img, {0, 1.05f, 2}), (Color{0xc0 / 255.0f, 0x40 / 255.0f, 0x20 / 255.0f, 1}), 0.02f);
}

TEST(Look, AmbientComesFromTheSkyAboveAndTheGroundBelow) {
  LookScene scene(CameraAt() + R"(,
    {"name": "Sun", "rotation": [90, 0, 0],
     "components": [{"type": "Light", "intensity": 0, "ambient": 1, "skyColor": "#4080ff", "groundColor": "#ff8040"}]},
    {"name": "Ball", "position": [0, 1, 0], "scale": [3, 3, 3],
     "components": [{"type": "MeshRenderer", "primitive": "Sphere", "material": {"color": "#ffffff"}}]})");
  scene.Run().Frames(1);
  const FrameImage& img = scene.Run().Frame();
  // Both points lie just under the ball's surface, 1.3 above or below its centre and 0.7 towards
  // the camera: sqrt(1.69 + 0.49) = 1.48 against a radius of 1.5. The sun's intensity is 0, so
  // only ambient light colours them.
  Color top = scene.AtWorld(img, {0, 2.3f, -0.7f}), bottom = scene.AtWorld(img, {0, -0.3f, -0.7f});
  EXPECT_GT(top.b, top.r + 0.2f) << "lit from the blue sky";
  EXPECT_GT(bottom.r, bottom.b + 0.2f) << "lit from the orange ground";
}

TEST(Look, FogFadesDistanceIntoTheHorizonColour) {
  // The same red box near, far, and beyond the fog's end.
  auto box = [](const char* name, Vec3 p, float size) {
    // Each box starts with a comma, so any number of them can be appended to the objects before.
    return std::string(R"(,{"name": ")") + name + R"(", "position": [)" + std::to_string(p.x) + "," +
           std::to_string(p.y) + "," + std::to_string(p.z) + R"(], "scale": [)" + std::to_string(size) + "," +
           std::to_string(size) + "," + std::to_string(size) +
           R"(], "components": [{"type": "MeshRenderer", "primitive": "Box", "material": {"color": "#d04040"}}]})";
  };
  LookScene scene(R"({"name": "Camera", "position": [0, 1, -6], "components": [{"type": "Camera",
                      "clearColor": "#3060a0", "horizonColor": "#c8d8e8", "fogStart": 5, "fogEnd": 60}]},
                    {"name": "Sun", "rotation": [40, 20, 0], "components": [{"type": "Light"}]})" +
                  box("Near", {0, 1, 2}, 1.5f) + box("Far", {8, 1, 40}, 5) + box("Beyond", {-25, 1, 100}, 12));
  // Each point sits slightly in front of the face towards the camera, which is half the box's size
  // before its centre: 2 - 0.75 for the near box, 40 - 2.5 and 100 - 6 for the others.
  Vec3 nearFace{0, 1, 2 - 0.76f}, farFace{8, 1, 40 - 2.6f}, beyondFace{-25, 1, 100 - 6.1f};
  Color horizon{0xc8 / 255.0f, 0xd8 / 255.0f, 0xe8 / 255.0f, 1};
  scene.Run().Frames(1);
  const FrameImage& fogged = scene.Run().Frame();
  // From the camera at z -6 the near face is about 7 m away, just past the fog's start at 5, the
  // far one about 44 m, and the last about 103 m, well past the end at 60.
  Color nearC = scene.AtWorld(fogged, nearFace), farC = scene.AtWorld(fogged, farFace);
  EXPECT_LT(Distance(farC, horizon), 0.5f * Distance(nearC, horizon)) << "far is closer to the horizon than near";
  EXPECT_COLOR_NEAR(scene.AtWorld(fogged, beyondFace), horizon, 0.015f);
  // The sky meets the fogged ground without a seam: just under the true horizon it is the
  // horizon colour too.
  EXPECT_COLOR_NEAR(At(fogged, scene.Run().Project({-1000, 0.9f, 2000})), horizon, 0.015f);

  // An end of 0 turns the fog off. Both boxes share material, orientation and sun, so distance was
  // the only thing that set them apart.
  scene.Get<Camera>("Camera").fogEnd = 0;
  const FrameImage& clear = scene.Run().Frame();
  EXPECT_LT(Distance(scene.AtWorld(clear, farFace), scene.AtWorld(clear, nearFace)), 0.06f)
      << "without fog the far box looks like the near one";
}

// The share of a rectangle's pixels that are dark (the pattern's second colour) and light.
struct Shares {
  // Pixels with a luma between 0.25 and 0.75 count as neither, so the two shares can add up to
  // less than 1.
  float dark = 0, light = 0;
};
// The first corner is the upper left one and is included, the second is not. The rectangle must
// hold at least one pixel, because the counts are divided by its size.
Shares CountShares(const FrameImage& img, Vec2 from, Vec2 to) {
  int dark = 0, light = 0, all = 0;
  for (int y = int(from.y); y < int(to.y); ++y)
    for (int x = int(from.x); x < int(to.x); ++x, ++all) {
      float l = Luma(img.Pixel(x, y));
      dark += l < 0.25f;
      light += l > 0.75f;
    }
  return {float(dark) / float(all), float(light) / float(all)};
}

struct PatternCase {
  const char* name;
  float minDark, maxDark;  // the share of the second colour on a wall
};

class PatternShare : public ::testing::TestWithParam<PatternCase> {};

TEST_P(PatternShare, PaintsItsSecondColourOverTheExpectedShareOfTheWall) {
  // An emissive wall, so pixels are exactly the two colours wherever the pattern is sharp.
  const PatternCase& c = GetParam();
  LookScene scene(CameraAt() + R"(,
    {"name": "Wall", "position": [0, 1, 0], "scale": [6, 3, 0.2],
     "components": [{"type": "MeshRenderer", "primitive": "Box", "emissive": true, "material": {"color": "#ffffff"},
                     "pattern": ")" +
                  std::string(c.name) + R"(", "patternScale": 1.5, "patternColor": "#000000"}]})");
  scene.Run().Frames(1);
  const FrameImage& img = scene.Run().Frame();
  // The wall's front face spans x -3 to 3 and y -0.5 to 2.5, so this rectangle stays clear of its
  // edges. The higher world point comes first because pixel rows count downwards.
  Shares s = CountShares(img, scene.Run().Project({-2.5f, 2.2f, -0.1f}), scene.Run().Project({2.5f, -0.2f, -0.1f}));
  EXPECT_GE(s.dark, c.minDark);
  EXPECT_LE(s.dark, c.maxDark);
  EXPECT_GT(s.dark + s.light, 0.85f) << "the two colours, little in between";
}

// With both limits at 0, None must not leave a single dark pixel. Each name is used twice, as the
// pattern in the scene and as the test's name, so it has to be valid in both.
INSTANTIATE_TEST_SUITE_P(Patterns, PatternShare,
                         ::testing::Values(PatternCase{"None", 0, 0}, PatternCase{"Checker", 0.4f, 0.6f},
                                           PatternCase{"Stripes", 0.4f, 0.6f}, PatternCase{"Tiles", 0.08f, 0.3f},
                                           PatternCase{"Bricks", 0.08f, 0.3f}, PatternCase{"Planks", 0.02f, 0.2f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Look, CheckerCellsAreSquareMetresOnAStretchedBoxAndTwoColoursOnTheGround) {
  LookScene scene(R"({"name": "Camera", "position": [0, 3, -7], "rotation": [20, 0, 0],
                      "components": [{"type": "Camera", "fogEnd": 0}]},
    {"name": "Sun", "rotation": [50, 0, 0], "components": [{"type": "Light"}]},
    {"name": "Ground", "scale": [2, 1, 2],
     "components": [{"type": "MeshRenderer", "primitive": "Plane", "material": {"color": "#e0e0e0"},
                     "pattern": "Checker", "patternScale": 1, "patternColor": "#404040"}]},
    {"name": "Bar", "position": [0, 0.5, 0], "scale": [4, 1, 1],
     "components": [{"type": "MeshRenderer", "primitive": "Box", "emissive": true, "material": {"color": "#ffffff"},
                     "pattern": "Checker", "patternColor": "#000000"}]})");
  scene.Run().Frames(1);
  const FrameImage& img = scene.Run().Frame();
  // Four one-metre cells across the bar's four-metre face, not one stretched cell.
  float prev = -1;
  // The middles of the four cells between x -2 and 2, as far as possible from the blended pixels
  // on their borders.
  for (float x : {-1.5f, -0.5f, 0.5f, 1.5f}) {
    float l = Luma(scene.AtWorld(img, {x, 0.75f, -0.5f}));
    EXPECT_TRUE(l < 0.1f || l > 0.9f) << x << ": " << l;
    // The starting value of -1 is no possible luma; it marks the first cell, which has no
    // neighbour to compare with.
    if (prev >= 0) {
      EXPECT_GT(std::fabs(l - prev), 0.8f) << "cells alternate at x " << x;
    }
    prev = l;
  }
  // The lit ground: the pixels in front of the bar fall into two clusters far apart.
  Vec2 far = scene.Run().Project({-3, 0, -1.5f}), near = scene.Run().Project({3, 0, -4});
  std::vector<float> lumas;
  // Every third pixel both ways, a ninth of them, is plenty for the statistics below.
  for (int y = int(far.y); y < int(near.y); y += 3)
    for (int x = int(far.x); x < int(near.x); x += 3) lumas.push_back(Luma(img.Pixel(x, y)));
  ASSERT_GT(lumas.size(), 500u);
  std::sort(lumas.begin(), lumas.end());
  // With roughly half the samples in each colour, the 20th and 80th percentiles fall well inside
  // the two clusters, where stray and blended pixels do not shift them.
  float dark = lumas[lumas.size() / 5], light = lumas[lumas.size() * 4 / 5];
  EXPECT_GT(light - dark, 0.3f);
  auto around = [&](float centre) {
    // The two centres are more than 0.3 apart and each takes in 0.05 either side, so no sample is
    // counted twice.
    return std::count_if(lumas.begin(), lumas.end(), [&](float l) { return std::fabs(l - centre) < 0.05f; });
  };
  EXPECT_GT(around(dark) + around(light), static_cast<long>(lumas.size() * 8 / 10)) << "few pixels between the two";
}

TEST(Look, ObjectPatternsMoveWithTheObjectAndWorldPatternsStay) {
  LookScene scene(CameraAt() + R"(,
    {"name": "Crate", "position": [0, 1, 0], "scale": [3, 2, 0.2],
     "components": [{"type": "MeshRenderer", "primitive": "Box", "emissive": true, "material": {"color": "#ffffff"},
                     "pattern": "Checker", "patternColor": "#000000", "patternSpace": "Object"}]})");
  auto& crate = scene.Get<MeshRenderer>("Crate");
  Transform& t = crate.GetTransform();
  for (PatternSpace space : {PatternSpace::Object, PatternSpace::World}) {
    crate.patternSpace = space;
    t.localPosition = {0, 1, 0};
    // Kept as a number, not as an image, because the next call to Frame captures again.
    float before = Luma(scene.AtWorld(scene.Run().Frame(), {0.5f, 1.5f, -0.1f}));
    t.localPosition = {1, 1, 0};  // one cell along
    // The sampled point moves along with the crate, so it is the same spot on the box both times;
    // only the space the pattern is laid out in decides whether its colour flips.
    float after = Luma(scene.AtWorld(scene.Run().Frame(), {1.5f, 1.5f, -0.1f}));
    if (space == PatternSpace::Object) {
      EXPECT_NEAR(after, before, 0.1f) << "the same spot of the crate";
    } else {
      EXPECT_GT(std::fabs(after - before), 0.8f) << "the next cell of the world";
    }
  }
}

// Moves its object by `step` each frame and at `velocity` per second of game time.
class Mover : public Component {
 public:
  Vec3 step;
  Vec3 velocity;
  void Update() override {
    GetTransform().localPosition += step + velocity * static_cast<float>(GetEngine().Time().deltaTime);
  }
};

TEST(Look, TrailDrawsTheRecentPathAndFadesWhenTheObjectStops) {
  LookScene scene(R"({"name": "Camera", "position": [0, 1, -6],
                      "components": [{"type": "Camera", "clearColor": "#000000", "skyGradient": false, "fogEnd": 0}]},
    {"name": "Tracer", "position": [-3, 1, 0],
     "components": [{"type": "Trail", "length": 30, "width": 0.3, "color": "#ffe082"}]})");
  auto& trail = scene.Get<Trail>("Tracer");
  auto& mover = scene.E().Find("Tracer")->AddComponent<Mover>();
  // To x = 3 at a steady speed in game time, so that how far a point has faded does not depend
  // on how evenly a loaded machine's real clock spaces the frames; the streak reaching twice as
  // far back as the path (all of it drawn, its start half faded), in a frame that adds no game
  // time.
  mover.velocity = {6, 0, 0};
  for (int frames = 0; trail.GetTransform().localPosition.x < 3 && frames < 1000; ++frames) scene.Run().Frame();
  mover.velocity = {};
  scene.E().SetTimeScale(0);
  trail.length = 2 * static_cast<float>(scene.E().Time().time - trail.Points().front().time);
  const FrameImage& img = scene.Run().Frame();
  scene.E().SetTimeScale(1);
  EXPECT_GT(scene.Run().backend->RenderStats().trailSegments, 10);
  for (float x : {-2.0f, 0.0f, 2.0f}) EXPECT_GT(Luma(scene.AtWorld(img, {x, 1, 0})), 0.3f) << "on the path at " << x;
  EXPECT_LT(Luma(scene.AtWorld(img, {0, 1.5f, 0})), 0.05f) << "off the path";
  EXPECT_GT(Luma(scene.AtWorld(img, {2.0f, 1, 0})), Luma(scene.AtWorld(img, {-2.0f, 1, 0})))
      << "brighter towards the head";

  // Placed somewhere else while disabled (a bullet set at the muzzle): no streak across.
  trail.SetEnabled(false);
  trail.GetTransform().localPosition = {-3, 1, 0};
  trail.SetEnabled(true);
  EXPECT_LT(Luma(scene.AtWorld(scene.Run().Frame(), {0, 1, 0})), 0.05f);

  // Standing still for longer than its length: nothing left to draw.
  mover.step = {0.2f, 0, 0};
  scene.Run().Frames(10);
  mover.step = {};
  trail.length = 0.05f;
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const FrameImage& after = scene.Run().Frame();
  EXPECT_EQ(scene.Run().backend->RenderStats().trailSegments, 0);
  EXPECT_LT(Luma(scene.AtWorld(after, {-2.0f, 1, 0})), 0.05f);
}

TEST(Look, FlashGlowsAndLightsTheWallBehindItThenGoesOut) {
  // The flash starts inactive, so the wall can be measured without it first. Its 30 seconds are
  // long enough that it does not burn out while frames are drawn.
  LookScene scene(CameraAt() + R"(,
    {"name": "Sun", "rotation": [60, 0, 0], "components": [{"type": "Light", "intensity": 0.2, "ambient": 0.2}]},
    {"name": "Wall", "position": [0, 1, 2], "scale": [8, 4, 0.2],
     "components": [{"type": "MeshRenderer", "primitive": "Box", "material": {"color": "#808080"}}]},
    {"name": "Muzzle", "active": false, "position": [0, 1, 1],
     "components": [{"type": "Flash", "size": 0.5, "duration": 30, "lightRange": 4, "lightIntensity": 4}]})");
  Vec3 wallSpot{1.0f, 1, 1.89f};  // outside the glow, 1.3 m from the flash
  scene.Run().Frames(1);
  float dark = Luma(scene.AtWorld(scene.Run().Frame(), wallSpot));
  scene.E().Find("Muzzle")->SetActive(true);
  const FrameImage& lit = scene.Run().Frame();
  EXPECT_TRUE(scene.Run().backend->RenderStats().flashLight);
  EXPECT_GT(Luma(scene.AtWorld(lit, {0, 1, 1})), 0.9f) << "the glow itself";
  EXPECT_GT(Luma(scene.AtWorld(lit, wallSpot)), dark + 0.1f) << "its light on the wall";

  auto& flash = scene.Get<Flash>("Muzzle");
  // Backdated instead of waited for: the flash is now 31 seconds old with a duration of 30.
  flash.startedAt = scene.E().Time().time - flash.duration - 1;
  const FrameImage& out = scene.Run().Frame();
  EXPECT_EQ(scene.Run().backend->RenderStats().flashes, 0);
  EXPECT_NEAR(Luma(scene.AtWorld(out, wallSpot)), dark, 0.02f);
}

TEST(Look, AfterAScenesFirstFrameNoFrameBuildsAProgram) {
  LookScene scene(CameraAt() + R"(,
    {"name": "Sun", "rotation": [60, 0, 0], "components": [{"type": "Light"}]},
    {"name": "Wall", "position": [0, 1, 2], "scale": [8, 4, 0.2],
     "components": [{"type": "MeshRenderer", "primitive": "Box", "material": {"color": "#808080"}}]},
    {"name": "Ground", "scale": [20, 1, 20], "components": [{"type": "MeshRenderer", "primitive": "Plane",
     "pattern": "Checker", "patternScale": 1}]},
    {"name": "Muzzle", "active": false, "position": [0, 1, 1],
     "components": [{"type": "Flash", "size": 0.5, "duration": 30, "lightRange": 4}]})");
  DesktopRun& run = scene.Run();
  run.Frames(1);
  ASSERT_GT(run.backend->RenderStats().meshes, 0);
  auto built = [&] { return run.backend->RenderStats().programsBuilt; };
  // What play brings: another shadow quality (set when a level starts), the shot's flash and
  // its light, slow motion's cue.
  for (ShadowQuality q : {ShadowQuality::Disable, ShadowQuality::HardOnly, ShadowQuality::All}) {
    scene.E().Quality().shadows = q;
    run.Frames(1);
    EXPECT_EQ(built(), 0) << "shadows " << static_cast<int>(q);
  }
  scene.E().Find("Muzzle")->SetActive(true);
  run.Frames(1);
  ASSERT_TRUE(run.backend->RenderStats().flashLight);
  EXPECT_EQ(built(), 0) << "the flash";
  scene.E().SetTimeScale(0.3);
  run.Frames(1);
  ASSERT_GT(run.backend->RenderStats().slowMotionCue, 0);
  EXPECT_EQ(built(), 0) << "the slow-motion cue";
}

// The cue belongs to scales strictly between 0 and 1: 0.99 still shows it, while normal speed and
// a full stop at 0 do not.
struct CueCase {
  double timeScale;
  bool enabled;
  bool shows;
};

class SlowMotionCue : public ::testing::TestWithParam<CueCase> {};

TEST_P(SlowMotionCue, TintsAndDarkensTheEdgesOnlyWhileTimeRunsSlow) {
  const CueCase& c = GetParam();
  // A fade of 0 brings the cue in at full strength at once, so a single slow frame is enough to
  // compare.
  LookScene scene(R"({"name": "Camera", "position": [0, 1, -6], "components": [{"type": "Camera",
                      "clearColor": "#a0a0a0", "skyGradient": false, "fogEnd": 0, "slowMotionFade": 0,
                      "slowMotionColor": "#1a3866cc", "slowMotionCue": )" +
                  std::string(c.enabled ? "true" : "false") + "}]}");
  // A copy, not a reference like the frame below: both images are read after the second capture.
  const FrameImage normal = scene.Run().Frame();
  scene.E().SetTimeScale(c.timeScale);
  const FrameImage& slow = scene.Run().Frame();
  // The window is 1280 x 720, so (4, 4) is at its very corner and (640, 360) in its middle.
  Color corner0 = normal.Pixel(4, 4), corner = slow.Pixel(4, 4);
  Color centre0 = normal.Pixel(640, 360), centre = slow.Pixel(640, 360);
  if (c.shows) {
    EXPECT_LT(Luma(corner), Luma(corner0) - 0.3f) << "dark edges";
    EXPECT_GT(corner.b, corner.r) << "in the cue's blue";
    EXPECT_LT(Distance(centre, centre0), Distance(corner, corner0)) << "the middle stays clearer";
  } else {
    EXPECT_COLOR_NEAR(corner, corner0, 0.01f);
  }
}

INSTANTIATE_TEST_SUITE_P(TimeScales, SlowMotionCue,
                         ::testing::Values(CueCase{0.3, true, true}, CueCase{0.99, true, true},
                                           CueCase{1.0, true, false}, CueCase{0.0, true, false},
                                           CueCase{0.3, false, false}),
                         [](const auto& info) {
                           // The scale alone would name two cases Scale30, and test names must be
                           // unique; the suffix makes them Scale30On and Scale30Off.
                           return "Scale" + std::to_string(int(info.param.timeScale * 100)) +
                                  (info.param.enabled ? "On" : "Off");
                         });

}  // namespace
