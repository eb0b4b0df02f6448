// IAudio: the game's view of the SDK's audio state (TarsaSDK::Audio).
//
// Setting a value records and announces it; the pause template applies it to the engine's
// listener at once when the game is not paused, and on the next resume otherwise.
#pragma once

namespace tarsa {

// The volume and pause the game asks for; the SDK's pause keeps them while it holds the game.
class IAudioState {
 public:
  virtual ~IAudioState() = default;
  // The volume last asked for (0..1); not read back from the engine.
  virtual float Volume() const = 0;
  // Asks for a listener volume (0..1), applied at once unless the SDK holds a pause.
  virtual void SetVolume(float volume) = 0;
  // Whether audio was last asked to be paused; not read back from the engine.
  virtual bool Pause() const = 0;
  // Asks for the listener to be paused or not, applied at once unless the SDK holds a pause.
  virtual void SetPause(bool pause) = 0;
};

// The audio module is its state: one interface under two names.
using IAudio = IAudioState;

}  // namespace tarsa
