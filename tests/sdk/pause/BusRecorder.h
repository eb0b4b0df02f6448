// Test helpers: subscribers that keep what the bus delivered to them.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CoreInterfaces/IEventAggregator.h"
#include "Modules/Core/MasterEvents.h"
#include "Modules/Core/SharedEvents.h"

namespace tarsa::testing {

template <class T>
class Recorder final : public ISubscriber<T> {
 public:
  void OnEvent(const T& e) override { seen.push_back(e); }
  std::vector<T> seen;
};

template <class T>
std::shared_ptr<Recorder<T>> Listen(IEventAggregator& bus) {
  auto recorder = std::make_shared<Recorder<T>>();
  bus.Subscribe<T>(recorder);
  return recorder;
}

// PauseMasterEvent carries the template's live set: keep what it held at delivery time.
struct PauseSnapshot {
  bool pauseValue;
  std::set<EventSource> sources;
  const std::set<EventSource>* set;
  friend bool operator==(const PauseSnapshot& a, const PauseSnapshot& b) {
    return a.pauseValue == b.pauseValue && a.sources == b.sources;
  }
};

class PauseRecorder final : public ISubscriber<PauseMasterEvent> {
 public:
  void OnEvent(const PauseMasterEvent& e) override {
    seen.push_back({e.pauseValue, *e.pauseSources, e.pauseSources.get()});
  }
  std::vector<PauseSnapshot> seen;
};

// The texts of the log records, in order ("Source: message" is the logger's business).
class LogRecorder final : public ISubscriber<LoggerSharedEvent> {
 public:
  void OnEvent(const LoggerSharedEvent& e) override { seen.push_back(e); }
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& e : seen) out.push_back(e.message);
    return out;
  }
  std::vector<LoggerSharedEvent> seen;
};

}  // namespace tarsa::testing
