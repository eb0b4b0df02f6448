// The SDK's start-up from its settings records: bootstrap, factory and facade together.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "CoreInterfaces/Errors.h"
#include "Factory/Bootstrap.h"
#include "Factory/BootstrapFactory/BootstrapFactory.h"
#include "Factory/BootstrapFactory/TemplateRegistry.h"
#include "ForwardingFactory.h"
#include "Interfaces/Platform/IPlatform.h"
#include "Master/Startup.h"
#include "Master/TarsaSDK.h"
#include "Modules/Core/BuildPipeline/BootstrapSettings.h"
#include "Modules/Core/BuildPipeline/PlatformMapping.h"
#include "Modules/Core/EventAggregator.h"
#include "Modules/Core/MasterEvents.h"
#include "Modules/Core/PauseTemplate/DefaultPauseTemplate.h"
#include "Modules/Core/ProductsTemplate/BaseProductsTemplate.h"
#include "Modules/Core/RuntimeSettings.h"
#include "Modules/Decoy/DecoyAds.h"
#include "Modules/Decoy/DecoyPayments.h"
#include "Modules/Shared/Ads/Appodeal/AppodealAds.h"
#include "Modules/Web/WebPageAds.h"
#include "engine/Engine.h"
#include "engine/HostPage.h"
#include "engine/Log.h"
#include "engine/headless/HeadlessBackend.h"

