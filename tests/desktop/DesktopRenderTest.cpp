// What the window shows: the demo scene's pixels under both GL dialects, the shadow modes,
// GUI text alignment and material rotation, and the screenshot of a bounded run.
#include <stb/stb_image.h>

#include <filesystem>
#include <functional>

#include "DesktopFixture.h"
#include "Meshes.h"
#include "Renderer.h"
#include "engine/Gui.h"

using namespace engine;
using desktoptest::At;
using desktoptest::DesktopRun;
using desktoptest::Luma;
using desktoptest::TestDef;

namespace {

// Where the box's left face throws its shadow on the ground, and a ground point no shadow reaches.
Vec3 ShadowPoint(DesktopRun& run) {
  Vec3 l = run.engine->Find("Sun")->GetTransform().Forward();
  Vec3 p{-0.75f, 0.75f, 0};  // middle of the box's left face
  return p + l * (p.y / -l.y);
}
constexpr Vec3 kLitGround{2.0f, 0, -3.0f};

bool Reddish(Color c) { return c.r > 0.4f && c.r > c.g + 0.25f && c.r > c.b + 0.25f; }

// The window framebuffer's stencil bits (0: it has none).
int WindowStencilBits() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  GLint type = GL_NONE, bits = -1;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
  if (type == GL_NONE) return 0;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &bits);
  return bits;
}

class DemoFrame : public ::testing::TestWithParam<bool> {};

TEST_P(DemoFrame, ShowsBoxShadowSkyAndGuiWhereTheyBelong) {
  WindowDef def = TestDef();
  def.preferGles = GetParam();
  DesktopRun run(def);
  ASSERT_EQ(run.backend->UsesGles(), GetParam()) << run.backend->GlVersion();
  run.Frames(2);
  const FrameImage& img = run.Frame();
  ASSERT_EQ(img.width, 1280);
  ASSERT_EQ(img.height, 720);

  // The window's framebuffer has no stencil: nothing uses one, and clearing its depth alone
  // would cost a software rasteriser its slow path.
  EXPECT_EQ(WindowStencilBits(), 0);

  Color box = At(img, run.Project({0, 0.75f, -0.75f}));
  EXPECT_TRUE(Reddish(box)) << box.r << " " << box.g << " " << box.b;
  Color shadow = At(img, run.Project(ShadowPoint(run))), lit = At(img, run.Project(kLitGround));
  EXPECT_GT(lit.g, lit.r) << "the ground is green";
  EXPECT_LT(Luma(shadow), 0.6f * Luma(lit)) << "the box's shadow darkens the ground";
  Color sky = img.Pixel(640, 4);
  EXPECT_GT(sky.b, sky.r + 0.2f);

  // The GUI button (top left) in its orange; the UI button (bottom right) in its blue.
  const GuiDrawCall* button = run.engine->Gui().FindButton("Shadows: soft");
  ASSERT_NE(button, nullptr);
  Color orange = At(img, run.ToDrawable({button->rect.x + 6, button->rect.y + 6}));
  EXPECT_NEAR(orange.r, 0.95f, 0.03f);
  EXPECT_NEAR(orange.g, 0.55f, 0.03f);
  EXPECT_NEAR(orange.b, 0.12f, 0.03f);
  Color blue = img.Pixel(1280 - 40, 720 - 40);
  EXPECT_GT(blue.b, 0.8f);
  EXPECT_LT(blue.r, 0.3f);
  // The label is drawn: dark text pixels somewhere in the button's middle row.
  int dark = 0;
  for (float x = button->rect.x; x < button->rect.x + button->rect.width; ++x)
    dark += Luma(At(img, run.ToDrawable({x, button->rect.y + button->rect.height / 2}))) < 0.3f;
  EXPECT_GT(dark, 10);
}

INSTANTIATE_TEST_SUITE_P(Dialects, DemoFrame, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "OpenGLES3" : "OpenGL33"; });

// The sharpest step between neighbouring pixels along row `y`, outside the GUI's rectangle.
float SharpestStep(const FrameImage& img, int y, const Rect& gui) {
  float sharpest = 0;
  for (int x = 0; x + 1 < img.width; ++x) {
    const float fx = static_cast<float>(x);
    if (fx + 1 >= gui.x && fx <= gui.x + gui.width) continue;
    sharpest = std::max(sharpest, std::abs(Luma(img.Pixel(x + 1, y)) - Luma(img.Pixel(x, y))));
  }
  return sharpest;
}

