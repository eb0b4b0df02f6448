// The audio, time-scale, date, cursor, device-kind and browser modules and their facades, on
// the headless engine with the pause template listening.
#include <engine/Engine.h>
#include <engine/headless/HeadlessBackend.h>
#include <gtest/gtest.h>

#include "Modules/Common/DeviceFacade.h"
#include "Modules/Common/TimeFacade.h"
#include "Modules/Core/EventAggregator.h"
#include "Modules/Core/PauseTemplate/DefaultPauseTemplate.h"
#include "Modules/Engine/EngineAudio.h"
#include "Modules/Engine/EngineDateTime.h"
#include "Modules/Engine/EngineDeviceBrowser.h"
#include "Modules/Engine/EngineDeviceCursor.h"
#include "Modules/Engine/EngineDeviceInfo.h"
#include "Modules/Engine/EngineTimeScale.h"
#include "pause/BusRecorder.h"

namespace tarsa {
namespace {

using testing::Listen;
using testing::LogRecorder;

// Checks the device-side modules against a live engine, with the pause template and a log recorder
// on the same bus. Tests act on a module, or play an ad through BeginAd and CloseAd, and then
// compare three things: the engine's state, the module's own answer and its log lines. During an
// ad the first two may differ, because the engine is held at silence or zero scale while the
// module remembers the request. The modules are not handed the engine, so the fixture's engine has
// to exist before a test builds one.
class DeviceModulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bus->Subscribe<LoggerSharedEvent>(logs);
    pause->Initialize(bus);
  }
  void BeginAd() { bus->Publish(AdsMasterEvent::interstitialBegin); }
  void CloseAd() { bus->Publish(AdsMasterEvent::interstitialClose); }
  // The module's own log lines, without the pause template's.
  std::vector<LoggerSharedEvent> LogsOf(const std::string& source) const {
    // Copies the matching events in the order they were published, so back() is the module's
    // latest line and size() counts its lines alone.
    std::vector<LoggerSharedEvent> out;
    for (const auto& e : logs->seen)
      if (e.sourceName == source) out.push_back(e);
    return out;
  }

  // Declared first, so it is constructed before the bus, recorder and pause template and destroyed
  // after them.
  engine::Engine engine{engine::EngineConfig{}};
  std::shared_ptr<EventAggregator> bus = std::make_shared<EventAggregator>();
  std::shared_ptr<LogRecorder> logs = std::make_shared<LogRecorder>();
  std::shared_ptr<DefaultPauseTemplate> pause = std::make_shared<DefaultPauseTemplate>();
};

// [SECTION] Audio and time scale go through the pause template

TEST_F(DeviceModulesTest, AudioVolumeIsAppliedAtOnceWhenFreeAndAfterThePauseOtherwise) {
  EngineAudio audio(bus);
  audio.SetVolume(0.5f);
  EXPECT_FLOAT_EQ(engine.Audio().Listener().volume, 0.5f);
  ASSERT_EQ(LogsOf("EngineAudio").size(), 1u);
  EXPECT_EQ(LogsOf("EngineAudio")[0].message, "Audio volume set to 0.5.");
  EXPECT_EQ(LogsOf("EngineAudio")[0].eventType, EventType::Message);

  BeginAd();
  // Both requests arrive while the ad holds the sound. They are logged at once but reach the
  // engine only when the ad closes: the volume reads 0 here and 0.25 after CloseAd.
  audio.SetVolume(0.25f);
  audio.SetPause(true);
  EXPECT_EQ(engine.Audio().Listener().volume, 0);
  EXPECT_EQ(LogsOf("EngineAudio").back().message, "Audio pause set to True.");
  CloseAd();
  EXPECT_FLOAT_EQ(engine.Audio().Listener().volume, 0.25f);
  EXPECT_TRUE(engine.Audio().Listener().pause);

  // The module answers what was asked of it, not what the game wrote to the engine since.
  engine.Audio().SetListenerVolume(0.9f);
  EXPECT_FLOAT_EQ(audio.Volume(), 0.25f);
  EXPECT_TRUE(audio.Pause());
}

