// The game's timing and key rules, each against the clock it names: the level changes and the
// menu's loading screen, the shot, the jump and slow motion, what the projectile's contacts
// decide and in which order, and the glue around the pause menu and the start gate.
//
// Many tests run in a level that is still frozen behind its start control: game time stands
// still there, so a wait that wrongly counts game time never ends, and one that wrongly counts
// real time shows up at once when a test then sets a time scale of its own.
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "_Scripts/ADSControll.h"
#include "_Scripts/CollisionHit.h"
#include "_Scripts/ControlSetup.h"
#include "_Scripts/CursorControll.h"
#include "_Scripts/DeviceType.h"
#include "_Scripts/FakeLoadLevel.h"
#include "_Scripts/LoadLevel.h"
#include "_Scripts/PauseGame.h"
#include "_Scripts/Quest.h"
#include "_Scripts/ShooterControll.h"
#include "_Scripts/SlowMo.h"
#include "engine/Rendering.h"
#include "engine/Scheduler.h"
#include "engine/physics/RigidBody.h"
#include "ragdoll/CharacterAnimation.h"
#include "ragdoll/CharacterController.h"
#include "ragdoll/Ragdoll.h"

namespace gametest {
namespace {

// Real time advances by this step, so a wait of 0.5 s spans 30 frames and can only be seen to end
// on a frame boundary.
constexpr double kFrame = 1.0 / 60.0;        // one headless frame of real time
// Equals 0.005 s. Waits that end during slow motion are checked against this finer step, because
// game time then moves 0.3 as far in each frame.
constexpr double kSlowFrame = kFrame * 0.3;  // the same frame in game time during slow motion
// Count compares whole log entries with this text, so it must match the logged line exactly or the
// request tests would see zero requests.
constexpr const char* kRequest = "AppodealAds: InvokeInterstitial (base) called.";

constexpr auto kAlive = ragdoll::Ragdoll::State::Alive;
constexpr auto kDead = ragdoll::Ragdoll::State::Dead;

// A wait of `seconds` ends on the first frame at or past its end, so the time elapsed since it
// began, read on that frame, lies within one frame (of the clock it counts) after `seconds`.
void ExpectEndedAfter(double elapsed, double seconds, double frame) {
  // The 1e-6 absorbs rounding in the summed frame times. With seconds = 0.5 and frame = 1/60, a
  // wait passes when its elapsed time is from 0.499999 up to just under about 0.516668.
  EXPECT_GE(elapsed, seconds - 1e-6) << "ended early";
  EXPECT_LT(elapsed, seconds + frame + 1e-6) << "ended late";
}

// Calls the hook when the object it sits on is shown: what the game had done by then.
class ShowProbe : public engine::Component {
 public:
  // Watch assigns this after AddComponent has returned, so an OnEnable that comes before the
  // assignment finds it empty; the check in OnEnable covers that case.
  std::function<void()> onShow;
  void OnEnable() override {
    if (onShow) onShow();
  }
};

// Shared readings for the tests below. The clock, cursor and Marker helpers dereference the
// engine, so they need an earlier Open; the log counts cover what was captured since the last
// log.Clear.
class GameRules : public GameTest {
 protected:
  // Adds one for each entry equal to the text, so a repeated message counts as often as it was
  // logged and a partial match counts as nothing.
  int Count(const std::string& text) const {
    int n = 0;
    for (const std::string& t : log.Texts()) n += t == text;
    return n;
  }
  int Requests() const { return Count(kRequest); }
  // Matches on the end of an entry, for messages whose beginning varies. The length test comes
  // first because t.size() - suffix.size() is unsigned and would wrap around for a shorter entry.
  int EndingWith(const std::string& suffix) const {
    int n = 0;
    for (const std::string& t : log.Texts())
      n += t.size() >= suffix.size() && t.compare(t.size() - suffix.size(), suffix.size(), suffix) == 0;
    return n;
  }
  double RealNow() const { return engine->Time().unscaledTime; }
  double GameNow() const { return engine->Time().time; }
  // Not the opposite of CursorLocked: a cursor that is visible but locked, or hidden but unlocked,
  // fails both. Tests therefore name the state they expect instead of negating the other one.
  bool CursorFree() const {
    return engine->Cursor().visible && engine->Cursor().lockState == engine::CursorLockMode::None;
  }
  bool CursorLocked() const {
    return !engine->Cursor().visible && engine->Cursor().lockState == engine::CursorLockMode::Locked;
  }
  // A sequence that does nothing: started around a call, its id brackets the sequences the call
  // started, in the order it started them.
  engine::SequenceHandle Marker() {
    // The lambda captures nothing, so the coroutine may outlive the temporary lambda object that
    // created it.
    return engine->Sequences().Start([]() -> engine::Routine { co_await engine::WaitNextFrame{}; }(), engine::Handle{});
  }
  // Writes through a separate view of the store and flushes it to disk. Call it before Open, so
  // that the value is already there when the engine starts on the same folder.
  void Seed(const std::string& key, int value) {
    auto store = StoreOnDisk();
    store->SetInt(key, value);
    store->Flush();
  }
  // One call toggles the pause: the first opens the pause panel and the next closes it, with the
  // frames needed for the key to take effect already run.
  void PressEscape() {
    backend->PressKey(engine::Key::Escape);
    Frames(2);
  }
};

// [SECTION] Level flow and progress

struct LevelChangeCase {
  // Also becomes the last part of the generated test name, so it must be unique in the suite and
  // made of letters, digits or underscores.
  const char* name;
  // A plain function pointer, so the lambdas passed here cannot capture; whatever a case needs has
  // to come from the argument or from constants.
  void (*change)(game::LoadLevel&);
  const char* to;
  friend void PrintTo(const LevelChangeCase& c, std::ostream* os) { *os << c.name; }
};

class LevelChange : public GameRules, public ::testing::WithParamInterface<LevelChangeCase> {};

// Runs each way of leaving a level while the time scale is zero. A wait on game time would never
// end here, so reaching the new scene within the two-second limit already shows that real time is
// counted.
TEST_P(LevelChange, TheAdStepAndTheSceneChangeWaitHalfARealSecondWhileTimeStandsStill) {
  const LevelChangeCase& c = GetParam();
  Open(LevelScene(3));
  Frames(1);
  ASSERT_EQ(engine->TimeScale(), 0.0) << "the level should be frozen behind its start control";
  auto& loadLevel = Get<game::LoadLevel>(level::kGame);
  game::ADSControll* ads = game::ADSControll::Instance();
  ASSERT_NE(ads, nullptr);
  // Watching an object of the old scene detects the change even for Restart, where the active
  // scene has the same name before and after.
  engine::GameObjectRef oldScene = &Object(level::kGame);
  log.Clear();
  const double calledAt = RealNow();
  const double gameTime = GameNow();

  // Ids are handed out in order, so the two markers enclose the call. If the first marker gets 10,
  // the advertisement's sequence must be 11, the scene change 12 and the second marker 13.
  const engine::SequenceHandle before = Marker();
  c.change(loadLevel);
  const engine::SequenceHandle after = Marker();
  // Both waits begin inside the call, the advertisement's first, so in the frame they end the
  // request goes out before the scene change is asked for.
  ASSERT_EQ(after.id, before.id + 3) << "the call should start exactly two sequences";
  EXPECT_EQ(engine->Sequences().OwnerOf(before.id + 1), ads->Id());
  EXPECT_EQ(engine->Sequences().OwnerOf(before.id + 2), loadLevel.Id());

  // Zero means not seen yet. Each is set once, on the first frame after which the event is
  // visible, so equal values mean that both events happened in the same frame.
  std::uint64_t requestFrame = 0, changeFrame = 0;
  while (changeFrame == 0 && RealNow() - calledAt < 2) {
    Frames(1);
    if (requestFrame == 0 && Requests() > 0) requestFrame = engine->Time().frameCount;
    if (!oldScene.Alive()) changeFrame = engine->Time().frameCount;
  }
  ASSERT_NE(changeFrame, 0u) << "the scene never changed";
  EXPECT_EQ(engine->ActiveSceneName(), c.to);
  // The loop stops on the frame of the change, so the clock still shows that frame and no separate
  // time stamp is needed.
  ExpectEndedAfter(RealNow() - calledAt, 0.5, kFrame);
  EXPECT_EQ(requestFrame, changeFrame) << "the request should go out in the frame of the change";
  EXPECT_EQ(Requests(), 1);
  // Exact equality is right here: with a time scale of zero nothing is added to game time, so
  // there is no rounding to allow for.
  EXPECT_EQ(GameNow(), gameTime) << "game time moved";
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelChange,
                         ::testing::Values(LevelChangeCase{"RestartReloadsTheActiveScene",
                                                           [](game::LoadLevel& l) { l.Restart(); }, LevelScene(3)},
                                           LevelChangeCase{"ExitGameOpensTheMenu",
                                                           [](game::LoadLevel& l) { l.ExitGame(); }, names::kMenuScene},
                                           LevelChangeCase{"LoadLevelNextOpensTheNamedScene",
                                                           [](game::LoadLevel& l) { l.LoadLevelNext(LevelScene(5)); },
                                                           LevelScene(5)}),
                         [](const auto& info) { return info.param.name; });

class RestartKey : public GameRules, public ::testing::WithParamInterface<const char*> {};

// Unlike the changes tested above, the key has no half-second wait: one frame covers the press and
// the new scene. The object watched exists in the menu and in the levels, so the same check serves
// both parameters.
TEST_P(RestartKey, OpensTheFirstLevelInTheFrameOfThePress) {
  Open(GetParam());
  Frames(1);
  engine::GameObjectRef oldScene = &Object(level::kServices);
  backend->PressKey(engine::Key::R);
  Frames(1);
  EXPECT_FALSE(oldScene.Alive());
  EXPECT_EQ(engine->ActiveSceneName(), LevelScene(1));
}

INSTANTIATE_TEST_SUITE_P(Scenes, RestartKey, ::testing::Values(names::kMenuScene, LevelScene(3)),
                         [](const auto& info) { return std::string(info.param); });

// Starts from a frozen level and an odd frame rate, so that the values checked at the end can only
// come from the menu itself and not be left over from defaults.
TEST_F(GameRules, TheMenusFirstFrameRestartsTimeAsksForSixtyFramesAndReportsTheGameReady) {
  Open(LevelScene(1));
  Frames(1);
  ASSERT_EQ(engine->GameTimeScale(), 0.0);
  engine->App().targetFrameRate = 144;
  engine->LoadScene(names::kMenuScene);
  // This frame carries out the scene change. The log is cleared after it, so the ready message
  // counted below must come from the next frame, the menu's first.
  Frames(1);
  ASSERT_EQ(engine->ActiveSceneName(), names::kMenuScene);
  log.Clear();
  Frames(1);
  EXPECT_EQ(engine->GameTimeScale(), 1.0);
  EXPECT_EQ(engine->App().targetFrameRate, 60);
  EXPECT_EQ(EndingWith(": GameIsReady called."), 1) << ::testing::PrintToString(log.Texts());
}

// Runs at half speed to tell the clocks apart: five game seconds take ten real ones, whereas a
// wait on real time would end after 2.5 game seconds.
TEST_F(GameRules, TheLoadingScreenWaitsFiveSecondsOfGameTimeThenOpensTheChosenLevel) {
  // Stored levels count from 0 and scene numbers from 1, so "Level2" unlocks button index 2, which
  // opens scene number 3.
  Seed("Level2", 1);  // the third button is unlocked
  Open(names::kMenuScene);
  Frames(1);
  engine->SetTimeScale(0.5);
  Click(menu::kLevelButton[2]);
  const double from = GameNow();
  EXPECT_EQ(Get<game::FakeLoadLevel>(menu::kMenu).numberScene, 3);
  for (const char* hidden : {menu::kLevelGrid, menu::kResetButton, menu::kSoundButton, menu::kNextButton})
    EXPECT_FALSE(Shown(hidden)) << hidden;
  EXPECT_TRUE(Shown(menu::kLoadingText));

  // The limit is in real seconds, so 15 leaves room for the ten that the wait needs at this time
  // scale.
  ASSERT_TRUE(Until([&] { return Shown(menu::kNextButton); }, 15));
  // The press may have landed on either frame of the click.
  EXPECT_NEAR(GameNow() - from, 5.0, 2 * kFrame * 0.5 + 1e-6);
  EXPECT_FALSE(Shown(menu::kLoadingText));
  EXPECT_EQ(engine->ActiveSceneName(), names::kMenuScene) << "loading is simulated: nothing opens by itself";

  Click(menu::kNextButton);
  EXPECT_EQ(engine->ActiveSceneName(), LevelScene(3));
}

// Sets just the button on a loader of its own, so the length of the wait comes from the
// component's default and not from the menu scene. The button starts inactive, so its activation
// marks the end.
TEST_F(GameRules, ALoadingScreenLeftAtItsDefaultsWaitsFiveSeconds) {
  Open(names::kMenuScene);
  Frames(1);
  engine::GameObject* next = engine->CreateObject("Bare Next");
  next->SetActive(false);
  auto& loader = engine->CreateObject("Bare Loader")->AddComponent<game::FakeLoadLevel>();
  loader.buttonNext = next;
  Frames(1);
  loader.StartLoad(4);
  const double from = GameNow();
  ASSERT_TRUE(Until([&] { return next->ActiveSelf(); }, 10));
  ExpectEndedAfter(GameNow() - from, 5.0, kFrame);
}

// Follows the reset through its two stages by comparing the disk with the store in memory: index 0
// is 0 on disk while memory already holds 1, which is possible only if the flush came between the
// two writes.
TEST_F(GameRules, ResetLevelsFlushesZeroUnderEveryIndexThenStoresOneUnderTheFirst) {
  Seed("Level3", 1);
  Open(names::kMenuScene);
  Frames(1);
  // The default of -1 keeps a missing key apart from a stored 0, here and in the checks below.
  EXPECT_EQ(engine->Store().GetInt("Level0", -1), 1);
  EXPECT_FALSE(StoreOnDisk()->HasKey("Level0")) << "the menu's own write of the first level is not flushed by it";

  Click(menu::kResetButton);
  {
    // Opened after the click, so it reads what the reset had flushed by then; a view opened
    // earlier might not show it.
    auto disk = StoreOnDisk();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(disk->GetInt("Level" + std::to_string(i), -1), 0) << "on disk, index " << i;
  }
  EXPECT_EQ(engine->Store().GetInt("Level0", -1), 1);
  for (int i = 1; i < 8; ++i) EXPECT_EQ(engine->Store().GetInt("Level" + std::to_string(i), -1), 0) << i;

  Seconds(1);  // the engine's own flush
  EXPECT_EQ(StoreOnDisk()->GetInt("Level0", -1), 1);
}

// [SECTION] Player controls

class Shot : public GameRules, public ::testing::WithParamInterface<const char*> {};

// Spreads one wait over three conditions: about two seconds at full speed, five seconds paused
// that must add nothing, and the rest at 0.3 speed. Only a wait that counts game time adds up to
// the scene's value.
TEST_P(Shot, ComesAfterTheScenesWaitInGameTimeAndTheAimLineGoesAThirdOfASecondLater) {
  SetPlatformOverride(tarsa::PlatformType::Web_VKontakte);  // never won: pausing shows no advertisement
  Open(GetParam());
  Frames(1);
  auto& shooter = Get<game::ShooterControll>(level::kGame);
  // Called directly instead of through the start button, so the test knows which frame is the
  // shooter's first and can take its starting time there.
  Get<game::Quest>(level::kGame).QuestStart();
  Frames(1);  // the shooter's first frame: its wait begins
  ASSERT_TRUE(shooter.Started());
  const double from = GameNow();

  Seconds(2);  // at full speed
  PressEscape();
  ASSERT_TRUE(Get<game::PauseGame>(level::kGame).isPause);
  Seconds(5);
  EXPECT_FALSE(shooter.shot) << "fired behind the pause panel";
  PressEscape();
  ASSERT_FALSE(Get<game::PauseGame>(level::kGame).isPause);
  // Stays held to the end of the test, so both waits below end in slow motion and are checked to
  // within one slow frame. The wait for the aim line takes 68 such frames, about 1.13 real seconds
  // of the three allowed.
  backend->SetKey(engine::Key::LeftShift, true);  // the rest in slow motion
  Frames(1);
  ASSERT_FLOAT_EQ(engine->TimeScale(), 0.3);

  ASSERT_TRUE(Until([&] { return shooter.shot; }, 40));
  ExpectEndedAfter(GameNow() - from, shooter.timeToShoot, kSlowFrame);
  EXPECT_TRUE(Object(level::kGunSound).ActiveSelf());
  EXPECT_TRUE(Object(level::kBullet).ActiveSelf());
  auto& aimLine = Get<engine::LineRenderer>(level::kAimLine);
  EXPECT_TRUE(aimLine.Enabled());

  const double shotAt = GameNow();
  ASSERT_TRUE(Until([&] { return !aimLine.Enabled(); }, 3));
  ExpectEndedAfter(GameNow() - shotAt, 0.34, kSlowFrame);
}

// Levels whose scenes set different waits.
INSTANTIATE_TEST_SUITE_P(Levels, Shot, ::testing::Values(LevelScene(1), LevelScene(2), LevelScene(8)),
                         [](const auto& info) { return std::string(info.param); });

// Builds a shooter with only its two objects assigned, so the delay is the component's default and
// not a value from a scene file. Both objects start inactive, which makes their activation
// evidence of the shot.
TEST_F(GameRules, AShooterLeftAtItsDefaultsFiresAfterEightSecondsOfGameTime) {
  Open(LevelScene(1));
  Frames(1);
  engine->SetTimeScale(1);  // the start gate keeps slow motion from touching it
  engine::GameObject* gun = engine->CreateObject("Bare Gun");
  engine::GameObject* bullet = engine->CreateObject("Bare Bullet");
  gun->SetActive(false);
  bullet->SetActive(false);
  auto& shooter = engine->CreateObject("Bare Shooter")->AddComponent<game::ShooterControll>();
  shooter.gunSound = gun;
  shooter.bulletVelocity = bullet;
  Frames(1);
  const double from = GameNow();
  ASSERT_TRUE(Until([&] { return shooter.shot; }, 10));
  ExpectEndedAfter(GameNow() - from, 8.0, kFrame);
  EXPECT_TRUE(gun->ActiveSelf());
  EXPECT_TRUE(bullet->ActiveSelf());
}

// Slow motion separates the clocks: half a game second takes 100 slow frames, about 1.67 real
// seconds, while a hold counted in real time would end after 0.15 game seconds.
TEST_F(GameRules, TheJumpHoldAndTheLimpTimeCountGameTime) {
  Open(LevelScene(1));
  StartLevel();
  backend->SetKey(engine::Key::LeftShift, true);
  Frames(2);
  ASSERT_FLOAT_EQ(engine->TimeScale(), 0.3);
  auto& ragdoll = Get<ragdoll::Ragdoll>(level::kPlayer);
  auto& setup = Get<game::ControlSetup>(level::kGame);
  backend->MoveTo({640, 200});       // open ground
  // The button is not released, so the limp state must come from the hold running out and not from
  // letting go.
  backend->SetMouseButton(0, true);  // held throughout
  Frames(1);
  ASSERT_TRUE(setup.isJumping);
  const double from = GameNow();
  // -1 means not seen yet. Recovery is recorded only once limpness has been seen, so the alive
  // state before the jump ends is not mistaken for it.
  double limpAt = -1, aliveAgainAt = -1;
  while (aliveAgainAt < 0 && GameNow() - from < 2) {
    Frames(1);
    bool limp = ragdoll.state == kDead;
    if (limp && limpAt < 0) limpAt = GameNow();
    if (!limp && limpAt >= 0) aliveAgainAt = GameNow();
  }
  ASSERT_GE(limpAt, 0) << "never went limp";
  ASSERT_GE(aliveAgainAt, 0) << "never recovered";
  ExpectEndedAfter(limpAt - from, 0.5, kSlowFrame);
  ExpectEndedAfter(aliveAgainAt - limpAt, 0.2, kSlowFrame);
  EXPECT_FALSE(setup.isJumping);
}

struct SlowInputCase {
  const char* name;
  // Empty for a case that uses a mouse button; the test then skips the keyboard.
  std::optional<engine::Key> key;
  int mouseButton;  // -1: none
  double timeScale;
  friend void PrintTo(const SlowInputCase& c, std::ostream* os) { *os << c.name; }
};

class SlowMotionInput : public GameRules, public ::testing::WithParamInterface<SlowInputCase> {};

// Covers inputs that must slow time and inputs that must not. For the latter the expected scale
// stays 1.0 while held, so the test fails if such an input gains the effect.
TEST_P(SlowMotionInput, HoldingIt) {
  const SlowInputCase& c = GetParam();
  Open(LevelScene(1));
  StartLevel();
  backend->MoveTo({640, 200});
  auto hold = [&](bool down) {
    if (c.key) backend->SetKey(*c.key, down);
    if (c.mouseButton >= 0) backend->SetMouseButton(c.mouseButton, down);
  };
  hold(true);
  Frames(3);
  // Compared as float because 0.3 has no exact binary form and its float and double values differ.
  // The return to 1.0 below is exact and can use plain equality.
  EXPECT_FLOAT_EQ(engine->TimeScale(), c.timeScale);
  hold(false);
  Frames(1);
  EXPECT_EQ(engine->TimeScale(), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SlowMotionInput,
                         ::testing::Values(SlowInputCase{"EitherShiftKey", engine::Key::RightShift, -1, 0.3},
                                           SlowInputCase{"NotTheLeftMouseButton", std::nullopt, 0, 1.0},
                                           SlowInputCase{"NotAnUnlistedKey", engine::Key::Space, -1, 1.0}),
                         [](const auto& info) { return info.param.name; });

// [SECTION] Collisions and outcome

class Outcome : public GameRules {
 protected:
  // Level1 frozen behind its start control with its projectile just launched: time stands
  // still, so only waits in real time can end.
  game::CollisionHit& Launch() {
    // Sets the velocity before activating the projectile, so it is in place when its components
    // start. The three values differ from each other and from 50, which lets a test see which
    // component was replaced.
    Open(LevelScene(1));
    Frames(1);
    engine::GameObject& bullet = Object(level::kBullet);
    bullet.GetComponent<engine::RigidBody>()->startVelocity = {3, 2, -1};
    bullet.SetActive(true);
    Frames(1);
    auto& hit = *bullet.GetComponent<game::CollisionHit>();
    // EXPECT and not ASSERT, because a GoogleTest ASSERT returns without a value and cannot be
    // used in a function that returns something.
    EXPECT_TRUE(hit.Started());
    return hit;
  }
  // Hands the contact straight to the handler, so no physics step is needed. That is what lets
  // these tests choose the order of contacts while time stands still.
  void Touch(game::CollisionHit& hit, const std::string& other) {
    hit.OnContactBegin(engine::Contact{&Object(other), hit.GetTransform().Position(), {}});
  }

  // What the game had done when a panel was shown.
  struct AtShow {
    // Tells a snapshot that was taken from one still at its defaults; check it before relying on
    // the other fields.
    bool seen = false;
    std::int64_t progressOnDisk = -1;
    bool vk = false;
    double timeScale = -1;
    bool pauseEnabled = false;
    bool cursorLocked = false;
    float volume = -1;
  };
  // The hook keeps a reference to the snapshot, so the snapshot must live until the panel is
  // shown. The key is copied, since the hook outlives this call. The panel must still be hidden
  // here, because showing it is what takes the snapshot.
  void Watch(const std::string& panel, AtShow& at, const std::string& progressKey = "Level1") {
    Object(panel).AddComponent<ShowProbe>().onShow = [this, &at, progressKey] {
      at.seen = true;
      // Read through a fresh view of the disk, while "vk" below is read from memory. Together they
      // show which write had been flushed and which had not yet been made.
      at.progressOnDisk = StoreOnDisk()->GetInt(progressKey, 0);
      at.vk = engine->Store().HasKey("vk");
      at.timeScale = engine->GameTimeScale();
      at.pauseEnabled = Get<game::PauseGame>(level::kGame).Enabled();
      at.cursorLocked = CursorLocked();
      at.volume = engine->Audio().GameListener().volume;
    };
  }
};

// The launch velocity of {3, 2, -1} must become {50, 2, -1}: x is overwritten, not added to, and y
// and z pass through.
TEST_F(Outcome, TheProjectileSetsOffAtFiftyAlongWorldXKeepingItsOtherComponents) {
  auto& hit = Launch();
  const engine::Vec3 v = hit.rb.Get()->Velocity();
  EXPECT_EQ(v.x, 50.0f);
  EXPECT_EQ(v.y, 2.0f);
  EXPECT_EQ(v.z, -1.0f);
}

struct ContactCase {
  const char* name;
  // The contacts are delivered one after another within a single frame, so their order, not their
  // time, decides the result.
  std::vector<std::string> touched;  // in this order
  // Independent flags and not opposites: one case expects both panels.
  bool won, lost;
  friend void PrintTo(const ContactCase& c, std::ostream* os) { *os << c.name; }
};

class ContactOutcome : public Outcome, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(ContactOutcome, IsDecidedThreeRealSecondsLaterWhileTimeStandsStill) {
  const ContactCase& c = GetParam();
  auto& hit = Launch();
  // Progress goes under currentLevel + 1, so 9 must write "Level10" and leave "Level9" absent. Two
  // digits also check how the number is put into the key.
  hit.currentLevel = 9;  // progress under "Level10": plain decimal
  const double from = RealNow();
  const double gameTime = GameNow();
  for (const std::string& name : c.touched) Touch(hit, name);
  // Checked before a frame runs: the contact itself settles who was hit, and the three seconds
  // only delay showing it.
  EXPECT_EQ(hit.isPresident, c.lost);

  ASSERT_TRUE(Until([&] { return Shown(level::kWinPanel) || Shown(level::kLosePanel); }, 5)) << "no outcome";
  ExpectEndedAfter(RealNow() - from, 3.0, kFrame);
  EXPECT_EQ(GameNow(), gameTime);
  EXPECT_EQ(Shown(level::kWinPanel), c.won);
  EXPECT_EQ(Shown(level::kLosePanel), c.lost);
  EXPECT_EQ(engine->Store().GetInt("Level10", 0), c.won ? 1 : 0);
  EXPECT_EQ(StoreOnDisk()->GetInt("Level10", 0), c.won ? 1 : 0);
  EXPECT_FALSE(engine->Store().HasKey("Level9"));
  EXPECT_EQ(engine->Store().GetInt("vk", 0), c.won ? 1 : 0);
  EXPECT_EQ(engine->Audio().GameListener().volume, 0.0f);
  // A loss must leave nothing waiting to be written, which also catches writes under keys that the
  // checks above do not name.
  if (!c.won) {
    EXPECT_FALSE(engine->Store().Dirty()) << "a lost level wrote to the store";
  }
}

// The last two cases fix the order rule. Once the President is hit, later contacts cannot start a
// win; but a win already under way is not cancelled by hitting him, so both panels appear.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContactOutcome,
    ::testing::Values(ContactCase{"ThePresidentLoses", {level::kPresident}, false, true},
                      ContactCase{"ThePlayerWins", {level::kPlayer}, true, false},
                      ContactCase{"AnyOtherObjectWins", {"Ground"}, true, false},
                      ContactCase{
                          "AfterThePresidentNothingWins", {level::kPresident, level::kPlayer, "Ground"}, false, true},
                      ContactCase{"AWinThenThePresidentShowBoth", {level::kPlayer, level::kPresident}, true, true}),
    [](const auto& info) { return info.param.name; });

// No frame runs after the contact, so the knock-down and both effects must happen inside the
// handler. The projectile's position is read beforehand for comparison.
TEST_F(Outcome, HittingThePresidentKnocksHimDownAndLeavesBothEffectsWhereTheProjectileIs) {
  auto& hit = Launch();
  const engine::Vec3 at = hit.GetTransform().Position();
  Touch(hit, level::kPresident);
  EXPECT_EQ(Get<ragdoll::Ragdoll>(level::kPresident).state, kDead);
  std::vector<std::string> effects;
  for (engine::GameObject* o : engine->Objects()) {
    // The null test must come first, since the calls after it use the pointer; destroyed objects
    // may still be in the list.
    if (!o || o->Destroyed() || (o->Name() != "DeadSound" && o->Name() != "Blood")) continue;
    effects.push_back(o->Name());
    EXPECT_EQ(o->GetTransform().Position(), at) << o->Name();
    EXPECT_EQ(o->GetTransform().Rotation(), engine::Quat{}) << o->Name();
  }
  // Comparing the whole list checks the order too, and that each effect was created exactly once.
  EXPECT_EQ(effects, (std::vector<std::string>{"DeadSound", "Blood"}));
}

// Compares the state inside the panel's activation with the state after it. The order it fixes is:
// progress saved and flushed, panel shown, then "vk" written, time stopped, sound muted and cursor
// freed.
TEST_F(Outcome, AWinSavesAndFlushesBeforeItsPanelAndStopsTheGameAfterIt) {
  Open(LevelScene(1));
  StartLevel();
  AtShow at;
  Watch(level::kWinPanel, at);
  ASSERT_TRUE(PlayToOutcome(true));
  ASSERT_TRUE(Shown(level::kWinPanel)) << "the level was lost";
  ASSERT_TRUE(at.seen);
  EXPECT_EQ(at.progressOnDisk, 1) << "the progress should be on disk when the panel shows";
  EXPECT_FALSE(at.vk);
  EXPECT_EQ(at.timeScale, 1.0);
  EXPECT_TRUE(at.pauseEnabled);
  EXPECT_TRUE(at.cursorLocked);
  EXPECT_EQ(at.volume, 1.0f);
  // Then, in the same step: "vk" stays in memory until the engine's own flush.
  EXPECT_EQ(engine->Store().GetInt("vk", 0), 1);
  // Has to be read before more time runs, as the engine's periodic flush would put the key on
  // disk.
  EXPECT_FALSE(StoreOnDisk()->HasKey("vk"));
  EXPECT_EQ(engine->GameTimeScale(), 0.0);
  EXPECT_EQ(engine->Audio().GameListener().volume, 0.0f);
  EXPECT_TRUE(CursorFree());
}

// The panel comes before the cursor, sound and pause changes, as the snapshot shows. In contrast
// to a win, the time scale stays at 1 and pausing is disabled.
TEST_F(Outcome, ALossShowsItsPanelFirstAndLeavesTimeAndTheStoreAlone) {
  Open(LevelScene(1));
  StartLevel();
  AtShow at;
  Watch(level::kLosePanel, at);
  ASSERT_TRUE(PlayToOutcome(false));
  ASSERT_TRUE(Shown(level::kLosePanel));
  ASSERT_TRUE(at.seen);
  EXPECT_TRUE(at.cursorLocked);
  EXPECT_EQ(at.volume, 1.0f);
  EXPECT_TRUE(at.pauseEnabled);
  EXPECT_TRUE(CursorFree());
  EXPECT_EQ(engine->Audio().GameListener().volume, 0.0f);
  EXPECT_FALSE(Get<game::PauseGame>(level::kGame).Enabled());
  EXPECT_EQ(engine->GameTimeScale(), 1.0);
  EXPECT_FALSE(engine->Store().Dirty()) << "a lost level wrote to the store";
}

struct KnockCase {
  const char* name;
  void (*event)(game::CollisionPresident&, const engine::Contact&);
  friend void PrintTo(const KnockCase& c, std::ostream* os) { *os << c.name; }
};

class KnockDown : public GameRules, public ::testing::WithParamInterface<KnockCase> {};

// Tries an ordinary object first to show that the event alone does nothing, then the President.
// With game time frozen, the revival one second later must be counted in real time.
TEST_P(KnockDown, TouchingThePresidentLimpsTheBodyForOneRealSecond) {
  Open(LevelScene(1));
  Frames(1);  // frozen: only real time runs
  auto& body = Get<game::CollisionPresident>(level::kPlayer);
  auto& ragdoll = Get<ragdoll::Ragdoll>(level::kPlayer);
  GetParam().event(body, engine::Contact{&Object("Ground"), {}, {}});
  EXPECT_EQ(ragdoll.state, kAlive) << "only the President knocks a body down";

  const double from = RealNow();
  GetParam().event(body, engine::Contact{&Object(level::kPresident), {}, {}});
  EXPECT_EQ(ragdoll.state, kDead);
  ASSERT_TRUE(Until([&] { return ragdoll.state == kAlive; }, 2));
  ExpectEndedAfter(RealNow() - from, 1.0, kFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Events, KnockDown,
    ::testing::Values(
        KnockCase{"Begin", [](game::CollisionPresident& b, const engine::Contact& c) { b.OnContactBegin(c); }},
        KnockCase{"Stay", [](game::CollisionPresident& b, const engine::Contact& c) { b.OnContactStay(c); }},
        KnockCase{"End", [](game::CollisionPresident& b, const engine::Contact& c) { b.OnContactEnd(c); }}),
    [](const auto& info) { return info.param.name; });

// Three knock-downs overlap, at 0, 0.5 and about 1.2 s. The first timer revives the body at 1.0 in
// spite of the second event, and the second timer revives it at 1.5, although the third event's
// own second would run to about 2.2.
TEST_F(GameRules, EveryKnockDownTimerRevivesTheBodyOnItsOwn) {
  Open(LevelScene(1));
  Frames(1);
  auto& body = Get<game::CollisionPresident>(level::kPlayer);
  auto& ragdoll = Get<ragdoll::Ragdoll>(level::kPlayer);
  const engine::Contact president{&Object(level::kPresident), {}, {}};
  auto alive = [&] { return ragdoll.state == kAlive; };

  const double first = RealNow();
  body.OnContactBegin(president);
  Seconds(0.5);
  const double second = RealNow();
  body.OnContactStay(president);
  ASSERT_TRUE(Until(alive, 2));
  ExpectEndedAfter(RealNow() - first, 1.0, kFrame);  // the later event did not put it off

  Seconds(0.2);
  // Knocks the body down again after the first revival, so that the second timer has something to
  // revive; otherwise its end could not be seen.
  body.OnContactStay(president);
  ASSERT_FALSE(alive());
  ASSERT_TRUE(Until(alive, 2));
  ExpectEndedAfter(RealNow() - second, 1.0, kFrame);  // the earlier revival did not cancel it
}

class EffectLifetime : public GameRules, public ::testing::WithParamInterface<const char*> {};

// Waits five real seconds in the frozen level, longer than the lifetime, to rule out real time. At
// half speed the four game seconds then take eight real ones, within the limit of ten.
TEST_P(EffectLifetime, IsFourSecondsOfGameTime) {
  Open(LevelScene(1));
  Frames(1);
  engine::GameObjectRef effect = engine->Instantiate(engine::PrefabRef{GetParam()}, {0, 4, 0});
  Frames(1);  // its first frame
  const double from = GameNow();
  Seconds(5);
  ASSERT_TRUE(effect.Alive()) << "removed while time stood still";
  engine->SetTimeScale(0.5);  // the frozen level leaves the scale to the test
  ASSERT_TRUE(Until([&] { return !effect.Alive(); }, 10));
  ExpectEndedAfter(GameNow() - from, 4.0, kFrame * 0.5);
}

INSTANTIATE_TEST_SUITE_P(Templates, EffectLifetime, ::testing::Values("DeadSound", "Blood"),
                         [](const auto& info) { return std::string(info.param); });

// [SECTION] Services glue

TEST_F(GameRules, TheStartUpSceneOpensTheMenuAfterItsFirstFrame) {
  Open(names::kStartupScene);
  Frames(1);
  EXPECT_EQ(engine->ActiveSceneName(), names::kMenuScene);
}

// No frame runs between a call and its checks, so each switch must happen inside
// PauseGameControll. The second call must undo what the first did.
TEST_F(GameRules, PausingAndResumingSwitchTimeAudioCursorAndSlowMotionAtOnce) {
  Open(LevelScene(1));
  StartLevel();
  ASSERT_TRUE(CursorLocked());
  auto& pause = Get<game::PauseGame>(level::kGame);
  auto& slowMo = Get<game::SlowMo>(level::kGame);

  pause.PauseGameControll();
  EXPECT_TRUE(pause.isPause);
  EXPECT_TRUE(Object(level::kPausePanel).ActiveSelf());
  EXPECT_TRUE(engine->Audio().GameListener().pause);
  EXPECT_TRUE(CursorFree());
  EXPECT_EQ(engine->GameTimeScale(), 0.0);
  EXPECT_TRUE(slowMo.isPause);

  pause.PauseGameControll();
  EXPECT_FALSE(pause.isPause);
  EXPECT_FALSE(Object(level::kPausePanel).ActiveSelf());
  EXPECT_FALSE(engine->Audio().GameListener().pause);
  EXPECT_TRUE(CursorLocked());
  EXPECT_EQ(engine->GameTimeScale(), 1.0);
  EXPECT_FALSE(slowMo.isPause);
}

// Plays the first level beforehand, so the cursor is locked and time is running when the next one
// loads. The frozen state seen afterwards must therefore be set up by the new level.
TEST_F(GameRules, ANewLevelOpensFrozenWithTheCursorShownAndItsStartLetsItRun) {
  Open(LevelScene(1));
  StartLevel();
  ASSERT_TRUE(CursorLocked());
  engine->LoadScene(LevelScene(2));
  Frames(2);  // the change, then the new level's first frame
  ASSERT_EQ(engine->ActiveSceneName(), LevelScene(2));
  auto& slowMo = Get<game::SlowMo>(level::kGame);
  EXPECT_EQ(engine->GameTimeScale(), 0.0);
  EXPECT_TRUE(engine->Audio().GameListener().pause);
  EXPECT_TRUE(CursorFree());
  EXPECT_TRUE(slowMo.isPause);

  // The checks that follow run without another frame, so the start must release time and sound and
  // enable these components within this one call.
  Get<game::Quest>(level::kGame).QuestStart();
  EXPECT_EQ(engine->GameTimeScale(), 1.0);
  EXPECT_FALSE(engine->Audio().GameListener().pause);
  EXPECT_FALSE(slowMo.isPause);
  EXPECT_TRUE(Get<game::PauseGame>(level::kGame).Enabled());
  EXPECT_TRUE(Get<game::ShooterControll>(level::kGame).Enabled());
  EXPECT_TRUE(Get<game::ControlSetup>(level::kGame).Enabled());
  EXPECT_TRUE(Get<game::DeviceType>(level::kGame).Enabled());
  EXPECT_TRUE(Get<ragdoll::CharacterController>(level::kPlayer).Enabled());
  EXPECT_TRUE(Get<ragdoll::CharacterAnimation>(level::kPlayer).Enabled());
}

TEST_F(GameRules, ASecondSharedComponentRemovesItsOwnObject) {
  Open(LevelScene(1));
  Frames(1);
  // The component type is not an argument and cannot be deduced, so the calls below name it
  // explicitly through operator().
  auto expectSecondRemoved = [&]<class T>() {
    T* first = T::Instance();
    ASSERT_NE(first, nullptr);
    engine::GameObjectRef second = engine->CreateObject("Second");
    second->AddComponent<T>();
    Frames(1);
    EXPECT_FALSE(second.Alive());
    // The surviving instance must be the first one; without this check, a newcomer that took over
    // the shared pointer before being removed would go unnoticed.
    EXPECT_EQ(T::Instance(), first);
  };
  expectSecondRemoved.template operator()<game::ADSControll>();
  expectSecondRemoved.template operator()<game::CursorControll>();
}

// The log is cleared once, before the pauses, so the final count of 1 covers the whole run:
// nothing for pausing before a win, and one request on the way to the next level.
TEST_F(GameRules, OnVKontakteTheFirstWinOpensTheWayForInterstitials) {
  SetPlatformOverride(tarsa::PlatformType::Web_VKontakte);
  Open(LevelScene(1));
  StartLevel();
  log.Clear();
  PressEscape();
  PressEscape();
  EXPECT_EQ(Requests(), 0) << "never won: pausing asks for nothing";
  ASSERT_TRUE(PlayToOutcome(true));
  ASSERT_TRUE(Shown(level::kWinPanel));
  Click(level::kWinNextButton);
  // Two seconds leave room for the half-second wait before a scene change, which counts real time
  // and so ends even though the win has stopped the game.
  ASSERT_TRUE(Until([&] { return engine->ActiveSceneName() == LevelScene(2); }, 2));
  EXPECT_EQ(Requests(), 1) << "the win's \"vk\" should allow the next level's interstitial";
}

}  // namespace
}  // namespace gametest
