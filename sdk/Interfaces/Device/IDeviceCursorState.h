// The cursor state the game asked the SDK for. The SDK records and announces it; the game's
// own cursor handling drives the engine cursor.
#pragma once

#include "Interfaces/Device/CursorLockMode.h"

namespace tarsa {

class IDeviceCursorState {
 public:
  virtual ~IDeviceCursorState() = default;
  virtual bool CursorVisible() const = 0;
  virtual void SetCursorVisible(bool visible) = 0;
  virtual CursorLockMode CursorLock() const = 0;
  virtual void SetCursorLock(CursorLockMode mode) = 0;
};

}  // namespace tarsa
