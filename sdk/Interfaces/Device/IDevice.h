// IDevice: the game's view of the device (TarsaSDK::Device): kind, cursor and browser.
#pragma once

#include "IDeviceBrowser.h"
#include "IDeviceCursorState.h"
#include "IDeviceInfoState.h"

namespace tarsa {

// The device module: all three together.
class IDevice : public IDeviceInfoState, public IDeviceCursorState, public IDeviceBrowser {};

}  // namespace tarsa
