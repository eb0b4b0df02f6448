// Pointer input as the OS delivers it (SDL events) reaching the GUI and the UI, the phone
// emulation, the cursor and start-up without a display.
#include <cstdlib>
#include <optional>

#include "DemoPanel.h"
#include "DesktopFixture.h"
#include "InputMapper.h"
#include "Window.h"
#include "engine/Audio.h"
#include "engine/Ui.h"

using namespace engine;
using desktoptest::DesktopRun;
using desktoptest::TestDef;

namespace {

// The centre in screen pixels, the unit DesktopRun::Click and Push take; Push converts it to
// window coordinates itself.
Vec2 UiButtonPoint(DesktopRun& run) {
  return run.engine->Find("Canvas/Sound Button")->GetComponent<UiButton>()->ScreenRect().Center();
}
AudioSource& Beep(DesktopRun& run) { return *run.engine->Find("Beep")->GetComponent<AudioSource>(); }

TEST(DesktopClicks, GuiButtonAndUiButtonSeeAnInjectedClick) {
  DesktopRun run;
  run.Frames(1);
  auto* panel = run.engine->Find("Panel")->GetComponent<desktop::DemoPanel>();
  const GuiDrawCall* button = run.engine->Gui().FindButton("Shadows: soft");
  ASSERT_NE(button, nullptr);
  // The centre is computed before Click runs its two frames, so the draw call found above is not
  // read after the GUI has been drawn again.
  run.Click(button->rect.Center());
  EXPECT_EQ(panel->clicks, 1);
  EXPECT_EQ(run.engine->Quality().shadows, ShadowQuality::HardOnly);
  // The label follows the shadow quality, so one more frame draws the panel with the value the
  // click has just set.
  run.Frames(1);
  EXPECT_NE(run.engine->Gui().FindButton("Shadows: hard"), nullptr);

  run.Click(UiButtonPoint(run));
  EXPECT_EQ(Beep(run).PlayCount(), 1) << "the UI button's binding plays the sound";
  EXPECT_EQ(run.engine->FindComponents<UiInputDispatcher>().front()->clicksDispatched, 1);
  // The count is cumulative: still 1 from the GUI click above, not 2.
  EXPECT_EQ(panel->clicks, 1) << "a click on the UI leaves the GUI alone";
}

TEST(DesktopClicks, DisabledDispatcherStopsTheUiClick) {
  DesktopRun run;
  run.Frames(1);
  run.engine->FindComponents<UiInputDispatcher>().front()->SetEnabled(false);
  run.Click(UiButtonPoint(run));
  EXPECT_EQ(Beep(run).PlayCount(), 0);
  // The lookup needs the true argument here because the dispatcher is disabled; calling front() on
  // an empty result would be undefined behaviour.
  run.engine->FindComponents<UiInputDispatcher>(true).front()->SetEnabled(true);
  run.Click(UiButtonPoint(run));
  // A count of 1 rather than 2 also shows that the click made while disabled was dropped, not
  // queued for later.
  EXPECT_EQ(Beep(run).PlayCount(), 1) << "enabled again, the UI answers";
}

TEST(PhoneEmulation, ReportsAnAndroidPortraitTouchScreen) {
  DesktopRun run(TestDef(DeviceKind::Phone));
  EXPECT_EQ(run.engine->App().platform, RuntimePlatform::Android);
  EXPECT_TRUE(run.engine->App().isMobile);
  EXPECT_EQ(run.engine->Screen().width, 1080);
  EXPECT_EQ(run.engine->Screen().height, 1920);
  // TestDef's phoneScale of 0.5 gives 1080 * 0.5 = 540 and 1920 * 0.5 = 960, while Screen keeps
  // reporting the full phone size.
  EXPECT_EQ(run.backend->DrawableWidth(), 540) << "the window is the phone scaled to fit";
  EXPECT_EQ(run.backend->DrawableHeight(), 960);

  // The mouse acts as a finger: the UI (which listens to touches on a phone) takes the click.
  run.Frames(1);
  Vec2 p = UiButtonPoint(run);
  // Pushed by hand instead of through Click, so the touch's phase can be checked after each frame
  // between press and release.
  run.Push(SDL_MOUSEMOTION, p);
  run.Push(SDL_MOUSEBUTTONDOWN, p);
  run.Frames(1);
  EXPECT_TRUE(run.engine->Input().MouseIsTouch());
  ASSERT_EQ(run.engine->Input().Touches().size(), 1u);
  EXPECT_EQ(run.engine->Input().Touches()[0].phase, TouchPhase::Began);
  // Push truncates to whole window pixels, and at half scale one of those covers two phone pixels:
  // 541 becomes 270.5, then 270, and returns as 540. The tolerance allows for that loss.
  EXPECT_NEAR(run.engine->Input().Touches()[0].position.x, p.x, 2.5f) << "in phone pixels, not window pixels";
  // No event arrives in this frame, so the held touch moves on from Began to Stationary.
  run.Frames(1);
  EXPECT_EQ(run.engine->Input().Touches()[0].phase, TouchPhase::Stationary);
  run.Push(SDL_MOUSEBUTTONUP, p);
  run.Frames(1);
  EXPECT_EQ(run.engine->Input().Touches()[0].phase, TouchPhase::Ended);
  EXPECT_EQ(Beep(run).PlayCount(), 1);
  run.Frames(1);
  EXPECT_TRUE(run.engine->Input().Touches().empty());
}

TEST(PhoneEmulation, WindowFitsTheDisplayInPortrait) {
  struct Case {
    int w, h, expectW, expectH;
  };
  // The expected heights are 90% of the display's, capped at the phone's 1920, with the width at
  // 9/16 of that: 1080 gives 972 and 546.75, rounded to 547; 768 gives 691 and 389; 2400 would
  // give 2160, so the cap applies and the size is 1080 x 1920.
  for (Case c : {Case{1920, 1080, 547, 972}, Case{1024, 768, 389, 691}, Case{3840, 2400, 1080, 1920}}) {
    SDL_Point p = desktop::PhoneWindowSize(0, c.w, c.h);
    EXPECT_EQ(p.x, c.expectW) << c.w << "x" << c.h;
    EXPECT_EQ(p.y, c.expectH) << c.w << "x" << c.h;
  }
}

TEST(TouchTracking, PressAndLiftInOneFrameAreReportedInTwo) {
  desktop::InputMapper mapper;
  mapper.SetTouchEmulation(true);
  Input input;
  auto event = [](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 20;
    return e;
  };
  // Drives the mapper without a window, in the order a frame needs: BeginFrame, the events,
  // EndEvents. Both events fall inside one frame, so the lift has to be held back or the press
  // would never be seen.
  mapper.BeginFrame(input);
  mapper.Handle(event(SDL_MOUSEBUTTONDOWN), input);
  mapper.Handle(event(SDL_MOUSEBUTTONUP), input);
  mapper.EndEvents(input);
  ASSERT_EQ(input.Touches().size(), 1u);
  EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Began);
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  // This frame receives no events; Ended comes from the lift kept over from the frame before.
  mapper.BeginFrame(input);
  mapper.EndEvents(input);
  ASSERT_EQ(input.Touches().size(), 1u);
  EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Ended);
  mapper.BeginFrame(input);
  mapper.EndEvents(input);
  EXPECT_TRUE(input.Touches().empty());
}

