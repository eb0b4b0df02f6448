// What kind of device the game runs on.
#pragma once

#include "DeviceType.h"

namespace tarsa {

// The kind of device, as the engine reports it (in development mode, the RuntimeSettings'
// EditorDeviceType and EditorDeviceIsMobile instead).
class IDeviceInfoState {
 public:
  virtual ~IDeviceInfoState() = default;
  // A phone or tablet (also the emulated phone of --device phone).
  virtual bool IsMobile() const = 0;
  // The device and operating system family.
  virtual DeviceType Type() const = 0;
};

}  // namespace tarsa
