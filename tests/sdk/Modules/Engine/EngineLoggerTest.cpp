// The engine logger's line format, levels, development-mode mark-up and switch; the decoy.
#include <engine/Engine.h>
#include <engine/Log.h>
#include <gtest/gtest.h>

#include "CoreInterfaces/Errors.h"
#include "Modules/Core/EventAggregator.h"
#include "Modules/Decoy/DecoyLogger.h"
#include "Modules/Engine/EngineLogger.h"

namespace fixtures {
// Checks what reaches the engine's log when logger records are published on the bus or the logger
// is called directly. LoggerSetup wires an engine, a bus, a shared settings record and an
// EngineLogger together, and its LogCapture collects the printed lines for comparison. The outcome
// depends on whether the engine runs as the editor and, in that case, on the EditorLogger setting.
// TarsaSDK lives in a namespace of its own and lends its class name to the senders passed as
// pointers; lines show that name without the namespace.
class TarsaSDK {
 public:
  virtual ~TarsaSDK() = default;
};
}  // namespace fixtures

namespace tarsa {
namespace {

using engine::LogLevel;
using engine::LogLine;

// Members are destroyed in reverse order of declaration, so the capture goes first and the engine
// outlives the logger and the bus.
struct LoggerSetup {
  static engine::EngineConfig Config(bool editor) {
    engine::EngineConfig config;
    config.editor = editor;
    return config;
  }
  // All members are initialised before the body runs, so the bus and settings exist when Create
  // needs them, and the capture already listens while the logger is being made.
  explicit LoggerSetup(bool editor, bool editorLogger = true) : engine(Config(editor)) {
    settings->EditorLogger = editorLogger;
    logger = EngineLogger::Create(bus, settings);
  }
  engine::Engine engine;
  std::shared_ptr<EventAggregator> bus = std::make_shared<EventAggregator>();
  std::shared_ptr<RuntimeSettings> settings = std::make_shared<RuntimeSettings>();
  std::shared_ptr<EngineLogger> logger;
  engine::LogCapture capture;
};

TEST(EngineLogger, OnADeviceALineIsSourceColonBlankMessage) {
  LoggerSetup s(/*editor=*/false);
  const fixtures::TarsaSDK sdk;
  s.bus->Publish(LoggerSharedEvent::CreateMessage(&sdk, "Broadcasting constructor success."));
  s.bus->Publish(LoggerSharedEvent::CreateWarning("AdsWrapper", "w"));
  s.bus->Publish(LoggerSharedEvent::CreateError("AdsWrapper", "e"));
  // An empty message does not suppress the line: source, colon and blank are still printed.
  s.bus->Publish(LoggerSharedEvent::CreateMessage("Empty", ""));
  EXPECT_EQ(s.capture.Lines(), (std::vector<LogLine>{{LogLevel::Info, "TarsaSDK: Broadcasting constructor success."},
                                                     {LogLevel::Warning, "AdsWrapper: w"},
                                                     {LogLevel::Error, "AdsWrapper: e"},
                                                     {LogLevel::Info, "Empty: "}}));
}

TEST(EngineLogger, RecordsOfAnyOtherTypeArePrintedAtErrorLevel) {
  LoggerSetup s(false);
  s.bus->Publish(LoggerSharedEvent("Odd", EventType::Success, "x"));
  // The cast makes a value that none of the factories used here sets. Such a record is printed as
  // an error instead of being dropped.
  s.bus->Publish(LoggerSharedEvent("Odd", static_cast<EventType>(99), "y"));
  EXPECT_EQ(s.capture.Lines(), (std::vector<LogLine>{{LogLevel::Error, "Odd: x"}, {LogLevel::Error, "Odd: y"}}));
}

TEST(EngineLogger, InsideTheDevelopmentToolsTheSourceIsMarkedUp) {
  LoggerSetup s(/*editor=*/true, /*editorLogger=*/true);
  s.bus->Publish(LoggerSharedEvent::CreateMessage("TarsaSDK", "hello"));
  // A direct call takes no trip over the bus but must get the same mark-up as a published record.
  s.logger->Warning("Direct", "call");
  EXPECT_EQ(s.capture.Lines(), (std::vector<LogLine>{{LogLevel::Info, "<color=white><b>TarsaSDK</b></color>: hello"},
                                                     {LogLevel::Warning, "<color=white><b>Direct</b></color>: call"}}));
}

TEST(EngineLogger, InsideTheDevelopmentToolsTheSwitchSilencesEveryLevel) {
  LoggerSetup s(/*editor=*/true, /*editorLogger=*/false);
  for (auto type : {EventType::Message, EventType::Warning, EventType::Error})
    s.bus->Publish(LoggerSharedEvent("TarsaSDK", type, "quiet"));
  // The switch has to silence direct calls too, so it cannot be tested only where bus records
  // arrive.
  s.logger->Error("Direct", "quiet");
  EXPECT_TRUE(s.capture.Lines().empty());
  // The switch is read at print time: the settings record is shared and may change.
  s.settings->EditorLogger = true;
  s.bus->Publish(LoggerSharedEvent::CreateMessage("TarsaSDK", "loud"));
  EXPECT_EQ(s.capture.Lines().size(), 1u);
}

// The setting is false as in the test before, yet the line is printed: the switch counts only when
// the engine runs as the editor.
TEST(EngineLogger, OnADeviceTheSwitchIsIgnored) {
  LoggerSetup s(/*editor=*/false, /*editorLogger=*/false);
  s.bus->Publish(LoggerSharedEvent::CreateMessage("TarsaSDK", "printed"));
  EXPECT_EQ(s.capture.Texts(), std::vector<std::string>{"TarsaSDK: printed"});
}

TEST(EngineLogger, DirectOperationsNameSendersLikeTheFactories) {
  LoggerSetup s(false);
  const fixtures::TarsaSDK sdk;
  s.logger->Message(&sdk, "m");
  s.logger->Error(&sdk, "e");
  EXPECT_EQ(s.capture.Lines(),
            (std::vector<LogLine>{{LogLevel::Info, "TarsaSDK: m"}, {LogLevel::Error, "TarsaSDK: e"}}));
  // The cast gives the null pointer a type, so the form for sender objects is chosen. Without an
  // object there is no class to name, and the call throws instead of printing.
  EXPECT_THROW(s.logger->Warning(static_cast<const fixtures::TarsaSDK*>(nullptr), "w"), MissingObjectError);
}

// The bus holds the logger and the logger holds the bus only weakly: dropping every other
// reference keeps it printing, and dropping the bus releases both (no cycle to leak).
TEST(EngineLogger, LivesAsLongAsTheBusHoldsIt) {
  LoggerSetup s(false);
  // Watches the logger without owning it; a shared pointer here would keep it alive past the bus
  // and the last check would fail.
  std::weak_ptr<EngineLogger> watch = s.logger;
  s.logger.reset();
  s.bus->Publish(LoggerSharedEvent::CreateWarning("Still", "here"));
  EXPECT_EQ(s.capture.Texts(), std::vector<std::string>{"Still: here"});
  s.bus.reset();
  EXPECT_TRUE(watch.expired());
}

// LoggerSetup would create an engine, so the parts are put together by hand. With EditorLogger
// off, editor rules would print nothing; the plain line shows that a missing engine counts as a
// device.
TEST(EngineLogger, WithoutARunningEngineItBehavesAsOnADevice) {
  auto bus = std::make_shared<EventAggregator>();
  auto settings = std::make_shared<RuntimeSettings>();
  settings->EditorLogger = false;
  auto logger = EngineLogger::Create(bus, settings);
  engine::LogCapture capture;
  bus->Publish(LoggerSharedEvent::CreateMessage("TarsaSDK", "m"));
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"TarsaSDK: m"});
}

// With the decoy chosen nobody subscribes: a published warning is dropped without a word.
TEST(DecoyLogger, PrintsNothingAndDoesNotSubscribe) {
  engine::LogCapture capture;
  auto bus = std::make_shared<EventAggregator>();
  DecoyLogger decoy;
  bus->Publish(LoggerSharedEvent::CreateWarning("AdsWrapper", "dropped"));
  decoy.Warning("AdsWrapper", "dropped");
  // EngineLogger throws for a null sender, while the decoy accepts it, because it has no line to
  // print and needs no name.
  decoy.Error(static_cast<const fixtures::TarsaSDK*>(nullptr), "dropped");
  EXPECT_EQ(bus->SubscriberCount<LoggerSharedEvent>(), 0u);
  EXPECT_TRUE(capture.Lines().empty());
}

}  // namespace
}  // namespace tarsa
