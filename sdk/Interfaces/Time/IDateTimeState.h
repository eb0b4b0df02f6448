// The local date and time, and the holiday season it falls in.
#pragma once

#include <chrono>

#include "Interfaces/Time/HolidayType.h"

namespace tarsa {

// A local wall-clock date and time (format with engine::WallClock::FormatLocal).
using DateTime = std::chrono::system_clock::time_point;

class IDateTimeState {
 public:
  virtual ~IDateTimeState() = default;
  virtual DateTime CurrentDate() const = 0;
  virtual HolidayType CurrentHoliday() const = 0;
};

}  // namespace tarsa
