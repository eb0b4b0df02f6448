// TimeFacade: the time-scale and date modules behind the one ITime the game sees. It forwards
// every member unchanged and adds nothing.
#pragma once

#include <memory>

#include "Interfaces/Time/ITime.h"

namespace tarsa {

class TimeFacade final : public ITime {
 public:
  TimeFacade(std::shared_ptr<ITimeScaleState> timeScaleState, std::shared_ptr<IDateTimeState> dateTimeState);

  float Scale() const override { return timeScaleState->Scale(); }
  void SetScale(float scale) override { timeScaleState->SetScale(scale); }
  DateTime CurrentDate() const override { return dateTimeState->CurrentDate(); }
  HolidayType CurrentHoliday() const override { return dateTimeState->CurrentHoliday(); }

 private:
  std::shared_ptr<ITimeScaleState> timeScaleState;
  std::shared_ptr<IDateTimeState> dateTimeState;
};

}  // namespace tarsa
