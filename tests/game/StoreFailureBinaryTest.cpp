// The straybullet binary on a data folder it cannot write: the built-in player's summary says
// the progress is not being saved and the run ends with exit code 3, whatever kept the writes
// out (another process's lock, a read-only folder, a full disk); a file-size limit is a write
// error, not the end of the game.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include "BinaryRun.h"

namespace {

namespace fs = std::filesystem;

// Runs `straybullet --headless arguments --data-dir data` after `prefix` (a limit, another
// user) in a subshell of its own; what it prints goes through a pipe, which no file-size limit
// reaches, into a file.
gametest::BinaryRun RunAfter(const std::string& prefix, const std::string& arguments, const fs::path& data) {
  const fs::path out = data.parent_path() / "output.txt";
  const std::string command = "(" + prefix + " timeout 60 " + STRAYBULLET_BINARY + " --headless " + arguments +
                              " --data-dir '" + data.string() + "'; echo \"exit $?\") 2>&1 | cat > '" + out.string() +
                              "'";
  gametest::BinaryRun run;
  if (std::system(command.c_str()) != 0) return run;
  std::ifstream in(out);
  for (std::string line; std::getline(in, line);) run.lines.push_back(line);
  if (!run.lines.empty() && run.lines.back().rfind("exit ", 0) == 0) {
    run.exitCode = std::stoi(run.lines.back().substr(5));
    run.lines.pop_back();
  }
  return run;
}

TEST(StoreFailureBinary, TheSummarySaysProgressIsNotSavedAndTheRunEndsWithExitCode3) {
  const fs::path root = fs::temp_directory_path() / ("sb-store-failure-bin-" + std::to_string(::getpid()));
  const fs::path data = root / "data";
  // The superuser writes anywhere: a read-only folder is one only for someone else.
  const std::string asOther = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
  sqlite3* lock = nullptr;
  struct Case {
    const char* what;
    std::function<void()> damage;  // to the store the first run left
    std::string prefix;
  };
  const Case cases[] = {
      {"locked by another process",
       [&] {
         sqlite3_open((data / "store.sqlite3").c_str(), &lock);
         ASSERT_EQ(sqlite3_exec(lock, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
       },
       ""},
      {"read-only folder",
       [&] {
         fs::permissions(data, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                         fs::perm_options::remove);
       },
       asOther},
      {"full disk (a file-size limit of one block)", [] {}, "ulimit -f 1;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root);
    fs::create_directories(data);
    if (!c.prefix.empty() && c.prefix == asOther) {
      ASSERT_EQ(::chown(data.c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(RunAfter(c.prefix == asOther ? asOther : "", "--seconds 1", data).exitCode, 0)
        << "a store from an earlier run";
    c.damage();
    const gametest::BinaryRun r = RunAfter(c.prefix, "--autoplay=idle", data);
    if (lock) sqlite3_close(std::exchange(lock, nullptr));
    EXPECT_EQ(r.exitCode, 3) << ::testing::PrintToString(r.lines);
    const auto summary = r.LinesStartingWith("autoplay: won ");
    ASSERT_EQ(summary.size(), 1u) << ::testing::PrintToString(r.lines);
    EXPECT_NE(summary[0].find(" levels; progress is not being saved: store '"), std::string::npos) << summary[0];
    EXPECT_TRUE(r.Printed("the changes made since the last flush are lost")) << ::testing::PrintToString(r.lines);
  }
  fs::permissions(data, fs::perms::owner_all, fs::perm_options::add);
  fs::remove_all(root);
}

}  // namespace
