#include "GameRegistration.h"

#include "demo/DemoLog.h"
#include "engine/Registry.h"

namespace game {

void RegisterAllComponents() {
  auto& r = engine::ComponentRegistry::Instance();
  engine::RegisterCoreComponents();
  RegisterDemoComponents(r);
}

}  // namespace game