// At half the render scale the scene is drawn at 640 x 360 and stretched over the window,
// its edges softened; the GUI painted over it is the same pixels as at full scale.
TEST(RenderScale, TheSceneIsDrawnSmallerAndTheGuiStaysSharp) {
  DesktopRun run;
  run.Frames(2);
  const FrameImage full = run.Frame();
  EXPECT_EQ(run.backend->RenderStats().width, 1280);
  run.engine->Quality().renderScale = 0.5f;
  run.Frames(2);
  const FrameImage scaled = run.Frame();
  ASSERT_EQ(scaled.width, 1280);
  ASSERT_EQ(scaled.height, 720);
  EXPECT_EQ(run.backend->RenderStats().width, 640);
  EXPECT_EQ(run.backend->RenderStats().height, 360);

  // Stretched over the whole window, not drawn into a corner of it.
  EXPECT_TRUE(Reddish(At(scaled, run.Project({0, 0.75f, -0.75f}))));
  EXPECT_GT(scaled.Pixel(640, 4).b, scaled.Pixel(640, 4).r + 0.2f);
  const GuiDrawCall* button = run.engine->Gui().FindButton("Shadows: soft");
  ASSERT_NE(button, nullptr);
  const Vec2 from = run.ToDrawable({button->rect.x, button->rect.y});
  const Vec2 to = run.ToDrawable({button->rect.x + button->rect.width, button->rect.y + button->rect.height});
  const Rect gui{from.x, from.y, to.x - from.x, to.y - from.y};
  // The box's edges, a single pixel's step at full scale, are spread over two.
  const int row = static_cast<int>(run.Project({0, 0.75f, -0.75f}).y);
  EXPECT_LT(SharpestStep(scaled, row, gui), 0.75f * SharpestStep(full, row, gui));
  // The GUI button, label and all, exactly as at full scale.
  int differing = 0;
  for (int y = static_cast<int>(from.y); y < static_cast<int>(to.y); ++y)
    for (int x = static_cast<int>(from.x); x < static_cast<int>(to.x); ++x)
      for (int c = 0; c < 4; ++c) {
        const std::size_t i = (static_cast<std::size_t>(y) * 1280 + static_cast<std::size_t>(x)) * 4 + c;
        differing += full.rgba[i] != scaled.rgba[i];
      }
  EXPECT_EQ(differing, 0);
}

TEST(ShadowQuality, OffHardAndSoftEachDrawDifferently) {
  DesktopRun run;
  run.Frames(2);
  auto frameWith = [&](ShadowQuality q) {
    run.engine->Quality().shadows = q;
    return run.Frame();
  };
  FrameImage soft = frameWith(ShadowQuality::All);
  FrameImage hard = frameWith(ShadowQuality::HardOnly);
  FrameImage off = frameWith(ShadowQuality::Disable);
  Vec2 shadowAt = run.Project(ShadowPoint(run)), litAt = run.Project(kLitGround);

  EXPECT_LT(Luma(At(hard, shadowAt)), 0.6f * Luma(At(hard, litAt)));
  EXPECT_NEAR(Luma(At(off, shadowAt)), Luma(At(off, litAt)), 0.08f) << "no shadow once they are off";
  auto differing = [](const FrameImage& a, const FrameImage& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4)
      n += std::abs(int(a.rgba[i]) - int(b.rgba[i])) + std::abs(int(a.rgba[i + 1]) - int(b.rgba[i + 1])) > 24;
    return n;
  };
  EXPECT_GT(differing(soft, off), 2000) << "shadows off changes the frame";
  EXPECT_GT(differing(soft, hard), 20) << "soft shadows filter the edges hard ones leave sharp";
}

