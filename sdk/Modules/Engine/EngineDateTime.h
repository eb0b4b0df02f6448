// EngineDateTime: the local date and time from the engine's wall clock. No holiday season is
// recognised: CurrentHoliday is None on every date.
#pragma once

#include "Interfaces/Time/IDateTimeState.h"

namespace tarsa {

class EngineDateTime final : public IDateTimeState {
 public:
  DateTime CurrentDate() const override;
  HolidayType CurrentHoliday() const override { return HolidayType::None; }
};

}  // namespace tarsa