namespace {
namespace fs = std::filesystem;
using namespace tarsa;

// A copy of the game's settings records that a test can change, and an engine over it.
class StartupTest : public ::testing::Test {
 protected:
  // Each test works on its own copy of the Resources folder, so records it patches or deletes
  // never touch the game's files. The process id separates test programs running at once, and the
  // serial separates tests inside one program.
  void SetUp() override {
    assets = fs::temp_directory_path() / ("sb-startup-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    fs::create_directories(assets);
    fs::copy(fs::path(STRAYBULLET_ASSETS_DIR) / "Resources", assets / "Resources", fs::copy_options::recursive);
  }
  // The engine goes first because destroying it closes the SDK, and the folder it was given is
  // removed after that. A test that has already reset the engine is fine, since resetting a null
  // pointer does nothing.
  void TearDown() override {
    engine.reset();
    fs::remove_all(assets);
  }
  // Replaces fields of a record.
  void Patch(const std::string& record, const engine::Json& fields) {
    fs::path file = assets / "Resources" / "TarsaSDK" / (record + ".json");
    engine::Json json = engine::ReadJsonFile(file.string());
    // Fields are replaced at the top level and not merged: an object given here takes the place of
    // the whole old value, a name the record lacks is added, and the other fields stay as they
    // were.
    for (auto& [k, v] : fields.items()) json[k] = v;
    std::ofstream(file) << json.dump(1);
  }
  // Patches fields of the Android_Generic profile inside RuntimeAssets.json and leaves the other
  // profiles alone. The loop takes each profile by reference, so the changes land in the document
  // that is written back.
  void PatchProfile(const engine::Json& fields) {
    fs::path file = assets / "Resources" / "TarsaSDK" / "RuntimeAssets.json";
    engine::Json json = engine::ReadJsonFile(file.string());
    for (auto& profile : json["platformProfiles"])
      if (profile["PlatformType"] == "Android_Generic")
        for (auto& [k, v] : fields.items()) profile[k] = v;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a later Start reads it.
    std::ofstream(file) << json.dump(1);
  }
  // Starts an engine; its start-up hook builds the SDK.
  void Start(bool runHooks = true) {
    engine::EngineConfig config;
    config.assetsPath = assets.string();
    if (withSdk) config.startupHooks.push_back(StartupHook);
    // The new engine is constructed before the assignment destroys a previous one. A test that
    // starts twice therefore resets the engine itself first, so that two never overlap.
    engine = std::make_unique<engine::Engine>(config);
    engine->SetBackend(&backend);
    // Passing false leaves a gap between creating the engine and running its hooks, where a test
    // can prepare what start-up will read or build the SDK by hand.
    if (runHooks) engine->RunStartupHooks();
  }
  // The start-up lines of the facade and the factory, as printed.
  std::vector<std::string> StartupLines() const {
    std::vector<std::string> out;
    for (auto& line : log.Lines())
      if (line.text.starts_with("TarsaSDK: ") || line.text.starts_with("BootstrapFactory: ")) out.push_back(line.text);
    return out;
  }

  bool withSdk = false;  // the next Start's engine builds the SDK at start-up
  // Shared by every test of the program, including the parameterised ones, so no two fixtures in a
  // process get the same folder name.
  static inline int serial = 0;
  fs::path assets;
  // Members are destroyed in reverse order, so the log and the backend, declared before the
  // engine, are still there while the engine shuts down and prints its last lines.
  engine::LogCapture log;
  engine::HeadlessBackend backend;
  std::unique_ptr<engine::Engine> engine;
};

TEST_F(StartupTest, PrintsTheStartUpLinesInOrder) {
  withSdk = true;
  Start();
  ASSERT_TRUE(TarsaSDK::IsInitialized()) << testing::PrintToString(log.Texts());
  // The whole list is compared, so a line that is missing, added or moved fails the test. Adding a
  // module or changing the order of construction means updating this list.
  const std::vector<std::string> expected = {
      "TarsaSDK: Logger by Engine.",
      "TarsaSDK: Version is 3.17.14.",
      "TarsaSDK: Audio by Engine.",
      "TarsaSDK: TimeScale by Engine.",
      "TarsaSDK: DateTime by Engine.",
      "TarsaSDK: PauseEvents by Engine.",
      "BootstrapFactory: Custom pause template not found.",
      "TarsaSDK: GameReady by None.",
      "TarsaSDK: EventsReporter by None.",
      "TarsaSDK: GameplayReporter by None.",
      "TarsaSDK: DeviceInfo by Engine.",
      "TarsaSDK: DeviceCursor by Engine.",
      "TarsaSDK: DeviceBrowser by Engine.",
      "TarsaSDK: Device is Computer_Linux.",
      "TarsaSDK: Device mobile is False.",
      "TarsaSDK: Prefs by Engine.",
      "TarsaSDK: Flags by None.",
      "TarsaSDK: Platform by None.",
      "TarsaSDK: Platform is Unknown.",
      "TarsaSDK: Language by Engine.",
      "TarsaSDK: Language is English.",
      "TarsaSDK: Player by None.",
      "TarsaSDK: Socials by None.",
      "TarsaSDK: Ads by Appodeal.",
      "BootstrapFactory: Custom rewards template not found.",
      "TarsaSDK: Payments by None.",
      "BootstrapFactory: Custom products template not found.",
      "TarsaSDK: Addressables by None.",
      "TarsaSDK: Broadcasting constructor success.",
  };
  EXPECT_EQ(StartupLines(), expected);
  // The printed line names a provider, while the cast checks which class was really built behind
  // the interface.
  EXPECT_NE(std::dynamic_pointer_cast<AppodealAds>(TarsaSDK::Ads()), nullptr);
  EXPECT_EQ(TarsaSDK::Ads(), TarsaSDK::Ads()) << "one module per accessor";
  EXPECT_NE(std::dynamic_pointer_cast<DecoyPayments>(TarsaSDK::Payments()), nullptr);

  // Shutdown: the proxy goes with the engine; "OnDestroy." once, then the accessors close.
  engine.reset();
  // The lines are read after the engine is gone, so those printed during its destruction are
  // included.
  auto texts = log.Texts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "TarsaSDK: OnDestroy."), 1);
  EXPECT_FALSE(TarsaSDK::IsInitialized());
  // A plain try block is used because the message is checked as well as the type. FAIL covers the
  // case where the accessor returns normally.
  try {
    TarsaSDK::Prefs();
    FAIL();
  } catch (const InvalidOperationError& e) {
    EXPECT_STREQ(e.what(), "TarsaSDK must be initialized before use.");
  }
}

