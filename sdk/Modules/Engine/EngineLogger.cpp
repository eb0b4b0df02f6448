/*
 * Writes SDK log records to the engine log by two routes: direct ILogger calls, and
 * LoggerSharedEvent records delivered by the bus. Both end in Print, which applies the editor
 * switch and builds the line. Create is the entry point, since the constructor alone does not
 * subscribe the logger.
 */
#include "Modules/Engine/EngineLogger.h"

#include <engine/Engine.h>

#include "CoreInterfaces/Errors.h"
#include "CoreInterfaces/InsideEditor.h"

namespace tarsa {

std::shared_ptr<EngineLogger> EngineLogger::Create(const std::shared_ptr<IEventAggregator>& bus,
                                                   std::shared_ptr<const RuntimeSettings> settings) {
  if (!bus) throw MissingObjectError("EngineLogger needs an event bus.");
  // Asked once and kept for the logger's whole life, unlike the EditorLogger setting, which Print
  // reads again for each line.
  const bool isEditor = InsideEditor();
  auto logger = std::make_shared<EngineLogger>(Token{}, bus, std::move(settings), isEditor);
  // Subscribing takes a shared_ptr to the logger, so it has to follow make_shared and cannot move
  // into the constructor.
  bus->Subscribe<LoggerSharedEvent>(logger);
  return logger;
}

EngineLogger::EngineLogger(Token, const std::shared_ptr<IEventAggregator>& bus,
                           std::shared_ptr<const RuntimeSettings> settings, bool isEditor)
    : eventAggregator(bus), runtimeSettings(std::move(settings)), isEditor_(isEditor) {
  if (!runtimeSettings) throw MissingObjectError("EngineLogger needs the RuntimeSettings record.");
  // Emptying both strings here lets Print use one expression for both cases: outside the editor,
  // source "Audio" and message "ready" give "Audio: ready".
  if (!isEditor_) {
    editorPrefix.clear();
    editorPostfix.clear();
  }
}

EngineLogger::~EngineLogger() {
  // If the bus is already gone, lock() gives null and there is nothing to unsubscribe from. The
  // logger is passed by reference because no new shared_ptr to it can be obtained during
  // destruction.
  if (auto bus = eventAggregator.lock()) bus->Unsubscribe<LoggerSharedEvent>(*this);
}

void EngineLogger::Print(const std::string& source, const std::string& message, engine::LogLevel level) const {
  // The switch counts only in the editor, and there it silences errors as well as messages.
  if (isEditor_ && !runtimeSettings->EditorLogger) return;
  engine::Log::Write(level, editorPrefix + source + editorPostfix + ": " + message);
}

void EngineLogger::Message(const std::string& source, const std::string& message) {
  Print(source, message, engine::LogLevel::Info);
}
void EngineLogger::Message(LogSender source, const std::string& message) {
  Print(source.Name(), message, engine::LogLevel::Info);
}
void EngineLogger::Warning(const std::string& source, const std::string& message) {
  Print(source, message, engine::LogLevel::Warning);
}
void EngineLogger::Warning(LogSender source, const std::string& message) {
  Print(source.Name(), message, engine::LogLevel::Warning);
}
void EngineLogger::Error(const std::string& source, const std::string& message) {
  Print(source, message, engine::LogLevel::Error);
}
void EngineLogger::Error(LogSender source, const std::string& message) {
  Print(source.Name(), message, engine::LogLevel::Error);
}

void EngineLogger::OnEvent(const LoggerSharedEvent& e) {
  switch (e.eventType) {
    case EventType::Message:
      Print(e.sourceName, e.message, engine::LogLevel::Info);
      break;
    case EventType::Warning:
      Print(e.sourceName, e.message, engine::LogLevel::Warning);
      break;
    default:
      Print(e.sourceName, e.message, engine::LogLevel::Error);
      break;
  }
}

}  // namespace tarsa
