// The local date and time, and the holiday season it falls in.
#pragma once

#include <chrono>

#include "HolidayType.h"

namespace tarsa {

// A local wall-clock date and time (format with engine::WallClock::FormatLocal).
using DateTime = std::chrono::system_clock::time_point;

// The local date and time of the engine's wall clock (headless: its virtual clock).
class IDateTimeState {
 public:
  virtual ~IDateTimeState() = default;
  // Now, on the local wall clock.
  virtual DateTime CurrentDate() const = 0;
  // The holiday season today falls in, or None.
  virtual HolidayType CurrentHoliday() const = 0;
};

}  // namespace tarsa