TEST(ShadowQuality, ShadowFollowsAMovedCaster) {
  DesktopRun run;
  run.Frames(2);
  Vec3 before = ShadowPoint(run);
  Vec2 litAt = run.Project(kLitGround);
  run.engine->Find("Crate")->GetTransform().localPosition.x += 3;
  run.Frames(1);  // moving shadows may trail by a frame, never more
  const FrameImage& img = run.Frame();
  Vec2 oldAt = run.Project(before), newAt = run.Project(before + Vec3{3, 0, 0});
  EXPECT_NEAR(Luma(At(img, oldAt)), Luma(At(img, litAt)), 0.08f) << "the old shadow is gone";
  EXPECT_LT(Luma(At(img, newAt)), 0.6f * Luma(At(img, litAt))) << "the shadow moved with the box";
}

// The shadow map is drawn again only for a change a player could see: the demo's map has about
// 1.2 cm texels, so a millimetre or a hundredth of a degree keeps it, a few centimetres or
// degrees do not.
TEST(ShadowQuality, MapIsDrawnAgainOnlyWhenCastersOrTheLightMoveVisibly) {
  DesktopRun run;
  run.Frames(2);
  auto transform = [&](const char* name) -> Transform& { return run.engine->Find(name)->GetTransform(); };
  auto turn = [&](const char* name, Vec3 axis, float degrees) {
    Transform& t = transform(name);
    t.localRotation = AxisAngle(axis, degrees * 3.14159265f / 180) * t.localRotation;
  };
  const struct {
    const char* what;
    std::function<void()> change;
    bool drawn;
  } cases[] = {
      {"nothing", [] {}, false},
      {"crate 1 mm along x", [&] { transform("Crate").localPosition.x += 0.001f; }, false},
      {"crate 5 cm along x", [&] { transform("Crate").localPosition.x += 0.05f; }, true},
      {"pill turned 0.02 degrees",
       [&] {
         turn("Pill", {0, 1, 0}, 0.02f);
       },
       false},
      {"pill turned 3 degrees",
       [&] {
         turn("Pill", {0, 1, 0}, 3);
       },
       true},
      {"ball 1 mm larger", [&] { transform("Ball").localScale.y += 0.001f; }, false},
      {"ball 10 cm larger", [&] { transform("Ball").localScale.y += 0.1f; }, true},
      {"sun turned 0.005 degrees",
       [&] {
         turn("Sun", {0, 1, 0}, 0.005f);
       },
       false},
      {"sun turned 1 degree",
       [&] {
         turn("Sun", {0, 1, 0}, 1);
       },
       true},
      {"post stops casting", [&] { run.engine->Find("Post")->GetComponent<MeshRenderer>()->castShadows = false; },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    run.Frames(1);
    EXPECT_EQ(run.backend->RenderStats().shadowMapDrawn, c.drawn);
  }
  // Moves too small to redraw for add up against the map as drawn, not the frame before.
  bool drawn = false;
  for (int frame = 0; frame < 20 && !drawn; ++frame) {
    transform("Crate").localPosition.z += 0.001f;
    run.Frames(1);
    drawn = run.backend->RenderStats().shadowMapDrawn;
  }
  EXPECT_TRUE(drawn) << "a crate creeping 2 cm in millimetres";
}

// Draws whatever a test asks for during the GUI pass.
class GuiProbe : public Component {
 public:
  std::function<void(Gui&)> draw;
  void OnGui() override { draw(GetEngine().Gui()); }
};

// The bounding box of bright pixels inside `r`.
Rect BrightBounds(const FrameImage& img, Rect r) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1, y1 = -1;
  for (int y = int(r.y); y < int(r.y + r.height); ++y)
    for (int x = int(r.x); x < int(r.x + r.width); ++x)
      if (Luma(img.Pixel(x, y)) > 0.5f) {
        x0 = std::min(x0, float(x)), y0 = std::min(y0, float(y));
        x1 = std::max(x1, float(x)), y1 = std::max(y1, float(y));
      }
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

struct AlignCase {
  TextAnchor anchor;
  int column, row;  // -1 start, 0 centre, 1 end
};

TEST(GuiText, HonoursAlignmentPaddingAndSize) {
  DesktopRun run(TestDef(), "");
  const Rect box{100, 100, 600, 300};
  const Padding pad{20, 30, 10, 40};
  for (AlignCase c : {AlignCase{TextAnchor::UpperLeft, -1, -1}, AlignCase{TextAnchor::MiddleCenter, 0, 0},
                      AlignCase{TextAnchor::LowerRight, 1, 1}}) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    auto& probe = run.engine->CreateObject("Probe")->AddComponent<GuiProbe>();
    probe.draw = [&](Gui& gui) {
      GuiStyle s;
      s.fontSize = 55;
      s.padding = pad;
      s.alignment = c.anchor;
      s.background = {0, 0, 0, 1};
      gui.Box(box, "HHH", s);
    };
    run.Frames(1);
    Rect t = BrightBounds(run.Frame(), box);
    ASSERT_GT(t.width, 0) << "text drawn";
    EXPECT_NEAR(t.height, 55 * 0.72f, 6) << "cap height of a 55 px font";
    float left = box.x + pad.left, right = box.x + box.width - pad.right;
    float top = box.y + pad.top, bottom = box.y + box.height - pad.bottom;
    if (c.column < 0) {
      EXPECT_NEAR(t.x, left, 8);
    }
    if (c.column == 0) {
      EXPECT_NEAR(t.x + t.width / 2, (left + right) / 2, 4);
    }
    if (c.column > 0) {
      EXPECT_NEAR(t.x + t.width, right, 8);
    }
    // Capitals sit in the upper part of a line box of the font's size.
    if (c.row < 0) {
      EXPECT_NEAR(t.y, top + 55 * 0.22f, 8);
    }
    if (c.row > 0) {
      EXPECT_NEAR(t.y + t.height, bottom - 55 * 0.22f, 10);
    }
    run.engine->Destroy(&probe.Object());
    run.Frames(1);
  }
}

