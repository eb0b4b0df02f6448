// The holiday season the date-and-time module finds for the current date.
#pragma once

#include <cstdint>

#include "../../CoreInterfaces/EnumNames.h"

namespace tarsa {

// A holiday season of the calendar, for seasonal content.
enum class HolidayType : std::int32_t { None = 0, NewYear = 1, Halloween = 2, Easter = 3 };
TARSA_ENUM_NAMES(HolidayType, None, NewYear, Halloween, Easter)

}  // namespace tarsa
