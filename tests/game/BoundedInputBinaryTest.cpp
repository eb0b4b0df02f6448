// The straybullet binary given something that is no data file where it reads one (an input
// script, a plans file): refused at once with one error and exit code 2, never read for ever.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "BinaryRun.h"

namespace {

namespace fs = std::filesystem;

TEST(BoundedInputBinary, ADeviceAPipeAFolderOrAMissingFileIsRefusedAtOnce) {
  const fs::path pipe = fs::temp_directory_path() / ("sb-input-pipe-" + std::to_string(::getpid()));
  fs::remove(pipe);
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  struct Case {
    std::string arguments;
    std::string error;
  };
  const Case cases[] = {
      {"--input /dev/zero", "/dev/zero: is not a regular file"},
      {"--input '" + pipe.string() + "'", pipe.string() + ": is not a regular file"},
      {"--input /", "/: is a folder, not a file"},
      {"--autoplay=replay --plans=/dev/zero", "autoplay: /dev/zero: is not a regular file"},
      {"--autoplay=replay --plans=/nonexistent", "autoplay: /nonexistent: cannot be read"},
  };
  for (const Case& c : cases) {
    // Ten seconds: a refusal takes well under one; reading /dev/zero or waiting on the pipe
    // would end as timeout's 124.
    const gametest::BinaryRun r = gametest::RunBinary(c.arguments, 10);
    EXPECT_EQ(r.exitCode, 2) << c.arguments << "\n" << ::testing::PrintToString(r.lines);
    EXPECT_TRUE(r.Printed(c.error)) << c.arguments << "\n" << ::testing::PrintToString(r.lines);
  }
  fs::remove(pipe);
}

}  // namespace
