// The game's component types and what scene files may set on them.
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

template <>
struct engine::EnumNames<engine::Space> {
  static constexpr std::pair<engine::Space, const char*> values[] = {{engine::Space::Self, "Self"},
                                                                     {engine::Space::World, "World"}};
};

namespace game {

void RegisterScriptComponents(engine::ComponentRegistry& r) {
  r.Register<ADSControll>("ADSControll").Method("ShowAds", &ADSControll::ShowAds);
  r.Register<CursorControll>("CursorControll")
      .Method("ShowCursor", &CursorControll::ShowCursor)
      .Method("HideCursor", &CursorControll::HideCursor);
  r.Register<AudioControl>("AudioControl")
      .Field("audioOn", &AudioControl::audioOn)
      .Field("audioOff", &AudioControl::audioOff)
      .Field("audioButton", &AudioControl::audioButton)
      .Field("mixer", &AudioControl::mixer)
      .Field("mixerParameter", &AudioControl::mixerParameter)
      .Method("ToggleSound", &AudioControl::ToggleSound);
  r.Register<PauseGame>("PauseGame")
      .Field("pausePanel", &PauseGame::pausePanel)
      .Field("slowMo", &PauseGame::slowMo)
      .Method("PauseGameControll", &PauseGame::PauseGameControll);
  r.Register<LocalizationSetting>("LocalizationSetting");
  r.Register<Vkontakte>("Vkontakte")
      .Field("buttonVK", &Vkontakte::buttonVK)
      .Method("VkontakteClick", &Vkontakte::VkontakteClick);
  r.Register<DeviceType>("DeviceType")
      .Field("mobileButton", &DeviceType::mobileButton)
      .Field("lookPad", &DeviceType::lookPad)
      .Field("joystickButton", &DeviceType::joystickButton)
      .Field("controlSetup", &DeviceType::controlSetup)
      .Field("isMobile", &DeviceType::isMobile)
      .Field("slowMo", &DeviceType::slowMo)
      .Field("cameraController", &DeviceType::cameraController)
      .Field("userControlThirdPerson", &DeviceType::userControlThirdPerson);
  r.Register<Quest>("Quest")
      .Field("slowMo", &Quest::slowMo)
      .Field("pauseGame", &Quest::pauseGame)
      .Field("shootCon", &Quest::shootCon)
      .Field("controlSetup", &Quest::controlSetup)
      .Field("deviceType", &Quest::deviceType)
      .Field("charCon", &Quest::charCon)
      .Field("cheraAnim", &Quest::cheraAnim)
      .Field("questPanel", &Quest::questPanel)
      .Method("QuestStart", &Quest::QuestStart);
  r.Register<LevelUnlock>("LevelUnlock")
      .Field("allLevel", &LevelUnlock::allLevel)
      .Method("UnlockNextLevel", &LevelUnlock::UnlockNextLevel)
      .Method("ResetLevels", &LevelUnlock::ResetLevels);
  r.Register<FakeLoadLevel>("FakeLoadLevel")
      .Field("allUI", &FakeLoadLevel::allUI)
      .Field("panelLoad", &FakeLoadLevel::panelLoad)
      .Field("buttonNext", &FakeLoadLevel::buttonNext)
      .Field("textLoad", &FakeLoadLevel::textLoad)
      .Field("progressBar", &FakeLoadLevel::progressBar)
      .Field("timeLoad", &FakeLoadLevel::timeLoad)
      .Field("socialButton", &FakeLoadLevel::socialButton)
      .Method("StartLoad", &FakeLoadLevel::StartLoad)
      .Method("LoadFinish", &FakeLoadLevel::LoadFinish)
      .Method("StartLevel", &FakeLoadLevel::StartLevel)
      .Method("OpenURL", &FakeLoadLevel::OpenURL);
  r.Register<LoadLevel>("LoadLevel")
      .Field("nextLevel", &LoadLevel::nextLevel)
      .Method("Restart", &LoadLevel::Restart)
      .Method("ExitGame", &LoadLevel::ExitGame)
      .Method("LoadLevelNext", &LoadLevel::LoadLevelNext);
  r.Register<Restart>("Restart");
  r.Register<SlowMo>("SlowMo")
      .Field("keyCodes", &SlowMo::keyCodes)
      .Field("mouse0", &SlowMo::mouse0)
      .Field("mouse1", &SlowMo::mouse1)
      .Field("slowMoTimeScale", &SlowMo::slowMoTimeScale)
      .Field("slowMoButton", &SlowMo::slowMoButton)
      .Field("isMobile", &SlowMo::isMobile)
      .Method("ToggleSlowMo", &SlowMo::ToggleSlowMo);
  r.Register<Controll>("Controll").Field("panelPc", &Controll::panelPc).Field("panelMobele", &Controll::panelMobele);
  r.Register<ShooterControll>("ShooterControll")
      .Field("gunSound", &ShooterControll::gunSound)
      .Field("bulletVelocity", &ShooterControll::bulletVelocity)
      .Field("lineRenderer", &ShooterControll::lineRenderer)
      .Field("timeToShoot", &ShooterControll::timeToShoot)
      .Field("timeQuest", &ShooterControll::timeQuest);
  r.Register<ControlSetup>("ControlSetup")
      .Field("animator", &ControlSetup::animator)
      .Field("targetObject", &ControlSetup::targetObject)
      .Field("translationVector", &ControlSetup::translationVector)
      .Field("space", &ControlSetup::space)
      .Field("puppetMaster", &ControlSetup::puppetMaster)
      .Field("isMobile", &ControlSetup::isMobile)
      .Field("jumpButton", &ControlSetup::jumpButton)
      .Field("character", &ControlSetup::character)
      .Method("Dive", &ControlSetup::Dive);
  r.Register<Footsteps>("Footsteps").Field("clips", &Footsteps::clips).Field("stride", &Footsteps::stride);
  r.Register<Mover>("Mover")
      .Field("points", &Mover::points)
      .Field("speed", &Mover::speed)
      .Field("wait", &Mover::wait)
      .Field("startDelay", &Mover::startDelay)
      .Field("realTime", &Mover::realTime)
      .Field("pingPong", &Mover::pingPong);
  r.Register<LevelHud>("LevelHud")
      .Field("levelNumber", &LevelHud::levelNumber)
      .Field("levelValue", &LevelHud::levelValue)
      .Field("shotValue", &LevelHud::shotValue)
      .Field("shotTimer", &LevelHud::shotTimer)
      .Field("shooter", &LevelHud::shooter);
  r.Register<GateCamera>("GateCamera")
      .Field("shooter", &GateCamera::shooter)
      .Field("president", &GateCamera::president)
      .Field("duration", &GateCamera::duration)
      .Field("pinnedAt", &GateCamera::pinnedAt);
  r.Register<CollisionHit>("CollisionHit")
      .Field("rb", &CollisionHit::rb)
      .Field("puppetMasterPresident", &CollisionHit::puppetMasterPresident)
      .Field("deadSound", &CollisionHit::deadSound)
      .Field("bloodSound", &CollisionHit::bloodSound)
      .Field("panelWin", &CollisionHit::panelWin)
      .Field("panelLose", &CollisionHit::panelLose)
      .Field("pauseGame", &CollisionHit::pauseGame)
      .Field("currentLevel", &CollisionHit::currentLevel);
  r.Register<CollisionPresident>("CollisionPresident").Field("puppetMaster", &CollisionPresident::puppetMaster);
  r.Register<DestroySelf>("DestroySelf");
}

}  // namespace game
