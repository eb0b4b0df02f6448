// The engine log: three levels, one line each, to standard error.
// Tests capture lines with a LogCapture; while one exists lines still go to stderr unless muted.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The three levels of the engine log.
enum class LogLevel { Info, Warning, Error };

// One logged line.
struct LogLine {
  // Its level.
  LogLevel level;
  // Its text, without the level prefix.
  std::string text;
  // Same level and text.
  friend bool operator==(const LogLine&, const LogLine&) = default;
};

// The engine log: one line per record to standard error, warnings and errors prefixed ("warning: ", "error: ").
// Write from the main thread: captures are not synchronised.
class Log {
 public:
  // An information line.
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  // A warning line.
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  // An error line.
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  // A line at `level`.
  static void Write(LogLevel level, std::string_view text);
  // Stops printing to stderr (captures still see every line). Used by quiet benchmarks.
  static void SetMuted(bool muted);
};

// Records every line logged while it exists (innermost capture only, main thread).
class LogCapture {
 public:
  // Starts capturing; with `echo` lines still reach standard error.
  explicit LogCapture(bool echo = false);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // The lines captured so far.
  const std::vector<LogLine>& Lines() const { return lines_; }
  // Their texts.
  std::vector<std::string> Texts() const;
  // Whether a captured line contains `text`.
  bool Contains(std::string_view text) const;
  // Forgets the lines captured so far.
  void Clear() { lines_.clear(); }

 private:
  friend class Log;
  std::vector<LogLine> lines_;
  LogCapture* outer_;
  bool echo_;
};

}  // namespace engine