TEST_F(StartupTest, TheAndroidOverridesChooseTheProviders) {
  Patch("BootstrapSettings", {{"AndroidAdsProvider", "None"}, {"AndroidPaymentsProvider", "RuStore"}});
  // The profile asks for the opposite of the override: Appodeal here, None in BootstrapSettings.
  // Seeing None below can then only mean that the override won.
  PatchProfile({{"AdsProvider", "Appodeal"}});
  withSdk = true;
  Start();
  ASSERT_TRUE(TarsaSDK::IsInitialized()) << testing::PrintToString(log.Texts());
  auto lines = StartupLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "TarsaSDK: Ads by None."), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "TarsaSDK: Payments by RuStore."), lines.end());
  EXPECT_NE(std::dynamic_pointer_cast<DecoyAds>(TarsaSDK::Ads()), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<DecoyPayments>(TarsaSDK::Payments()), nullptr) << "payments are always the decoy";
}

// One row of the hosted cases: what the page answers, and what the platform and ads modules must
// then turn out to be.
struct HostedCase {
  const char* name;
  const char* pageNames;  // "" when no page names a platform
  PlatformType platform;  // what the platform module reports
  bool pageShowsAds;      // WebPageAds, else the Android provider
};

class HostedPlatform : public StartupTest, public ::testing::WithParamInterface<HostedCase> {};

// The Android overrides are the Android build's: on a web page they leave the profile's choice.
TEST_P(HostedPlatform, ThePlatformThePageNamesChoosesTheProfile) {
  // The override is set in every case and names the Android provider, so a web case that still
  // gets WebPageAds shows that it was not applied there.
  Patch("BootstrapSettings", {{"AndroidAdsProvider", "Appodeal"}});
  withSdk = true;
  // The hooks wait until the page's answer is in place, because the profile is chosen while they
  // run.
  Start(false);
  // An empty name starts with the terminating zero, so for NoPage no answer is set, which is
  // different from answering with an empty text.
  if (*GetParam().pageNames) engine->GetService<engine::HostPage>().SetAnswer("platform", GetParam().pageNames);
  engine->RunStartupHooks();
  ASSERT_TRUE(TarsaSDK::IsInitialized()) << Bootstrap::StartupFailure();
  EXPECT_EQ(TarsaSDK::Platform()->Current(), GetParam().platform);
  // Both casts are checked, so each case must get exactly the expected class: a third ads class
  // would fail one of the two lines whatever pageShowsAds says.
  EXPECT_EQ(std::dynamic_pointer_cast<WebPageAds>(TarsaSDK::Ads()) != nullptr, GetParam().pageShowsAds);
  EXPECT_EQ(std::dynamic_pointer_cast<AppodealAds>(TarsaSDK::Ads()) != nullptr, !GetParam().pageShowsAds);
}

// Android_Generic is a profile name the page may give, yet the platform module still reports
// Unknown for it, just as when no page answers. The last argument makes the case name the test's
// suffix.
INSTANTIATE_TEST_SUITE_P(Cases, HostedPlatform,
                         ::testing::Values(HostedCase{"NoPage", "", PlatformType::Unknown, false},
                                           HostedCase{"Android", "Android_Generic", PlatformType::Unknown, false},
                                           HostedCase{"TarsaGames", "Web_TarsaGames", PlatformType::Web_TarsaGames,
                                                      true},
                                           HostedCase{"VKontakte", "Web_VKontakte", PlatformType::Web_VKontakte, true}),
                         [](const auto& info) { return info.param.name; });

// Needs no engine or assets: the providers are applied to plain local objects. The number 77 is no
// named provider, and the error must repeat it together with the record and the field.
TEST(BootstrapMisuse, AnAndroidProviderWithNoValueOfItsNameIsNamed) {
  BootstrapSettings settings;
  settings.AndroidAdsProvider = static_cast<AndroidAdsProvider>(77);
  PlatformMapping mapping;
  try {
    Bootstrap::ApplyAndroidProviders(settings, mapping);
    FAIL() << "the unknown provider was accepted";
  } catch (const engine::DataError& e) {
    EXPECT_STREQ(e.what(),
                 "TarsaSDK/BootstrapSettings: AndroidAdsProvider is 77, which names no AdsProvider value; choose a "
                 "provider both enumerations name");
  }
}

