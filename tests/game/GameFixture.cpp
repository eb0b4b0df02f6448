/*
 * Runs the real game, with its scenes and SDK start-up, on a headless backend, and gives tests the
 * means to drive it. SetUp registers the components and makes an empty data folder; Open then
 * builds backend and engine, and the start-up hook in the engine's configuration starts the SDK,
 * with a substitute platform module if one was chosen. The other helpers use that engine and
 * backend, so they need an Open first, and they advance the game frame by frame. The platform
 * choice is shared by the whole process, which is why TearDown clears it.
 */
#include "GameFixture.h"

#include <cmath>
#include <cstdlib>

#include "CoreInterfaces/EnumNames.h"
#include "Factory/Bootstrap.h"
#include "Factory/BootstrapFactory/BootstrapFactory.h"
#include "GameRegistration.h"
#include "Interfaces/Platform/IPlatform.h"
#include "Master/TarsaSDK.h"
#include "Modules/Core/BuildPipeline/BootstrapSettings.h"
#include "Modules/Core/RuntimeAssets.h"
#include "Modules/Core/RuntimeSettings.h"
#include "_Scripts/Quest.h"
#include "engine/HostPage.h"
#include "engine/Resources.h"
#include "engine/Ui.h"
#include "ragdoll/CharacterController.h"
#include "ragdoll/UserControl.h"

namespace gametest {
namespace {

// Empty means the real bootstrap. StartSdk reads it when an engine starts, so it must be set
// before Open or Reopen; a running SDK does not notice a change.
std::optional<tarsa::PlatformType> platformOverride;

// A platform module that reports a chosen platform type and offers no features.
class FixedPlatform final : public tarsa::IPlatform {
 public:
  explicit FixedPlatform(tarsa::PlatformType type) : type_(type) {}
  // Advertisements and interstitials are the two that answer yes, so the interstitial path stays
  // open under a chosen platform; the other queries answer no.
  bool IsAdsAvailable() const override { return true; }
  bool IsBannerAvailable() const override { return false; }
  bool IsInterstitialAvailable() const override { return true; }
  bool IsRewardedAvailable() const override { return false; }
  bool IsCombineAdsAvailable() const override { return false; }
  bool IsPaymentsAvailable() const override { return false; }
  bool IsShareGameAvailable() const override { return false; }
  bool IsSuggestGamesAvailable() const override { return false; }
  tarsa::PlatformType Current() const override { return type_; }

 private:
  tarsa::PlatformType type_;
};

// The start-up factory with the platform module replaced; everything else is the real one.
class PlatformFactory final : public tarsa::IBootstrapFactory {
 public:
  // Shares ownership of the real factory. Calls that the real factory makes on itself do not come
  // back through this wrapper, so overriding a method here changes only what the SDK asks of the
  // wrapper.
  PlatformFactory(std::shared_ptr<tarsa::BootstrapFactory> inner, tarsa::PlatformType type)
      : inner_(std::move(inner)), type_(type) {}
  std::shared_ptr<tarsa::IPauseTemplate> ResolvePauseTemplate() override { return inner_->ResolvePauseTemplate(); }
  std::shared_ptr<tarsa::IProductsTemplate> ResolveProductsTemplate() override {
    return inner_->ResolveProductsTemplate();
  }
  std::shared_ptr<tarsa::IRewardsTemplate> ResolveRewardsTemplate() override {
    return inner_->ResolveRewardsTemplate();
  }
  std::shared_ptr<tarsa::IDependencyContainer> CreateDependencyContainer() override {
    return inner_->CreateDependencyContainer();
  }
  std::shared_ptr<tarsa::IEventAggregator> CreateEventAggregator() override { return inner_->CreateEventAggregator(); }
  std::shared_ptr<tarsa::IEventDispatcher> CreateEventDispatcher() override { return inner_->CreateEventDispatcher(); }
  std::shared_ptr<tarsa::ILogger> CreateLogger() override { return inner_->CreateLogger(); }
  std::shared_ptr<tarsa::IPauseEvents> CreatePauseEvents() override { return inner_->CreatePauseEvents(); }
  void CreateOverlay() override { inner_->CreateOverlay(); }
  void CreateJSCallbacks() override { inner_->CreateJSCallbacks(); }
  std::shared_ptr<tarsa::IAds> CreateAds() override { return inner_->CreateAds(); }
  std::shared_ptr<tarsa::IAnalytics> CreateAnalytics() override { return inner_->CreateAnalytics(); }
  std::shared_ptr<tarsa::IAudio> CreateAudio() override { return inner_->CreateAudio(); }
  std::shared_ptr<tarsa::IDevice> CreateDevice() override { return inner_->CreateDevice(); }
  std::shared_ptr<tarsa::IFlags> CreateFlags() override { return inner_->CreateFlags(); }
  std::shared_ptr<tarsa::ILanguage> CreateLanguage() override { return inner_->CreateLanguage(); }
  std::shared_ptr<tarsa::IPayments> CreatePayments() override { return inner_->CreatePayments(); }
  // Returning the module is not enough: code that looks the platform up in the inner factory's
  // container bypasses this override, so the same object is registered there as well.
  std::shared_ptr<tarsa::IPlatform> CreatePlatform() override {
    auto platform = std::make_shared<FixedPlatform>(type_);
    inner_->Container().Register<tarsa::IPlatform>(platform);  // the modules built later see it too
    return platform;
  }
  std::shared_ptr<tarsa::IPlayer> CreatePlayer() override { return inner_->CreatePlayer(); }
  std::shared_ptr<tarsa::IPrefs> CreatePrefs() override { return inner_->CreatePrefs(); }
  std::shared_ptr<tarsa::IRemote> CreateRemote() override { return inner_->CreateRemote(); }
  std::shared_ptr<tarsa::ISocials> CreateSocials() override { return inner_->CreateSocials(); }
  std::shared_ptr<tarsa::ITime> CreateTime() override { return inner_->CreateTime(); }

