// PrefsWrapper's remote write machinery and PrefsContainerWrapper, on a platform stand-in.
#include <gtest/gtest.h>

#include <map>

#include "Modules/Common/PrefsContainerWrapper.h"
#include "Modules/Common/PrefsWrapper.h"
#include "Modules/Core/EventAggregator.h"
#include "Modules/Core/EventDispatcher.h"
#include "Modules/Core/MasterEvents.h"
#include "Modules/Core/SharedEvents.h"
#include "prefs/PrefsFixture.h"

namespace tarsa {
namespace {

// The platform's local cache: one record text per container tag.
using Cache = std::map<std::string, std::string>;

// Puts container records in the test's map in place of platform storage, so a test can plant a
// record before loading and read back what was saved. The map is held by reference and must
// outlive the container.
class CachedContainer final : public PrefsContainerWrapper {
 public:
  CachedContainer(std::shared_ptr<IEventAggregator> bus, std::string tag, Cache& cache)
      : PrefsContainerWrapper(std::move(bus), std::move(tag)), cache_(cache) {}

 protected:
  // Indexing inserts an empty text for an unknown tag, so a tag that was never saved reads as ""
  // and even a read leaves an entry behind. The editor test relies on this: an empty map there
  // means this hook was not reached either.
  std::string ResolveCacheSavesExtern(const std::string& tag) override { return cache_[tag]; }
  void WriteCacheSavesExtern(const std::string& tag, const std::string& json) override { cache_[tag] = json; }

 private:
  Cache& cache_;
};

// Counts remote writes and never completes one by itself. The test plays the platform by
// publishing PrefsPlatformEvent values on the bus, which decides when, or whether, a write ends.
class RemotePrefs final : public PrefsWrapper {
 public:
  RemotePrefs(std::shared_ptr<IEventAggregator> bus, std::shared_ptr<IEventDispatcher> dispatcher)
      : PrefsWrapper(bus, std::move(dispatcher)), bus_(bus) {}

  int writes = 0;
  // The cooldown test's bounds of 2.0 and 2.1 seconds follow from this value; change them
  // together.
  float cooldown = 2.0f;
  Cache cache;

 protected:
  float WriteCooldownSeconds() const override { return cooldown; }
  // Reports nothing, so ResolveSuccess() stays false until a test publishes resolvePrefsSuccess.
  void ResolvePrefsExtern() override {}
  void WritePrefsExtern() override { ++writes; }
  std::string ResolveContainerExtern(const std::string& tag) override { return cache[tag]; }
  // Loads the container before handing it out, so a record planted in the cache has to be there
  // before the tag's first Item() call.
  std::shared_ptr<IPrefsContainer> CreateContainer(const std::string& tag) override {
    auto container = std::make_shared<CachedContainer>(bus_.lock(), tag, cache);
    container->Load();
    return container;
  }

 private:
  // Weak, so this member does not keep the bus alive. CreateContainer passes on a null pointer if
  // the bus is already gone.
  std::weak_ptr<IEventAggregator> bus_;
};

// Keeps log events in the order they arrive, joined as "source: message", so one vector comparison
// checks the text, the order and the number of messages.
class LogRecorder final : public ISubscriber<LoggerSharedEvent> {
 public:
  void OnEvent(const LoggerSharedEvent& e) override { texts.push_back(e.sourceName + ": " + e.message); }
  std::vector<std::string> texts;
};

class PrefsWrapperTest : public testing::PrefsFixture {
 protected:
  void SetUp() override {
    PrefsFixture::SetUp();
    // The recorder subscribes before the wrapper exists, so messages logged from Start() onwards
    // are captured too.
    bus = std::make_shared<EventAggregator>();
    log = std::make_shared<LogRecorder>();
    bus->Subscribe<LoggerSharedEvent>(log);
    dispatcher = std::make_shared<EventDispatcher>(*engine);
    prefs = std::make_shared<RemotePrefs>(bus, dispatcher);
    prefs->Start();
  }
  void TearDown() override {
    // Released in reverse order of dependency: the wrapper uses the dispatcher, and the dispatcher
    // was built on the engine that the base TearDown destroys.
    prefs.reset();
    dispatcher.reset();
    bus.reset();
    PrefsFixture::TearDown();
  }
  // The same provider inside the development tools.
  void BootEditor() {
    // The old dispatcher refers to the engine that Boot replaces, so both objects go first and are
    // rebuilt on the new engine. The bus and the recorder stay, along with any texts already
    // logged.
    prefs.reset();
    dispatcher.reset();
    Boot(/*editor=*/true);
    dispatcher = std::make_shared<EventDispatcher>(*engine);
    prefs = std::make_shared<RemotePrefs>(bus, dispatcher);
    prefs->Start();
  }