TEST_F(StartupTest, ASecondInitializeFailsAndTheFirstStays) {
  withSdk = true;
  Start();
  ASSERT_TRUE(TarsaSDK::IsInitialized());
  auto ads = TarsaSDK::Ads();
  Bootstrap::Initialize();  // reports the failure through the engine log
  EXPECT_TRUE(log.Contains("TarsaSDK instance already exists!"));
  // Comparing the pointers shows that the first instance's module is still the one handed out, not
  // an equal one built by the second attempt.
  EXPECT_EQ(TarsaSDK::Ads(), ads);
  // Null arguments are reported as such even while an instance exists, instead of as a second
  // initialization.
  EXPECT_THROW(TarsaSDK::Initialize(nullptr, nullptr), std::invalid_argument);
}

// Lets the test subscribe to the new bus before any module does.
class SpyFactory final : public startup_test::ForwardingFactory {
 public:
  // The callback runs when the forwarding base hands over the bus, which happens inside
  // TarsaSDK::Initialize. Whatever it captures by reference must still be alive then.
  SpyFactory(std::shared_ptr<IBootstrapFactory> inner, std::function<void(IEventAggregator&)> onBus)
      : ForwardingFactory(std::move(inner)), onBus_(std::move(onBus)) {}

 private:
  void OnBus(IEventAggregator& bus) override { onBus_(bus); }
  std::function<void(IEventAggregator&)> onBus_;
};

TEST_F(StartupTest, AccessorsAreClosedWhileConstructionSuccessIsDelivered) {
  // Keeps the refusal as text instead of letting it escape, since an exception leaving a handler
  // makes the construction fail. If the accessor did not throw, the text stays empty and the
  // comparison below fails.
  struct Asker : ISubscriber<RootMasterEvent> {
    std::string error;
    void OnEvent(const RootMasterEvent&) override {
      try {
        TarsaSDK::Ads();
      } catch (const InvalidOperationError& e) {
        error = e.what();
      }
    }
  };
  auto asker = std::make_shared<Asker>();
  // withSdk is still false here, so no hook is registered and the Initialize below is the first
  // one.
  Start(false);  // build the SDK by hand, with a spy on its bus
  ASSERT_FALSE(TarsaSDK::IsInitialized());
  startup_test::RealFactory real = startup_test::MakeRealFactory(engine->Resources());
  ASSERT_TRUE(real.factory);
  auto spy =
      std::make_shared<SpyFactory>(real.factory, [&](IEventAggregator& bus) { bus.Subscribe<RootMasterEvent>(asker); });
  TarsaSDK::Initialize(spy, real.mapping);
  EXPECT_EQ(asker->error, "TarsaSDK must be initialized before use.");
  EXPECT_TRUE(TarsaSDK::IsInitialized()) << "open once Initialize has returned";
}

// Runs `body` on a thread of its own and gives up on the whole test program when it has not
// returned in time: a deadlock would otherwise hang the run instead of failing it.
void WithinSeconds(int seconds, const std::function<void()>& body, const char* what) {
  // The promise is shared and the body is copied into the thread because the thread is detached:
  // after a timeout it may still be running when this function has given up.
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> finished = done->get_future();
  std::thread([body, done] {
    // An exception that left the thread's function would end the program through std::terminate.
    // It is stored in the promise instead and thrown again by finished.get() in the calling
    // thread.
    try {
      body();
      done->set_value();
    } catch (...) {
      done->set_exception(std::current_exception());
    }
  }).detach();
  if (finished.wait_for(std::chrono::seconds(seconds)) == std::future_status::timeout) {
    std::fprintf(stderr, "%s did not return within %d s (deadlock?)\n", what, seconds);
    // _Exit runs no destructors or exit handlers. These could wait on what the stuck thread holds,
    // and unwinding the test would destroy locals the body still refers to.
    std::_Exit(EXIT_FAILURE);
  }
  // Returns at once, as the result is ready by now, and rethrows whatever the body threw.
  finished.get();
}

