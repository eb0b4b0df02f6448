#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "EngineFixture.h"
#include "engine/KeyValueStore.h"

namespace {
using namespace engine;

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = enginetest::MakeTempDir("store"); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(StoreTest, FlushedValuesSurviveReopenAndUnflushedOnesDoNot) {
  {
    KeyValueStore s(dir.string());
    s.SetString("name", "ada");
    s.SetInt("Level1", 1);
    s.SetInt("big", 1LL << 40);
    s.SetString("empty", "");
    s.Flush();
    s.SetInt("Level2", 1);  // never flushed: a crash loses it
    s.DeleteKey("name");
  }
  KeyValueStore s(dir.string());
  EXPECT_EQ(s.GetString("name"), "ada");
  EXPECT_EQ(s.GetInt("Level1"), 1);
  EXPECT_EQ(s.GetInt("big"), 1LL << 40);
  EXPECT_TRUE(s.HasKey("empty"));
  EXPECT_FALSE(s.HasKey("Level2"));
  EXPECT_EQ(s.GetInt("Level2", -7), -7);
  EXPECT_EQ(s.GetInt("name", 5), 5) << "text read as an integer gives the fallback";
  s.DeleteKey("name");
  s.DeleteAll();
  s.SetInt("after", 2);
  s.Flush();
  KeyValueStore again(dir.string());
  EXPECT_FALSE(again.HasKey("Level1"));
  EXPECT_EQ(again.GetInt("after"), 2);
}

TEST_F(StoreTest, TheEngineFlushesWithinASecondOnFocusLossAndAtShutdown) {
  HeadlessBackend backend;
  auto e = std::make_unique<Engine>(EngineConfig{(dir / "assets").string(), (dir / "data").string(), false, ""});
  e->SetBackend(&backend);
  auto onDisk = [&](const char* key) { return KeyValueStore((dir / "data").string()).GetInt(key, 0); };
  e->Store().SetInt("auto", 1);
  backend.RunFrames(*e, 1);
  EXPECT_EQ(onDisk("auto"), 0) << "not yet";
  backend.RunSeconds(*e, 1.0);
  EXPECT_EQ(onDisk("auto"), 1) << "flushed within a second";
  e->Store().SetInt("focus", 1);
  e->SetFocus(false);
  EXPECT_EQ(onDisk("focus"), 1);
  e->Store().SetInt("suspend", 1);
  e->SetSuspended(true);
  EXPECT_EQ(onDisk("suspend"), 1);
  e->Store().SetInt("shutdown", 1);
  e.reset();
  EXPECT_EQ(onDisk("shutdown"), 1);
}

TEST_F(StoreTest, AChildKilledMidWriteLeavesAnIntactStore) {
  // The child writes pairs that must always agree: a torn write would show a mismatch.
  for (int round = 0; round < 3; ++round) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      KeyValueStore s(dir.string());
      for (std::int64_t i = 1;; ++i) {
        for (int k = 0; k < 50; ++k) s.SetInt("k" + std::to_string(k), i);
        s.SetString("blob", std::string(4096, static_cast<char>('a' + i % 26)));
        s.Flush();
      }
    }
    // Kill it only once it is writing for sure (a loaded machine may start it late), at a
    // moment that varies from round to round.
    for (int wait = 0; wait < 500; ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (KeyValueStore(dir.string()).GetInt("k0", 0) > 0) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + 35 * round));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    KeyValueStore s(dir.string());
    std::int64_t first = s.GetInt("k0", -1);
    ASSERT_GT(first, 0) << "the child wrote before it was killed";
    for (int k = 1; k < 50; ++k) ASSERT_EQ(s.GetInt("k" + std::to_string(k), -1), first) << "round " << round;
    EXPECT_EQ(s.GetString("blob"), std::string(4096, static_cast<char>('a' + first % 26)));
  }
}

TEST_F(StoreTest, UnusableFolderOrFileIsAClearError) {
  enginetest::WriteFile(dir / "file", "x");
  EXPECT_THROW(KeyValueStore((dir / "file").string()), StoreError);
  enginetest::WriteFile(dir / "bad" / "store.sqlite3", std::string(5000, 'x'));
  try {
    KeyValueStore s((dir / "bad").string());
    FAIL();
  } catch (const StoreError& e) {
    EXPECT_NE(std::string(e.what()).find("store.sqlite3"), std::string::npos) << e.what();
  }
}

}  // namespace
