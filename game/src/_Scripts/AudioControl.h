// The sound switch: a button image, the game's mixer, and the "sound" preference.
#pragma once

#include <string>

#include "engine/Engine.h"
#include "engine/Ui.h"

namespace game {

class AudioControl : public engine::Component {
 public:
  // The fields and operations scene files may name.
  static void Describe(engine::ComponentFields<AudioControl>& fields);

  std::string audioOn;   // sprite when the sound is on
  std::string audioOff;  // sprite when it is off
  engine::ComponentRef<engine::UiImage> audioButton;
  engine::AudioMixer* mixer = nullptr;
  std::string mixerParameter = "MasterVolume";

  void Start() override;
  void SetAudio(bool on);
  void ToggleSound();
};

}  // namespace game
