// EngineLogger: prints the SDK's log records to the engine log as "source: message".
//
// Inside the development tools the source is wrapped in the console's mark-up
// ("<color=white><b>TarsaSDK</b></color>: ...") and RuntimeSettings.EditorLogger switches all
// printing off; on a device the line is plain and always printed.
#pragma once

#include <engine/Log.h>

#include <memory>
#include <string>

#include "CoreInterfaces/IEventAggregator.h"
#include "CoreInterfaces/ILogger.h"
#include "Modules/Core/RuntimeSettings.h"
#include "Modules/Core/SharedEvents.h"

namespace tarsa {

class EngineLogger final : public ILogger, public ISubscriber<LoggerSharedEvent> {
  struct Token {};

 public:
  // Builds the logger and subscribes it to LoggerSharedEvent on `eventAggregator`. Whether the
  // application runs inside the development tools is asked of the running engine (none: no).
  static std::shared_ptr<EngineLogger> Create(const std::shared_ptr<IEventAggregator>& eventAggregator,
                                              std::shared_ptr<const RuntimeSettings> runtimeSettings);
  EngineLogger(Token, const std::shared_ptr<IEventAggregator>& eventAggregator,
               std::shared_ptr<const RuntimeSettings> runtimeSettings, bool isEditor);
  ~EngineLogger() override;
  EngineLogger(const EngineLogger&) = delete;
  EngineLogger& operator=(const EngineLogger&) = delete;

  void Message(const std::string& source, const std::string& message) override;
  void Message(LogSender source, const std::string& message) override;
  void Warning(const std::string& source, const std::string& message) override;
  void Warning(LogSender source, const std::string& message) override;
  void Error(const std::string& source, const std::string& message) override;
  void Error(LogSender source, const std::string& message) override;

  // Message records at information level, Warning at warning level, everything else at error.
  void OnEvent(const LoggerSharedEvent& eventToHandle) override;

 private:
  void Print(const std::string& source, const std::string& message, engine::LogLevel level) const;

  std::string editorPrefix = "<color=white><b>";
  std::string editorPostfix = "</b></color>";
  // Weak: the bus holds this logger, and a strong pointer back would keep both alive forever.
  std::weak_ptr<IEventAggregator> eventAggregator;
  std::shared_ptr<const RuntimeSettings> runtimeSettings;
  bool isEditor_;
};

}  // namespace tarsa
