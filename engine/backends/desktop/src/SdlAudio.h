// Sound through SDL2_mixer: clips (wav, ogg, mp3) from the asset folder on mixer channels, with
// the listener's pause and volume and each source's mixer gain applied every frame.
//
// Where no sound device exists the dummy driver is opened instead, so the game runs the same
// (silently). A clip that is missing or does not decode is reported once and plays as silence.
#pragma once

#include <SDL_mixer.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Handle.h"

namespace engine {
class Engine;
}

namespace engine::desktop {

class SdlAudio : public AudioBackend {
 public:
  SdlAudio(Engine& engine, std::string assetsPath);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool IsOpen() const { return open_; }
  const std::string& Driver() const { return driver_; }
  int ActiveVoices() const;

  void Play(AudioSource& source) override;
  void Stop(AudioSource& source) override;
  void Update(Audio& audio) override;

  // The volume a channel gets: source volume x listener volume x mixer gain, 0..1.
  static float ChannelGain(const AudioSource& source, Audio& audio);

 private:
  struct Voice {
    Handle source;
    AudioSource* component = nullptr;  // valid while `source` is alive
    bool active = false;
  };
  Mix_Chunk* Load(const std::string& clip);
  bool OpenDevice();

  Engine& engine_;
  std::string assetsPath_;
  bool open_ = false;
  bool subsystem_ = false;
  bool paused_ = false;
  std::string driver_;
  std::map<std::string, Mix_Chunk*> chunks_;  // nullptr: known bad, already reported
  std::vector<Voice> voices_;                 // by channel
  std::vector<Handle> finishedEarly_;         // sources whose clip could not play
};

}  // namespace engine::desktop
