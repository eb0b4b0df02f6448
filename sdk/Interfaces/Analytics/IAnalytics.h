// IAnalytics: the game-ready signal, named event reports and gameplay start/stop, together.
#pragma once

#include <any>
#include <map>
#include <string>

#include "EventStatus.h"

namespace tarsa {

// Named values sent with an event report.
using EventParameters = std::map<std::string, std::any>;

// The platform's signal that the game can be played.
class IGameReady {
 public:
  virtual ~IGameReady() = default;
  // The game has loaded and can be played.
  virtual void GameIsReady() = 0;
};

// Named events for the platform's analytics; the providers of this SDK log them.
class IEventsReporter {
 public:
  virtual ~IEventsReporter() = default;
  // Reports the event `eventName`.
  virtual void Report(const std::string& eventName) = 0;
  // Reports a stage of the event `eventName`.
  virtual void Report(const std::string& eventName, EventStatus eventStatus) = 0;
  // Reports the event `eventName` with parameters.
  virtual void Report(const std::string& eventName, const EventParameters& eventParameters) = 0;
};

// When the player is actually playing, for platforms that count it.
class IGameplayReporter {
 public:
  virtual ~IGameplayReporter() = default;
  // Play has begun (a level started, the game resumed).
  virtual void GameplayStart() = 0;
  // Play has stopped (a menu, a pause, the end of a level).
  virtual void GameplayStop() = 0;
};

// The analytics module: all three together.
class IAnalytics : public IGameReady, public IEventsReporter, public IGameplayReporter {};

}  // namespace tarsa
