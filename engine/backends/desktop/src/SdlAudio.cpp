#include "SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine::desktop {

SdlAudio::SdlAudio(Engine& engine, std::string assetsPath) : engine_(engine), assetsPath_(std::move(assetsPath)) {
  open_ = OpenDevice();
  if (!open_) return;
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
  Mix_AllocateChannels(32);
  voices_.resize(32);
}

namespace {

// No sound card and no sound server: asking the real drivers only fills the terminal with
// their complaints, so the dummy driver is taken at once.
bool NoSoundAnywhere() {
#ifdef __EMSCRIPTEN__
  return false;  // the browser's Web Audio (the module's file system has no /dev/snd to look at)
#else
  namespace fs = std::filesystem;
  std::error_code ec;
  if (SDL_GetHint(SDL_HINT_AUDIODRIVER) || SDL_getenv("PULSE_SERVER")) return false;
  if (fs::exists("/dev/snd", ec)) return false;
  const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
  if (runtime &&
      (fs::exists(fs::path(runtime) / "pulse" / "native", ec) || fs::exists(fs::path(runtime) / "pipewire-0", ec)))
    return false;
  return true;
#endif
}

}  // namespace

// The game's clips are all written at 22050 Hz (scripts/make-sounds). Mixed at their own rate, a
// clip is only widened to stereo when it loads; mixed at SDL_mixer's default 44.1 kHz each one
// went through SDL's resampler first, some twenty milliseconds for the music loop alone on the
// first scene. The device's own rate, when it differs, is SDL's to convert to as it plays.
constexpr int kMixRate = 22050;
// Samples per mixing buffer: 23 ms at kMixRate. Closing the device waits for the mixing thread,
// which the dummy driver puts to sleep for up to two buffers at a time; with no one listening
// (tests, the offscreen driver) a shorter buffer makes that wait short too.
constexpr int kBufferSamples = 512;
constexpr int kDummyBufferSamples = 128;

bool SdlAudio::OpenDevice() {
  auto tryOpen = [this]() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    subsystem_ = true;
    const char* asked = SDL_GetHint(SDL_HINT_AUDIODRIVER);  // the hint, else SDL_AUDIODRIVER
    const int samples = asked && std::string(asked) == "dummy" ? kDummyBufferSamples : kBufferSamples;
    if (Mix_OpenAudio(kMixRate, MIX_DEFAULT_FORMAT, 2, samples) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    return false;
  };
  bool silentMachine = NoSoundAnywhere();
  if (silentMachine) {
    Log::Warning("audio: this machine has no sound device; using the silent dummy driver");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  }
  if (!tryOpen()) {
    std::string why = SDL_GetError();
    const char* asked = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    if (asked && std::string(asked) == "dummy") {
      Log::Error("audio: cannot open even the dummy sound driver (" + why + "); the game runs silent");
      return false;
    }
    Log::Warning("audio: no sound device (" + why + "); using the silent dummy driver");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (!tryOpen()) {
      Log::Error(std::string("audio: the dummy sound driver does not open either (") + SDL_GetError() +
                 "); the game runs silent");
      return false;
    }
  }
  const char* name = SDL_GetCurrentAudioDriver();
  driver_ = name ? name : "";
  return true;
}

