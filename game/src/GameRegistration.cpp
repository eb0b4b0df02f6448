#include "GameRegistration.h"

#include "_Scripts/LocalizationSetting.h"
#include "autoplay/AutoPlayer.h"
#include "demo/DemoLog.h"
#include "engine/Registry.h"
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
  // Every run starts with its texts in the display language, also one that opens on a level
  // (--scene) instead of the start-up scene.
  localization::Localizer::Instance().SetLanguageSource(DisplayLanguageName);
}

}  // namespace game
