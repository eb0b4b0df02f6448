/*
 * Keeps named mixers whose decibel parameters multiply into one linear gain, and tracks whether a
 * source is playing, passing starts and stops on to the audio backend when there is one.
 */
#include "engine/Audio.h"

#include <cmath>

#include "engine/Engine.h"

namespace engine {

bool AudioMixer::SetFloat(const std::string& parameter, float db) {
  auto it = params_.find(parameter);
  if (it == params_.end()) return false;
  it->second = db;
  return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& db) const {
  auto it = params_.find(parameter);
  if (it == params_.end()) return false;
  db = it->second;
  return true;
}

// Each parameter becomes a factor: two at -20 dB give 0.1 * 0.1 = 0.01. At -80 or below the factor
// is exactly 0, which silences the whole mixer.
float AudioMixer::Gain() const {
  float gain = 1;
  for (auto& [name, db] : params_) gain *= db <= -80 ? 0.0f : std::pow(10.0f, db / 20.0f);
  return gain;
}

AudioMixer& Audio::Mixer(const std::string& name) {
  auto& slot = mixers_[name];
  if (!slot) {
    slot = std::make_unique<AudioMixer>(name);
    slot->Expose("MasterVolume", 0);
  }
  return *slot;
}

AudioMixer* Audio::FindMixer(const std::string& name) {
  auto it = mixers_.find(name);
  return it == mixers_.end() ? nullptr : it->second.get();
}

void AudioSource::Play() {
  playing_ = true;
  ++playCount_;
  if (AudioBackend* b = GetEngine().Audio().Backend()) b->Play(*this);
}

void AudioSource::Stop() {
  // Disabling and then destroying a source both end here; the backend is told only once.
  if (!playing_) return;
  playing_ = false;
  if (AudioBackend* b = GetEngine().Audio().Backend()) b->Stop(*this);
}

void AudioSource::OnEnable() {
  if (playOnAwake && !clip.empty()) Play();
}
void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
