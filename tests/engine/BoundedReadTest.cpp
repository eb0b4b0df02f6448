// What is read as data is bounded: only regular files, each up to the size its kind may have;
// numbers a double cannot hold are refused at either end of the range; colours are read whole.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <initializer_list>

#include "EngineFixture.h"
#include "engine/Rendering.h"
#include "engine/Resources.h"

namespace {
using namespace engine;
namespace fs = std::filesystem;

std::string ReadError(const std::string& file, std::uint64_t maxBytes = kMaxDataFileBytes) {
  try {
    ReadJsonFile(file, maxBytes);
    return "";
  } catch (const DataError& e) {
    return e.what();
  }
}

// A device or a pipe would be read for ever or wait for a writer: each is refused before it is
// opened, as are a folder and a file past its kind's size.
TEST(BoundedRead, OnlyRegularFilesUpToTheirSizeAreRead) {
  const fs::path dir = enginetest::MakeTempDir("bounded-read");
  const std::string pipe = (dir / "pipe.json").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  enginetest::WriteFile(dir / "big.json", "[" + std::string(2000, ' ') + "]");
  struct Case {
    std::string file;
    std::uint64_t maxBytes;
    std::string error;
  };
  const Case cases[] = {
      {"/dev/zero", kMaxDataFileBytes,
       "/dev/zero: is not a regular file (a device, a pipe or a socket) and is not read as data"},
      {pipe, kMaxDataFileBytes,
       pipe + ": is not a regular file (a device, a pipe or a socket) and is not read as data"},
      {dir.string(), kMaxDataFileBytes, dir.string() + ": is a folder, not a file"},
      {(dir / "big.json").string(), 1024,
       (dir / "big.json").string() + ": 2002 bytes, more than the 1 KiB such a file may hold"},
      {(dir / "big.json").string(), 4096, ""},
      {(dir / "none.json").string(), kMaxDataFileBytes,
       (dir / "none.json").string() + ": cannot be read (missing or no permission)"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadError(c.file, c.maxBytes), c.error) << c.file;
  fs::remove_all(dir);
}

TEST(BoundedRead, NumbersTooSmallForADoubleAreRefusedLikeTooLargeOnes) {
  struct Case {
    const char* text;
    const char* error;  // "" when it reads
  };
  const Case cases[] = {
      {R"({"t": 1e-400})", "field 't': number out of range: 1e-400"},
      {R"({"a": [0.5, -2.5e-330]})", "field 'a[1]': number out of range: -2.5e-330"},
      {R"({"t": 4.9e-324})", "field 't': number out of range: 4.9e-324"},  // the smallest subnormal
      {R"({"t": 0.0e-400})", ""},
      {R"({"t": 0e5})", ""},
      {R"({"t": 2.3e-308})", ""},  // just above the smallest normal double
  };
  for (const Case& c : cases) {
    std::string error;
    try {
      ParseJson(c.text, "record");
    } catch (const DataError& e) {
      error = e.what();
    }
    if (*c.error)
      EXPECT_EQ(error, std::string("record: ") + c.error) << c.text;
    else
      EXPECT_EQ(error, "") << c.text;
  }
}

class BoundedData : public enginetest::EngineFixture {};

// A scene or a record that is a pipe is refused when it is asked for, not waited on.
TEST_F(BoundedData, ASceneOrARecordThatIsAPipeIsRefusedAtOnce) {
  fs::create_directories(assets / "Resources");
  const fs::path scene = assets / "scenes" / "Pipe.json", record = assets / "Resources" / "Pipe.json";
  ASSERT_EQ(::mkfifo(scene.c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(record.c_str(), 0600), 0);
  Start();
  for (const auto& load : std::initializer_list<std::function<void()>>{[&] { engine->LoadSceneNow("Pipe"); },
                                                                       [&] { engine->Resources().Load("Pipe"); }}) {
    try {
      load();
      ADD_FAILURE() << "read";
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find(": is not a regular file"), std::string::npos) << e.what();
    }
  }
}

TEST_F(BoundedData, AColourIsReadWholeOrRefused) {
  Start();
  auto load = [&](const std::string& colour) -> std::optional<Color> {
    Scene("C", R"({"objects": [{"name": "L", "components": [{"type": "Light", "color": ")" + colour + R"("}]}]})");
    try {
      engine->LoadSceneNow("C");
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find("expected a colour \"#rrggbb\""), std::string::npos) << e.what();
      return std::nullopt;
    }
    return engine->Find("L")->GetComponent<Light>()->color;
  };
  for (const char* garbage : {"#12zzzz", "#-1e400", "# 12345", "#0x1234", "#+12345", "#1234567", "#12345g78"})
    EXPECT_FALSE(load(garbage)) << garbage;
  const std::optional<Color> solid = load("#FF8000");
  ASSERT_TRUE(solid);
  EXPECT_FLOAT_EQ(solid->r, 1);
  EXPECT_FLOAT_EQ(solid->g, 128 / 255.0f);
  EXPECT_FLOAT_EQ(solid->a, 1);
  const std::optional<Color> clear = load("#ff800040");
  ASSERT_TRUE(clear);
  EXPECT_FLOAT_EQ(clear->a, 64 / 255.0f);
}

}  // namespace
