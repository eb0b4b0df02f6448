/*
 * Turns a wall-clock time into local-time text to the second, 19 characters for four-digit years.
 */
#include "engine/Time.h"

#include <ctime>

namespace engine {

std::string WallClock::FormatLocal(TimePoint t) {
  std::time_t tt = std::chrono::system_clock::to_time_t(t);
  std::tm local{};
  localtime_r(&tt, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
  return buf;
}

}  // namespace engine
