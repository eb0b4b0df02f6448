// The stage of a reported analytics event.
#pragma once

#include <cstdint>

#include "../../CoreInterfaces/EnumNames.h"

namespace tarsa {

// The stage an event report is about.
enum class EventStatus : std::int32_t { Start = 0, Complete = 1, Fail = 2 };
TARSA_ENUM_NAMES(EventStatus, Start, Complete, Fail)

}  // namespace tarsa