TEST_F(DeviceModulesTest, TimeScaleStartsFromTheEngineAndIsHeldBackDuringAPause) {
  // Has to come before the module is built, since the module takes its starting scale from the
  // engine.
  engine.SetTimeScale(0.25);
  EngineTimeScale timeScale(bus);
  EXPECT_FLOAT_EQ(timeScale.Scale(), 0.25f);

  BeginAd();
  timeScale.SetScale(2);
  // The request for 2 is remembered and logged while the engine stays at 0; closing the ad applies
  // 2, not the 0.25 from before the ad.
  EXPECT_EQ(engine.TimeScale(), 0);
  EXPECT_EQ(LogsOf("EngineTimeScale").back().message, "Time scale set to 2.");
  CloseAd();
  EXPECT_EQ(engine.TimeScale(), 2);
}

// Both log lines write the value as a plain decimal, never with an exponent.
TEST_F(DeviceModulesTest, VolumeAndTimeScaleAreLoggedAsPlainDecimals) {
  EngineAudio audio(bus);
  EngineTimeScale timeScale(bus);
  // The values are picked to break common formatting: the shortest form from std::to_chars would
  // give 1e+05 and 1e-07 for the first two, and 0.3f widened to double shows extra digits such as
  // 0.300000012.
  const std::pair<float, const char*> values[] = {{100000, "100000"}, {1e-7f, "0.0000001"}, {0.3f, "0.3"}, {1, "1"}};
  for (const auto& [value, text] : values) {
    audio.SetVolume(value);
    timeScale.SetScale(value);
    EXPECT_EQ(LogsOf("EngineAudio").back().message, std::string("Audio volume set to ") + text + ".");
    EXPECT_EQ(LogsOf("EngineTimeScale").back().message, std::string("Time scale set to ") + text + ".");
  }
}

// [SECTION] Cursor

TEST_F(DeviceModulesTest, CursorStartsFromTheEngineAnnouncesChangesAndNeverWritesTheEngine) {
  engine.Cursor().visible = false;
  engine.Cursor().lockState = engine::CursorLockMode::Confined;
  auto events = Listen<CursorMasterEvent>(*bus);
  EngineDeviceCursor cursor(bus);
  EXPECT_FALSE(cursor.CursorVisible());
  EXPECT_EQ(cursor.CursorLock(), CursorLockMode::Confined);

  cursor.SetCursorVisible(true);
  cursor.SetCursorLock(CursorLockMode::Locked);
  // An event carries the whole cursor state, not just the changed half. The first call changes
  // visibility and still reports the lock as 2 (Confined); the second reports visible again, with
  // the lock now 1 (Locked).
  EXPECT_EQ(events->seen, (std::vector<CursorMasterEvent>{{true, 2}, {true, 1}}));
  // The engine keeps the values set at the top, so applying a change is left to whoever listens
  // for the event.
  EXPECT_FALSE(engine.Cursor().visible);
  EXPECT_EQ(engine.Cursor().lockState, engine::CursorLockMode::Confined);
  EXPECT_TRUE(LogsOf("EngineDeviceCursor").empty());
}

// [SECTION] Device kind

struct DeviceCase {
  const char* name;
  engine::RuntimePlatform platform;
  const char* model;
  bool isMobile;
  bool editor;
  DeviceType expectedType;
  // Differs from isMobile in the editor row alone, where the settings override what the engine
  // reports.
  bool expectedMobile;
};

TEST_F(DeviceModulesTest, DeviceTypeByPlatformAndEditorSettings) {
  using engine::RuntimePlatform;
  auto settings = std::make_shared<RuntimeSettings>();
  // Contradicts the editor row on purpose: its platform is Linux and isMobile is false, so an
  // iPhone answer there can come only from these settings, and the other rows show that they are
  // ignored outside the editor.
  settings->EditorDeviceType = DeviceType::Mobile_IPhone;
  settings->EditorDeviceIsMobile = true;
  // IPhonePlayer covers both phones and tablets, so the model decides: "iPad13,4" is an iPad,
  // while "iPhone15,2" and the lower-case "ipad" both end as iPhone because the match is
  // case-sensitive.
  const DeviceCase cases[] = {
      {"linux", RuntimePlatform::LinuxPlayer, "Linux PC", false, false, DeviceType::Computer_Linux, false},
      {"android", RuntimePlatform::Android, "Pixel", true, false, DeviceType::Mobile_Android, true},
      {"ipad", RuntimePlatform::IPhonePlayer, "iPad13,4", true, false, DeviceType::Mobile_IPad, true},
      {"iphone", RuntimePlatform::IPhonePlayer, "iPhone15,2", true, false, DeviceType::Mobile_IPhone, true},
      {"ipad in lower case is no iPad", RuntimePlatform::IPhonePlayer, "ipad", true, false, DeviceType::Mobile_IPhone,
       true},
      {"windows", RuntimePlatform::WindowsPlayer, "PC", false, false, DeviceType::Computer_Windows, false},
      {"mac", RuntimePlatform::OSXPlayer, "Mac", false, false, DeviceType::Computer_Mac, false},
      {"web", RuntimePlatform::WebGLPlayer, "", false, false, DeviceType::Unknown, false},
      {"editor follows the settings", RuntimePlatform::LinuxEditor, "Linux PC", false, true, DeviceType::Mobile_IPhone,
       true},
  };
  // Built once for all rows, so Type and IsMobile must read the engine at each call; values cached
  // at construction would fail from the second row on.
  EngineDeviceInfo info(settings);
  for (const DeviceCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine.App().platform = c.platform;
    engine.App().deviceModel = c.model;
    engine.App().isMobile = c.isMobile;
    engine.App().isEditor = c.editor;
    EXPECT_EQ(info.Type(), c.expectedType);
    EXPECT_EQ(info.IsMobile(), c.expectedMobile);
  }
}