 private:
  // Held as the concrete class rather than the interface, for the Container() that CreatePlatform
  // uses.
  std::shared_ptr<tarsa::BootstrapFactory> inner_;
  tarsa::PlatformType type_;
};

// What the bootstrap does, with the platform module swapped.
void InitializeWithPlatform(engine::Engine& engine, tarsa::PlatformType type) {
  engine::Resources& resources = engine.Resources();
  auto settings = tarsa::BootstrapSettings::Load(resources, "TarsaSDK/BootstrapSettings");
  const engine::Record* runtime = resources.Load("TarsaSDK/RuntimeSettings");
  // All three are checked before the first is dereferenced below, so incomplete assets end in an
  // exception with a message.
  if (!settings || !runtime || !settings->RuntimeAssets) throw std::runtime_error("the SDK settings are missing");
  auto runtimeSettings =
      std::make_shared<tarsa::RuntimeSettings>(tarsa::RuntimeSettings::FromJson(runtime->data, runtime->file));
  tarsa::Bootstrap::CompleteAssets(*settings->RuntimeAssets, resources);
  // The mapping is that of Android_Generic whatever `type` is. A test that chooses another
  // platform changes what the platform module reports, not which providers are configured.
  tarsa::IPlatformMapping& mapping = settings->GetPlatformMapping(tarsa::PlatformType::Android_Generic);
  tarsa::Bootstrap::ApplyAndroidProviders(*settings, mapping);
  // The factory receives the mapping and the assets, so the two steps that prepare them come
  // before it.
  auto inner = std::make_shared<tarsa::BootstrapFactory>(mapping, settings->RuntimeAssets, runtimeSettings, resources);
  tarsa::TarsaSDK::Initialize(std::make_shared<PlatformFactory>(inner, type), &mapping);
}

// The start-up hook of every test's engine: the real bootstrap, or the same with a chosen platform.
void StartSdk(engine::Engine& e) {
  if (platformOverride)
    InitializeWithPlatform(e, *platformOverride);
  else
    tarsa::Bootstrap::Initialize();
}

}  // namespace

void SetPlatformOverride(std::optional<tarsa::PlatformType> platform) { platformOverride = platform; }

// The file is read at the first call and kept for the rest of the process, so the returned
// reference stays valid. If reading throws, nothing is kept and the next call tries again.
const std::vector<LevelEntry>& Levels() {
  static const std::vector<LevelEntry> levels = [] {
    std::vector<LevelEntry> out;
    const std::string file = std::string(STRAYBULLET_ASSETS_DIR) + "/levels.json";
    engine::Json all = engine::ReadJsonFile(file);
    // A level's number is its place in the file, counted from 1, so reordering the entries
    // renumbers the levels.
    int number = 0;
    for (const engine::Json& level : all.at("levels"))
      out.push_back(
          {++number, level.at("scene").get<std::string>(), level.at("needs").get<std::vector<std::string>>()});
    return out;
  }();
  return levels;
}

std::vector<int> LevelNumbers() {
  std::vector<int> out;
  for (const LevelEntry& l : Levels()) out.push_back(l.number);
  return out;
}

// Reads the scene file directly, so it works without an open engine and gives the stored value,
// not one changed during play. The first shooter found decides; if its record has no timeToShoot,
// the result is 8 seconds.
double TimeToShoot(const std::string& scene) {
  const engine::Json data = engine::ReadJsonFile(std::string(STRAYBULLET_ASSETS_DIR) + "/scenes/" + scene + ".json");
  for (const engine::Json& object : data.at("objects"))
    for (const engine::Json& c : object.value("components", engine::Json::array()))
      if (c.value("type", "") == "ShooterControll") return c.value("timeToShoot", 8.0);
  throw std::runtime_error(scene + " has no shooter");
}

// In file order, so the scene of level n is at index n - 1.
std::vector<std::string> LevelScenes() {
  std::vector<std::string> out;
  for (const LevelEntry& l : Levels()) out.push_back(l.scene);
  return out;
}

void GameTest::SetUp() {
  // Called before every test, so it has to bear repetition within one process.
  game::RegisterAllComponents();
  // The test ad network with its defaults: ads load a second after start and show when asked.
  ::unsetenv("ADNETWORK_TEST");
  // The process id separates test programs running side by side, the serial separates tests within
  // one: process 4711 gets sb-game-4711-1, then sb-game-4711-2. A folder left by an earlier
  // process with the same id is emptied first.
  static int serial = 0;
  dataDir = std::filesystem::temp_directory_path() /
            ("sb-game-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
  std::filesystem::remove_all(dataDir);
  std::filesystem::create_directories(dataDir);
}

void GameTest::TearDown() {
  // The engine goes before the backend, because it holds a plain pointer to it, and the data
  // folder goes last, when no engine is using it. For a test that never opened a scene the resets
  // do nothing.
  engine.reset();
  backend.reset();
  SetPlatformOverride(std::nullopt);
  std::filesystem::remove_all(dataDir);
}

// Built anew for each engine, so a change to editorMode counts from the next Open or Reopen.
engine::EngineConfig GameTest::Config() const {
  engine::EngineConfig config{STRAYBULLET_ASSETS_DIR, dataDir.string(), editorMode, ""};
  config.startupHooks.push_back(StartSdk);
  return config;
}

engine::Engine& GameTest::Open(const std::string& scene, engine::DeviceKind device) {
  engine::HeadlessDef def;
  def.device = device;
  backend = std::make_unique<engine::HeadlessBackend>(def);
  engine = std::make_unique<engine::Engine>(Config());
  engine->SetBackend(backend.get());
  // Set before the scene loads, so that the answer is there for whatever asks during loading. An
  // empty hostedPlatform leaves the page without one.
  if (!hostedPlatform.empty()) engine->GetService<engine::HostPage>().SetAnswer("platform", hostedPlatform);
  engine->LoadSceneNow(scene);
  // An exception, since an ASSERT cannot be used in a function that returns a value.
  if (!tarsa::TarsaSDK::IsInitialized()) throw std::runtime_error("the SDK did not start");
  return *engine;
}

engine::Engine& GameTest::Reopen(const std::string& scene, engine::DeviceKind device) {
  // The old engine must be gone before Open replaces the backend it points to. The data folder and
  // the platform choice stay, so the new engine finds what the old one saved, as after a restart
  // of the game.
  engine.reset();
  backend.reset();
  return Open(scene, device);
}

// The condition is tested before the first frame and after each one, so one that already holds
// costs no frame, and one met by the last frame still counts. `each` runs just before a frame, so
// its input takes effect in that frame. The limit is in seconds of the backend's clock.
bool GameTest::Until(const std::function<bool()>& done, double maxSeconds, const std::function<void()>& each) {
  const double end = backend->Now() + maxSeconds;
  while (!done()) {
    if (backend->Now() >= end) return false;
    if (each) each();
    backend->RunFrames(*engine, 1);
  }
  return true;
}

engine::GameObject& GameTest::Object(const std::string& path) {
  engine::GameObject* o = engine->Find(path);
  if (!o) throw std::runtime_error("no object " + path);
  return *o;
}

void GameTest::Click(const std::string& path) {
  backend->ClickRect(Get<engine::UiButton>(path).ScreenRect());
  // A click is a press and, a frame later, a release, so it takes both frames to complete.
  Frames(2);
}

void GameTest::StartLevel() {
  Click(level::kStartButton);
  auto& quest = Get<game::Quest>(level::kGame);
  // A failed ASSERT leaves only this method; the calling test goes on unless it checks for the
  // failure itself.
  ASSERT_TRUE(Until([&] { return quest.started; }, 1)) << "the start control did nothing";
  Frames(1);  // the components enabled by the start run their first frame
}

void GameTest::SteerIntoLineOfFire() {
  engine::GameObject& player = Object(level::kPlayer);
  auto* controller = player.GetComponent<ragdoll::CharacterController>();
  if (!controller || !controller->Enabled()) return;
  // The player's own input component would compete with the moves given here. It is not switched
  // on again.
  if (auto* user = player.GetComponent<ragdoll::UserControl>(); user && user->Enabled()) user->SetEnabled(false);
  float dz = Object(level::kBullet).GetTransform().Position().z - player.GetTransform().Position().z;
  // Full speed from 0.5 away, then slower in proportion, so the player does not swing past the
  // line: dz = 0.2 gives 0.4, dz = -0.2 gives -0.4, and within 0.05 it stands still.
  float speed = std::fabs(dz) < 0.05f ? 0.0f : std::fmin(1.0f, std::fabs(dz) * 2.0f);
  controller->Move({0, 0, dz > 0 ? speed : -speed}, false);
}

// True means that the level ended, won or lost, within 30 seconds; the caller checks which panel
// is shown. Steering is repeated before each frame because the distance to the bullet's line keeps
// changing.
bool GameTest::PlayToOutcome(bool steer) {
  return Until([&] { return Shown(level::kWinPanel) || Shown(level::kLosePanel); }, 30,
               [&] {
                 if (steer) SteerIntoLineOfFire();
               });
}

// A separate store on the engine's data folder, for checking what was really written rather than
// what the engine holds in memory.
std::unique_ptr<engine::KeyValueStore> GameTest::StoreOnDisk() const {
  return std::make_unique<engine::KeyValueStore>(dataDir.string());
}

}  // namespace gametest
