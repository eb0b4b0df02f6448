// Runs the straybullet binary headless on a fresh data folder and collects what it printed.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace gametest {

struct BinaryRun {
  int exitCode = -1;
  std::vector<std::string> lines;  // standard output and error, a line each

  std::vector<std::string> LinesStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& line : lines)
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
  }
  bool Printed(const std::string& text) const {
    for (const std::string& line : lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
};

// `timeoutSeconds` > 0 runs it under timeout(1), so a run that would hang fails its test (exit
// code 124) instead of holding up CI. `dataFiles` (name -> content) are put in the fresh data
// folder first.
inline BinaryRun RunBinary(const std::string& arguments, int timeoutSeconds = 0,
                           const std::vector<std::pair<std::string, std::string>>& dataFiles = {}) {
  auto data = std::filesystem::temp_directory_path() / ("sb-game-bin-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  if (!dataFiles.empty()) std::filesystem::create_directories(data);
  for (const auto& [name, content] : dataFiles) std::ofstream(data / name) << content;
  std::string command = (timeoutSeconds > 0 ? "timeout " + std::to_string(timeoutSeconds) + " " : std::string()) +
                        std::string(STRAYBULLET_BINARY) + " --headless " + arguments + " --data-dir '" + data.string() +
                        "' 2>&1";
  BinaryRun result;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return result;
  std::string output;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  int status = ::pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) result.lines.push_back(line);
  std::filesystem::remove_all(data);
  return result;
}

}  // namespace gametest
