#include "_Scripts/LoadLevel.h"

#include "_Scripts/ADSControll.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "generated/SceneNames.h"

namespace game {

void LoadLevel::Describe(engine::ComponentFields<LoadLevel>& fields) {
  fields.Field("nextLevel", &LoadLevel::nextLevel)
      .Method("Restart", &LoadLevel::Restart)
      .Method("ExitGame", &LoadLevel::ExitGame)
      .Method("LoadLevelNext", &LoadLevel::LoadLevelNext);
}

void LoadLevel::Start() { adsControll_ = ADSControll::Instance(); }

void LoadLevel::Go(std::string scene) {
  // Both waits start in this frame, the advertisement step first; they count real time because
  // a won level has stopped game time.
  if (auto* ads = adsControll_.Get()) (void)ads->StartSequence(ads->InterstitialStep());
  (void)StartSequence([](LoadLevel* self, std::string target) -> engine::Routine {
    co_await engine::WaitRealSeconds{0.5};
    self->GetEngine().LoadScene(target);
  }(this, std::move(scene)));
}

void LoadLevel::Restart() { Go(GetEngine().ActiveSceneName()); }

void LoadLevel::ExitGame() { Go(names::kMenuScene); }

void LoadLevel::LoadLevelNext(std::string level) {
  // Refused at once: the scene change itself comes after the advertisement's wait.
  if (!GetEngine().SceneExists(level)) throw engine::DataError("LoadLevel: there is no scene '" + level + "'");
  nextLevel = std::move(level);
  Go(nextLevel);
}

}  // namespace game
