// One input script played in a window (the offscreen video driver, the real clock, SDL's own
// events) and headless (the virtual clock, scripted input): the same level has the same outcome.
// A frame in a window that stalls runs more real time than game time (the engine runs at most
// a third of a second of game time per frame), so a held key would get less play than the
// script gave it and the window would need a longer hold than headless to win.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "DesktopFixture.h"
#include "GameFixture.h"
#include "GameRegistration.h"
#include "Master/Startup.h"
#include "_Scripts/CollisionHit.h"
#include "_Scripts/Quest.h"
#include "engine/Ui.h"

namespace {

using desktoptest::DesktopRun;
using FirstContact = game::CollisionHit::FirstContact;
namespace level = game::names::level;

// The script: press Start as the gate's camera move ends (where a player presses it), hold W
// from that moment for `hold` seconds.
struct Script {
  double startAt = 4.5;
  double hold = 0;
};

// What a backend lets the script do, on its own clock.
struct Player {
  std::function<double()> now;
  std::function<void()> frame;
  std::function<void(engine::Vec2)> press;  // down in the next frame, up in the one after
  std::function<void(bool)> holdW;
};

struct Outcome {
  FirstContact first = FirstContact::None;
  double worstFrameAfterStart = 0;  // real seconds of the slowest frame from Start to the first contact
};

Outcome Play(engine::Engine& e, const Script& s, Player& p) {
  auto* bullet = e.Find(level::kBullet)->GetComponent<game::CollisionHit>();
  auto* quest = e.Find(level::kGame)->GetComponent<game::Quest>();
  const double begin = p.now();
  bool pressed = false, held = false, released = false;
  Outcome out;
  double startedAt = -1;
  while (bullet->firstContact == FirstContact::None && p.now() - begin < 30) {
    const double t = p.now() - begin;
    if (!pressed && t >= s.startAt) {
      pressed = true;
      p.press(e.Find(level::kStartButton)->GetComponent<engine::UiButton>()->ScreenRect().Center());
    }
    if (pressed && !held && t >= s.startAt) {
      held = true;
      p.holdW(true);
    }
    if (held && !released && t >= s.startAt + s.hold) {
      released = true;
      p.holdW(false);
    }
    const double before = p.now();
    p.frame();

    if (quest->started && startedAt < 0) startedAt = before;
    if (startedAt >= 0)
      out.worstFrameAfterStart = std::max(out.worstFrameAfterStart, p.now() - before);
  }
  out.first = bullet->firstContact;
  return out;
}

class Headless : public gametest::GameTest {
 public:
  void TestBody() override {}
  Outcome Run(const std::string& scene, const Script& s) {
    SetUp();
    Open(scene);
    Player p{[this] { return backend->Now(); }, [this] { Frames(1); },
             [this](engine::Vec2 at) { backend->Click(at); },
             [this](bool down) { backend->SetKey(engine::Key::W, down); }};
    Outcome o = Play(*engine, s, p);
    TearDown();
    return o;
  }
};

Outcome InWindow(const std::string& scene, const Script& s) {
  engine::WindowDef def = desktoptest::TestDef();
  def.width = 1280;
  def.height = 720;
  DesktopRun run(def, scene, STRAYBULLET_ASSETS_DIR, {tarsa::StartupHook});
  using Clock = std::chrono::steady_clock;
  const Clock::time_point zero = Clock::now();
  bool releaseDue = false;
  engine::Vec2 pressedAt;
  auto key = [](bool down) {
    SDL_Event ev{};
    ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    ev.key.keysym.scancode = SDL_SCANCODE_W;
    ev.key.keysym.sym = SDLK_w;
    SDL_PushEvent(&ev);
  };
  Player p{[&] { return std::chrono::duration<double>(Clock::now() - zero).count(); },
           [&] {
             run.Frames(1);
             if (releaseDue) run.Push(SDL_MOUSEBUTTONUP, pressedAt);
             releaseDue = false;
           },
           [&](engine::Vec2 at) {
             pressedAt = at;
             run.Push(SDL_MOUSEMOTION, at);
             run.Push(SDL_MOUSEBUTTONDOWN, at);
             releaseDue = true;
           },
           key};
  return Play(*run.engine, s, p);
}

const char* Name(FirstContact c) {
  return c == FirstContact::President ? "the President" : c == FirstContact::Other ? "the player" : "nothing";
}

struct Case {
  const char* scene;
  double hold;  // well inside the holds of W that win headless
};

class WindowPlay : public ::testing::TestWithParam<Case> {
 protected:
  static void SetUpTestSuite() { game::RegisterAllComponents(); }
};

TEST_P(WindowPlay, TheSameScriptHasTheSameOutcomeInAWindowAsHeadless) {
  const Case c = GetParam();
  for (double hold : {c.hold, 0.2}) {  // a hold that wins, and one far too short
    SCOPED_TRACE(hold);
    Script s;
    s.hold = hold;
    Headless h;
    const Outcome headless = h.Run(c.scene, s);
    const Outcome window = InWindow(c.scene, s);
    std::printf("%s, W held %.2f s: headless hit %s, window hit %s; slowest frame in the window %.0f ms\n", c.scene,
                hold, Name(headless.first), Name(window.first), window.worstFrameAfterStart * 1000);
    EXPECT_EQ(headless.first, hold == c.hold ? FirstContact::Other : FirstContact::President);
    EXPECT_EQ(window.first, headless.first);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, WindowPlay, ::testing::Values(Case{"Level1", 1.0}, Case{"Level2", 2.0}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
