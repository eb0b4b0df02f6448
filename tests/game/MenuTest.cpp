// The menu: level buttons unlocked from the saved progress, resetting it, the sound switch.
#include <nlohmann/json.hpp>

#include "GameFixture.h"
#include "_Scripts/AudioControl.h"
#include "_Scripts/LevelUnlock.h"
#include "engine/Ui.h"

namespace gametest {
namespace {

// These tests seed progress on disk, open the menu scene, click its buttons or call its
// components, and then compare what the menu shows with what is stored. Results are read from the
// live store and, where saving matters, from a fresh store read from disk, which shows that the
// change was flushed. The platform cases set the override before opening, so that the menu starts
// under it.
constexpr int kButtons = names::kLevelCount;

std::string ButtonPath(int i) { return menu::kLevelButton[i]; }

class Menu : public GameTest {
 protected:
  // Which level buttons can be pressed, as a string of 0 and 1 (button 0 first).
  std::string Interactable() {
    // Character i belongs to button i, which is unlocked by the key "Level" + i; Level1 and Level2
    // stored as 1 give 111 followed by nine zeros.
    std::string out;
    for (int i = 0; i < kButtons; ++i) out += Get<engine::UiButton>(ButtonPath(i)).interactable ? '1' : '0';
    return out;
  }
  game::LevelUnlock& Unlock() { return Get<game::LevelUnlock>(menu::kMenu); }
  const std::string& Sprite() { return Get<engine::UiImage>(menu::kSoundButton).sprite; }
  // Saved progress of an earlier run.
  void Seed(const std::vector<std::pair<std::string, int>>& values) {
    // Has to run before the menu opens, and the flush is what puts the values where the game's own
    // store will find them.
    auto store = StoreOnDisk();
    for (auto& [key, value] : values) store->SetInt(key, value);
    store->Flush();
  }
};

struct UnlockCase {
  const char* name;
  std::vector<std::pair<std::string, int>> stored;  // before the menu opens
  const char* interactable;
};

class MenuUnlock : public Menu, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(MenuUnlock, ButtonsFollowTheStoredProgress) {
  Seed(GetParam().stored);
  Open(names::kMenuScene);
  Frames(1);
  EXPECT_EQ(Interactable(), GetParam().interactable);
  // The default of -1 tells a missing key from a stored 0. The row that stores 0 for Level0
  // expects it to be overwritten with 1.
  EXPECT_EQ(engine->Store().GetInt("Level0", -1), 1);  // the first level is always unlocked
}

// Only the value 1 unlocks: 2 and -1 leave their buttons locked. Each button depends on its own
// key, so Level7 opens button 7 while 1 to 6 stay locked. Level12 has no button, as the last index
// is 11.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuUnlock,
    ::testing::Values(UnlockCase{"FirstStart", {}, "100000000000"},
                      UnlockCase{"TwoWonLevels", {{"Level1", 1}, {"Level2", 1}}, "111000000000"},
                      UnlockCase{
                          "OnlyOneCountsAsUnlocked", {{"Level1", 2}, {"Level2", -1}, {"Level3", 1}}, "100100000000"},
                      UnlockCase{"StoredZeroForTheFirstLevel", {{"Level0", 0}, {"Level7", 1}}, "100000010000"},
                      UnlockCase{"KeyPastTheLastButton", {{"Level12", 1}}, "100000000000"}),
    [](const auto& info) { return info.param.name; });

TEST_F(Menu, UnlockNextLevelStoresFlushesAndUnlocksTheFollowingButton) {
  Open(names::kMenuScene);
  Frames(1);
  // The argument is the button of the level just won, and the one after it is unlocked: 0 writes
  // Level1, and 5 below writes Level6 while buttons 2 to 5 stay locked.
  Unlock().UnlockNextLevel(0);
  EXPECT_EQ(Interactable(), "110000000000");
  EXPECT_EQ(StoreOnDisk()->GetInt("Level1", -1), 1);

  Unlock().UnlockNextLevel(5);
  EXPECT_EQ(Interactable(), "110000100000");
  EXPECT_EQ(StoreOnDisk()->GetInt("Level6", -1), 1);
}

TEST_F(Menu, UnlockNextLevelFromTheLastButtonChangesNothing) {
  Open(names::kMenuScene);
  Frames(1);
  // Index 11 has no following button and 12 is out of range already. Neither may leave a stray
  // Level12 or Level13 in the store.
  Unlock().UnlockNextLevel(kButtons - 1);
  Unlock().UnlockNextLevel(kButtons);
  EXPECT_EQ(Interactable(), "100000000000");
  EXPECT_FALSE(engine->Store().HasKey("Level" + std::to_string(kButtons)));
  EXPECT_FALSE(engine->Store().HasKey("Level" + std::to_string(kButtons + 1)));
}

TEST_F(Menu, ResetLevelsLocksEveryLevelButTheFirst) {
  std::vector<std::pair<std::string, int>> won;
  // Starts at 1 because the menu unlocks Level0 by itself.
  for (int i = 1; i < kButtons; ++i) won.emplace_back("Level" + std::to_string(i), 1);
  Seed(won);
  Open(names::kMenuScene);
  Frames(1);
  // Every button must be open first, or the reset would have nothing to lock and the checks after
  // it would prove little.
  ASSERT_EQ(Interactable(), "111111111111");

  Click(menu::kResetButton);
  EXPECT_EQ(Interactable(), "100000000000");
  EXPECT_EQ(engine->Store().GetInt("Level0", -1), 1);
  auto disk = StoreOnDisk();
  for (int i = 1; i < kButtons; ++i) {
    // Reset stores 0 and does not delete the key, which would read as -1 here.
    EXPECT_EQ(engine->Store().GetInt("Level" + std::to_string(i), -1), 0) << i;
    EXPECT_EQ(disk->GetInt("Level" + std::to_string(i), -1), 0) << i;
  }
}

// The preferences record under "json-data": a compact JSON object; booleans are plain JSON.
std::optional<bool> StoredSound(engine::KeyValueStore& store) {
  // An empty result means that nothing was stored, which stays distinct from a stored false. A
  // value that is not a JSON boolean, such as 1, makes get<bool> throw and fails the test.
  if (!store.HasKey("json-data")) return std::nullopt;
  auto record = nlohmann::json::parse(store.GetString("json-data"));
  if (!record.contains("sound")) return std::nullopt;
  return record["sound"].get<bool>();
}

float MasterVolume(engine::Engine& e) {
  // Starts at a value no test expects, so a GetFloat that wrote nothing could not pass for 0 or
  // -80 dB.
  float db = 1;
  EXPECT_TRUE(e.Audio().Mixer("Game").GetFloat("MasterVolume", db));
  return db;
}

TEST_F(Menu, SoundSwitchStoresItsStateInThePreferencesRecord) {
  Open(names::kMenuScene);
  Frames(1);
  // If both sprites were the same, the sprite checks below could not tell on from off.
  ASSERT_NE(Get<game::AudioControl>(menu::kMenu).audioOn, Get<game::AudioControl>(menu::kMenu).audioOff);
  // First start: sound on, and stored as such.
  EXPECT_EQ(StoredSound(engine->Store()), true);
  EXPECT_EQ(MasterVolume(*engine), 0.0f);
  EXPECT_EQ(Sprite(), Get<game::AudioControl>(menu::kMenu).audioOn);

  Click(menu::kSoundButton);
  EXPECT_EQ(StoredSound(engine->Store()), false);
  EXPECT_EQ(MasterVolume(*engine), -80.0f);
  EXPECT_EQ(Sprite(), Get<game::AudioControl>(menu::kMenu).audioOff);

  // The next run opens with the sound off.
  Reopen(names::kMenuScene);
  Frames(1);
  // Nothing has been clicked since the reopening, so the muted mixer and the off sprite must come
  // from the stored record.
  EXPECT_EQ(StoredSound(engine->Store()), false);
  EXPECT_EQ(MasterVolume(*engine), -80.0f);
  EXPECT_EQ(Sprite(), Get<game::AudioControl>(menu::kMenu).audioOff);

  Click(menu::kSoundButton);
  EXPECT_EQ(StoredSound(engine->Store()), true);
  EXPECT_EQ(MasterVolume(*engine), 0.0f);
}

}  // namespace
}  // namespace gametest

