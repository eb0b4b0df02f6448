// EngineTimeScale: the time-scale module on the engine's global time scale.
//
// Like the audio module it only records and announces (TimeMasterEvent); the pause template
// applies the value when the game is not paused and keeps it for the next resume otherwise.
#pragma once

#include <memory>

#include "CoreInterfaces/IEventAggregator.h"
#include "Interfaces/Time/ITimeScaleState.h"

namespace tarsa {

class EngineTimeScale final : public ITimeScaleState {
 public:
  // Starts from the running engine's time scale.
  explicit EngineTimeScale(std::shared_ptr<IEventAggregator> eventAggregator);

  float Scale() const override { return scale; }
  // Logs "Time scale set to {0}." and publishes TimeMasterEvent(value).
  void SetScale(float value) override;

 private:
  std::shared_ptr<IEventAggregator> eventAggregator;
  float scale = 1.0f;
};

}  // namespace tarsa
