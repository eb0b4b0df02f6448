// The layers above the game's, in the whole game: a press or a finger that begins over what the
// SDK's overlay, the ad network or development mode draws stays with that layer, and the ad
// network's views sit above the SDK's overlay.
#include <adnetwork/TestNetwork.h>

#include <algorithm>
#include <optional>

#include "GameFixture.h"
#include "Interfaces/Ads/IAds.h"
#include "Master/TarsaSDK.h"
#include "engine/Ui.h"
#include "engine/physics/Animator.h"

namespace gametest {
namespace {

// What covers the game when the press comes.
enum class Cover {
  Countdown,  // the countdown's box, counting to the pause
  Shadow,     // development mode: the full-screen shadow of the countdown's pause
  Banner,     // the test network's banner along the bottom
};

struct CoverCase {
  const char* name;
  engine::DeviceKind device;  // a desktop presses with the mouse, a phone with a finger
  bool editor;
  Cover cover;
  engine::ScreenLayer layer;  // the layer that draws the cover
  // The game's button the press lands on; nullptr: open ground, where a desktop press is a jump.
  const char* button;
};

class ScreenLayers : public GameTest {
 protected:
  // Opens level 1 on `kind` and starts it, with the test network's advertisements loaded.
  void OpenAndStart(engine::DeviceKind kind) {
    Open(LevelScene(1), kind);
    StartLevel();
    Seconds(1.1);
  }
  // The middle of where the last frame's calls on `layer` cover `area`; nullopt: they do not.
  std::optional<engine::Vec2> CoveredPoint(engine::ScreenLayer layer, engine::Rect area) {
    for (const engine::GuiDrawCall& c : engine->Gui().DrawCalls()) {
      if (c.layer != layer) continue;
      const float left = std::max(c.rect.x, area.x), top = std::max(c.rect.y, area.y);
      const float right = std::min(c.rect.x + c.rect.width, area.x + area.width);
      const float bottom = std::min(c.rect.y + c.rect.height, area.y + area.height);
      if (left < right && top < bottom) return engine::Vec2{(left + right) / 2, (top + bottom) / 2};
    }
    return std::nullopt;
  }
};

class PressOverAHigherLayer : public ScreenLayers, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(PressOverAHigherLayer, DoesNotReachTheGame) {
  const CoverCase& c = GetParam();
  editorMode = c.editor;
  OpenAndStart(c.device);
  auto ads = tarsa::TarsaSDK::Ads();
  switch (c.cover) {
    case Cover::Countdown:
      ads->InvokeCountdown(3, 2, nullptr, nullptr, nullptr);
      Frames(1);
      break;
    case Cover::Shadow:
      ads->InvokeCountdown(1, 3, nullptr, nullptr, nullptr);
      Seconds(1.2);  // into the pause, which development mode shades
      break;
    case Cover::Banner:
      ads->InvokeBanner();
      Frames(1);
      break;
  }

  engine::UiButton* button = c.button ? &Get<engine::UiButton>(c.button) : nullptr;
  const engine::Rect area = button ? button->ScreenRect()
                                   : engine::Rect{0, 0, static_cast<float>(engine->Screen().width),
                                                  static_cast<float>(engine->Screen().height)};
  ASSERT_TRUE(!button || (Shown(c.button) && button->interactable)) << "the button is not there to press";
  const std::optional<engine::Vec2> at = CoveredPoint(c.layer, area);
  ASSERT_TRUE(at) << "the layout changed: this test needs the cover over the button";
  ASSERT_EQ(engine->Gui().TopLayerAt(*at), c.layer);

  auto& animator = Get<engine::Animator>(level::kPlayer);
  auto& dispatcher = Get<engine::UiInputDispatcher>(level::kEvents);
  const int jumps = animator.TriggerCount("MateyJump"), clicks = dispatcher.clicksDispatched;
  bool pressed = false;
  for (bool down : {true, false}) {
    if (c.device == engine::DeviceKind::Phone) {
      backend->Touch(0, *at, down ? engine::TouchPhase::Began : engine::TouchPhase::Ended);
    } else {
      backend->MoveTo(*at);
      backend->SetMouseButton(0, down);
    }
    Frames(2);
    pressed = pressed || (button && button->pressed);
  }
  EXPECT_FALSE(pressed) << "the game's button took a press that began over the cover";
  EXPECT_EQ(dispatcher.clicksDispatched, clicks);
  EXPECT_EQ(animator.TriggerCount("MateyJump"), jumps) << "the press began over the cover and started a jump";
}

// No finger on development mode's shade: it shows only during the SDK's pause, which switches the
// game's buttons off anyway, and development mode gives a phone the desktop's controls.
INSTANTIATE_TEST_SUITE_P(Cases, PressOverAHigherLayer,
                         ::testing::Values(CoverCase{"CountdownBoxMouse", engine::DeviceKind::Desktop, false,
                                                     Cover::Countdown, engine::ScreenLayer::Overlay, nullptr},
                                           CoverCase{"CountdownBoxFinger", engine::DeviceKind::Phone, false,
                                                     Cover::Countdown, engine::ScreenLayer::Overlay,
                                                     level::kJumpButton},
                                           CoverCase{"ShadowMouse", engine::DeviceKind::Desktop, true, Cover::Shadow,
                                                     engine::ScreenLayer::Development, nullptr},
                                           CoverCase{"BannerFinger", engine::DeviceKind::Phone, false, Cover::Banner,
                                                     engine::ScreenLayer::Ads, level::kJumpButton}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ScreenLayers, TheAdNetworksBannerIsAboveTheCountdownAndKeepsThePressWhereTheyMeet) {
  OpenAndStart(engine::DeviceKind::Desktop);
  auto ads = tarsa::TarsaSDK::Ads();
  ads->InvokeBanner();
  ads->InvokeCountdown(3, 2, nullptr, nullptr, nullptr);
  Frames(1);

  const auto& calls = engine->Gui().DrawCalls();
  auto isAds = [](const engine::GuiDrawCall& d) { return d.layer == engine::ScreenLayer::Ads; };
  auto firstAds = std::find_if(calls.begin(), calls.end(), isAds);
  ASSERT_NE(firstAds, calls.end()) << "no banner";
  EXPECT_TRUE(std::none_of(firstAds, calls.end(), [](const engine::GuiDrawCall& d) {
    return d.layer == engine::ScreenLayer::Overlay;
  })) << "the overlay is painted over the banner";

  const engine::GuiDrawCall* banner = engine->Gui().FindButton(adnetwork::TestNetwork::kBannerText);
  ASSERT_NE(banner, nullptr);
  const std::optional<engine::Vec2> both = CoveredPoint(engine::ScreenLayer::Overlay, banner->rect);
  ASSERT_TRUE(both) << "the layout changed: this test needs the countdown's box over the banner";
  backend->Click(*both);
  Frames(2);
  EXPECT_TRUE(log.Contains("Banner clicked.")) << "the press where they meet did not reach the banner";
}

}  // namespace
}  // namespace gametest
