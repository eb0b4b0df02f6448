// AnalyticsFacade: one IAnalytics over its three reporters, each call passed on unchanged.
#pragma once

#include <memory>

#include "Interfaces/Analytics/IAnalytics.h"

namespace tarsa {

// GameIsReady goes to one reporter, the three Report overloads to another and the gameplay pair to
// the third. Nothing is queued, filtered or paired here, so a repeated GameplayStart reaches its
// reporter as often as it is made.
class AnalyticsFacade final : public IAnalytics {
 public:
  AnalyticsFacade(std::shared_ptr<IGameReady> gameReady, std::shared_ptr<IEventsReporter> eventsReporter,
                  std::shared_ptr<IGameplayReporter> gameplayReporter);

  void GameIsReady() override { gameReady->GameIsReady(); }
  void Report(const std::string& eventName) override { eventsReporter->Report(eventName); }
  void Report(const std::string& eventName, EventStatus eventStatus) override {
    eventsReporter->Report(eventName, eventStatus);
  }
  void Report(const std::string& eventName, const EventParameters& eventParameters) override {
    eventsReporter->Report(eventName, eventParameters);
  }
  void GameplayStart() override { gameplayReporter->GameplayStart(); }
  void GameplayStop() override { gameplayReporter->GameplayStop(); }

 private:
  // Non-null once the constructor has returned, which the unchecked calls above rely on. Shared
  // ownership keeps the reporters alive as long as the facade.
  std::shared_ptr<IGameReady> gameReady;
  std::shared_ptr<IEventsReporter> eventsReporter;
  std::shared_ptr<IGameplayReporter> gameplayReporter;
};

}  // namespace tarsa
