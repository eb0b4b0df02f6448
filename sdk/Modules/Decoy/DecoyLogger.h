// DecoyLogger: the stand-by logger. It does not subscribe, so log records published while it is
// the chosen logger are dropped by the bus; its own operations return at once.
#pragma once

#include "CoreInterfaces/ILogger.h"

namespace tarsa {

class DecoyLogger final : public ILogger {
 public:
  void Message(const std::string&, const std::string&) override {}
  void Message(LogSender, const std::string&) override {}
  void Warning(const std::string&, const std::string&) override {}
  void Warning(LogSender, const std::string&) override {}
  void Error(const std::string&, const std::string&) override {}
  void Error(LogSender, const std::string&) override {}
};

}  // namespace tarsa
