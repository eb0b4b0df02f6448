// Audio state: the global listener, named mixers with decibel parameters, sources with clips.
// The engine keeps the state; a backend turns it into sound (headless only keeps it).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/Component.h"

namespace engine {

struct AudioListener {
  bool pause = false;   // pauses every source
  float volume = 1.0f;  // 0..1, multiplies every source
};

// A mixer group whose exposed parameters are decibel values (0 dB = full, -80 dB = silent).
class AudioMixer {
 public:
  explicit AudioMixer(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  // False when the mixer does not expose `parameter`.
  bool SetFloat(const std::string& parameter, float db);
  bool GetFloat(const std::string& parameter, float& db) const;
  void Expose(const std::string& parameter, float db = 0) { params_[parameter] = db; }
  // The linear gain of the mixer: the product of its exposed parameters converted from dB.
  float Gain() const;

 private:
  std::string name_;
  std::map<std::string, float> params_;
};

// Plays a clip from the asset folder ("sounds/shot.wav") through an optional mixer.
class AudioSource : public Component {
 public:
  std::string clip;
  std::string mixer;  // mixer name, "" for none
  float volume = 1.0f;
  bool loop = false;
  bool playOnAwake = true;

  void Play();
  void Stop();
  bool IsPlaying() const { return playing_; }
  int PlayCount() const { return playCount_; }  // how many times Play was called

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Backend bookkeeping: a handle for the voice it is playing on.
  int voice = -1;

 private:
  bool playing_ = false;
  int playCount_ = 0;
};

class AudioBackend;

// The listener has two writers, kept apart: the game (pause menu, start gate, win and lose) and
// a hold that the SDK's pause puts on it while an advertisement, a purchase or a lost focus stops
// the game. Sources hear the hold while it is on; releasing it gives back the game's latest
// state, so a game that paused itself meanwhile stays paused.
class Audio {
 public:
  // [SECTION] The listener
  const AudioListener& Listener() const { return held_ ? hold_ : game_; }  // what sources hear
  const AudioListener& GameListener() const { return game_; }
  void SetListenerPause(bool pause) { game_.pause = pause; }
  void SetListenerVolume(float volume) { game_.volume = volume; }
  void SetGameListener(AudioListener state) { game_ = state; }
  void HoldListener(AudioListener state) {
    hold_ = state;
    held_ = true;
  }
  void ReleaseListener() { held_ = false; }
  bool ListenerHeld() const { return held_; }

  // [SECTION] Mixers and the backend
  AudioMixer& Mixer(const std::string& name);  // created with a "MasterVolume" parameter on first use
  AudioMixer* FindMixer(const std::string& name);
  void SetBackend(AudioBackend* backend) { backend_ = backend; }
  AudioBackend* Backend() const { return backend_; }

 private:
  AudioListener game_;
  AudioListener hold_;
  bool held_ = false;
  std::map<std::string, std::unique_ptr<AudioMixer>> mixers_;
  AudioBackend* backend_ = nullptr;
};

// What a sound backend implements; the engine calls it from the main loop.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void Play(AudioSource& source) = 0;
  virtual void Stop(AudioSource& source) = 0;
  // Once a frame: apply listener pause/volume and mixer gains, notice sources that finished.
  virtual void Update(Audio& audio) = 0;
};

}  // namespace engine