TEST_F(StartupTest, InitializeFromInsideConstructionFailsInsteadOfWaitingForItself) {
  // A handler of the success broadcast that starts the SDK again; the first time it also fails
  // the construction it runs in.
  struct Again : ISubscriber<RootMasterEvent> {
    std::function<void()> initialize;
    std::string error;
    bool failConstruction = true;
    void OnEvent(const RootMasterEvent&) override {
      try {
        // Runs on the thread that is already inside Initialize, so waiting for that construction
        // to end would mean waiting for itself. The call has to be refused.
        initialize();
      } catch (const InvalidOperationError& e) {
        error = e.what();
      }
      // std::exchange returns the old value and stores false, so the first delivery throws and
      // later ones do not. The throw stands outside the try block so that it reaches the outer
      // Initialize.
      if (std::exchange(failConstruction, false)) throw std::runtime_error("handler failed");
    }
  };
  auto again = std::make_shared<Again>();
  Start(false);
  // The factory is put together by hand because the spy must wrap it before Initialize sees it.
  // The mapping is a reference obtained from settings, which stays alive for the whole test.
  auto settings = BootstrapSettings::Load(engine->Resources(), "TarsaSDK/BootstrapSettings");
  const engine::Record* runtime = engine->Resources().Load("TarsaSDK/RuntimeSettings");
  auto runtimeSettings = std::make_shared<RuntimeSettings>(RuntimeSettings::FromJson(runtime->data, runtime->file));
  Bootstrap::CompleteAssets(*settings->RuntimeAssets, engine->Resources());
  IPlatformMapping& mapping = settings->GetPlatformMapping(PlatformType::Android_Generic);
  auto real =
      std::make_shared<BootstrapFactory>(mapping, settings->RuntimeAssets, runtimeSettings, engine->Resources());
  auto spy = std::make_shared<SpyFactory>(real, [&](IEventAggregator& bus) { bus.Subscribe<RootMasterEvent>(again); });
  // Set only now because it needs the finished spy, while the spy's callback needs the handler.
  // The nested call passes the same arguments as the outer one, so only the running construction
  // can be the reason for its refusal.
  again->initialize = [&] { TarsaSDK::Initialize(spy, &mapping); };

  WithinSeconds(
      30,
      [&] {
        // The first construction fails after its nested call was refused...
        EXPECT_THROW(TarsaSDK::Initialize(spy, &mapping), std::runtime_error);
        // The nested refusal was caught and recorded first, then the handler's own exception ended
        // the construction. Both are seen from a single call.
        EXPECT_EQ(again->error, "TarsaSDK instance already exists!");
        EXPECT_FALSE(TarsaSDK::IsInitialized());
        // ...and leaves this thread free to construct again.
        again->error.clear();
        // This time the handler does not throw. Its nested call is refused again, as the cleared
        // text being refilled shows, and the outer construction completes.
        TarsaSDK::Initialize(spy, &mapping);
      },
      "TarsaSDK::Initialize");
  EXPECT_EQ(again->error, "TarsaSDK instance already exists!");
  EXPECT_TRUE(TarsaSDK::IsInitialized());
}

