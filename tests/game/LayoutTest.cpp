// The touch layout on portrait phones, short to tall: no two touch areas share screen space,
// every one lies on the screen, and the thumb controls sit in their thumb's corner.
#include <sstream>

#include "GameFixture.h"
#include "_Scripts/PauseGame.h"
#include "engine/Ui.h"
#include "engine/physics/Animator.h"
#include "ragdoll/OnScreenControls.h"

namespace gametest {
namespace {

struct Resolution {
  int width, height;
};

// 16:9, 19.5:9, 20:9 and a short 3:2, from the smallest phone screens to the largest.
constexpr Resolution kPortraitPhones[] = {{720, 1280}, {1080, 1920}, {1440, 2560}, {1080, 2340}, {1170, 2532},
                                          {720, 1600}, {1080, 2400}, {1440, 3200}, {1080, 1620}};

std::string Describe(Resolution r) { return std::to_string(r.width) + "x" + std::to_string(r.height); }

std::string PathOf(const engine::GameObject& o) { return o.Parent() ? PathOf(*o.Parent()) + "/" + o.Name() : o.Name(); }

std::string Describe(const engine::Rect& r) {
  std::ostringstream out;
  out << "[" << r.x << ", " << r.y << " " << r.width << " x " << r.height << "]";
  return out.str();
}

struct TouchArea {
  std::string path;
  engine::Rect rect;
};

// Whatever takes a press: buttons, pointer triggers, the joystick and the look pad, on objects
// that are shown, with the rectangle that takes the press.
std::vector<TouchArea> ActiveTouchAreas(engine::Engine& e) {
  std::vector<TouchArea> out;
  for (engine::GameObject* o : e.Objects()) {
    if (!o || o->Destroyed() || !o->ActiveInHierarchy()) continue;
    for (auto& c : o->Components()) {
      auto* element = dynamic_cast<engine::UiElement*>(c.get());
      bool touch = dynamic_cast<engine::UiButton*>(element) || dynamic_cast<engine::UiPointerTrigger*>(element) ||
                   dynamic_cast<ragdoll::OnScreenJoystick*>(element) ||
                   dynamic_cast<ragdoll::OnScreenLookPad*>(element);
      if (touch && element->Enabled()) {
        out.push_back({PathOf(*o), element->ScreenRect()});
        break;
      }
    }
  }
  return out;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// A phone of another size: the UI lays itself out from the screen size whenever it is asked.
class PhoneControls : public GameTest {
 protected:
  void SetScreen(Resolution r) {
    engine->Screen().width = r.width;
    engine->Screen().height = r.height;
  }
};

class PhoneLayout : public PhoneControls, public ::testing::WithParamInterface<std::string> {
 protected:
  // At every phone resolution: each area on screen, no two overlapping. Returns how many areas
  // there were at the last one, so a caller can tell the controls were there at all.
  std::size_t ExpectSeparateAndOnScreen(const std::string& state) {
    std::size_t count = 0;
    for (Resolution r : kPortraitPhones) {
      SCOPED_TRACE(GetParam() + " " + state + " at " + Describe(r));
      SetScreen(r);
      std::vector<TouchArea> areas = ActiveTouchAreas(*engine);
      count = areas.size();
      constexpr float kEdge = 0.01f;  // float arithmetic on anchors and scale
      for (const TouchArea& a : areas) {
        EXPECT_TRUE(a.rect.width > 0 && a.rect.height > 0) << a.path << " " << Describe(a.rect);
        EXPECT_TRUE(a.rect.x >= -kEdge && a.rect.y >= -kEdge && a.rect.x + a.rect.width <= r.width + kEdge &&
                    a.rect.y + a.rect.height <= r.height + kEdge)
            << a.path << " " << Describe(a.rect) << " is not all on screen";
      }
      for (std::size_t i = 0; i < areas.size(); ++i)
        for (std::size_t j = i + 1; j < areas.size(); ++j)
          EXPECT_FALSE(Overlap(areas[i].rect, areas[j].rect))
              << areas[i].path << " " << Describe(areas[i].rect) << " overlaps " << areas[j].path << " "
              << Describe(areas[j].rect);
    }
    return count;
  }
};

TEST_P(PhoneLayout, TouchAreasAreSeparateAndOnScreen) {
  Open(GetParam(), engine::DeviceKind::Phone);
  Frames(1);
  ExpectSeparateAndOnScreen("at the start");
  if (GetParam() == names::kMenuScene) return;
  StartLevel();
  ASSERT_TRUE(Shown(level::kJoystick) && Shown(level::kLookPad) && Shown(level::kMobileButtons))
      << "the phone controls are not shown";
  // Joystick, look pad, jump, dive, slow motion and pause.
  EXPECT_EQ(ExpectSeparateAndOnScreen("in play"), 6u);
}

INSTANTIATE_TEST_SUITE_P(Scenes, PhoneLayout, ::testing::ValuesIn([] {
                           std::vector<std::string> scenes{names::kMenuScene};
                           for (const std::string& s : LevelScenes()) scenes.push_back(s);
                           return scenes;
                         }()),
                         [](const auto& info) { return info.param; });

// Each thumb keeps to its bottom corner: the joystick and the slow-motion toggle on the left,
// jump and dive on the right, all in the lower part of the screen and none too small to hit.
TEST_F(PhoneControls, EachThumbControlSitsInItsThumbsCorner) {
  Open(LevelScene(1), engine::DeviceKind::Phone);
  StartLevel();
  struct Control {
    const char* path;
    bool left;
  };
  const Control controls[] = {
      {level::kJoystick, true}, {level::kSlowMoButton, true}, {level::kJumpButton, false}, {level::kDiveButton, false}};
  for (Resolution r : kPortraitPhones) {
    SetScreen(r);
    for (const Control& c : controls) {
      SCOPED_TRACE(std::string(c.path) + " at " + Describe(r));
      engine::Rect rect = Object(c.path).GetComponent<engine::UiElement>()->ScreenRect();
      const float half = r.width * 0.5f;
      if (c.left)
        EXPECT_LE(rect.x + rect.width, half) << Describe(rect);
      else
        EXPECT_GE(rect.x, half) << Describe(rect);
      EXPECT_GE(rect.y, r.height * 0.55f) << Describe(rect) << " is out of the thumb's reach";
      EXPECT_GE(std::min(rect.width, rect.height), r.width * 0.1f) << Describe(rect) << " is too small for a thumb";
    }
  }
}

// Wherever a thumb lands on the joystick, pressing and lifting it there steers and fires nothing.
TEST_F(PhoneControls, PressingAndReleasingTheJoystickFiresNoButton) {
  Open(LevelScene(1), engine::DeviceKind::Phone);
  StartLevel();
  auto& joystick = Get<ragdoll::OnScreenJoystick>(level::kJoystick);
  auto& animator = Get<engine::Animator>(level::kPlayer);
  auto& dispatcher = Get<engine::UiInputDispatcher>(level::kEvents);
  auto& pause = Get<game::PauseGame>(level::kGame);
  int finger = 0;
  for (Resolution r : kPortraitPhones) {
    SetScreen(r);
    const engine::Rect area = joystick.ScreenRect();
    for (float fx : {0.0f, 0.5f, 1.0f})
      for (float fy : {0.0f, 0.5f, 1.0f}) {
        // The corners and edges of the area, a pixel inside.
        engine::Vec2 at{area.x + 1 + (area.width - 2) * fx, area.y + 1 + (area.height - 2) * fy};
        SCOPED_TRACE("press at " + std::to_string(at.x) + ", " + std::to_string(at.y) + " on " + Describe(r));
        const int clicks = dispatcher.clicksDispatched;
        backend->Touch(++finger, at, engine::TouchPhase::Began);
        Frames(2);
        EXPECT_TRUE(joystick.Held()) << "the press missed the joystick";
        backend->Touch(finger, at, engine::TouchPhase::Ended);
        Frames(2);
        EXPECT_FALSE(joystick.Held());
        EXPECT_EQ(dispatcher.clicksDispatched, clicks);
        EXPECT_EQ(animator.TriggerCount("Dive"), 0);
        EXPECT_EQ(animator.TriggerCount("MateyJump"), 0);
        EXPECT_EQ(engine->TimeScale(), 1.0) << "slow motion was toggled";
        EXPECT_FALSE(pause.isPause);
      }
  }
}

// A panel's choices are buttons of one size: none looks like the lesser one.
TEST_F(PhoneControls, EachPanelsButtonsHaveOneSize) {
  Open(LevelScene(1), engine::DeviceKind::Phone);
  const std::vector<std::vector<const char*>> panels = {
      {level::kWinNextButton, level::kWinMenuButton},
      {level::kLoseRestartButton, level::kLoseMenuButton},
      {level::kResumeButton, level::kPauseRestartButton, level::kPauseMenuButton}};
  for (const auto& buttons : panels) {
    const engine::Rect first = Object(buttons[0]).GetComponent<engine::UiElement>()->ScreenRect();
    for (const char* path : buttons) {
      const engine::Rect r = Object(path).GetComponent<engine::UiElement>()->ScreenRect();
      EXPECT_FLOAT_EQ(r.width, first.width) << path << " beside " << buttons[0];
      EXPECT_FLOAT_EQ(r.height, first.height) << path << " beside " << buttons[0];
    }
  }
}

// The phone's controls read as controls over the view: round, translucent buttons, and a look pad
// that lays no rectangle over the scene but says what it is for.
TEST_F(PhoneControls, ControlsAreRoundTranslucentAndTheLookPadIsLabelled) {
  Open(LevelScene(1), engine::DeviceKind::Phone);
  StartLevel();
  for (const char* path : {level::kJumpButton, level::kDiveButton, level::kSlowMoButton}) {
    const auto& image = Get<engine::UiImage>(path);
    EXPECT_EQ(image.sprite, "builtin:circle") << path;
    EXPECT_LT(image.color.a, 1.0f) << path << " hides the view behind it";
    EXPECT_GT(image.color.a, 0.5f) << path << " is hard to see";
  }
  EXPECT_EQ(Get<ragdoll::OnScreenLookPad>(level::kLookPad).color.a, 0.0f) << "the look pad draws a rectangle";
  ASSERT_TRUE(Shown(std::string(level::kLookPad) + "/Look Hint"));
  EXPECT_FALSE(Get<engine::UiText>(std::string(level::kLookPad) + "/Look Hint").text.empty());
}

}  // namespace
}  // namespace gametest