namespace gametest {
namespace {

struct SocialCase {
  const char* name;
  std::optional<tarsa::PlatformType> platform;
  bool shown;
};

class MenuSocialButtons : public GameTest, public ::testing::WithParamInterface<SocialCase> {};

TEST_P(MenuSocialButtons, ShownOnlyOnThePortalsThatHaveThem) {
  SetPlatformOverride(GetParam().platform);
  Open(names::kMenuScene);
  Frames(1);
  EXPECT_EQ(Shown(menu::kSocialButtons), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuSocialButtons,
                         ::testing::Values(SocialCase{"DefaultPlatform", std::nullopt, false},
                                           SocialCase{"Android", tarsa::PlatformType::Android_Generic, false},
                                           SocialCase{"YandexGames", tarsa::PlatformType::Web_YandexGames, true},
                                           SocialCase{"VKontakte", tarsa::PlatformType::Web_VKontakte, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Menu, TheShareButtonSharesTheGameThroughTheSdk) {
  SetPlatformOverride(tarsa::PlatformType::Web_VKontakte);
  Open(names::kMenuScene);
  Frames(1);
  ASSERT_TRUE(Shown(menu::kSocialButtons));
  // Drops what opening the menu logged, so the line looked for below can only come from the click.
  log.Clear();
  Click(menu::kShareButton);
  EXPECT_TRUE(log.Contains("DecoySocials: ShareThisGame called.")) << ::testing::PrintToString(log.Texts());
  // The message calls front() only when the check fails, and then the list has at least one entry.
  EXPECT_TRUE(engine->App().openedUrls.empty()) << "sharing opened " << engine->App().openedUrls.front();
}

}  // namespace
}  // namespace gametest
