/*
 * Keeps the button sprite, the mixer level and the saved "sound" preference in step by sending
 * both the scene start and the toggle through SetAudio.
 */
#include "_Scripts/AudioControl.h"

#include "Master/TarsaSDK.h"
#include "engine/Registry.h"

namespace game {

void AudioControl::Describe(engine::ComponentFields<AudioControl>& fields) {
  fields.Field("audioOn", &AudioControl::audioOn)
      .Field("audioOff", &AudioControl::audioOff)
      .Field("audioButton", &AudioControl::audioButton)
      .Field("mixer", &AudioControl::mixer)
      .Field("mixerParameter", &AudioControl::mixerParameter)
      .Method("ToggleSound", &AudioControl::ToggleSound);
}

void AudioControl::Start() {
  auto prefs = tarsa::TarsaSDK::Prefs();
  // With no saved choice the sound starts on, and SetAudio writes that default back, so later
  // toggles find a stored value to invert.
  SetAudio(prefs->HasKey("sound") ? prefs->GetBool("sound", false) : true);
}

void AudioControl::SetAudio(bool on) {
  if (auto* image = audioButton.Get()) image->sprite = on ? audioOn : audioOff;
  if (mixer) mixer->SetFloat(mixerParameter, on ? 0.0f : -80.0f);
  tarsa::TarsaSDK::Prefs()->SetBool("sound", on, true);
}

void AudioControl::ToggleSound() { SetAudio(!tarsa::TarsaSDK::Prefs()->GetBool("sound", true)); }

}  // namespace game
