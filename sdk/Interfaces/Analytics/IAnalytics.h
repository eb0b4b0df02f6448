// IAnalytics: the game-ready signal, named event reports and gameplay start/stop, together.
#pragma once

#include <any>
#include <map>
#include <string>

#include "Interfaces/Analytics/EventStatus.h"

namespace tarsa {

using EventParameters = std::map<std::string, std::any>;

class IGameReady {
 public:
  virtual ~IGameReady() = default;
  // The game has loaded and can be played.
  virtual void GameIsReady() = 0;
};

class IEventsReporter {
 public:
  virtual ~IEventsReporter() = default;
  virtual void Report(const std::string& eventName) = 0;
  virtual void Report(const std::string& eventName, EventStatus eventStatus) = 0;
  virtual void Report(const std::string& eventName, const EventParameters& eventParameters) = 0;
};

class IGameplayReporter {
 public:
  virtual ~IGameplayReporter() = default;
  virtual void GameplayStart() = 0;
  virtual void GameplayStop() = 0;
};

class IAnalytics : public IGameReady, public IEventsReporter, public IGameplayReporter {};

}  // namespace tarsa
