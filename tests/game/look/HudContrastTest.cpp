// The HUD's and the hints' texts read in every level: each text's colour against every pixel
// drawn behind it (the same frame with the text left out) has a contrast of at least 4.5:1, at
// the start gate and in play, through the real renderer (the offscreen video driver).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "DesktopFixture.h"
#include "GameFixture.h"
#include "GameRegistration.h"
#include "Master/Startup.h"
#include "_Scripts/LevelHud.h"
#include "_Scripts/Quest.h"
#include "engine/Ui.h"

namespace {

using desktoptest::DesktopRun;
namespace level = game::names::level;

// Relative luminance of an sRGB colour, as contrast ratios take it.
double Luminance(engine::Color c) {
  auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}
double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

class HudContrast : public ::testing::TestWithParam<std::string> {
 protected:
  static void SetUpTestSuite() { game::RegisterAllComponents(); }

  // The lowest contrast of the text at `path` against what is drawn in its box without it.
  static double WorstContrast(DesktopRun& run, const std::string& path) {
    engine::GameObject* o = run.engine->Find(path);
    auto* text = o ? o->GetComponent<engine::UiText>() : nullptr;
    if (!text || !o->ActiveInHierarchy()) return -1;
    const engine::Rect r = text->ScreenRect();
    text->SetEnabled(false);
    const engine::FrameImage& behind = run.Frame();
    text->SetEnabled(true);
    const double own = Luminance(text->color);
    double worst = 1e9;
    const engine::Vec2 a = run.ToDrawable({r.x, r.y}), b = run.ToDrawable({r.x + r.width, r.y + r.height});
    for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); y += 2)
      for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); x += 2)
        worst = std::min(worst, Contrast(own, Luminance(behind.Pixel(x, y))));
    return worst;
  }
};

TEST_P(HudContrast, EveryTextReadsAgainstWhatIsBehindIt) {
  engine::WindowDef def = desktoptest::TestDef();
  def.width = 1280;
  def.height = 720;
  DesktopRun run(def, GetParam(), STRAYBULLET_ASSETS_DIR, {tarsa::StartupHook});
  engine::Engine& e = *run.engine;
  e.Find(level::kMainCamera)->GetComponent<game::GateCamera>()->pinnedAt = 0.999f;  // the move's end
  run.Frames(3);
  const std::vector<std::string> hud = {"Canvas/Hud/Level Label", level::kLevelValue, "Canvas/Hud/Shot Timer/Shot Label",
                                        level::kShotValue};
  double lowest = 1e9;
  auto expectReadable = [&](const std::vector<std::string>& paths, const char* moment) {
    for (const std::string& path : paths) {
      const double c = WorstContrast(run, path);
      EXPECT_GE(c, 4.5) << path << " " << moment;
      lowest = std::min(lowest, c);
    }
  };
  expectReadable(hud, "at the gate");
  expectReadable({level::kMission}, "at the gate");
  e.Find(level::kGame)->GetComponent<game::Quest>()->QuestStart();
  run.Frames(30);
  expectReadable(hud, "in play");
  expectReadable({"Canvas/Pc Panel/Help"}, "in play");
  std::printf("%s: the lowest contrast of a HUD or hint text is %.1f:1\n", GetParam().c_str(), lowest);
}

INSTANTIATE_TEST_SUITE_P(Levels, HudContrast, ::testing::ValuesIn(gametest::LevelScenes()),
                         [](const auto& info) { return info.param; });

}  // namespace
