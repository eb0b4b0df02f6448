/*
 * Sends each message to stderr with a prefix for its level, unless muted, and records it in the
 * innermost live LogCapture. Captures form a stack through g_capture and outer_, so they must be
 * destroyed in reverse order of construction.
 */
#include "engine/Log.h"

#include <cstdio>

namespace engine {
namespace {
LogCapture* g_capture = nullptr;
bool g_muted = false;
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  bool echo = !g_muted;
  if (g_capture) {
    // Recorded before the echo test, so a muted log still fills the capture.
    g_capture->lines_.push_back({level, std::string(text)});
    echo = echo && g_capture->echo_;
  }
  if (!echo) return;
  const char* prefix = level == LogLevel::Warning ? "warning: " : level == LogLevel::Error ? "error: " : "";
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

void Log::SetMuted(bool muted) { g_muted = muted; }

LogCapture::LogCapture(bool echo) : outer_(g_capture), echo_(echo) { g_capture = this; }
LogCapture::~LogCapture() { g_capture = outer_; }

std::vector<std::string> LogCapture::Texts() const {
  std::vector<std::string> out;
  out.reserve(lines_.size());
  for (auto& l : lines_) out.push_back(l.text);
  return out;
}

bool LogCapture::Contains(std::string_view text) const {
  for (auto& l : lines_)
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace engine
