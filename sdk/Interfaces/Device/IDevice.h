// IDevice: the game's view of the device (TarsaSDK::Device): kind, cursor and browser.
#pragma once

#include "Interfaces/Device/IDeviceBrowser.h"
#include "Interfaces/Device/IDeviceCursorState.h"
#include "Interfaces/Device/IDeviceInfoState.h"

namespace tarsa {

// The device module: all three together.
class IDevice : public IDeviceInfoState, public IDeviceCursorState, public IDeviceBrowser {};

}  // namespace tarsa
