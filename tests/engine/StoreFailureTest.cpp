// Saves that fail are said: while flushes fail a notice is on top of the screen, it goes once a
// flush succeeds, and a run whose last changes could not be written ends with exit code 3. A data
// folder removed during play is made again at the next flush.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "EngineFixture.h"
#include "StoreLockHolder.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"

namespace {
using namespace engine;
namespace fs = std::filesystem;

constexpr const char* kNotice = "Progress is not being saved: ";

class StoreFailureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = enginetest::MakeTempDir("store-failure");
    data = dir / "data";
    KeyValueStore(data.string()).Flush();  // a store from an earlier run
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(data, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir);
  }
  EngineConfig Config() const { return EngineConfig{(dir / "assets").string(), data.string(), false, ""}; }

  fs::path dir, data;
};

// The notice drawn this frame, "" for none.
std::string NoticeOnScreen(const Engine& e) {
  for (const GuiDrawCall& call : const_cast<Engine&>(e).Gui().DrawCalls())
    if (call.text.rfind(kNotice, 0) == 0) return call.text;
  return "";
}

// What a run in a child process showed and how it ended.
struct ChildRun {
  bool noticeShown = false;
  int exitCode = -1;
};

// Runs an engine on `config` in a child process: `before` runs there before the engine opens
// the store, `damage` once it is open; then a change, two seconds of frames (the notice is read
// at the end of them) and the end of the run.
ChildRun RunInChild(const EngineConfig& config, const std::function<void()>& before,
                    const std::function<void()>& damage) {
  const pid_t pid = fork();
  if (pid == 0) {
    Log::SetMuted(true);
    before();
    HeadlessDef def;
    def.maxSeconds = 4;
    HeadlessBackend backend(def);
    Engine e(config);
    e.SetBackend(&backend);
    damage();
    e.Store().SetInt("Level3", 1);
    backend.RunSeconds(e, 2);
    const bool shown = !NoticeOnScreen(e).empty();
    const int code = e.Run();
    std::_Exit((shown ? 0 : 100) + code);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ChildRun run;
  if (!WIFEXITED(status)) return run;
  const int code = WEXITSTATUS(status);
  run.noticeShown = code < 100;
  run.exitCode = code % 100;
  return run;
}

// The store cannot be written for the whole run in each of these ways: the notice is on screen
// and the run ends with exit code 3 (its last changes are lost), never 0.
TEST_F(StoreFailureTest, EveryWayASaveFailsShowsTheNoticeAndEndsTheRunWithExitCode3) {
  auto nothing = [] {};
  struct Case {
    const char* what;
    std::function<void()> prepare;  // in this process
    std::function<void()> before;   // in the child, before the store opens
    std::function<void()> damage;   // in the child, once it is open
  };
  std::unique_ptr<enginetest::LockHolder> lock;
  const fs::path& folder = data;  // each case's own
  const Case cases[] = {
      {"locked by another process",
       [&] { lock = std::make_unique<enginetest::LockHolder>((folder / "store.sqlite3").string()); }, nothing, nothing},
      {"read-only folder",
       [&] {
         fs::permissions(folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                         fs::perm_options::remove);
       },
       [] {
         // The superuser writes anywhere: the child gives that up to see the folder as others do.
         if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(99);
       },
       nothing},
      {"full disk (file-size limit)", nothing, [] { std::signal(SIGXFSZ, SIG_IGN); },
       [] {
         const rlimit none{0, RLIM_INFINITY};
         ::setrlimit(RLIMIT_FSIZE, &none);
       }},
      {"data folder removed, a file in its place", nothing, nothing,
       [&folder] {
         fs::remove_all(folder);
         enginetest::WriteFile(folder, "not a folder");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    c.prepare();
    const ChildRun run = RunInChild(Config(), c.before, c.damage);
    lock.reset();
    EXPECT_TRUE(run.noticeShown);
    EXPECT_EQ(run.exitCode, Engine::kExitChangesLost);
  }
}

// The notice says why, stays while the lock does, and goes with the first flush that succeeds;
// nothing was lost, so the run ends as it would have.
TEST_F(StoreFailureTest, TheNoticeGoesWhenASaveSucceedsAgain) {
  HeadlessDef def;
  def.frameTime = 0.25;
  def.maxSeconds = 8;
  HeadlessBackend backend(def);
  Engine e(Config());
  e.SetBackend(&backend);
  LogCapture log;
  enginetest::LockHolder other((data / "store.sqlite3").string());
  e.Store().SetInt("Level2", 1);
  backend.RunSeconds(e, 2);
  EXPECT_EQ(NoticeOnScreen(e), kNotice + e.StoreFailure());
  EXPECT_NE(e.StoreFailure().find("locked by another process"), std::string::npos) << e.StoreFailure();
  EXPECT_EQ(e.StoreNotice(), NoticeOnScreen(e));
  other.Release();
  backend.RunSeconds(e, 1.5);
  EXPECT_EQ(NoticeOnScreen(e), "");
  EXPECT_EQ(e.StoreFailure(), "");
  EXPECT_EQ(e.Run(), 0);
  EXPECT_FALSE(e.ChangesLost());
}

// The data folder deleted during play: the next flush makes it again with every entry the game
// holds, not only the changes since the last flush, and says so once.
TEST_F(StoreFailureTest, ARemovedDataFolderIsMadeAgainWithEveryEntry) {
  HeadlessBackend backend;
  Engine e(Config());
  e.SetBackend(&backend);
  LogCapture log;
  e.Store().SetInt("Level1", 1);
  e.FlushStore();
  fs::remove_all(data);
  e.Store().SetInt("Level2", 1);
  backend.RunSeconds(e, 1.5);
  KeyValueStore again(data.string());
  EXPECT_EQ(again.GetInt("Level1"), 1);
  EXPECT_EQ(again.GetInt("Level2"), 1);
  EXPECT_EQ(NoticeOnScreen(e), "");
  int said = 0;
  for (const LogLine& line : log.Lines()) said += line.text.find("was gone from its path") != std::string::npos;
  EXPECT_EQ(said, 1) << ::testing::PrintToString(log.Texts());
  e.Store().SetInt("Level3", 1);
  e.FlushStore();
  EXPECT_EQ(KeyValueStore(data.string()).GetInt("Level3"), 1) << "later flushes go to the new file";
}

}  // namespace
