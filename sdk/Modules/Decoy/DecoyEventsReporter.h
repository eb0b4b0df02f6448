// DecoyEventsReporter: the stand-by analytics events; each report becomes one log line (the
// parameters of a dictionary report are not logged).
#pragma once

#include <memory>

#include "CoreInterfaces/IEventAggregator.h"
#include "Interfaces/Analytics/IAnalytics.h"

namespace tarsa {

class DecoyEventsReporter final : public IEventsReporter {
 public:
  explicit DecoyEventsReporter(std::shared_ptr<IEventAggregator> eventAggregator);

  void Report(const std::string& eventName) override;
  void Report(const std::string& eventName, EventStatus eventStatus) override;
  void Report(const std::string& eventName, const EventParameters& eventParameters) override;

 private:
  void Log(const std::string& message);
  std::shared_ptr<IEventAggregator> eventAggregator;
};

}  // namespace tarsa