TEST(DeviceKindOnTheHeadlessBackend, PhoneEmulationIsAnAndroidPhoneAndTheDesktopIsLinux) {
  const std::pair<engine::DeviceKind, DeviceType> runs[] = {{engine::DeviceKind::Desktop, DeviceType::Computer_Linux},
                                                            {engine::DeviceKind::Phone, DeviceType::Mobile_Android}};
  for (const auto& [device, expected] : runs) {
    engine::HeadlessDef def;
    def.device = device;
    // The engine is given a plain pointer to the backend, so the backend is declared first and
    // therefore outlives it.
    engine::HeadlessBackend backend(def);
    engine::Engine engine{engine::EngineConfig{}};
    engine.SetBackend(&backend);
    const EngineDeviceInfo info(std::make_shared<RuntimeSettings>());
    EXPECT_EQ(info.Type(), expected);
    EXPECT_EQ(info.IsMobile(), device == engine::DeviceKind::Phone);
  }
}

// [SECTION] Browser, date, facades

TEST_F(DeviceModulesTest, FacadesForwardToTheEngineModules) {
  auto settings = std::make_shared<RuntimeSettings>();
  DeviceFacade device(std::make_shared<EngineDeviceInfo>(settings), std::make_shared<EngineDeviceCursor>(bus),
                      std::make_shared<EngineDeviceBrowser>(bus));
  // Holds &, $ and parentheses, which a shell would interpret; the engine must receive the address
  // as one unchanged string.
  const std::string url = "https://example.com/game?ref=menu&x=$(reboot)";
  device.OpenURL(url);
  EXPECT_EQ(engine.App().openedUrls, std::vector<std::string>{url});
  ASSERT_EQ(LogsOf("EngineDeviceBrowser").size(), 1u);
  EXPECT_EQ(LogsOf("EngineDeviceBrowser")[0].message, "Open URL " + url + ".");
  EXPECT_EQ(device.Type(), DeviceType::Computer_Linux);
  device.SetCursorVisible(false);
  EXPECT_FALSE(device.CursorVisible());

  TimeFacade time(std::make_shared<EngineTimeScale>(bus), std::make_shared<EngineDateTime>());
  // No ad is running, so the pause template lets the scale through to the engine at once.
  time.SetScale(0.5f);
  EXPECT_EQ(engine.TimeScale(), 0.5);
  EXPECT_FLOAT_EQ(time.Scale(), 0.5f);
}

TEST_F(DeviceModulesTest, TheDateIsTheEngineWallClockAndNoDateIsAHoliday) {
  EngineDateTime dateTime;
  using namespace std::chrono;
  // New Year's Eve, Halloween, an Easter Sunday and an ordinary day.
  for (const auto day : {sys_days{2025y / December / 31}, sys_days{2025y / October / 31}, sys_days{2025y / April / 20},
                         sys_days{2025y / June / 3}}) {
    // Noon rather than a bare date: CurrentDate must return the same time point as the clock,
    // including the time of day.
    engine.Clock().Set(day + 12h);
    EXPECT_EQ(dateTime.CurrentDate(), engine.Clock().Now());
    EXPECT_EQ(dateTime.CurrentHoliday(), HolidayType::None);
  }
}

}  // namespace
}  // namespace tarsa
