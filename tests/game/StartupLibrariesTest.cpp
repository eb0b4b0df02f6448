// What the straybullet binary maps at start-up. A headless run must not pay for the window: SDL,
// GL, the audio codecs, X11 and wayland live in the desktop module, loaded only when a window is
// asked for, libcurl (with its TLS, HTTP/2, Kerberos and LDAP stack) waits for the first web
// request and libzip (with its compression and encryption libraries) for the first asset bundle.
// Each of those is a hundred-odd libraries' worth of symbol lookups before main.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kHeadlessLibraryLimit = 45;

struct ProgramRun {
  int exitCode = -1;
  std::string output;  // standard output and error together
};

// `environment` (NAME=value words) goes to the binary alone, not to the shell or timeout(1).
ProgramRun RunBinary(const std::string& binary, const std::string& environment, const std::string& arguments) {
  const fs::path data = fs::temp_directory_path() / ("sb-startup-libs-" + std::to_string(::getpid()));
  fs::remove_all(data);
  const std::string command =
      "timeout 60 env " + environment + " '" + binary + "' " + arguments + " --data-dir '" + data.string() + "' 2>&1";
  ProgramRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
  const int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  fs::remove_all(data);
  return run;
}

// The shared objects the dynamic loader reported mapping (LD_DEBUG=files), needed or dlopened.
std::set<std::string> LoadedObjects(const std::string& debugOutput) {
  static const std::regex file(R"(\bfile=(\S+) \[\d+\];)");
  std::set<std::string> objects;
  for (auto it = std::sregex_iterator(debugOutput.begin(), debugOutput.end(), file); it != std::sregex_iterator(); ++it)
    objects.insert(fs::path((*it)[1].str()).filename().string());
  return objects;
}

std::string Listed(const std::set<std::string>& objects) {
  std::string list;
  for (const std::string& o : objects) list += "\n  " + o;
  return list;
}

TEST(StartupLibraries, AHeadlessRunMapsNoWindowAudioGlTransferOrArchiveLibrary) {
  const ProgramRun run = RunBinary(STRAYBULLET_BINARY, "LD_DEBUG=files", "--headless --frames 1");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::set<std::string> objects = LoadedObjects(run.output);
  ASSERT_FALSE(objects.empty()) << "no LD_DEBUG=files report in:\n" << run.output;
  EXPECT_LE(objects.size(), kHeadlessLibraryLimit) << objects.size() << " objects:" << Listed(objects);

  // What a window, its sound or a download would bring in.
  const char* const windowOrTransfer[] = {"engine-desktop", "libSDL2",    "libepoxy",   "libGL",     "libEGL",
                                          "libX11",         "libxcb",     "libwayland", "libasound", "libpulse",
                                          "libcurl",        "libnghttp2", "libssl",     "libgnutls", "libzip",
                                          "libcrypto",      "libbz2"};
  for (const char* prefix : windowOrTransfer)
    for (const std::string& o : objects) EXPECT_NE(o.rfind(prefix, 0), 0u) << o << " in a headless run";
}

// The module takes the engine from the binary, so an engine function the binary does not export
// (or a member of the core left out of its link) is a symbol lookup error. Bound at load
// (LD_BIND_NOW), any such symbol fails the window's start here rather than mid-game. The leak
// check stays off: it cannot always stop among the software rasteriser's threads.
TEST(StartupLibraries, AWindowRunBindsEverySymbolOfTheDesktopModule) {
  const ProgramRun run = RunBinary(
      STRAYBULLET_BINARY, "LD_BIND_NOW=1 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0",
      "--frames 1");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output.find("symbol lookup error"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("undefined symbol"), std::string::npos) << run.output;
}

// The binary, by another name in a folder without the module: a window cannot open, and the
// error says which file was looked for and why it did not load.
TEST(StartupLibraries, AWindowWithoutItsModuleIsAnErrorNamingTheModule) {
  const fs::path folder = fs::temp_directory_path() / ("sb-no-module-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path binary = folder / "straybullet";
  std::error_code linked;
  fs::create_hard_link(STRAYBULLET_BINARY, binary, linked);
  if (linked) fs::copy_file(STRAYBULLET_BINARY, binary);  // another file system

  const ProgramRun run = RunBinary(binary.string(), "SDL_VIDEODRIVER=offscreen", "--frames 1");
  fs::remove_all(folder);
  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_NE(run.output.find((folder / "engine-desktop.so").string()), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("cannot open shared object file"), std::string::npos) << run.output;  // dlerror()
  EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
}

}  // namespace