// Application keys are secrets: a malformed one is reported by its field, never by its value.
TEST_F(StartupTest, AMalformedApplicationKeyIsNamedButNeverShown) {
  const std::string secret = "sk-9f3a-very-secret";
  // Two wrong shapes, an array and an object, each carry the key inside, so an error that printed
  // the offending value would reveal it.
  const engine::Json badValues[] = {engine::Json::array({secret}), engine::Json::object({{"key", secret}})};
  withSdk = true;
  for (const auto& bad : badValues) {
    // In the settings record: start-up stops with one error line that names the field.
    Patch("RuntimeSettings", {{"AppodealAndroidAppKey", bad}});
    log.Clear();
    Start();
    EXPECT_FALSE(TarsaSDK::IsInitialized());
    // The log must hold one line in total, not merely one error. The assertion also guards the
    // access to the first line below.
    ASSERT_EQ(log.Lines().size(), 1u) << testing::PrintToString(log.Texts());
    const std::string& line = log.Lines()[0].text;
    EXPECT_NE(line.find("RuntimeSettings.json: field 'AppodealAndroidAppKey': expected a text"), std::string::npos)
        << line;
    EXPECT_EQ(line.find(secret), std::string::npos) << line;
    engine.reset();
  }

  // In the local keys file: every application key, and a file that is no object at all.
  const fs::path data = assets / "data";
  fs::create_directories(data);
  std::vector<std::pair<std::string, std::string>> files;  // content, field the error names
  // The list comes from RuntimeSettings itself, so a key added there is tested without a change
  // here. Each file holds just one malformed key, which makes the field in the error unambiguous.
  for (const auto& key : RuntimeSettings::ApplicationKeys())
    files.push_back({engine::Json{{key.field, engine::Json::array({secret})}}.dump(), key.field});
  // An array at the top level has no field to name, so the field is left empty and only the file
  // name and the absence of the key are checked.
  files.push_back({engine::Json::array({secret}).dump(), ""});
  for (const auto& [content, field] : files) {
    std::ofstream(data / "tarsa-keys.json") << content;
    RuntimeSettings settings;
    try {
      // Called directly, ApplyLocalKeys throws. Turning that into a warning is the business of
      // start-up and is covered by a test further down.
      Bootstrap::ApplyLocalKeys(settings, data.string());
      ADD_FAILURE() << "accepted " << field;
    } catch (const engine::DataError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("tarsa-keys.json: "), std::string::npos) << what;
      if (!field.empty()) {
        EXPECT_NE(what.find("field '" + field + "': expected a text"), std::string::npos) << what;
      }
      EXPECT_EQ(what.find(secret), std::string::npos) << what;
    }
  }
  // A well-formed file still sets the keys.
  std::ofstream(data / "tarsa-keys.json") << R"({"AppodealAndroidAppKey": "k-1", "IronSourceAppKey": "k-2"})";
  RuntimeSettings settings;
  Bootstrap::ApplyLocalKeys(settings, data.string());
  EXPECT_EQ(settings.AppodealAndroidAppKey, "k-1");
  EXPECT_EQ(settings.IronSourceAppKey, "k-2");
  // A key the file does not mention keeps the value it had in the fresh settings.
  EXPECT_EQ(settings.AppodealIOSAppKey, "");
}

TEST_F(StartupTest, LoggerNonePrintsNothingAndABrokenRecordStopsStartUp) {
  // The silence covers the facade's and the factory's lines alike, while the SDK is still built in
  // full.
  PatchProfile({{"LoggerProvider", "None"}});
  withSdk = true;
  Start();
  ASSERT_TRUE(TarsaSDK::IsInitialized());
  EXPECT_TRUE(StartupLines().empty()) << testing::PrintToString(log.Texts());
  engine.reset();

  log.Clear();
  fs::remove(assets / "Resources" / "TarsaSDK" / "RuntimeSettings.json");
  Start();
  EXPECT_FALSE(TarsaSDK::IsInitialized());
  // The profile still says LoggerProvider None from above, yet the failure is printed: a stopped
  // start-up is reported whatever logger was chosen.
  ASSERT_EQ(log.Lines().size(), 1u) << testing::PrintToString(log.Texts());
  EXPECT_NE(log.Lines()[0].text.find("TarsaSDK/RuntimeSettings"), std::string::npos);
  EXPECT_EQ(Bootstrap::StartupFailure(),
            "the settings record 'TarsaSDK/RuntimeSettings' does not exist: no "
            "RuntimeSettings.json in " +
                (assets / "Resources" / "TarsaSDK").string());
}

