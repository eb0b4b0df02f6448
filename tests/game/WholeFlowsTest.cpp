// Flows that cross the SDK, the engine and the game, played through the whole game headless: a
// game that froze itself stays frozen when the SDK lets go, every scene starts audible, and the
// SDK's and the ad network's layers sit above the game's UI and keep their presses.
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

#include "GameFixture.h"
#include "_Scripts/CollisionHit.h"
#include "_Scripts/LoadLevel.h"
#include "_Scripts/Quest.h"
#include "engine/Ui.h"

namespace gametest {
namespace {

// The pause template's lines, without the source (development mode decorates it).
constexpr const char* kAdBegins = "Pause True by Interstitial, there are 1 sources.";
constexpr const char* kAdEnds = "Pause False by Interstitial, there are 0 sources.";

class WholeFlows : public GameTest {
 protected:
  // Opens a level, starts it and waits until the test network has an interstitial loaded.
  void OpenAndStart(const std::string& scene = LevelScene(1)) {
    Open(scene);
    StartLevel();
    Seconds(1.5);
  }
  void PressEscape() {
    backend->PressKey(engine::Key::Escape);
    Frames(2);
  }
  // Waits for the advertisement's Close button and presses it; true once the pause has ended.
  bool CloseAd() {
    if (!Until([&] { return engine->Gui().FindButton("Close") != nullptr; }, 5)) return false;
    backend->ClickRect(engine->Gui().FindButton("Close")->rect);
    return Until([&] { return Count(kAdEnds) > 0; }, 1);
  }
  std::size_t Count(const std::string& text) const {
    const auto texts = log.Texts();
    return std::count_if(texts.begin(), texts.end(),
                         [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
  std::size_t AdsShown() const { return Count(kAdBegins); }
  // Shows and closes one interstitial through the pause menu, so the next minute is cooldown.
  void SpendTheNextAd() {
    PressEscape();
    ASSERT_TRUE(Until([&] { return Count(kAdBegins) > 0; }, 2));
    ASSERT_TRUE(CloseAd());
    PressEscape();  // resume
    ASSERT_EQ(engine->TimeScale(), 1.0);
  }
  void ExpectFrozenBehindThePausePanel() {
    EXPECT_TRUE(Shown(level::kPausePanel));
    EXPECT_EQ(engine->TimeScale(), 0.0);
    EXPECT_TRUE(engine->Audio().Listener().pause);
    const double gameTime = engine->Time().time;
    Seconds(10);
    EXPECT_EQ(engine->Time().time, gameTime) << "game time ran behind the pause panel";
    EXPECT_FALSE(Object(level::kBullet).ActiveSelf()) << "the shot was fired behind the pause panel";
  }
  // Every draw call of the game's layer comes before the first call of `layer`.
  void ExpectDrawnAboveTheGame(engine::ScreenLayer layer) {
    const auto& calls = engine->Gui().DrawCalls();
    auto first =
        std::find_if(calls.begin(), calls.end(), [&](const engine::GuiDrawCall& c) { return c.layer == layer; });
    ASSERT_NE(first, calls.end());
    EXPECT_TRUE(std::none_of(first, calls.end(), [](const engine::GuiDrawCall& c) {
      return c.layer == engine::ScreenLayer::Game;
    })) << "a game UI element is painted over the layer";
  }
};

// [SECTION] A frozen game stays frozen

TEST_F(WholeFlows, ThePauseMenuStaysFrozenWhenItsInterstitialCloses) {
  OpenAndStart();
  PressEscape();
  ASSERT_TRUE(Until([&] { return Count(kAdBegins) > 0; }, 2)) << "pausing requests an interstitial";
  ASSERT_TRUE(CloseAd());
  ExpectFrozenBehindThePausePanel();

  Click(level::kResumeButton);
  EXPECT_EQ(engine->TimeScale(), 1.0);
  EXPECT_FALSE(engine->Audio().Listener().pause);
}

TEST_F(WholeFlows, ThePauseMenuStaysFrozenThroughAFocusLossAndRegain) {
  OpenAndStart();
  SpendTheNextAd();
  PressEscape();  // no advertisement now: the cooldown runs
  engine->SetFocus(false);
  Frames(5);
  EXPECT_TRUE(log.Contains("DefaultPauseTemplate: Pause True by ApplicationFocus, there are 1 sources."));
  engine->SetFocus(true);
  Frames(1);
  ExpectFrozenBehindThePausePanel();
}

TEST_F(WholeFlows, PlayGoesOnAfterAFocusLossDuringPlay) {
  OpenAndStart();
  engine->SetSuspended(true);
  Frames(5);
  EXPECT_EQ(engine->TimeScale(), 0.0);
  EXPECT_TRUE(engine->Audio().Listener().pause);
  engine->SetSuspended(false);
  Frames(1);
  EXPECT_EQ(engine->TimeScale(), 1.0);
  EXPECT_FALSE(engine->Audio().Listener().pause);
  EXPECT_EQ(engine->Audio().Listener().volume, 1.0f);
}

TEST_F(WholeFlows, ARestartWhoseAdClosesInTheReloadedLevelLeavesItBehindItsStartControl) {
  OpenAndStart();
  PressEscape();
  ASSERT_TRUE(Until([&] { return Count(kAdBegins) > 0; }, 2));
  ASSERT_TRUE(CloseAd());
  // The cooldown is over a minute later, still in the pause menu.
  Seconds(61);
  const std::size_t adsBefore = AdsShown();
  Click(level::kPauseRestartButton);
  ASSERT_TRUE(Until([&] { return AdsShown() > adsBefore; }, 2)) << "restarting requests an interstitial";
  ASSERT_TRUE(Until([&] { return !Get<game::Quest>(level::kGame).started; }, 2)) << "the level was not reloaded";
  const std::size_t closesBefore = Count(kAdEnds);
  ASSERT_TRUE(Until([&] { return engine->Gui().FindButton("Close") != nullptr; }, 5));
  backend->ClickRect(engine->Gui().FindButton("Close")->rect);
  ASSERT_TRUE(Until([&] { return Count(kAdEnds) > closesBefore; }, 1));
  Frames(3);
  EXPECT_TRUE(Shown(level::kQuestPanel));
  EXPECT_EQ(engine->TimeScale(), 0.0);
  EXPECT_TRUE(engine->Audio().Listener().pause) << "the start gate pauses the listener";
  EXPECT_EQ(engine->Audio().Listener().volume, 1.0f);
  Seconds(10);
  EXPECT_FALSE(Object(level::kBullet).ActiveSelf()) << "the reloaded level ran behind its start control";
}

// [SECTION] Every scene starts audible

TEST_F(WholeFlows, AWinWithNoAdvertisementLeavesTheNextLevelAudible) {
  OpenAndStart();
  SpendTheNextAd();
  ASSERT_TRUE(PlayToOutcome(true));
  ASSERT_TRUE(Shown(level::kWinPanel));
  EXPECT_EQ(engine->Audio().Listener().volume, 0.0f) << "the win mutes its own scene";
  const std::size_t adsBefore = AdsShown();
  Click(level::kWinNextButton);
  ASSERT_TRUE(Until([&] { return engine->ActiveSceneName() == LevelScene(2); }, 2));
  Frames(5);
  EXPECT_EQ(AdsShown(), adsBefore) << "the cooldown should have refused the interstitial";
  EXPECT_EQ(engine->Audio().Listener().volume, 1.0f);
  StartLevel();
  EXPECT_FALSE(engine->Audio().Listener().pause);
  EXPECT_EQ(engine->Audio().Listener().volume, 1.0f);
}

TEST_F(WholeFlows, PauseThenMenuWithNoAdvertisementLeavesTheMenuAudible) {
  OpenAndStart();
  SpendTheNextAd();
  PressEscape();
  ASSERT_TRUE(engine->Audio().Listener().pause);
  Click(level::kPauseMenuButton);
  ASSERT_TRUE(Until([&] { return engine->ActiveSceneName() == names::kMenuScene; }, 2));
  Frames(2);
  EXPECT_FALSE(engine->Audio().Listener().pause);
  EXPECT_EQ(engine->Audio().Listener().volume, 1.0f);
  EXPECT_EQ(engine->TimeScale(), 1.0);
  float db = 0;
  ASSERT_TRUE(engine->Audio().Mixer("Game").GetFloat("MasterVolume", db));
  EXPECT_EQ(db, 0.0f) << "the sound switch stays as the player chose";
}

TEST_F(WholeFlows, AHoldStillInForceCoversTheNewScenesListener) {
  OpenAndStart();
  engine->SetFocus(false);
  Frames(1);
  engine->LoadScene(names::kMenuScene);
  Frames(2);
  EXPECT_TRUE(engine->Audio().Listener().pause) << "the SDK still holds the pause";
  engine->SetFocus(true);
  Frames(1);
  EXPECT_FALSE(engine->Audio().Listener().pause);
  EXPECT_EQ(engine->Audio().Listener().volume, 1.0f);
}

// [SECTION] The SDK's and the ad network's layers are on top and keep their presses

TEST_F(WholeFlows, TheTestInterstitialIsDrawnOverTheHudAndItsCloseReachesNothingBelow) {
  OpenAndStart();
  const auto& pause = Get<engine::UiButton>(level::kPauseButton);
  PressEscape();
  ASSERT_TRUE(Until([&] { return engine->Gui().FindButton("Close") != nullptr; }, 5));
  ExpectDrawnAboveTheGame(engine::ScreenLayer::Ads);
  // A press on the advertisement over the pause panel's buttons reaches none of them.
  for (const char* path : {level::kResumeButton, level::kPauseRestartButton}) {
    backend->ClickRect(Get<engine::UiButton>(path).ScreenRect());
    Frames(2);
  }
  EXPECT_TRUE(Shown(level::kPausePanel));
  EXPECT_EQ(engine->ActiveSceneName(), LevelScene(1));
  EXPECT_FALSE(pause.pressed);
  ASSERT_TRUE(CloseAd());
  ExpectFrozenBehindThePausePanel();
}

TEST_F(WholeFlows, AnOverlayPopupIsDrawnOverThePausePanelAndItsCloseDoesNotPressWhatLiesUnder) {
  editorMode = true;
  OpenAndStart();
  PressEscape();
  ASSERT_TRUE(Until([&] { return engine->Gui().FindButton("Close") != nullptr; }, 2)) << "no simulated interstitial";
  ExpectDrawnAboveTheGame(engine::ScreenLayer::Development);
  const engine::Rect close = engine->Gui().FindButton("Close")->rect;
  // The popup's Close lies over one of the pause panel's buttons.
  bool overAButton = false;
  for (const char* path : {level::kResumeButton, level::kPauseRestartButton, level::kPauseMenuButton})
    overAButton = overAButton || Get<engine::UiButton>(path).ScreenRect().Contains(close.Center());
  ASSERT_TRUE(overAButton) << "the layout changed: this test needs the popup over a panel button";
  auto& loadLevel = Get<game::LoadLevel>(level::kGame);
  backend->ClickRect(close);
  ASSERT_TRUE(Until([&] { return Count(kAdEnds) > 0; }, 1));
  Frames(40);  // past the 0.5 s a Restart or a Menu press would wait
  EXPECT_EQ(engine->ActiveSceneName(), LevelScene(1));
  EXPECT_TRUE(loadLevel.nextLevel.empty());
  EXPECT_TRUE(Shown(level::kPausePanel));
  ExpectFrozenBehindThePausePanel();
}

TEST_F(WholeFlows, AnOverlayPopupOverTheStartControlKeepsItsClick) {
  editorMode = true;
  OpenAndStart();
  PressEscape();
  ASSERT_TRUE(CloseAd());
  Seconds(61);  // past the cooldown
  Click(level::kPauseRestartButton);
  ASSERT_TRUE(Until([&] { return !Get<game::Quest>(level::kGame).started; }, 2));
  ASSERT_TRUE(Until([&] { return engine->Gui().FindButton("Close") != nullptr; }, 2));
  const engine::Rect close = engine->Gui().FindButton("Close")->rect;
  // The start control moved under the popup's Close, wherever the layout puts the two.
  auto& start = Get<engine::UiImage>(level::kStartButton);  // the element that carries its layout
  const engine::Rect panel = Get<engine::UiElement>(level::kQuestPanel).ScreenRect();
  const engine::Vec2 at{(close.Center().x - panel.x) / panel.width, (close.Center().y - panel.y) / panel.height};
  start.anchorMin = start.anchorMax = at;
  ASSERT_TRUE(start.ScreenRect().Contains(close.Center())) << "the start control is not under the popup's Close";
  backend->ClickRect(close);
  Frames(5);
  EXPECT_FALSE(Get<game::Quest>(level::kGame).started) << "the popup's Close also pressed the start control";
  EXPECT_TRUE(Shown(level::kQuestPanel));
}

// [SECTION] A store that cannot write never cuts a flow short

// Makes every write to the data folder's store fail the way a full disk does, until dropped,
// through a second connection: the engine's own store sees a real write error.
class FailingWrites {
 public:
  explicit FailingWrites(const std::filesystem::path& folder) {
    sqlite3_open((folder / "store.sqlite3").c_str(), &db_);
    Exec("CREATE TRIGGER fail_writes BEFORE INSERT ON entries BEGIN SELECT RAISE(ABORT, 'disk is full'); END;");
  }
  ~FailingWrites() {
    Exec("DROP TRIGGER IF EXISTS fail_writes;");
    sqlite3_close(db_);
  }
  FailingWrites(const FailingWrites&) = delete;
  FailingWrites& operator=(const FailingWrites&) = delete;

 private:
  void Exec(const char* sql) { EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
  sqlite3* db_ = nullptr;
};

TEST_F(WholeFlows, AFailedFlushInTheWinIsLoggedAndTheProgressStaysQueued) {
  OpenAndStart();
  {
    FailingWrites full(dataDir);
    ASSERT_TRUE(PlayToOutcome(true));
    EXPECT_TRUE(Shown(level::kWinPanel)) << "the win stopped at its flush";
    EXPECT_EQ(engine->TimeScale(), 0.0) << "the steps after the flush did not run";
    EXPECT_EQ(engine->Audio().Listener().volume, 0.0f);
    EXPECT_TRUE(Count("disk is full") > 0) << "the failed write was not reported";
    EXPECT_EQ(StoreOnDisk()->GetInt("Level1", 0), 0);
    EXPECT_EQ(engine->Store().GetInt("Level1", 0), 1) << "the level's progress was dropped";
  }
  Seconds(1);  // the engine's next flush
  EXPECT_EQ(StoreOnDisk()->GetInt("Level1", 0), 1);
  EXPECT_EQ(StoreOnDisk()->GetInt("vk", 0), 1);
}

TEST_F(WholeFlows, AFailedFlushOnTheMenuStillUpdatesTheLevelButtons) {
  Open(names::kMenuScene);
  Frames(2);
  engine->Store().SetInt("Level1", 1);
  engine->FlushStore();
  {
    FailingWrites full(dataDir);
    Click(menu::kResetButton);
    EXPECT_FALSE(Get<engine::UiButton>(menu::kLevelButton[1]).interactable);
    EXPECT_TRUE(Count("disk is full") > 0);
  }
  Seconds(1);
  EXPECT_EQ(StoreOnDisk()->GetInt("Level1", -1), 0);
  EXPECT_EQ(StoreOnDisk()->GetInt("Level0", -1), 1);
}

// [SECTION] The level's end is logged in every mode

TEST_F(WholeFlows, TheEndOfALevelIsOneLogLineWithItsGameTime) {
  OpenAndStart(LevelScene(2));
  ASSERT_TRUE(PlayToOutcome(false));
  Frames(1);
  const auto lines = log.Texts();
  const std::string lost = std::string(LevelScene(2)) + " lost after ";
  auto line = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(lost, 0) == 0; });
  ASSERT_NE(line, lines.end());
  double seconds = 0;
  ASSERT_EQ(std::sscanf(line->c_str() + lost.size(), "%lf s of game time.", &seconds), 1) << *line;
  // The shot comes after the level's wait in game time; the panel follows 3 s of real time later.
  const double shot = TimeToShoot(LevelScene(2));
  EXPECT_GT(seconds, shot + 3.0);
  EXPECT_LT(seconds, shot + 3.0 + 1.0);
}

}  // namespace
}  // namespace gametest
