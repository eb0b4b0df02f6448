// GameReadyWrapper: the base of platform providers of the game-ready signal. Logs the call and,
// outside the development tools, hands it to GameIsReadyExtern.
#pragma once

#include <memory>

#include "CoreInterfaces/IEventAggregator.h"
#include "Interfaces/Analytics/IAnalytics.h"

namespace tarsa {

class GameReadyWrapper : public IGameReady {
 public:
  void GameIsReady() final;

 protected:
  explicit GameReadyWrapper(std::shared_ptr<IEventAggregator> eventAggregator);
  virtual void GameIsReadyExtern() = 0;

  std::shared_ptr<IEventAggregator> eventAggregator;
};

}  // namespace tarsa