SdlAudio::~SdlAudio() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (auto& [clip, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudio::ActiveVoices() const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

Mix_Chunk* SdlAudio::Load(const std::string& clip) {
  auto it = chunks_.find(clip);
  if (it != chunks_.end()) return it->second;
  namespace fs = std::filesystem;
  std::vector<fs::path> candidates;
  if (fs::path(clip).is_absolute()) candidates.emplace_back(clip);
  candidates.push_back(fs::path(assetsPath_) / clip);
  candidates.push_back(fs::path(assetsPath_) / "Resources" / clip);
  if (!fs::path(clip).has_extension())
    for (std::size_t i = 0, n = candidates.size(); i < n; ++i)
      for (const char* ext : {".wav", ".ogg", ".mp3"}) candidates.push_back(fs::path(candidates[i]) += ext);
  Mix_Chunk* chunk = nullptr;
  std::error_code ec;
  auto found =
      std::find_if(candidates.begin(), candidates.end(), [&](const fs::path& p) { return fs::is_regular_file(p, ec); });
  if (found == candidates.end()) {
    Log::Error("audio: clip '" + clip + "' not found under " + assetsPath_ + "; it plays as silence");
  } else if (!(chunk = Mix_LoadWAV(found->c_str()))) {
    Log::Error("audio: clip '" + clip + "' (" + found->string() + ") does not decode: " + Mix_GetError() +
               "; it plays as silence");
  }
  return chunks_[clip] = chunk;
}

float SdlAudio::ChannelGain(const AudioSource& source, Audio& audio) {
  float gain = std::clamp(source.volume, 0.0f, 1.0f) * std::clamp(audio.Listener().volume, 0.0f, 1.0f);
  if (!source.mixer.empty())
    if (AudioMixer* m = audio.FindMixer(source.mixer)) gain *= m->Gain();
  return std::clamp(gain, 0.0f, 1.0f);
}

void SdlAudio::Play(AudioSource& source) {
  if (source.voice >= 0) Stop(source);  // playing again restarts
  Mix_Chunk* chunk = (open_ && !source.clip.empty()) ? Load(source.clip) : nullptr;
  if (!chunk) {
    // Nothing to hear: the source ends at once, unless it loops (then it "plays" silently).
    if (!source.loop) finishedEarly_.push_back(source.Id());
    return;
  }
  int channel = Mix_PlayChannel(-1, chunk, source.loop ? -1 : 0);
  if (channel < 0) {  // every channel busy: grow and retry once
    int n = Mix_AllocateChannels(-1) * 2;
    Mix_AllocateChannels(n);
    voices_.resize(static_cast<std::size_t>(n));
    channel = Mix_PlayChannel(-1, chunk, source.loop ? -1 : 0);
  }
  if (channel < 0) {
    Log::Warning(std::string("audio: no free channel for '") + source.clip + "': " + Mix_GetError());
    if (!source.loop) finishedEarly_.push_back(source.Id());
    return;
  }
  if (static_cast<std::size_t>(channel) >= voices_.size()) voices_.resize(static_cast<std::size_t>(channel) + 1);
  Mix_Volume(channel, static_cast<int>(std::lround(MIX_MAX_VOLUME * ChannelGain(source, engine_.Audio()))));
  if (paused_) Mix_Pause(channel);
  voices_[static_cast<std::size_t>(channel)] = {source.Id(), &source, true};
  source.voice = channel;
}

void SdlAudio::Stop(AudioSource& source) {
  int ch = source.voice;
  source.voice = -1;
  if (ch < 0 || static_cast<std::size_t>(ch) >= voices_.size()) return;
  Voice& v = voices_[static_cast<std::size_t>(ch)];
  if (v.active && v.source == source.Id()) {
    v.active = false;
    Mix_HaltChannel(ch);
  }
}

void SdlAudio::Update(Audio& audio) {
  for (Handle h : std::exchange(finishedEarly_, {}))
    if (auto* c = static_cast<Component*>(engine_.Lookup(h)))
      if (auto* s = dynamic_cast<AudioSource*>(c)) s->Stop();
  if (!open_) return;
  if (audio.Listener().pause != paused_) {
    paused_ = audio.Listener().pause;
    paused_ ? Mix_Pause(-1) : Mix_Resume(-1);
  }
  for (std::size_t ch = 0; ch < voices_.size(); ++ch) {
    Voice& v = voices_[ch];
    if (!v.active) continue;
    auto channel = static_cast<int>(ch);
    if (!engine_.Lookup(v.source)) {  // the source is gone: its sound goes with it
      v.active = false;
      Mix_HaltChannel(channel);
      continue;
    }
    if (!Mix_Playing(channel)) {
      v.active = false;
      v.component->voice = -1;
      v.component->Stop();
      continue;
    }
    Mix_Volume(channel, static_cast<int>(std::lround(MIX_MAX_VOLUME * ChannelGain(*v.component, audio))));
  }
}

}  // namespace engine::desktop
