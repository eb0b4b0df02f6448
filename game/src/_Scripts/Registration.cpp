// The game's component types. Each describes its scene fields and operations next to its own code
// (its Describe); this is the one list of the names scene files use for them.
#include "_Scripts/ADSControll.h"
#include "_Scripts/AudioControl.h"
#include "_Scripts/CollisionHit.h"
#include "_Scripts/ControlSetup.h"
#include "_Scripts/Controll.h"
#include "_Scripts/CursorControll.h"
#include "_Scripts/DestroySelf.h"
#include "_Scripts/DeviceType.h"
#include "_Scripts/FakeLoadLevel.h"
#include "_Scripts/Footsteps.h"
#include "_Scripts/LevelHud.h"
#include "_Scripts/PathCue.h"
#include "_Scripts/LevelUnlock.h"
#include "_Scripts/LoadLevel.h"
#include "_Scripts/LocalizationSetting.h"
#include "_Scripts/Mover.h"
#include "_Scripts/PauseGame.h"
#include "_Scripts/Quest.h"
#include "_Scripts/ShooterControll.h"
#include "_Scripts/SlowMo.h"
#include "_Scripts/Vkontakte.h"
#include "engine/Registry.h"

namespace game {

void RegisterScriptComponents(engine::ComponentRegistry& r) {
  r.Add<ADSControll>("ADSControll");
  r.Add<CursorControll>("CursorControll");
  r.Add<AudioControl>("AudioControl");
  r.Add<PauseGame>("PauseGame");
  r.Add<LocalizationSetting>("LocalizationSetting");
  r.Add<Vkontakte>("Vkontakte");
  r.Add<DeviceType>("DeviceType");
  r.Add<Quest>("Quest");
  r.Add<LevelUnlock>("LevelUnlock");
  r.Add<FakeLoadLevel>("FakeLoadLevel");
  r.Add<LoadLevel>("LoadLevel");
  r.Add<Restart>("Restart");
  r.Add<SlowMo>("SlowMo");
  r.Add<Controll>("Controll");
  r.Add<ShooterControll>("ShooterControll");
  r.Add<ControlSetup>("ControlSetup");
  r.Add<Footsteps>("Footsteps");
  r.Add<Mover>("Mover");
  r.Add<LevelHud>("LevelHud");
  r.Add<GateCamera>("GateCamera");
  r.Add<PathCue>("PathCue");
  r.Add<CollisionHit>("CollisionHit");
  r.Add<CollisionPresident>("CollisionPresident");
  r.Add<DestroySelf>("DestroySelf");
}

}  // namespace game
