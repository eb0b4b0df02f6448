// DecoyGameplayReporter: the stand-by gameplay start/stop reports; they only log.
#pragma once

#include <memory>

#include "CoreInterfaces/IEventAggregator.h"
#include "Interfaces/Analytics/IAnalytics.h"

namespace tarsa {

class DecoyGameplayReporter final : public IGameplayReporter {
 public:
  explicit DecoyGameplayReporter(std::shared_ptr<IEventAggregator> eventAggregator);
  void GameplayStart() override;  // "GameplayStart called."
  void GameplayStop() override;   // "GameplayStop called."

 private:
  std::shared_ptr<IEventAggregator> eventAggregator;
};

}  // namespace tarsa
