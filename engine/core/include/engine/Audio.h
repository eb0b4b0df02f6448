// Audio state: the global listener, named mixers with decibel parameters, sources with clips.
// The engine keeps the state; a backend turns it into sound (headless only keeps it).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/Component.h"

namespace engine {

// What every source is heard through.
struct AudioListener {
  bool pause = false;   // pauses every source
  float volume = 1.0f;  // 0..1, multiplies every source
};

// A mixer group whose exposed parameters are decibel values (0 dB = full, -80 dB = silent).
class AudioMixer {
 public:
  // A mixer with no parameters yet.
  explicit AudioMixer(std::string name) : name_(std::move(name)) {}
  // The name scenes refer to it by.
  const std::string& Name() const { return name_; }
  // False when the mixer does not expose `parameter`.
  bool SetFloat(const std::string& parameter, float db);
  // Reads an exposed parameter into `db`; false when the mixer does not expose it.
  bool GetFloat(const std::string& parameter, float& db) const;
  // Adds (or resets) a parameter at `db`.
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
  // Asset path of the clip ("sounds/shot.wav").
  std::string clip;
  std::string mixer;  // mixer name, "" for none
  // 0..1.
  float volume = 1.0f;
  // Start again when the clip ends.
  bool loop = false;
  // Starts playing when enabled.
  bool playOnAwake = true;

  // Plays the clip from its start (again, if it was playing).
  void Play();
  // Stops playing.
  void Stop();
  // Whether the clip is playing.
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
  // The game's own listener state, whatever the hold says.
  const AudioListener& GameListener() const { return game_; }
  // The game pauses or resumes every source.
  void SetListenerPause(bool pause) { game_.pause = pause; }
  // The game sets the overall volume (0..1).
  void SetListenerVolume(float volume) { game_.volume = volume; }
  // The game sets both at once.
  void SetGameListener(AudioListener state) { game_ = state; }
  // What the game's listener becomes when a scene loads: audible and unpaused unless the SDK's
  // audio module asked for another volume or pause, which outlives a level (a win's mute or a
  // pause menu's pause belongs to its scene and does not).
  const AudioListener& SceneStartListener() const { return sceneStart_; }
  // What the next scene's listener starts from (the SDK's audio module keeps it current).
  void SetSceneStartListener(AudioListener state) { sceneStart_ = state; }
  // The SDK's pause holds the listener at `state` until released.
  void HoldListener(AudioListener state) {
    hold_ = state;
    held_ = true;
  }
  // Ends the hold: sources hear the game's latest state again.
  void ReleaseListener() { held_ = false; }
  // Whether a hold is on.
  bool ListenerHeld() const { return held_; }

  // [SECTION] Mixers and the backend
  AudioMixer& Mixer(const std::string& name);  // created with a "MasterVolume" parameter on first use
  // The mixer of that name, or null.
  AudioMixer* FindMixer(const std::string& name);
  // The backend that plays sound (null: none, as headless).
  void SetBackend(AudioBackend* backend) { backend_ = backend; }
  // The backend, or null.
  AudioBackend* Backend() const { return backend_; }

 private:
  AudioListener game_;
  AudioListener sceneStart_;
  AudioListener hold_;
  bool held_ = false;
  std::map<std::string, std::unique_ptr<AudioMixer>> mixers_;
  AudioBackend* backend_ = nullptr;
};

// What a sound backend implements; the engine calls it from the main loop.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts the source's clip.
  virtual void Play(AudioSource& source) = 0;
  // Stops it.
  virtual void Stop(AudioSource& source) = 0;
  // Once a frame: apply listener pause/volume and mixer gains, notice sources that finished.
  virtual void Update(Audio& audio) = 0;
};

}  // namespace engine
