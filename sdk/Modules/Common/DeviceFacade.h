// DeviceFacade: the device kind, cursor and browser modules behind the one IDevice the game
// sees. It forwards every member unchanged and adds nothing.
#pragma once

#include <memory>

#include "Interfaces/Device/IDevice.h"

namespace tarsa {

class DeviceFacade final : public IDevice {
 public:
  DeviceFacade(std::shared_ptr<IDeviceInfoState> deviceInfoState, std::shared_ptr<IDeviceCursorState> deviceCursorState,
               std::shared_ptr<IDeviceBrowser> deviceBrowser);

  bool IsMobile() const override { return deviceInfoState->IsMobile(); }
  DeviceType Type() const override { return deviceInfoState->Type(); }
  bool CursorVisible() const override { return deviceCursorState->CursorVisible(); }
  void SetCursorVisible(bool visible) override { deviceCursorState->SetCursorVisible(visible); }
  CursorLockMode CursorLock() const override { return deviceCursorState->CursorLock(); }
  void SetCursorLock(CursorLockMode mode) override { deviceCursorState->SetCursorLock(mode); }
  void OpenURL(const std::string& targetURL) override { deviceBrowser->OpenURL(targetURL); }

 private:
  std::shared_ptr<IDeviceInfoState> deviceInfoState;
  std::shared_ptr<IDeviceCursorState> deviceCursorState;
  std::shared_ptr<IDeviceBrowser> deviceBrowser;
};

}  // namespace tarsa
