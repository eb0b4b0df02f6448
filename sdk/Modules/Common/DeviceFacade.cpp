#include "Modules/Common/DeviceFacade.h"

#include "CoreInterfaces/Errors.h"

namespace tarsa {

DeviceFacade::DeviceFacade(std::shared_ptr<IDeviceInfoState> info, std::shared_ptr<IDeviceCursorState> cursor,
                           std::shared_ptr<IDeviceBrowser> browser)
    : deviceInfoState(std::move(info)), deviceCursorState(std::move(cursor)), deviceBrowser(std::move(browser)) {
  // Checked once here so a forwarding call can never meet an absent module.
  if (!deviceInfoState || !deviceCursorState || !deviceBrowser)
    throw MissingObjectError("DeviceFacade needs the device info, cursor and browser modules.");
}

}  // namespace tarsa