TEST(GuiTexture, RotationAngleTurnsTheTexture) {
  DesktopRun run(TestDef(), "");
  float angle = 0;
  run.engine->CreateObject("Probe")->AddComponent<GuiProbe>().draw = [&](Gui& gui) {
    Material m;
    m.texture = "builtin:white";
    m.SetFloat("_RotationAngle", angle);
    gui.DrawTexture({400, 200, 200, 200}, m);
  };
  run.Frames(1);
  const FrameImage& square = run.Frame();
  EXPECT_GT(Luma(square.Pixel(405, 205)), 0.9f) << "corner covered when upright";
  angle = 45;
  const FrameImage& diamond = run.Frame();
  EXPECT_LT(Luma(diamond.Pixel(405, 205)), 0.3f) << "corner uncovered at 45 degrees";
  EXPECT_GT(Luma(diamond.Pixel(500, 200 - 30)), 0.9f) << "a diamond tip pokes out above the rectangle";
}

// Round shapes are drawn as finely as their size on screen needs: the ball close to the eye with
// the finest mesh, far off with the coarsest, everything else the same.
TEST(RoundDetail, FollowsTheSizeOnScreen) {
  DesktopRun run;
  Transform& eye = run.engine->Find("Main Camera")->GetTransform();
  Transform& ball = run.engine->Find("Ball")->GetTransform();
  auto trianglesWithBallAt = [&](Vec3 p) {
    ball.localPosition = p;
    run.Frames(1);
    return run.backend->RenderStats().triangles;
  };
  auto sphere = [](std::size_t detail) {
    return static_cast<int>(engine::desktop::BuildPrimitive(Primitive::Sphere, detail).indices.size() / 3);
  };
  int near = trianglesWithBallAt(eye.Position() + eye.Forward() * 2.0f);
  int far = trianglesWithBallAt(eye.Position() + eye.Forward() * 150.0f);
  EXPECT_EQ(near - far, sphere(0) - sphere(engine::desktop::kRoundSegments.size() - 1));
}

TEST(Screenshot, BoundedRunWritesItsLastFrameAsPng) {
  auto file = std::filesystem::temp_directory_path() / ("sb-shot-" + std::to_string(::getpid()) + ".png");
  Options options;
  options.frames = 3;
  options.screenshot = file.string();
  WindowDef def = WindowDefFromOptions(options);
  def.pace = false;
  DesktopRun run(def);
  EXPECT_EQ(run.engine->Run(), 0);
  EXPECT_EQ(run.backend->FramesPresented(), 3);
  int w = 0, h = 0, n = 0;
  ASSERT_TRUE(stbi_info(file.c_str(), &w, &h, &n)) << file;
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  std::filesystem::remove(file);
}

}  // namespace
