// Sound on SDL2_mixer with the dummy driver (no sound card on CI): opening, playing to the end,
// gains from listener and mixer decibels, and clips that are missing or do not decode.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "SdlAudio.h"
#include "engine/Engine.h"
#include "engine/Log.h"

using namespace engine;

namespace {

// A scratch asset folder with one good clip and one broken one, plus an engine whose sound goes
// through SdlAudio.
struct AudioRun {
  std::filesystem::path assets;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<desktop::SdlAudio> audio;

  AudioRun() {
    // The process id keeps test processes running side by side apart. Tests within one process
    // share the name, hence the overwriting copy below.
    assets = std::filesystem::temp_directory_path() / ("sb-audio-" + std::to_string(::getpid()));
    std::filesystem::create_directories(assets / "sounds");
    std::filesystem::copy_file(std::filesystem::path(STRAYBULLET_ASSETS_DIR) / "sounds/demo_beep.wav",
                               assets / "sounds/beep.wav", std::filesystem::copy_options::overwrite_existing);
    // The temporary stream closes at the end of this statement, so the file is complete before
    // anything opens it.
    std::ofstream(assets / "sounds/broken.ogg") << "this is not an ogg file";
    EngineConfig config;
    config.assetsPath = assets.string();
    engine = std::make_unique<Engine>(config);
    audio = std::make_unique<desktop::SdlAudio>(*engine, assets.string());
    engine->Audio().SetBackend(audio.get());
  }
  ~AudioRun() {
    // The engine holds a plain pointer to the audio backend, so it must go first. Left to member
    // order, the audio, declared last, would be destroyed before it.
    engine.reset();
    audio.reset();
    std::filesystem::remove_all(assets);
  }
  // The source belongs to the engine's object, and the reference lasts only as long as that. With
  // playOnAwake off, a test decides when the sound starts.
  AudioSource& Source(const std::string& clip) {
    auto& s = engine->CreateObject("Speaker")->AddComponent<AudioSource>();
    s.playOnAwake = false;
    s.clip = clip;
    return s;
  }
};

TEST(SdlAudio, OpensTheDummyDriverAndPlaysAClipToItsEnd) {
  // Set before AudioRun, because its constructor opens the device.
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  AudioRun run;
  ASSERT_TRUE(run.audio->IsOpen());
  EXPECT_EQ(run.audio->Driver(), "dummy");
  AudioSource& s = run.Source("sounds/beep.wav");
  s.Play();
  EXPECT_EQ(run.audio->ActiveVoices(), 1);
  run.audio->Update(run.engine->Audio());
  EXPECT_TRUE(s.IsPlaying());
  // The dummy device consumes samples in real time: the 0.25 s clip ends within a second.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  // The time limit turns a sound that never ends into a failed expectation instead of a hang.
  while (s.IsPlaying() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    run.audio->Update(run.engine->Audio());
  }
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_EQ(run.audio->ActiveVoices(), 0);
}

TEST(SdlAudio, ListenerPauseHoldsTheSoundAndDestroyingTheSourceEndsIt) {
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  AudioRun run;
  AudioSource& s = run.Source("sounds/beep.wav");
  // Looping keeps the short clip from ending by itself, so that only the destroy can bring the
  // voice count to zero.
  s.loop = true;
  s.Play();
  // SDL_mixer stamps a pause with the tick count, and a pause stamped at tick 0 reads as none.
  while (SDL_GetTicks() == 0) SDL_Delay(1);
  run.engine->Audio().SetListenerPause(true);
  run.audio->Update(run.engine->Audio());
  EXPECT_EQ(Mix_Paused(s.voice), 1);
  run.engine->Audio().SetListenerPause(false);
  run.audio->Update(run.engine->Audio());
  EXPECT_EQ(Mix_Paused(s.voice), 0);
  // The reference `s` must not be used after this.
  run.engine->Destroy(&s.Object());
  run.engine->RunFrame();
  run.audio->Update(run.engine->Audio());
  EXPECT_EQ(run.audio->ActiveVoices(), 0);
}

TEST(SdlAudio, ChannelGainMultipliesSourceListenerAndMixerDecibels) {
  struct Case {
    float source, listener, db, expected;
  };
  AudioRun run;
  AudioMixer& music = run.engine->Audio().Mixer("Music");
  // Gain is source times listener times 10^(dB/20), capped at 1: -6.0206 dB halves it, -80 dB is
  // 0.0001 and passes as 0 within the tolerance, and a listener volume of 2 still gives 1.
  for (Case c : {Case{1, 1, 0, 1}, Case{0.5f, 1, 0, 0.5f}, Case{1, 0.5f, 0, 0.5f}, Case{1, 1, -6.0206f, 0.5f},
                 Case{1, 1, -80, 0}, Case{1, 2, 0, 1}}) {
    AudioSource& s = run.Source("");
    s.mixer = "Music";
    s.volume = c.source;
    run.engine->Audio().SetListenerVolume(c.listener);
    music.SetFloat("MasterVolume", c.db);
    EXPECT_NEAR(desktop::SdlAudio::ChannelGain(s, run.engine->Audio()), c.expected, 1e-3f)
        << c.source << " " << c.listener << " " << c.db;
  }
}

TEST(SdlAudio, BadClipsAreReportedOnceAndPlayAsSilence) {
  struct Case {
    const char* clip;
    const char* says;
  };
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  AudioRun run;
  for (Case c : {Case{"sounds/missing.wav", "not found"}, Case{"sounds/broken.ogg", "does not decode"}}) {
    // A fresh capture for each clip, so the count below covers that clip alone.
    LogCapture log;
    AudioSource& s = run.Source(c.clip);
    s.Play();
    // The second Play must not add another log line.
    s.Play();
    run.audio->Update(run.engine->Audio());
    EXPECT_FALSE(s.IsPlaying()) << c.clip << ": a clip that cannot play ends at once";
    // Stops the test here if the count is wrong, since the next lines index the first entry.
    ASSERT_EQ(log.Lines().size(), 1u) << c.clip;
    EXPECT_NE(log.Lines()[0].text.find(c.says), std::string::npos) << log.Lines()[0].text;
    EXPECT_NE(log.Lines()[0].text.find(c.clip), std::string::npos) << log.Lines()[0].text;
  }
}

}  // namespace
