// The error kinds the SDK raises. Each carries its exact text; callers match on the kind.
#pragma once

#include <stdexcept>

namespace tarsa {

// An operation that is not valid in the current state: resolving an unregistered type, changing
// a subscriber list while it is being delivered to.
class InvalidOperationError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// A required object is absent: a null sender, a null action, a settings record without its
// assets record.
class MissingObjectError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

}  // namespace tarsa
