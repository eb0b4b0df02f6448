/*
 * Answers device questions from the running engine's application record, looked up anew at each
 * call. IsMobile and Type each choose separately between the settings record (in the editor) and
 * the engine's own data (elsewhere), so neither is derived from the other and the two need not
 * agree.
 */
#include "Modules/Engine/EngineDeviceInfo.h"

#include <engine/Engine.h>

#include "CoreInterfaces/Errors.h"

namespace tarsa {

EngineDeviceInfo::EngineDeviceInfo(std::shared_ptr<const RuntimeSettings> settings)
    : runtimeSettings(std::move(settings)) {
  if (!runtimeSettings) throw MissingObjectError("EngineDeviceInfo needs the RuntimeSettings record.");
}

bool EngineDeviceInfo::IsMobile() const {
  const engine::Application& app = engine::Engine::Current().App();
  return app.isEditor ? runtimeSettings->EditorDeviceIsMobile : app.isMobile;
}

DeviceType EngineDeviceInfo::Type() const {
  const engine::Application& app = engine::Engine::Current().App();
  return app.isEditor ? runtimeSettings->EditorDeviceType : TypeOf(app);
}

DeviceType EngineDeviceInfo::TypeOf(const engine::Application& app) {
  using engine::RuntimePlatform;
  switch (app.platform) {
    case RuntimePlatform::OSXPlayer:
      return DeviceType::Computer_Mac;
    case RuntimePlatform::WindowsPlayer:
      return DeviceType::Computer_Windows;
    case RuntimePlatform::IPhonePlayer:
      // iPads and iPhones share this platform value, so the model name decides: "iPad13,4" gives
      // Mobile_IPad, "iPhone14,2" gives Mobile_IPhone.
      return app.deviceModel.find("iPad") != std::string::npos ? DeviceType::Mobile_IPad : DeviceType::Mobile_IPhone;
    case RuntimePlatform::Android:
      return DeviceType::Mobile_Android;
    case RuntimePlatform::LinuxPlayer:
    case RuntimePlatform::LinuxEditor:
      return DeviceType::Computer_Linux;
    // Leaves the switch for the same Unknown that a platform without a case gets.
    case RuntimePlatform::WebGLPlayer:
      break;
  }
  return DeviceType::Unknown;
}

}  // namespace tarsa
