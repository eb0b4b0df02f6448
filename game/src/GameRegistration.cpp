#include "GameRegistration.h"

#include "autoplay/AutoPlayer.h"
#include "demo/DemoLog.h"
#include "engine/physics/Physics.h"
#include "localization/Localization.h"
#include "ragdoll/RagdollPackage.h"

namespace game {

void RegisterAllComponents() {
  auto& r = engine::ComponentRegistry::Instance();
  engine::RegisterCoreComponents();
  engine::RegisterPhysicsComponents();
  ragdoll::RegisterRagdollComponents();
  localization::RegisterLocalizationComponents(r);
  RegisterDemoComponents(r);
  RegisterScriptComponents(r);
  RegisterAutoPlayer(r);
}

}  // namespace game