TEST(MouseMotion, TheDeltaIsTheEventsOwnMovementCountedOnce) {
  desktop::InputMapper mapper;
  Input input;
  auto motion = [](int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
  };
  mapper.BeginFrame(input);
  mapper.Handle(motion(100, 100, 0, 0), input);  // the first report: where the pointer is
  mapper.EndEvents(input);
  EXPECT_FLOAT_EQ(input.MouseDelta().x, 0);
  mapper.BeginFrame(input);
  // The position moves from 100 to 130 and the event itself carries 30. Adding both would report
  // 60.
  mapper.Handle(motion(130, 110, 30, 10), input);
  mapper.EndEvents(input);
  EXPECT_FLOAT_EQ(input.MouseDelta().x, 30);
  EXPECT_FLOAT_EQ(input.MouseDelta().y, 10);
  EXPECT_FLOAT_EQ(input.PointerPosition().x, 130);
}

TEST(Keys, ScancodesMapToEngineKeys) {
  struct Case {
    SDL_Scancode code;
    std::optional<Key> key;
  };
  // SDL numbers the digit scancodes 1 to 9 and then 0, so 0 is checked apart from both ends of
  // that run. Caps Lock has no engine key and must give nullopt, not some default key.
  for (Case c : {Case{SDL_SCANCODE_A, Key::A}, Case{SDL_SCANCODE_Z, Key::Z}, Case{SDL_SCANCODE_0, Key::Alpha0},
                 Case{SDL_SCANCODE_1, Key::Alpha1}, Case{SDL_SCANCODE_9, Key::Alpha9}, Case{SDL_SCANCODE_F12, Key::F12},
                 Case{SDL_SCANCODE_SPACE, Key::Space}, Case{SDL_SCANCODE_RSHIFT, Key::RightShift},
                 Case{SDL_SCANCODE_CAPSLOCK, std::nullopt}})
    EXPECT_EQ(desktop::KeyFromScancode(c.code), c.key) << SDL_GetScancodeName(c.code);
}

// Window grabs need input focus, which the offscreen driver never gives; visibility is checked.
TEST(Cursor, LockedOrHiddenCursorIsNotShown) {
  struct Case {
    bool visible;
    CursorLockMode lock;
    int shown;
  };
  DesktopRun run;
  // Locked hides the cursor even when visible is true, whereas Confined leaves the choice to
  // visible.
  for (Case c :
       {Case{true, CursorLockMode::Locked, SDL_DISABLE}, Case{true, CursorLockMode::None, SDL_ENABLE},
        Case{false, CursorLockMode::Confined, SDL_DISABLE}, Case{true, CursorLockMode::Confined, SDL_ENABLE}}) {
    run.engine->Cursor().visible = c.visible;
    run.engine->Cursor().lockState = c.lock;
    // The backend applies the cursor state while running a frame, so SDL is queried after one.
    run.Frames(1);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), c.shown) << c.visible << " " << static_cast<int>(c.lock);
  }
}

TEST(StartUp, WithoutADisplayTheErrorSaysHowToRunHeadless) {
  // Copied into strings because the pointers getenv returns may not survive the setenv and
  // unsetenv calls below.
  std::string driver = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
  std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  setenv("SDL_VIDEODRIVER", "x11", 1);
  unsetenv("DISPLAY");
  // Stays empty if the constructor does not throw, and both searches at the end then fail.
  std::string message;
  try {
    engine::DesktopBackend backend(TestDef());
  } catch (const DesktopError& e) {
    message = e.what();
  }
  // The environment belongs to the whole process, so it is put back before the checks for the
  // tests that run later.
  setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
  if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
  EXPECT_NE(message.find("no display"), std::string::npos) << message;
  EXPECT_NE(message.find("--headless"), std::string::npos) << message;
}

}  // namespace