// The overlay's texts are a record like the others: without it start-up stops with one error
// naming it and the folder, instead of drawing the countdown and popups blank.
TEST_F(StartupTest, AMissingLocalizationRecordStopsStartUpNamingItAndTheFolder) {
  fs::remove(assets / "Resources" / "TarsaSDK" / "Localization.json");
  withSdk = true;
  Start();
  EXPECT_FALSE(TarsaSDK::IsInitialized());
  const std::string expected = "the settings record 'TarsaSDK/Localization' does not exist: no Localization.json in " +
                               (assets / "Resources" / "TarsaSDK").string();
  EXPECT_EQ(Bootstrap::StartupFailure(), expected);
  ASSERT_EQ(log.Lines().size(), 1u) << testing::PrintToString(log.Texts());
  EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
  // The log line is the stored reason behind a fixed prefix, so what the game can show and what is
  // printed agree word for word.
  EXPECT_EQ(log.Lines()[0].text, "TarsaSDK start-up stopped: " + expected);
}

// An engine whose configuration lacks the start-up hook: the reason says so and how to add it,
// where it used to be empty.
TEST_F(StartupTest, AMissingStartUpHookIsTheReasonGiven) {
  withSdk = true;
  Start();
  // The first engine starts properly and leaves no reason behind, so the text checked below
  // belongs to the second engine alone.
  ASSERT_EQ(StartupFailure(), "");
  engine.reset();
  withSdk = false;
  Start();
  EXPECT_FALSE(TarsaSDK::IsInitialized());
  EXPECT_EQ(StartupFailure(),
            "its start-up never ran for this engine: put tarsa::StartupHook (Master/Startup.h) in "
            "EngineConfig::startupHooks before creating the engine");
}

// The local keys file is optional: one that cannot be read is left out whole with one warning and
// the SDK starts from its records. A broken record still stops it, and the reason is kept for the
// game to show.
TEST_F(StartupTest, AnUnreadableKeysFileIsOneWarningButABrokenRecordStillStopsStartUp) {
  withSdk = true;
  const fs::path data = assets / "data";
  fs::create_directories(data);
  // Four ways to be unusable: text cut off in the middle, a list where a text belongs, a number
  // beyond the range of a double (1e400, where the largest is about 1.8e308), and a top level that
  // is no object.
  for (const char* keys : {R"({"AppodealAndroidAppKey": )", R"({"IronSourceAppKey": ["k-1"]})",
                           R"({"AppodealAndroidAppKey": 1e400})", "[]"}) {
    std::ofstream(data / "tarsa-keys.json") << keys;
    log.Clear();
    // The configuration is built here because Start leaves dataPath unset, and that is the folder
    // holding the keys file.
    engine::EngineConfig config;
    config.assetsPath = assets.string();
    config.dataPath = data.string();
    config.startupHooks.push_back(StartupHook);
    engine = std::make_unique<engine::Engine>(config);
    engine->SetBackend(&backend);
    engine->RunStartupHooks();
    EXPECT_TRUE(TarsaSDK::IsInitialized()) << keys << testing::PrintToString(log.Texts());
    EXPECT_EQ(Bootstrap::StartupFailure(), "");
    std::vector<std::string> ignored;
    for (const auto& line : log.Lines()) {
      // Checked for every line of the run, so an ignored keys file must not cause an error
      // elsewhere either.
      EXPECT_NE(line.level, engine::LogLevel::Error) << keys << ": " << line.text;
      if (line.text.starts_with("TarsaSDK: the local keys file is ignored: ")) {
        EXPECT_EQ(line.level, engine::LogLevel::Warning);
        ignored.push_back(line.text);
      }
    }
    ASSERT_EQ(ignored.size(), 1u) << keys << testing::PrintToString(log.Texts());
    EXPECT_NE(ignored[0].find("tarsa-keys.json"), std::string::npos) << ignored[0];
    EXPECT_EQ(ignored[0].find("k-1"), std::string::npos) << "never a key: " << ignored[0];
    engine.reset();
  }

  // A text where a boolean belongs. Unlike the keys file, this record is required, so the same
  // kind of mistake stops start-up.
  Patch("RuntimeSettings", {{"EditorLogger", "yes"}});
  log.Clear();
  Start();
  EXPECT_FALSE(TarsaSDK::IsInitialized());
  EXPECT_NE(Bootstrap::StartupFailure().find("RuntimeSettings.json: field 'EditorLogger': expected true or false"),
            std::string::npos)
      << Bootstrap::StartupFailure();
}

}  // namespace

