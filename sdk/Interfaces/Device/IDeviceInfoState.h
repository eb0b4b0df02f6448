// What kind of device the game runs on.
#pragma once

#include "Interfaces/Device/DeviceType.h"

namespace tarsa {

class IDeviceInfoState {
 public:
  virtual ~IDeviceInfoState() = default;
  virtual bool IsMobile() const = 0;
  virtual DeviceType Type() const = 0;
};

}  // namespace tarsa
