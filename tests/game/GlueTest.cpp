// The game's glue to the SDK: cursor and device rules, and when interstitials are requested.
#include <cmath>

#include "GameFixture.h"
#include "_Scripts/ControlSetup.h"
#include "_Scripts/CursorControll.h"
#include "_Scripts/DeviceType.h"
#include "_Scripts/LoadLevel.h"
#include "_Scripts/PauseGame.h"
#include "_Scripts/Quest.h"
#include "_Scripts/SlowMo.h"
#include "ragdoll/FollowCamera.h"
#include "ragdoll/UserControl.h"

namespace gametest {
namespace {

using engine::CursorLockMode;
using engine::DeviceKind;

// Three parameterised suites open level 1 under a chosen device or platform and read what the game
// left behind. The cursor cases set the cursor by hand and call one method. The device cases
// change a flag between opening and starting, then read quality settings, panels and component
// flags. The interstitial cases count one line in the log. The name field of each row becomes part
// of a test's name, so it must be unique in its table and use only letters, digits and
// underscores.
struct CursorCase {
  const char* name;
  DeviceKind device;
  bool show;  // ShowCursor, else HideCursor
  bool visibleBefore;
  CursorLockMode lockBefore;
  bool visibleAfter;
  CursorLockMode lockAfter;
};

class CursorRules : public GameTest, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(CursorRules, ShowAndHide) {
  const CursorCase& c = GetParam();
  Open(LevelScene(1), c.device);
  game::CursorControll* cursor = game::CursorControll::Instance();
  ASSERT_NE(cursor, nullptr);
  // Both fields are overwritten after the scene has opened, so the result depends on the call and
  // not on what opening left. Three rows start opposite to what they expect, so a call that did
  // nothing would fail them. PhoneShowDoesNothing starts and ends hidden and locked, so there a
  // call that touched the cursor fails.
  engine->Cursor().visible = c.visibleBefore;
  engine->Cursor().lockState = c.lockBefore;
  if (c.show)
    cursor->ShowCursor();
  else
    cursor->HideCursor();
  EXPECT_EQ(engine->Cursor().visible, c.visibleAfter);
  EXPECT_EQ(engine->Cursor().lockState, c.lockAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, CursorRules,
                         ::testing::Values(CursorCase{"DesktopShow", DeviceKind::Desktop, true, false,
                                                      CursorLockMode::Locked, true, CursorLockMode::None},
                                           CursorCase{"DesktopHide", DeviceKind::Desktop, false, true,
                                                      CursorLockMode::None, false, CursorLockMode::Locked},
                                           CursorCase{"PhoneShowDoesNothing", DeviceKind::Phone, true, false,
                                                      CursorLockMode::Locked, false, CursorLockMode::Locked},
                                           CursorCase{"PhoneHideFreesIt", DeviceKind::Phone, false, false,
                                                      CursorLockMode::Locked, true, CursorLockMode::None}),
                         [](const auto& info) { return info.param.name; });

struct DeviceCase {
  const char* name;
  DeviceKind device;
  bool sceneForcesMobile;
  bool mobileControls;
  bool mobilePanel;  // the panel chosen by the device alone
};

class DeviceRules : public GameTest, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(DeviceRules, ControlsShadowsAndCursorFollowTheDevice) {
  const DeviceCase& c = GetParam();
  Open(LevelScene(1), c.device);
  // This has to follow Open, since the component belongs to the opened scene, and come before
  // StartLevel, after which the results are read. The Phone row writes false here and still
  // expects touch controls, so the device alone is enough to turn them on.
  Get<game::DeviceType>(level::kGame).isMobile = c.sceneForcesMobile;
  // Starts from the opposite of the value expected below, so the shadow check passes only if the
  // game writes the setting itself.
  engine->Quality().shadows = c.mobileControls ? engine::ShadowQuality::All : engine::ShadowQuality::Disable;
  StartLevel();