namespace {
// A game's own templates: data in the "TarsaSDK" folder plus one registered class each.
class GamePause final : public tarsa::DefaultPauseTemplate {
 public:
  // Takes the path of the record it was built from, which lets the test tell which of two records
  // with the same class was used.
  explicit GamePause(std::string name) : name(std::move(name)) {}
  std::string name;
};
class GameProducts final : public tarsa::BaseProductsTemplate {
 public:
  const tarsa::TemplateActions& Actions() const override { return actions; }
  // The three actions do nothing. Their number is what the factory prints as the count of
  // products, so adding one changes the line expected below.
  tarsa::TemplateActions actions{{"coins", [] {}}, {"gems", [] {}}, {"no_ads", [] {}}};
};

TEST_F(StartupTest, CustomTemplatesComeFromDataAndARegisteredClass) {
  std::shared_ptr<GamePause> built;
  tarsa::TemplateRegistry::Pause().Add("GamePause", [&](const engine::Record& r) {
    auto t = std::make_shared<GamePause>(r.path);
    // Keeps the first instance, so the path checked later is that of the first record built even
    // if the factory function were called again.
    if (!built) built = t;
    return t;
  });
  tarsa::TemplateRegistry::Products().Add("GameProducts",
                                          [](const engine::Record&) { return std::make_shared<GameProducts>(); });
  auto write = [&](const std::string& name, const std::string& json) {
    std::ofstream(assets / "Resources" / "TarsaSDK" / (name + ".json")) << json;
  };
  // Both pause records name the same class and differ only in their path. The choice between them
  // therefore shows the order of the search, and exactly one success line is expected for the two.
  write("APause", R"({"kind": "PauseTemplate", "class": "GamePause"})");
  write("BPause", R"({"kind": "PauseTemplate", "class": "GamePause"})");
  write("Shop", R"({"kind": "ProductsTemplate", "class": "GameProducts"})");
  withSdk = true;
  Start();
  ASSERT_TRUE(TarsaSDK::IsInitialized()) << testing::PrintToString(log.Texts());
  auto lines = StartupLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "BootstrapFactory: Custom pause template load success."), 1);
  auto shop = std::find(lines.begin(), lines.end(), "BootstrapFactory: Custom products template load success.");
  ASSERT_NE(shop, lines.end());
  // The count must come directly after the success line, hence the look at the next element.
  EXPECT_EQ(*(shop + 1), "BootstrapFactory: Custom products template contains 3 products.");
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->name, "TarsaSDK/APause") << "the first record by path is used";
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "BootstrapFactory: Custom pause template not found."), 0);

  // A record naming a class nobody registered stops start-up with the file and the field.
  engine.reset();
  log.Clear();
  // BPause now names an unregistered class, and APause is removed because it sorts first and would
  // be used in its place.
  write("BPause", R"({"kind": "PauseTemplate", "class": "Nobody"})");
  std::filesystem::remove(assets / "Resources" / "TarsaSDK" / "APause.json");
  Start();
  EXPECT_FALSE(TarsaSDK::IsInitialized());
  EXPECT_TRUE(log.Contains("BPause.json: field 'class': no template class 'Nobody' is registered"))
      << testing::PrintToString(log.Texts());
  // The registries are reached through static calls and outlast the fixture, and the pause
  // function refers to a local of this test. Emptying them keeps both classes out of later tests.
  tarsa::TemplateRegistry::Pause().Clear();
  tarsa::TemplateRegistry::Products().Clear();
}
}  // namespace
