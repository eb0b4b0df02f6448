// EngineDeviceInfo: the device kind from the engine's runtime platform.
//
// Inside the development tools the answers come from RuntimeSettings (EditorDeviceIsMobile,
// EditorDeviceType), so a developer can try the mobile paths on a desktop.
#pragma once

#include <memory>

#include "Interfaces/Device/IDeviceInfoState.h"
#include "Modules/Core/RuntimeSettings.h"

namespace engine {
struct Application;
}

namespace tarsa {

class EngineDeviceInfo final : public IDeviceInfoState {
 public:
  explicit EngineDeviceInfo(std::shared_ptr<const RuntimeSettings> runtimeSettings);

  bool IsMobile() const override;
  // macOS: Computer_Mac; Windows: Computer_Windows; Linux: Computer_Linux; Android:
  // Mobile_Android; iOS: Mobile_IPad when the model name contains "iPad", else Mobile_IPhone;
  // anything else (the web player too): Unknown.
  DeviceType Type() const override;

  // The table above for one application, development tools aside.
  static DeviceType TypeOf(const engine::Application& app);

 private:
  std::shared_ptr<const RuntimeSettings> runtimeSettings;
};

}  // namespace tarsa
