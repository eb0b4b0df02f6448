/*
 * Shares ownership of both modules, and construction fails with MissingObjectError if either is
 * null.
 */
#include "Modules/Common/TimeFacade.h"

#include "CoreInterfaces/Errors.h"

namespace tarsa {

TimeFacade::TimeFacade(std::shared_ptr<ITimeScaleState> timeScale, std::shared_ptr<IDateTimeState> dateTime)
    : timeScaleState(std::move(timeScale)), dateTimeState(std::move(dateTime)) {
  // Checks the members because the parameters have been moved from.
  if (!timeScaleState || !dateTimeState) throw MissingObjectError("TimeFacade needs the time-scale and date modules.");
}

}  // namespace tarsa
