// Remote content: bundles from a local HTTP server, audio clips from the streaming assets, the
// stand-by addressables, all through RemoteFacade.
#include <engine/Engine.h>
#include <engine/headless/HeadlessBackend.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "LocalHttpServer.h"
#include "Modules/Common/RemoteFacade.h"
#include "Modules/Core/EventAggregator.h"
#include "Modules/Core/EventDispatcher.h"
#include "Modules/Core/SharedEvents.h"
#include "Modules/Decoy/DecoyRemoteAddressables.h"
#include "Modules/Engine/EngineRemoteBundles.h"
#include "Modules/Engine/EngineRemoteStreaming.h"
#include "Modules/Engine/StreamingExtensions.h"

namespace tarsa::remotetest {
namespace {

using Lines = std::vector<std::string>;

// Runs remote loading end to end: a Remote test starts an engine over a temporary asset folder,
// sends requests through RemoteFacade and compares callbacks, buffers and log lines with the
// expected ones. A load that starts is answered in a later frame, so the test passes an Outcome's
// callbacks and calls RunUntil until one has fired; refusals and buffered answers are checked
// right after the call. LogJournal listens on the bus given to the loaders, which lets a test tell
// a download from a buffered answer by its messages. The fixture's LocalHttpServer counts hits,
// which shows how often a URL was really fetched.
class LogJournal final : public ISubscriber<LoggerSharedEvent> {
 public:
  void OnEvent(const LoggerSharedEvent& e) override {
    // Source, event type and text become one string, so a single comparison of lines checks all
    // three and their order.
    lines.push_back(e.sourceName + " " + ToString(e.eventType) + ": " + e.message);
  }
  Lines lines;
};

// What the callbacks of one request saw.
struct Outcome {
  // Counters rather than flags, so a callback that fires twice shows up as 2 instead of passing as
  // one.
  int successes = 0, errors = 0;
  // Holding the bundle here keeps the object alive after its release, so a test can still ask it
  // whether it is loaded.
  std::shared_ptr<engine::AssetBundle> bundle;
  std::shared_ptr<engine::AudioClip> clip;
  BundleCallback OnBundle() {
    // The callback captures this, so the Outcome must stay in place, neither moved nor destroyed,
    // until its request has ended.
    return [this](const std::shared_ptr<engine::AssetBundle>& b) { ++successes, bundle = b; };
  }
  AudioClipCallback OnClip() {
    return [this](const std::shared_ptr<engine::AudioClip>& c) { ++successes, clip = c; };
  }
  RemoteCallback OnError() {
    return [this] { ++errors; };
  }
  // True after the first callback of either kind. A second request made while the first is loading
  // gets no callback at all, so waiting on its Outcome would run into the time limit.
  bool Ended() const { return successes + errors > 0; }
};

// Builds a complete PCM WAV in memory: 44 bytes of header and 8 bytes of samples, 52 in all. The
// same bytes serve as a file on disk and as a response of the server.
std::string Wav() {
  std::string w = "RIFF";
  auto u32 = [&](std::uint32_t v) {
    // RIFF numbers are stored lowest byte first: 8000 is 0x1F40 and is written as 40 1F 00 00.
    for (int i = 0; i < 4; ++i) w += char((v >> (8 * i)) & 0xFF);
  };
  auto u16 = [&](std::uint16_t v) { w += char(v & 0xFF), w += char(v >> 8); };
  // The RIFF size leaves out the first 8 bytes of the file, so it is 52 - 8 = 44.
  u32(36 + 8);
  w += "WAVEfmt ";
  // A format chunk of 16 bytes: PCM, one channel, 8000 samples per second, 16000 bytes per second
  // (8000 x 2), 2 bytes per sample, 16 bits. The byte rate must change together with the sample
  // rate or width.
  u32(16), u16(1), u16(1), u32(8000), u32(16000), u16(2), u16(16);
  w += "data";
  u32(8);
  w += std::string(8, '\0');  // four silent samples
  return w;
}

class Remote : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name go into the folder name, so test programs running at the same time
    // do not share or delete each other's files.
    assets = std::filesystem::temp_directory_path() / ("sb-remote-" + std::to_string(::getpid()) + "-" +
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(assets / "StreamingAssets" / "sounds");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the engine can read it.
    std::ofstream(assets / "StreamingAssets" / "sounds" / "beep.wav", std::ios::binary) << Wav();
    // Has an audio extension but no audio inside, so loading it gets past finding the file and
    // fails on the content.
    std::ofstream(assets / "StreamingAssets" / "bad.ogg", std::ios::binary) << "not audio";
    std::ofstream(assets / "secret.wav", std::ios::binary) << Wav();  // beside, not inside, the folder
    Start(assets.string());
  }
  // A fresh engine and loaders over the asset folder given as `assetsPath`.
  void Start(const std::string& assetsPath) {
    // Released from user to used: the facade holds the loaders, the loaders were given the
    // dispatcher, and the dispatcher was made from a reference to the engine. On the first call
    // the pointers are still null and reset does nothing.
    remote.reset();
    bundles.reset();
    streaming.reset();
    dispatcher.reset();
    engine.reset();
    engine::EngineConfig config;
    config.assetsPath = assetsPath;
    engine = std::make_unique<engine::Engine>(config);
    engine->SetBackend(&backend);
    // A new bus and journal for each start, so lines from an earlier engine cannot mix with those
    // under test.
    bus = std::make_shared<EventAggregator>();
    logs = std::make_shared<LogJournal>();
    // Subscribed before the loaders are made, so nothing they publish is missed.
    bus->Subscribe<LoggerSharedEvent>(logs);
    dispatcher = std::make_shared<EventDispatcher>(*engine);
    bundles = std::make_shared<EngineRemoteBundles>(bus, dispatcher);
    streaming = std::make_shared<EngineRemoteStreaming>(bus, dispatcher);
    remote = std::make_shared<RemoteFacade>(bundles, streaming, std::make_shared<DecoyRemoteAddressables>(bus));
  }
  void TearDown() override {
    remote.reset();
    bundles.reset();
    streaming.reset();
    engine.reset();
    // Done last, after the engine that works on the folder is gone. remove_all deletes symbolic
    // links without following them, so the link some tests make back to this folder does no harm.
    std::filesystem::remove_all(assets);
  }
  // Runs frames until `done`, in real time too: the transfers run on the engine's worker thread.
  bool RunUntil(const std::function<bool()>& done) {
    // The limit turns a callback that never comes into a failed assertion instead of a hang; a
    // steady clock keeps it correct when the system time changes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      // The frame comes before the check, so even a condition that already holds costs one frame.
      backend.RunFrames(*engine, 1);
      if (done()) return true;
      // Gives the worker thread real time to progress; frames alone could run through faster than
      // any transfer.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  // Two of the answers fail in different ways: /gone.zip is an HTTP error, while /broken.zip
  // arrives with status 200 and fails only when it is read as an archive.
  LocalHttpServer server{{
      {"/level.zip", {200, StoredZip({{"config.txt", "speed=3"}, {"maps/one.json", "{}"}})}},
      {"/broken.zip", {200, "this is not a zip archive"}},
      {"/gone.zip", {404, "missing"}},
      {"/beep.wav", {200, Wav()}},
  }};
  std::filesystem::path assets;
  // Declared before the engine, so it is destroyed after it; the engine is given a pointer to it.
  engine::HeadlessBackend backend;
  std::unique_ptr<engine::Engine> engine;
  std::shared_ptr<EventAggregator> bus;
  std::shared_ptr<LogJournal> logs;
  std::shared_ptr<EventDispatcher> dispatcher;
  std::shared_ptr<EngineRemoteBundles> bundles;
  std::shared_ptr<EngineRemoteStreaming> streaming;
  std::shared_ptr<RemoteFacade> remote;
};

// Follows one tag through its life: download, buffered answer, release with its assets, second
// download, and release that leaves the assets alone.
TEST_F(Remote, BundleDownloadsOnceIsAnsweredFromTheBufferAndDownloadsAgainAfterRelease) {
  Outcome first;
  remote->ResolveBundle("level", server.Url("/level.zip"), first.OnBundle(), first.OnError());
  ASSERT_EQ(bundles->Buffer().count("level"), 1u) << "the record exists when the call returns";
  ASSERT_TRUE(RunUntil([&] { return first.Ended(); }));
  EXPECT_EQ(first.successes, 1);
  EXPECT_EQ(first.errors, 0);
  ASSERT_TRUE(first.bundle);
  EXPECT_EQ(first.bundle->AssetNames(), (Lines{"config.txt", "maps/one.json"}));
  // Taken out before the release, so the test can see afterwards what the release did to an asset
  // already in use.
  auto config = first.bundle->LoadAsset("config.txt");
  EXPECT_EQ(config->Text(), "speed=3");
  EXPECT_EQ(logs->lines, (Lines{"EngineRemoteBundles Message: Start resolving bundle level.",
                                "EngineRemoteBundles Message: Loading bundle level.",
                                "EngineRemoteBundles Message: Bundle level loaded successfully."}));

  logs->lines.clear();
  Outcome hit;
  remote->ResolveBundle("level", server.Url("/level.zip"), hit.OnBundle(), hit.OnError());
  // No frame runs between the request and this check, so the answer cannot have come from a later
  // frame.
  EXPECT_EQ(hit.successes, 1) << "answered inside the call";
  EXPECT_EQ(hit.bundle, first.bundle);
  EXPECT_EQ(logs->lines, (Lines{"EngineRemoteBundles Message: Return existing bundle level from buffer."}));
  // Still one hit after two requests: the second one never reached the server.
  EXPECT_EQ(server.Hits("/level.zip"), 1);

  logs->lines.clear();
  remote->ReleaseBundle("level", true);
  EXPECT_EQ(logs->lines, (Lines{"EngineRemoteBundles Message: Unload bundle level."}));
  EXPECT_TRUE(bundles->Buffer().empty());
  // The test's pointer keeps the object itself, but its content is unloaded. Code that holds a
  // bundle past its release has to expect this.
  EXPECT_FALSE(first.bundle->Loaded());
  EXPECT_FALSE(config->Alive()) << "unloadAllObjects destroys what was taken out";

  Outcome again;
  remote->ResolveBundle("level", server.Url("/level.zip"), again.OnBundle(), again.OnError());
  ASSERT_TRUE(RunUntil([&] { return again.Ended(); }));
  EXPECT_EQ(again.successes, 1);
  // Compares pointers. The first bundle is still held, so the new one cannot happen to get the
  // same address.
  EXPECT_NE(again.bundle, first.bundle);
  EXPECT_EQ(server.Hits("/level.zip"), 2);
  auto kept = again.bundle->LoadAsset("config.txt");
  remote->ReleaseBundle("level", false);
  EXPECT_TRUE(kept->Alive()) << "without unloadAllObjects the taken assets stay";
  EXPECT_EQ(kept->Text(), "speed=3");
}

// A tag that is loading accepts neither a second request nor a release. Both are logged as errors,
// and the first request still ends normally.
TEST_F(Remote, ASecondRequestWhileLoadingIsRefusedAndReleaseWaitsForTheDownload) {
  Outcome first, second;
  remote->ResolveBundle("level", server.Url("/level.zip"), first.OnBundle(), first.OnError());
  // Both calls come before any frame has run, so the first load is certain to be still in
  // progress.
  remote->ResolveBundle("level", server.Url("/level.zip"), second.OnBundle(), second.OnError());
  remote->ReleaseBundle("level", true);
  EXPECT_EQ(logs->lines, (Lines{"EngineRemoteBundles Message: Start resolving bundle level.",
                                "EngineRemoteBundles Message: Loading bundle level.",
                                "EngineRemoteBundles Error: Bundle level is in progress of loading.",
                                "EngineRemoteBundles Message: Unload bundle level.",
                                "EngineRemoteBundles Error: Bundle level is in progress of loading."}));
  ASSERT_TRUE(RunUntil([&] { return first.Ended(); }));
  // Extra frames give a late or repeated callback the chance to show up before the counts are
  // checked.
  backend.RunFrames(*engine, 5);
  EXPECT_EQ(first.successes, 1) << "the download went on";
  EXPECT_EQ(second.successes + second.errors, 0) << "the refused caller is never called";
  EXPECT_EQ(server.Hits("/level.zip"), 1);

  logs->lines.clear();
  // Releasing a tag that was never requested is reported through the log and does not throw.
  remote->ReleaseBundle("never", false);
  EXPECT_EQ(logs->lines, (Lines{"EngineRemoteBundles Message: Unload bundle never.",
                                "EngineRemoteBundles Error: There is no bundle never in buffer."}));
}

// Each kind of failure must call the error callback once, log its own message and remove the
// record, so that the tag can be requested again.
TEST_F(Remote, FailedDownloadsCallOnErrorOnceAndLeaveTheBuffer) {
  struct Case {
    std::string tag, url, error;
  };
  // A 404 is a protocol error, a closed port and a missing local file are connection errors, and a
  // delivered body that is no archive is a data processing error.
  const Case cases[] = {
      {"gone", server.Url("/gone.zip"), "Bundle gone returned protocol error."},
      {"offline", "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/x.zip",
       "Bundle offline returned connection error."},
      {"broken", server.Url("/broken.zip"), "Bundle broken returned data processing error."},
      {"nofile", "file://" + (assets / "missing.zip").string(), "Bundle nofile returned connection error."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    logs->lines.clear();
    Outcome outcome;
    remote->ResolveBundle(c.tag, c.url, outcome.OnBundle(), outcome.OnError());
    ASSERT_TRUE(RunUntil([&] { return outcome.Ended(); }));
    // A second error callback in one of these frames would raise the count to 2.
    backend.RunFrames(*engine, 3);
    EXPECT_EQ(outcome.errors, 1);
    EXPECT_EQ(outcome.successes, 0);
    // The two lines of a load that starts, then the error.
    ASSERT_EQ(logs->lines.size(), 3u);
    EXPECT_EQ(logs->lines.back(), "EngineRemoteBundles Error: " + c.error);
    EXPECT_EQ(bundles->Buffer().count(c.tag), 0u) << "a later request tries again";
  }
  Outcome retry;
  remote->ResolveBundle("gone", server.Url("/gone.zip"), retry.OnBundle(), retry.OnError());
  ASSERT_TRUE(RunUntil([&] { return retry.Ended(); }));
  // One hit from the loop above and one from the retry: the failure itself was not buffered.
  EXPECT_EQ(server.Hits("/gone.zip"), 2);
}

// The URL is checked before anything starts. The last two entries have no scheme at all and are
// refused like the foreign ones, so a plain path is not taken for a local file.
TEST_F(Remote, BundleUrlsOfOtherSchemesAreRefused) {
  for (const std::string url :
       {"ftp://127.0.0.1/level.zip", "gopher://127.0.0.1/", "dict://127.0.0.1/x", "/etc/hostname", "level.zip"}) {
    SCOPED_TRACE(url);
    logs->lines.clear();
    Outcome outcome;
    remote->ResolveBundle("x", url, outcome.OnBundle(), outcome.OnError());
    EXPECT_EQ(outcome.errors, 1) << "refused inside the call";
    // The refusal is the sole line: there is no "Start resolving" before it, and no record is left
    // behind.
    EXPECT_EQ(
        logs->lines,
        (Lines{"EngineRemoteBundles Error: Bundle x has an unsupported URL; only http, https and file are fetched."}));
    EXPECT_TRUE(bundles->Buffer().empty());
  }
  // The scheme is recognised whatever its case.
  EXPECT_TRUE(engine::IsSupportedUrl("HTTPS://example.org/a.zip"));
}

// Clips follow the same rules as bundles: one load per path, a second request refused while it
// runs, and later requests answered from the buffer.
TEST_F(Remote, AudioClipsComeFromTheStreamingAssetsOnceAndStayBuffered) {
  Outcome first, refused;
  remote->ResolveStreamingAudioClip("sounds/beep.wav", first.OnClip(), first.OnError());
  remote->ResolveStreamingAudioClip("sounds/beep.wav", refused.OnClip(), refused.OnError());
  ASSERT_TRUE(RunUntil([&] { return first.Ended(); }));
  ASSERT_EQ(first.successes, 1);
  EXPECT_EQ(first.clip->Type(), engine::AudioType::Wav);
  EXPECT_EQ(first.clip->Frequency(), 8000);
  // 8 bytes of 16-bit mono are 4 samples, and 4 / 8000 = 0.0005 seconds.
  EXPECT_DOUBLE_EQ(first.clip->LengthSeconds(), 0.0005);
  Outcome hit;
  remote->ResolveStreamingAudioClip("sounds/beep.wav", hit.OnClip(), hit.OnError());
  EXPECT_EQ(hit.clip, first.clip);
  EXPECT_EQ(refused.successes + refused.errors, 0);
  // The refusal stands before the success because it is logged inside the second call, while the
  // load ends in a later frame.
  EXPECT_EQ(logs->lines,
            (Lines{"EngineRemoteStreaming Message: Loading AudioClip sounds/beep.wav.",
                   "EngineRemoteStreaming Error: AudioClip sounds/beep.wav is in progress of loading.",
                   "EngineRemoteStreaming Message: AudioClip sounds/beep.wav loaded successfully.",
                   "EngineRemoteStreaming Message: Return existing AudioClip sounds/beep.wav from buffer."}));
}

// Two groups: loads that start and then fail, which need frames to end, and paths refused inside
// the call, which do not.
TEST_F(Remote, AudioFailuresAndPathsOutsideTheStreamingAssets) {
  struct Case {
    std::string path, error;
  };
  // The first file does not exist; the second exists but cannot be decoded.
  const Case failures[] = {
      {"missing.ogg", "AudioClip missing.ogg returned ConnectionError."},
      {"bad.ogg", "AudioClip bad.ogg returned DataProcessingError."},
  };
  for (const auto& c : failures) {
    SCOPED_TRACE(c.path);
    logs->lines.clear();
    Outcome outcome;
    remote->ResolveStreamingAudioClip(c.path, outcome.OnClip(), outcome.OnError());
    ASSERT_TRUE(RunUntil([&] { return outcome.Ended(); }));
    EXPECT_EQ(outcome.errors, 1);
    EXPECT_EQ(logs->lines.back(), "EngineRemoteStreaming Error: " + c.error);
    EXPECT_EQ(streaming->Buffer().count(c.path), 0u);
  }
  // Links inside the folder that lead out of it, and paths that would read as URLs.
  std::filesystem::create_symlink(assets / "secret.wav", assets / "StreamingAssets" / "sounds" / "link.wav");
  // A relative target is resolved from the link's own folder: two steps up from sounds is the
  // asset folder, where secret.wav lies.
  std::filesystem::create_symlink("../../secret.wav", assets / "StreamingAssets" / "sounds" / "relative-link.wav");
  // With this link, up/secret.wav leads outside without a single ".." in it, so looking at the
  // text of the path is not enough to refuse it.
  std::filesystem::create_directory_symlink(assets, assets / "StreamingAssets" / "up");
  // The file outside is a valid WAV and the server does offer /beep.wav, so a path let through by
  // mistake would load and show as a success, not as some other error.
  for (const std::string& path :
       Lines{"../secret.wav", "sounds/../../secret.wav", (assets / "secret.wav").string(), "sounds/link.wav",
             "sounds/relative-link.wav", "up/secret.wav", server.Url("/beep.wav"),
             "file://" + (assets / "secret.wav").string(), "sounds/http://127.0.0.1/x.wav"}) {
    SCOPED_TRACE(path);
    logs->lines.clear();
    Outcome outcome;
    remote->ResolveStreamingAudioClip(path, outcome.OnClip(), outcome.OnError());
    EXPECT_EQ(outcome.errors, 1) << "refused inside the call";
    EXPECT_EQ(logs->lines,
              (Lines{"EngineRemoteStreaming Error: AudioClip " + path + " is outside the streaming assets folder."}));
    EXPECT_TRUE(streaming->Buffer().empty());
  }
}

// The counterpart of the refusals: a link is fine as long as its target lies inside the folder,
// and the check must also hold when the assets path is relative.
TEST_F(Remote, LinksThatStayInsideTheStreamingAssetsAndARelativeAssetsFolderWork) {
  std::filesystem::create_symlink("beep.wav", assets / "StreamingAssets" / "sounds" / "alias.wav");
  std::filesystem::create_directory_symlink("sounds", assets / "StreamingAssets" / "more");
  const std::string relative = std::filesystem::relative(assets, std::filesystem::current_path()).string();
  ASSERT_FALSE(std::filesystem::path(relative).is_absolute());
  for (const std::string& folder : {assets.string(), relative}) {
    SCOPED_TRACE(folder);
    // A new start for each form of the path empties the buffers, so the second round really loads
    // the files again.
    Start(folder);
    for (const std::string path : {"sounds/alias.wav", "more/beep.wav", "sounds/beep.wav"}) {
      Outcome outcome;
      remote->ResolveStreamingAudioClip(path, outcome.OnClip(), outcome.OnError());
      ASSERT_TRUE(RunUntil([&] { return outcome.Ended(); })) << path;
      EXPECT_EQ(outcome.successes, 1) << path << ": " << ::testing::PrintToString(logs->lines);
      // A failed load leaves the clip null; the guard lets the remaining paths be tried instead of
      // crashing here.
      if (outcome.clip) {
        EXPECT_EQ(outcome.clip->Frequency(), 8000);
      }
    }
  }
}

// Two kinds of stand-by behaviour: the other streaming reads neither call back nor log, while
// addressables log an error and call the error callback at once.
TEST_F(Remote, OtherStreamingReadsDoNothingAndAddressablesFail) {
  bool called = false;
  remote->ResolveStreamingText(
      "a.txt", [&](const Lines&) { called = true; }, [&] { called = true; });
  remote->ResolveStreamingJSON<int>(
      "a.json", [&](const int&) { called = true; }, [&] { called = true; });
  remote->ResolveStreamingTexture2D(
      "a.png", [&](const std::string&) { called = true; }, [&] { called = true; });
  remote->ResolveStreamingSprite(
      "a.png", [&](const std::string&) { called = true; }, [&] { called = true; });
  // Frames run first, so a callback put off to a later frame would be noticed too.
  backend.RunFrames(*engine, 3);
  EXPECT_FALSE(called);
  EXPECT_TRUE(logs->lines.empty());

  int errors = 0;
  remote->ResolveAddressable<int>(
      "Prefabs/Boss", [&](const int&) { called = true; }, [&] { ++errors; });
  EXPECT_EQ(errors, 1) << "before returning";
  remote->ResolveAddressable("Prefabs/Boss", nullptr, nullptr);  // absent callbacks are skipped
  remote->ReleaseAddressable("Prefabs/Boss");
  EXPECT_FALSE(called);
  // One line for each of the three calls, the release included.
  EXPECT_EQ(logs->lines, (Lines(3, "DecoyRemoteAddressables Error: Addressables are not available.")));
}

// The type comes from the text after the last dot of the file name. A dot in a folder name does
// not count, "voice.mp3.bak" is judged by "bak", and a name that is nothing but ".ogg" still
// counts as Ogg.
TEST(StreamingExtensions, AudioTypeFollowsTheExtensionInAnyCase) {
  const std::pair<const char*, engine::AudioType> cases[] = {
      {"music/theme.ogg", engine::AudioType::OggVorbis},
      {"a/b/CLICK.WAV", engine::AudioType::Wav},
      {"voice.MP3", engine::AudioType::Mpeg},
      {"voice.mp3.bak", engine::AudioType::Unknown},
      {"noextension", engine::AudioType::Unknown},
      {"dir.ogg/file", engine::AudioType::Unknown},
      {".ogg", engine::AudioType::OggVorbis},
  };
  for (const auto& [path, type] : cases) EXPECT_EQ(StreamingExtensions::DetermineAudioType(path), type) << path;
}

}  // namespace
}  // namespace tarsa::remotetest