  const bool m = c.mobileControls;
  EXPECT_EQ(engine->Quality().shadows, m ? engine::ShadowQuality::Disable : engine::ShadowQuality::All);
  // A phone's 1080 x 1920 screen: the scene at a 1280 x 720 frame's pixels; a computer's at its own.
  const double screenPixels = static_cast<double>(engine->Screen().width) * engine->Screen().height;
  // The scale applies to width and height alike, so the pixel count goes with its square, hence
  // the root. For 1080 x 1920 it is sqrt(921600 / 2073600) = 0.667, which draws 720 x 1280. A
  // desktop forced to mobile takes this branch too, with its own screen size.
  if (m)
    EXPECT_NEAR(engine->Quality().renderScale, std::sqrt(1280.0 * 720.0 / screenPixels), 1e-3)
        << engine->Screen().width << "x" << engine->Screen().height;
  else
    EXPECT_EQ(engine->Quality().renderScale, 1.0f);
  // The panels follow the device, not the controls: the forced desktop row expects the PC panel
  // together with the joystick, look pad and touch buttons.
  EXPECT_EQ(Shown(level::kMobilePanel), c.mobilePanel);
  EXPECT_EQ(Shown(level::kPcPanel), !c.mobilePanel);
  EXPECT_EQ(Object(level::kMobileButtons).ActiveSelf(), m);
  EXPECT_EQ(Shown(level::kLookPad), m);
  EXPECT_EQ(Shown(level::kJoystick), m);
  // Four components hold an isMobile of their own, and a missed one would leave the controls half
  // switched, so each is read separately.
  EXPECT_EQ(Get<game::ControlSetup>(level::kGame).isMobile, m);
  EXPECT_EQ(Get<game::SlowMo>(level::kGame).isMobile, m);
  EXPECT_EQ(Get<ragdoll::FollowCamera>(level::kMainCamera).isMobile, m);
  EXPECT_EQ(Get<ragdoll::UserControl>(level::kPlayer).isMobile, m);
  // In play the cursor is free on phones (and wherever the start showed it), locked on computers.
  EXPECT_EQ(engine->Cursor().visible, m);
  EXPECT_EQ(engine->Cursor().lockState, m ? CursorLockMode::None : CursorLockMode::Locked);
}

INSTANTIATE_TEST_SUITE_P(Cases, DeviceRules,
                         ::testing::Values(DeviceCase{"Desktop", DeviceKind::Desktop, false, false, false},
                                           DeviceCase{"Phone", DeviceKind::Phone, false, true, true},
                                           DeviceCase{"DesktopForcedMobileByTheScene", DeviceKind::Desktop, true, true,
                                                      false}),
                         [](const auto& info) { return info.param.name; });

// [SECTION] Interstitial requests

constexpr const char* kRequest = "AppodealAds: InvokeInterstitial (base) called.";

struct RequestCase {
  const char* name;
  std::optional<tarsa::PlatformType> platform;
  bool won;  // "vk" stored by an earlier win
  bool requested;
};

class InterstitialRule : public GameTest, public ::testing::WithParamInterface<RequestCase> {
 protected:
  // Counts the log lines equal to kRequest as a whole. If that wording changes, the rows expecting
  // one request fail, but the rows expecting none pass without proving anything.
  int Requests() {
    int n = 0;
    for (const std::string& t : log.Texts()) n += t == kRequest;
    return n;
  }
  void OpenLevel() {
    SetPlatformOverride(GetParam().platform);
    if (GetParam().won) {
      // An earlier win is left on disk before the scene opens, and flushed so that the game's own
      // store can read it.
      auto store = StoreOnDisk();
      store->SetInt("vk", 1);
      store->Flush();
    }
    Open(LevelScene(1));
    StartLevel();
    // Drops what opening and starting logged, so that Requests counts only what the test's own
    // action causes.
    log.Clear();
  }
};

TEST_P(InterstitialRule, PausingRequestsOneWhenThePlatformAllows) {
  OpenLevel();
  backend->PressKey(engine::Key::Escape);
  Frames(3);
  ASSERT_TRUE(Get<game::PauseGame>(level::kGame).isPause);
  EXPECT_TRUE(Shown(level::kPausePanel));
  EXPECT_EQ(Requests(), GetParam().requested ? 1 : 0);

  backend->PressKey(engine::Key::Escape);  // resuming asks for nothing
  Frames(3);
  ASSERT_FALSE(Get<game::PauseGame>(level::kGame).isPause);
  EXPECT_FALSE(Shown(level::kPausePanel));
  // The log was not cleared after pausing, so an unchanged count means that resuming added no
  // request.
  EXPECT_EQ(Requests(), GetParam().requested ? 1 : 0);
}

TEST_P(InterstitialRule, ChangingTheLevelRequestsOneWhenThePlatformAllows) {
  OpenLevel();
  Get<game::LoadLevel>(level::kGame).Restart();
  Seconds(0.7);
  // Quest is fetched again after the wait, and a reloaded level stands at its gate with started
  // false. Without this check, the row expecting no request would also pass if Restart had done
  // nothing.
  EXPECT_FALSE(Get<game::Quest>(level::kGame).started) << "the level was not reloaded";
  EXPECT_EQ(Requests(), GetParam().requested ? 1 : 0);
}

// The two VKontakte rows differ only in the stored win, and the expectation flips with it. The
// other rows have no win and expect a request all the same.
INSTANTIATE_TEST_SUITE_P(
    Cases, InterstitialRule,
    ::testing::Values(RequestCase{"DefaultPlatform", std::nullopt, false, true},
                      RequestCase{"AndroidNeverWon", tarsa::PlatformType::Android_Generic, false, true},
                      RequestCase{"YandexNeverWon", tarsa::PlatformType::Web_YandexGames, false, true},
                      RequestCase{"VKontakteNeverWon", tarsa::PlatformType::Web_VKontakte, false, false},
                      RequestCase{"VKontakteAfterAWin", tarsa::PlatformType::Web_VKontakte, true, true}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace gametest
