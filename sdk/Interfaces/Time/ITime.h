// ITime: the game's view of time (TarsaSDK::Time): the time scale and the date.
#pragma once

#include "IDateTimeState.h"
#include "ITimeScaleState.h"

namespace tarsa {

// The time module: the time scale and the local date.
class ITime : public ITimeScaleState, public IDateTimeState {};

}  // namespace tarsa
