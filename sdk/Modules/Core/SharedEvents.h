// Shared events: reports that many modules send to one receiver.
#pragma once

#include <string>

#include "CoreInterfaces/LogSender.h"
#include "Modules/Core/EventEnums.h"

namespace tarsa {

// One log line on its way to the logger. eventType is Message, Warning or Error.
struct LoggerSharedEvent {
  std::string sourceName;
  EventType eventType;
  std::string message;

  LoggerSharedEvent(std::string sourceName, EventType type, std::string message)
      : sourceName(std::move(sourceName)), eventType(type), message(std::move(message)) {}
  friend bool operator==(const LoggerSharedEvent&, const LoggerSharedEvent&) = default;

  // The sender forms name the source by the short name of the sender's most derived class and
  // throw MissingObjectError for an absent sender.
  static LoggerSharedEvent CreateMessage(LogSender sourceObject, std::string message);
  static LoggerSharedEvent CreateMessage(std::string sourceName, std::string message);
  static LoggerSharedEvent CreateWarning(LogSender sourceObject, std::string message);
  static LoggerSharedEvent CreateWarning(std::string sourceName, std::string message);
  static LoggerSharedEvent CreateError(LogSender sourceObject, std::string message);
  static LoggerSharedEvent CreateError(std::string sourceName, std::string message);
};

// A pause source starting or ending, for the pause template.
struct PauseSharedEvent {
  EventSource eventSource;
  bool pauseValue;

  constexpr PauseSharedEvent(EventSource source, bool value) : eventSource(source), pauseValue(value) {}
  static constexpr PauseSharedEvent CreatePauseValue(EventSource source, bool value) { return {source, value}; }
  friend constexpr bool operator==(const PauseSharedEvent&, const PauseSharedEvent&) = default;
};

}  // namespace tarsa
