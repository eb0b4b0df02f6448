// EngineAudio: the audio module on the engine's global listener.
//
// It does not touch the listener itself: a set value is logged and announced as an
// AudioMasterEvent, and the pause template (the listener's owner while the SDK pauses the game)
// applies it. The getters answer what was last asked for, not what the engine holds now.
#pragma once

#include <memory>

#include "CoreInterfaces/IEventAggregator.h"
#include "Interfaces/Audio/IAudio.h"

namespace tarsa {

class EngineAudio final : public IAudio {
 public:
  // Starts from the running engine's listener volume and pause state.
  explicit EngineAudio(std::shared_ptr<IEventAggregator> eventAggregator);

  float Volume() const override { return volume; }
  // Logs "Audio volume set to {0}." and publishes AudioMasterEvent(volume, pause).
  void SetVolume(float value) override;
  bool Pause() const override { return pause; }
  // Logs "Audio pause set to {0}." and publishes AudioMasterEvent(volume, pause).
  void SetPause(bool value) override;

 private:
  float volume = 1.0f;
  bool pause = false;
  std::shared_ptr<IEventAggregator> eventAggregator;
};

}  // namespace tarsa
