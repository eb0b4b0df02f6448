// The names code looks up in the game's scenes: the scenes, paths of objects ("Parent/Child", as
// Engine::Find takes them) and tags. Written by scripts/make-scenes from the scenes it builds;
// change the script and rerun it rather than this file.
#pragma once

// One entry a line, as the script writes them: formatting the file must not make it stale.
// clang-format off
namespace game::names {

inline constexpr const char* kStartupScene = "Startup";
inline constexpr const char* kMenuScene = "Menu";
// In play order: the menu's level button i opens kLevelScenes[i].
inline constexpr const char* kLevelScenes[] = {
    "Level1",
    "Level2",
    "Level3",
    "Level4",
    "Level5",
    "Level6",
    "Level7",
    "Level8",
    "Level9",
    "Level10",
    "Level11",
    "Level12",
};
inline constexpr int kLevelCount = 12;

// Tags of objects in the levels.
namespace tag {
inline constexpr const char* kBullet = "Bullet";
inline constexpr const char* kPresident = "President";
inline constexpr const char* kPlayer = "Player";
inline constexpr const char* kAll[] = {
    kBullet,
    kPresident,
    kPlayer,
};
}  // namespace tag

// Objects of every level.
namespace level {
inline constexpr const char* kServices = "Services";
inline constexpr const char* kMainCamera = "Main Camera";
inline constexpr const char* kShooter = "Shooter";
inline constexpr const char* kGunSound = "Gun Sound";
inline constexpr const char* kAimLine = "Aim Line";
inline constexpr const char* kBullet = "Bullet";
inline constexpr const char* kPresident = "President";
inline constexpr const char* kPlayer = "Player";
inline constexpr const char* kJoystick = "Canvas/Joystick";
inline constexpr const char* kLookPad = "Canvas/Look Pad";
inline constexpr const char* kPcPanel = "Canvas/Pc Panel";
inline constexpr const char* kMobilePanel = "Canvas/Mobile Panel";
inline constexpr const char* kMobileButtons = "Canvas/Mobile Panel/Mobile Buttons";
inline constexpr const char* kJumpButton = "Canvas/Mobile Panel/Mobile Buttons/Jump Button";
inline constexpr const char* kDiveButton = "Canvas/Mobile Panel/Mobile Buttons/Dive Button";
inline constexpr const char* kSlowMoButton = "Canvas/Mobile Panel/Mobile Buttons/SlowMo Button";
inline constexpr const char* kPauseButton = "Canvas/Pause Button";
inline constexpr const char* kQuestPanel = "Canvas/Quest Panel";
inline constexpr const char* kMission = "Canvas/Quest Panel/Mission";
inline constexpr const char* kStartButton = "Canvas/Quest Panel/Start Button";
inline constexpr const char* kLevelValue = "Canvas/Hud/Level Value";
inline constexpr const char* kShotTimer = "Canvas/Hud/Shot Timer";
inline constexpr const char* kShotValue = "Canvas/Hud/Shot Timer/Shot Value";
inline constexpr const char* kPausePanel = "Canvas/Pause Panel";
inline constexpr const char* kResumeButton = "Canvas/Pause Panel/Resume Button";
inline constexpr const char* kPauseRestartButton = "Canvas/Pause Panel/Restart Button";
inline constexpr const char* kPauseMenuButton = "Canvas/Pause Panel/Menu Button";
inline constexpr const char* kWinPanel = "Canvas/Win Panel";
inline constexpr const char* kWinNextButton = "Canvas/Win Panel/Next Button";
inline constexpr const char* kWinMenuButton = "Canvas/Win Panel/Menu Button";
inline constexpr const char* kLosePanel = "Canvas/Lose Panel";
inline constexpr const char* kLoseRestartButton = "Canvas/Lose Panel/Restart Button";
inline constexpr const char* kLoseMenuButton = "Canvas/Lose Panel/Menu Button";
inline constexpr const char* kEvents = "Events";
inline constexpr const char* kGame = "Game";
// Every path above, for the tests that hold them against the scenes.
inline constexpr const char* kAll[] = {
    kServices,
    kMainCamera,
    kShooter,
    kGunSound,
    kAimLine,
    kBullet,
    kPresident,
    kPlayer,
    kJoystick,
    kLookPad,
    kPcPanel,
    kMobilePanel,
    kMobileButtons,
    kJumpButton,
    kDiveButton,
    kSlowMoButton,
    kPauseButton,
    kQuestPanel,
    kMission,
    kStartButton,
    kLevelValue,
    kShotTimer,
    kShotValue,
    kPausePanel,
    kResumeButton,
    kPauseRestartButton,
    kPauseMenuButton,
    kWinPanel,
    kWinNextButton,
    kWinMenuButton,
    kLosePanel,
    kLoseRestartButton,
    kLoseMenuButton,
    kEvents,
    kGame,
};
}  // namespace level

// Objects of the menu.
namespace menu {
inline constexpr const char* kServices = "Services";
inline constexpr const char* kMainCamera = "Main Camera";
inline constexpr const char* kLevelGrid = "Canvas/Level Buttons";
inline constexpr const char* kLevelButton[] = {
    "Canvas/Level Buttons/Level 1 Button",
    "Canvas/Level Buttons/Level 2 Button",
    "Canvas/Level Buttons/Level 3 Button",
    "Canvas/Level Buttons/Level 4 Button",
    "Canvas/Level Buttons/Level 5 Button",
    "Canvas/Level Buttons/Level 6 Button",
    "Canvas/Level Buttons/Level 7 Button",
    "Canvas/Level Buttons/Level 8 Button",
    "Canvas/Level Buttons/Level 9 Button",
    "Canvas/Level Buttons/Level 10 Button",
    "Canvas/Level Buttons/Level 11 Button",
    "Canvas/Level Buttons/Level 12 Button",
};
inline constexpr const char* kSoundButton = "Canvas/Sound Button";
inline constexpr const char* kResetButton = "Canvas/Reset Button";
inline constexpr const char* kSocialButtons = "Canvas/Social Buttons";
inline constexpr const char* kShareButton = "Canvas/Social Buttons/Share Button";
inline constexpr const char* kLoadPanel = "Canvas/Load Panel";
inline constexpr const char* kLoadingText = "Canvas/Load Panel/Loading Text";
inline constexpr const char* kProgressBar = "Canvas/Load Panel/Progress Back/Progress Bar";
inline constexpr const char* kNextButton = "Canvas/Load Panel/Next Button";
inline constexpr const char* kEvents = "Events";
inline constexpr const char* kMenu = "Menu";
// Every path above, for the tests that hold them against the scenes.
inline constexpr const char* kAll[] = {
    kServices,
    kMainCamera,
    kLevelGrid,
    kLevelButton[0],
    kLevelButton[1],
    kLevelButton[2],
    kLevelButton[3],
    kLevelButton[4],
    kLevelButton[5],
    kLevelButton[6],
    kLevelButton[7],
    kLevelButton[8],
    kLevelButton[9],
    kLevelButton[10],
    kLevelButton[11],
    kSoundButton,
    kResetButton,
    kSocialButtons,
    kShareButton,
    kLoadPanel,
    kLoadingText,
    kProgressBar,
    kNextButton,
    kEvents,
    kMenu,
};
}  // namespace menu

}  // namespace game::names
// clang-format on