  std::shared_ptr<EventAggregator> bus;
  std::shared_ptr<LogRecorder> log;
  std::shared_ptr<EventDispatcher> dispatcher;
  std::shared_ptr<RemotePrefs> prefs;
};

const std::string kWriting = "RemotePrefs: Writing prefs to the server.";
const std::string kWritten = "RemotePrefs: Prefs written successfully.";
const std::string kCooled = "RemotePrefs: Write cooldown is done.";

// Follows one write from request to the end of its cooldown. Ten frames without a platform answer
// still give one write, and WriteCooldownActive() is already true while that answer is pending,
// not just during the timed pause.
TEST_F(PrefsWrapperTest, TwoRequestsInOneFrameStartOneWrite) {
  bus->Publish(PrefsScopeEvent::writePrefsRequest);
  bus->Publish(PrefsScopeEvent::writePrefsRequest);
  Frames(10);
  EXPECT_EQ(prefs->writes, 1);
  EXPECT_EQ(log->texts, std::vector<std::string>{kWriting});
  EXPECT_TRUE(prefs->WriteCooldownActive());

  // A request while the write is in flight is covered by it.
  bus->Publish(PrefsScopeEvent::writePrefsRequest);
  bus->Publish(PrefsPlatformEvent::writePrefsSuccess);
  Frames(2);
  EXPECT_EQ(log->texts, (std::vector<std::string>{kWriting, kWritten}));
  EXPECT_FALSE(prefs->NeedsWrite());
  // Three seconds outlast the two-second cooldown. The count stays at 1 because the request made
  // in flight left nothing pending, and the success flag is cleared again by the end of the
  // sequence.
  Seconds(3);
  EXPECT_EQ(log->texts, (std::vector<std::string>{kWriting, kWritten, kCooled}));
  EXPECT_EQ(prefs->writes, 1);
  EXPECT_FALSE(prefs->WriteCooldownActive());
  EXPECT_FALSE(prefs->WriteSuccess());
}

// Requests made at 0 and 0.5 seconds into the cooldown merge into a single write, which waits for
// the cooldown to end.
TEST_F(PrefsWrapperTest, RequestsDuringTheCooldownStartExactlyOneMoreWriteRightAfterIt) {
  bus->Publish(PrefsScopeEvent::writePrefsRequest);
  Frames(1);
  bus->Publish(PrefsPlatformEvent::writePrefsSuccess);
  Frames(2);
  ASSERT_EQ(log->texts.back(), kWritten);
  const double cooldownStart = backend->Now();

  bus->Publish(PrefsScopeEvent::writePrefsRequest);
  Seconds(0.5);
  bus->Publish(PrefsScopeEvent::writePrefsRequest);
  backend->RunUntil(
      *engine, [&] { return prefs->writes == 2; }, 10);
  EXPECT_EQ(prefs->writes, 2);
  EXPECT_GE(backend->Now() - cooldownStart, 2.0);
  // The upper bound shows that the request at 0.5 seconds did not restart the cooldown; a restart
  // would put the second write at about 2.5 seconds.
  EXPECT_LT(backend->Now() - cooldownStart, 2.1);
  EXPECT_EQ(log->texts, (std::vector<std::string>{kWriting, kWritten, kCooled, kWriting}));

  bus->Publish(PrefsPlatformEvent::writePrefsSuccess);
  // Long enough for the second cooldown to pass, so a leftover request would show up as a third
  // write.
  Seconds(5);
  EXPECT_EQ(prefs->writes, 2);
  EXPECT_EQ(log->texts, (std::vector<std::string>{kWriting, kWritten, kCooled, kWriting, kWritten, kCooled}));
}

// The cooldown clock starts with a success, not with the request: five seconds after the error,
// well past the two-second cooldown, the sequence is still active and has neither logged again nor
// retried.
TEST_F(PrefsWrapperTest, ErrorEventsChangeNoFlagAndTheWriteKeepsWaiting) {
  bus->Publish(PrefsPlatformEvent::resolvePrefsError);
  bus->Publish(PrefsScopeEvent::writePrefsRequest);
  Frames(1);
  bus->Publish(PrefsPlatformEvent::writePrefsError);
  Seconds(5);
  EXPECT_FALSE(prefs->ResolveSuccess());
  EXPECT_FALSE(prefs->WriteSuccess());
  EXPECT_TRUE(prefs->WriteCooldownActive());
  EXPECT_EQ(log->texts, std::vector<std::string>{kWriting});
  bus->Publish(PrefsPlatformEvent::resolvePrefsSuccess);
  // Checked without running a frame, so the flag has to be set during Publish itself.
  EXPECT_TRUE(prefs->ResolveSuccess());
}

// The last argument marks a change as important. The unimportant SetBool returns false and
// requests no remote write, but its value is kept and goes out with the record that the important
// SetInt saves.
TEST_F(PrefsWrapperTest, AnImportantChangeWritesTheCacheAndAsksForARemoteWrite) {
  EXPECT_FALSE(prefs->SetBool("sound", true, false));
  Frames(2);
  EXPECT_EQ(prefs->writes, 0);
  EXPECT_TRUE(prefs->SetInt("coins", 3, true));
  // Read before any frame runs: the cache is written inside SetInt, while the remote write needs a
  // frame to start.
  EXPECT_EQ(prefs->cache["json-data"], R"({"sound":true,"coins":3})");
  Frames(1);
  EXPECT_EQ(prefs->writes, 1);
  // Addresses are compared because a tag must keep giving the same container; a second one for the
  // same tag would hold its own copy of the values.
  EXPECT_EQ(&prefs->Item("json-data"), &prefs->Item("json-data"));
  EXPECT_NE(&prefs->Item("other"), &prefs->Item("json-data"));
}

// The byte 0xFF cannot occur in UTF-8. Each setter is called with the important flag set, so a key
// check placed after the save or the request would show in the cache or the write count.
TEST_F(PrefsWrapperTest, AKeyThatIsNotUtf8IsRefusedBeforeAnythingIsWrittenOrRequested) {
  IPrefsContainer& slot = prefs->Item("slot");
  const std::string key = "score\xFF";
  EXPECT_THROW(slot.SetBool(key, true, true), std::invalid_argument);
  EXPECT_THROW(slot.SetInt(key, 1, true), std::invalid_argument);
  EXPECT_THROW(slot.SetFloat(key, 1.0f, true), std::invalid_argument);
  EXPECT_THROW(slot.SetString(key, "v", true), std::invalid_argument);
  EXPECT_THROW(slot.SetObject(key, 5, true), std::invalid_argument);
  EXPECT_FALSE(slot.HasKey(key));
  Frames(2);
  EXPECT_EQ(prefs->cache["slot"], "");
  EXPECT_EQ(prefs->writes, 0);
  EXPECT_FALSE(prefs->NeedsWrite());
}

// Objects are stored as base64 of their JSON: "Mzc=" decodes to the text 37 and then to the
// number. The other two entries fail at different stages, one in base64 and one in JSON.
TEST_F(PrefsWrapperTest, AnObjectThatDoesNotDecodeLogsAndGivesTheDefault) {
  prefs->cache["slot"] = R"({"bad64":"@@@@","notjson":"aGVsbG8=","good":"Mzc="})";
  IPrefsContainer& slot = prefs->Item("slot");
  EXPECT_EQ(slot.GetObject("good", 0), 37);
  EXPECT_EQ(slot.GetObject("bad64", 5), 5);
  EXPECT_EQ(slot.GetObject("notjson", 6), 6);
  ASSERT_EQ(log->texts.size(), 2u);
  EXPECT_TRUE(log->texts[0].starts_with("CachedContainer: GetObject error on deserialization: ")) << log->texts[0];
  // When base64 decoding fails there is no JSON text to show, so the message carries the key; when
  // parsing fails, it carries the decoded text, here hello.
  EXPECT_TRUE(log->texts[0].ends_with(", received json value: bad64.")) << log->texts[0];
  EXPECT_TRUE(log->texts[1].ends_with(", received json value: hello.")) << log->texts[1];
}

// Record() reads the engine store, so the test sees the saved text where editor mode puts it,
// while the map and the write counter show that the platform hooks stayed unused.
TEST_F(PrefsWrapperTest, InTheEditorTheCacheIsTheEngineStoreAndTheWriteAnnouncesSuccessInsteadOfCallingThePlatform) {
  BootEditor();
  class Announced final : public ISubscriber<PrefsMasterEvent> {
   public:
    // Adds the comparison result as 0 or 1, so other master events leave the count unchanged.
    void OnEvent(const PrefsMasterEvent& e) override { seen += e == PrefsMasterEvent::writePrefsSuccess; }
    int seen = 0;
  };
  auto announced = std::make_shared<Announced>();
  bus->Subscribe<PrefsMasterEvent>(announced);
  EXPECT_TRUE(prefs->SetBool("sound", true, true));
  EXPECT_EQ(Record(), R"({"sound":true})");
  EXPECT_TRUE(prefs->cache.empty());
  Frames(3);
  EXPECT_EQ(announced->seen, 1);
  EXPECT_EQ(prefs->writes, 0);
  // Nothing reports the write as done inside the editor, so the sequence keeps waiting.
  EXPECT_TRUE(prefs->WriteCooldownActive());
}

// Uses its own engine without the fixture so that the wrapper can be dropped while the engine
// keeps running. With no success published, the write is still waiting at that point.
TEST(PrefsWrapperLifetime, AWrapperDroppedMidWriteEndsItsSequencesQuietly) {
  engine::HeadlessBackend backend;
  engine::Engine engine(engine::EngineConfig{});
  engine.SetBackend(&backend);
  auto bus = std::make_shared<EventAggregator>();
  auto dispatcher = std::make_shared<EventDispatcher>(engine);
  auto prefs = std::make_shared<RemotePrefs>(bus, dispatcher);
  prefs->Start();
  bus->Publish(PrefsScopeEvent::writePrefsRequest);
  backend.RunFrames(engine, 2);
  ASSERT_EQ(prefs->writes, 1);
  // Takes the wrapper off the bus before the test lets go of its own reference, so that later
  // events of these two types no longer reach it.
  bus->Unsubscribe<PrefsPlatformEvent>(*prefs);
  bus->Unsubscribe<PrefsScopeEvent>(*prefs);
  prefs.reset();
  backend.RunSeconds(engine, 1);  // the write's wait finds its wrapper gone
}

}  // namespace
}  // namespace tarsa
