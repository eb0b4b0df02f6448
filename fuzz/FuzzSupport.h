// What the fuzz targets share: findings, expected and unexpected exceptions, scratch files.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/Log.h"

namespace fuzz {

namespace fs = std::filesystem;

// Something the code under test let through that its contract does not allow: ends the run so
// that libFuzzer keeps the input.
[[noreturn]] inline void Finding(const std::string& what) {
  std::fprintf(stderr, "fuzz finding: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

// Runs `body`; an exception it lets out is a finding unless `allowed` takes it.
template <class Body, class Allowed>
void Expect(const char* step, Body&& body, Allowed&& allowed) {
  try {
    body();
  } catch (const std::exception& e) {
    if (!allowed(e)) Finding(std::string(step) + " threw " + typeid(e).name() + ": " + e.what());
  } catch (...) {
    Finding(std::string(step) + " threw something that is not a std::exception");
  }
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Replaces `file`; a link there is removed first, never written through.
inline void WriteFile(const fs::path& file, std::string_view text) {
  fs::create_directories(file.parent_path());
  fs::remove(file);
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
}

// A folder of the process's own under the temporary one, removed at exit.
inline const fs::path& ScratchDir() {
  static const struct Dir {
    fs::path path = fs::temp_directory_path() / ("straybullet-fuzz-" + std::to_string(::getpid()));
    Dir() {
      fs::remove_all(path);
      fs::create_directories(path);
    }
    ~Dir() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  } dir;
  return dir.path;
}

}  // namespace fuzz
