// ILogger: direct logging operations of the chosen logger. Modules log over the bus
// (LoggerSharedEvent); these exist for code that holds the logger itself.
#pragma once

#include <string>

#include "LogSender.h"

namespace tarsa {

class ILogger {
 public:
  virtual ~ILogger() = default;
  // The sender forms name the source by the sender's most derived class ("AppodealAds").
  virtual void Message(const std::string& source, const std::string& message) = 0;
  // An information line from a module.
  virtual void Message(LogSender source, const std::string& message) = 0;
  // A warning line ("warning: " prefix) from `source`.
  virtual void Warning(const std::string& source, const std::string& message) = 0;
  // A warning line from a module.
  virtual void Warning(LogSender source, const std::string& message) = 0;
  // An error line ("error: " prefix) from `source`.
  virtual void Error(const std::string& source, const std::string& message) = 0;
  // An error line from a module.
  virtual void Error(LogSender source, const std::string& message) = 0;
};

}  // namespace tarsa
