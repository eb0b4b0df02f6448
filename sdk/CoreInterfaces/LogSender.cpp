/*
 * Gives a log sender's readable name from the type it stored, failing without one.
 */
#include "CoreInterfaces/LogSender.h"

#include "CoreInterfaces/Errors.h"
#include "CoreInterfaces/TypeName.h"

namespace tarsa {

std::string LogSender::Name() const {
  if (!type_) throw MissingObjectError("A log record needs a sender object; none was given.");
  return ShortTypeName(*type_);
}

}  // namespace tarsa
