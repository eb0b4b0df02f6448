/*
 * Checks what the key-value store leaves on disk, in a temporary folder made for each test. A
 * change goes into one store, is flushed directly or by an engine running headless frames, and is
 * then read through a second store opened on the same folder, which can only know what reached the
 * file. Forked children supply what one process cannot: a writer killed in the middle, a lock held
 * from outside, and two copies opening the same fresh folder.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "EngineFixture.h"
#include "StoreLockHolder.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"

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
    // Needs more than 32 bits, so a value narrowed on its way to the file or back would show.
    s.SetInt("big", 1LL << 40);
    s.SetString("empty", "");
    s.Flush();
    s.SetInt("Level2", 1);  // never flushed: a crash loses it
    // This deletion is not flushed either, so the reopened store still has "ada".
    s.DeleteKey("name");
  }
  // The first store has been destroyed by now with changes pending, so this also shows that
  // closing a store does not flush it.
  KeyValueStore s(dir.string());
  EXPECT_EQ(s.GetString("name"), "ada");
  EXPECT_EQ(s.GetInt("Level1"), 1);
  EXPECT_EQ(s.GetInt("big"), 1LL << 40);
  EXPECT_TRUE(s.HasKey("empty"));
  EXPECT_FALSE(s.HasKey("Level2"));
  EXPECT_EQ(s.GetInt("Level2", -7), -7);
  EXPECT_EQ(s.GetInt("name", 5), 5) << "text read as an integer gives the fallback";
  s.DeleteKey("name");
  // Order counts here: the flush has to drop the rows already in the file yet keep "after", which
  // is set once everything was deleted.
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
  // Opens the file anew on each call, because the engine's own store would also show changes that
  // are still in memory.
  auto onDisk = [&](const char* key) { return KeyValueStore((dir / "data").string()).GetInt(key, 0); };
  e->Store().SetInt("auto", 1);
  backend.RunFrames(*e, 1);
  EXPECT_EQ(onDisk("auto"), 0) << "not yet";
  backend.RunSeconds(*e, 1.0);
  EXPECT_EQ(onDisk("auto"), 1) << "flushed within a second";
  e->Store().SetInt("focus", 1);
  // No frame runs between the change and the check, so the write has to happen inside this call
  // and not in the periodic flush.
  e->SetFocus(false);
  EXPECT_EQ(onDisk("focus"), 1);
  e->Store().SetInt("suspend", 1);
  e->SetSuspended(true);
  EXPECT_EQ(onDisk("suspend"), 1);
  e->Store().SetInt("shutdown", 1);
  // Destroying the engine is the shutdown; the backend is declared before it and is still there
  // while that happens.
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
      // The loop has no end, so the child never returns into the test framework; only the parent's
      // signal stops it.
      for (std::int64_t i = 1;; ++i) {
        // All fifty keys and the blob take the same i before a single flush. The file must
        // therefore hold one i throughout, whichever flush was the last to complete.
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
    // The delays are 20, 55 and 90 milliseconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + 35 * round));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    KeyValueStore s(dir.string());
    std::int64_t first = s.GetInt("k0", -1);
    ASSERT_GT(first, 0) << "the child wrote before it was killed";
    for (int k = 1; k < 50; ++k) ASSERT_EQ(s.GetInt("k" + std::to_string(k), -1), first) << "round " << round;
    // The blob's letter follows from the counter: if k0 is 27, 27 % 26 is 1 and the blob must be
    // 4096 times 'b'.
    EXPECT_EQ(s.GetString("blob"), std::string(4096, static_cast<char>('a' + first % 26)));
  }
}

TEST_F(StoreTest, AKeyDeletedFromTheEngineStoreIsGoneFromTheFileAfterTheNextFlush) {
  HeadlessBackend backend;
  Engine e(EngineConfig{(dir / "assets").string(), (dir / "data").string(), false, ""});
  e.SetBackend(&backend);
  auto reopened = [&] { return std::make_unique<KeyValueStore>((dir / "data").string()); };
  e.Store().SetInt("gone", 1);
  e.Store().SetInt("kept", 2);
  e.Store().SetInt("brief", 3);
  backend.RunSeconds(e, 1.0);
  // Proves the row was in the file first; otherwise its absence at the end would say nothing about
  // deletion.
  ASSERT_TRUE(reopened()->HasKey("gone"));
  e.Store().DeleteKey("gone");
  e.Store().DeleteKey("brief");
  e.Store().SetInt("brief", 4);  // deleted and set again before the flush: the new value stays
  e.Store().SetInt("never", 5);
  e.Store().DeleteKey("never");  // set and deleted before any flush: never reaches the file
  EXPECT_FALSE(e.Store().HasKey("gone"));
  backend.RunSeconds(e, 1.0);
  EXPECT_FALSE(e.Store().Dirty()) << "the engine flushed by itself";
  auto store = reopened();
  EXPECT_FALSE(store->HasKey("gone"));
  EXPECT_FALSE(store->HasKey("never"));
  EXPECT_EQ(store->GetInt("kept"), 2);
  EXPECT_EQ(store->GetInt("brief"), 4);
}

TEST_F(StoreTest, ALockedStoreKeepsTheChangesReportsTheLockOnceAndWritesThemWhenFree) {
  HeadlessDef quarterSecondFrames;
  quarterSecondFrames.frameTime = 0.25;
  HeadlessBackend backend(quarterSecondFrames);
  Engine e(EngineConfig{(dir / "assets").string(), (dir / "data").string(), false, ""});
  e.SetBackend(&backend);
  LogCapture log;
  // Comes after the engine, which makes the data folder; before that the other process would have
  // no place to open the file.
  enginetest::LockHolder other((dir / "data" / "store.sqlite3").string());
  e.Store().SetInt("Level2", 1);
  backend.RunSeconds(e, 3.0);  // the periodic flush comes due and is retried
  e.FlushStore();              // so are the game's own flushes (a level won)
  e.FlushStore();
  EXPECT_TRUE(e.Store().Dirty()) << "the changes wait in memory";
  // Counts the log lines that name the lock, so that repeated failures can be told from a single
  // report.
  auto reports = [&] {
    int n = 0;
    for (const LogLine& line : log.Lines()) n += line.text.find("locked by another process") != std::string::npos;
    return n;
  };
  EXPECT_EQ(reports(), 1) << ::testing::PrintToString(log.Texts());

  // Returns only after the other process has exited, so the lock is gone before the next frame
  // runs.
  other.Release();
  backend.RunSeconds(e, 1.5);
  EXPECT_FALSE(e.Store().Dirty());
  EXPECT_EQ(KeyValueStore((dir / "data").string()).GetInt("Level2"), 1);
  EXPECT_EQ(reports(), 1);
  EXPECT_TRUE(log.Contains("store '" + (dir / "data" / "store.sqlite3").string() + "' is written again"))
      << ::testing::PrintToString(log.Texts());
}

TEST_F(StoreTest, TwoCopiesStartedTogetherOnAFreshFolderBothOpenIt) {
  // The second waits while the first creates the file, then opens it too: "in use" is only for a
  // copy that keeps the store locked. The race is short: many rounds, each on a folder of its own.
  for (int round = 0; round < 25; ++round) {
    // Nothing creates this folder beforehand, so both children find it missing or half made.
    const std::string folder = (dir / ("round" + std::to_string(round))).string();
    int gate[2], answers[2];
    ASSERT_EQ(pipe(gate), 0);
    ASSERT_EQ(pipe(answers), 0);
    pid_t children[2];
    for (int copy = 0; copy < 2; ++copy) {
      children[copy] = fork();
      if (children[copy] == 0) {
        // A child that kept its copy of the write end would never see the gate's end of file and
        // would wait forever.
        close(gate[1]);
        char c;
        // Nothing is ever written to the gate. Once the last write end closes, read returns 0 in
        // both children, and only a negative result is an error.
        if (read(gate[0], &c, 1) < 0) _exit(2);  // both start at once
        std::string answer = "opened";
        try {
          KeyValueStore s(folder);
          s.SetInt("copy" + std::to_string(copy), 1);
          // Opening must succeed the first time, but a flush may meet the other copy's lock. The
          // store stays dirty then, and the flush is tried again up to 500 times, 5 milliseconds
          // apart.
          for (int tries = 0; s.Dirty() && tries < 500; ++tries) {
            try {
              s.Flush();
            } catch (const StoreError&) {
              std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
          }
        } catch (const std::exception& e) {
          answer = e.what();
        }
        answer += '\n';
        // The whole line goes out in one short write, which a pipe does not mix with the other
        // child's.
        if (write(answers[1], answer.data(), answer.size()) < 0) _exit(2);
        _exit(0);
      }
    }
    close(gate[0]);
    close(gate[1]);  // opens the gate
    // Without this the parent would hold a write end itself, and the read loop below would never
    // reach the end of file.
    close(answers[1]);
    for (pid_t child : children) waitpid(child, nullptr, 0);
    std::string text;
    char buf[2048];
    for (ssize_t n; (n = read(answers[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    close(answers[0]);
    // Both lines are alike, so the order in which the children finish does not matter; a failure
    // puts its error text here instead.
    ASSERT_EQ(text, "opened\nopened\n") << "round " << round;
    KeyValueStore after(folder);
    EXPECT_TRUE(after.HasKey("copy0") && after.HasKey("copy1")) << "round " << round << ": a copy's write is missing";
  }
}

TEST_F(StoreTest, RowsWithoutAKeyAreErrorsThatNameTheStoreAndAnEmptyKeyIsAKey) {
  {
    KeyValueStore s(dir.string());
    s.SetString("", "nameless");
    s.Flush();
  }
  // The fallback "none" would come back if the empty key had been dropped or taken for a missing
  // one.
  EXPECT_EQ(KeyValueStore(dir.string()).GetString("", "none"), "nameless");

  // A file written by something else, whose table lets a row have no key at all.
  auto other = dir / "other";
  std::filesystem::create_directories(other);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((other / "store.sqlite3").c_str(), &db), SQLITE_OK);
  // The key column has neither NOT NULL nor a primary key, so SQLite accepts the second row. The
  // first row is a proper one, which leaves the missing key as the reason for refusal.
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE entries (key TEXT, text_value TEXT, int_value INTEGER, is_int INTEGER NOT NULL);"
                         "INSERT INTO entries VALUES ('fine', 'x', NULL, 0), (NULL, 'y', NULL, 0);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  try {
    // The rows are read while the store opens, so the constructor itself has to throw.
    KeyValueStore s(other.string());
    FAIL() << "a row without a key was accepted";
  } catch (const StoreError& e) {
    EXPECT_NE(std::string(e.what()).find((other / "store.sqlite3").string()), std::string::npos) << e.what();
  } catch (const std::exception& e) {
    FAIL() << "not a store error: " << e.what();
  }
}

TEST_F(StoreTest, UnusableFolderOrFileIsAClearError) {
  enginetest::WriteFile(dir / "file", "x");
  // The path exists but is a plain file, so no folder can be made or opened there.
  EXPECT_THROW(KeyValueStore((dir / "file").string()), StoreError);
  // SQLite files begin with a fixed header; 5000 times 'x' has none, so the file is there and
  // readable but is no database.
  enginetest::WriteFile(dir / "bad" / "store.sqlite3", std::string(5000, 'x'));
  try {
    KeyValueStore s((dir / "bad").string());
    FAIL();
  } catch (const StoreError& e) {
    EXPECT_NE(std::string(e.what()).find("store.sqlite3"), std::string::npos) << e.what();
  }
}

}  // namespace
