/*
 * Builds log events for the three levels, each from a sender object or from a ready source name.
 * Both forms fill the same three fields and differ only in where sourceName comes from.
 */
#include "Modules/Core/SharedEvents.h"

namespace tarsa {

// The name is taken now and stored as text, so the event keeps no link to the sender and can
// outlive it.
LoggerSharedEvent LoggerSharedEvent::CreateMessage(LogSender sourceObject, std::string message) {
  return {sourceObject.Name(), EventType::Message, std::move(message)};
}
LoggerSharedEvent LoggerSharedEvent::CreateMessage(std::string sourceName, std::string message) {
  // Both strings are taken by value and moved on, so a caller passing temporaries pays for no
  // extra copy here.
  return {std::move(sourceName), EventType::Message, std::move(message)};
}
LoggerSharedEvent LoggerSharedEvent::CreateWarning(LogSender sourceObject, std::string message) {
  return {sourceObject.Name(), EventType::Warning, std::move(message)};
}
LoggerSharedEvent LoggerSharedEvent::CreateWarning(std::string sourceName, std::string message) {
  return {std::move(sourceName), EventType::Warning, std::move(message)};
}
LoggerSharedEvent LoggerSharedEvent::CreateError(LogSender sourceObject, std::string message) {
  return {sourceObject.Name(), EventType::Error, std::move(message)};
}
LoggerSharedEvent LoggerSharedEvent::CreateError(std::string sourceName, std::string message) {
  return {std::move(sourceName), EventType::Error, std::move(message)};
}

}  // namespace tarsa
