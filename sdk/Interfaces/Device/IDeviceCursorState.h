// The cursor state the game asked the SDK for. The SDK records and announces it; the game's
// own cursor handling drives the engine cursor.
#pragma once

#include "CursorLockMode.h"

namespace tarsa {

// The mouse cursor as the game asks for it.
class IDeviceCursorState {
 public:
  virtual ~IDeviceCursorState() = default;
  // Whether the cursor was last asked to be visible.
  virtual bool CursorVisible() const = 0;
  // Records and announces the visibility asked for.
  virtual void SetCursorVisible(bool visible) = 0;
  // The lock mode last asked for.
  virtual CursorLockMode CursorLock() const = 0;
  // Records and announces the lock mode asked for.
  virtual void SetCursorLock(CursorLockMode mode) = 0;
};

}  // namespace tarsa
