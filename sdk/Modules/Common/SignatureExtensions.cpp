/*
 * Formats a time point as fixed-width local date and time fields, splitting off the milliseconds
 * before the calendar conversion.
 */
#include "Modules/Common/SignatureExtensions.h"

#include <cstdio>
#include <ctime>

namespace tarsa {

std::string SignatureExtensions::ToSignature(std::chrono::system_clock::time_point dateTime) {
  using namespace std::chrono;
  const auto seconds = time_point_cast<std::chrono::seconds>(dateTime);
  auto millis = duration_cast<milliseconds>(dateTime - seconds).count();
  std::time_t whole = system_clock::to_time_t(seconds);
  // The cast to seconds truncates towards zero. One millisecond before the epoch gives 0 seconds
  // and -1 ms, which becomes second -1 and 999 ms.
  if (millis < 0) {  // before the epoch the remainder is negative
    millis += 1000;
    --whole;
  }
  std::tm local{};
  localtime_r(&whole, &local);
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d:%02d:%02d:%02d:%03d", local.tm_year % 100, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(millis));
  return text;
}

}  // namespace tarsa
