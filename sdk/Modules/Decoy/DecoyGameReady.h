// DecoyGameReady: the stand-by game-ready signal; it only logs.
#pragma once

#include <memory>

#include "CoreInterfaces/IEventAggregator.h"
#include "Interfaces/Analytics/IAnalytics.h"

namespace tarsa {

class DecoyGameReady final : public IGameReady {
 public:
  explicit DecoyGameReady(std::shared_ptr<IEventAggregator> eventAggregator);
  void GameIsReady() override;  // "GameIsReady called."

 private:
  std::shared_ptr<IEventAggregator> eventAggregator;
};

}  // namespace tarsa
