/*
 * Holds a level frozen at its start gate until QuestStart releases it. Start stops game time and
 * audio, marks slow motion as paused and frees the cursor; QuestStart undoes the freeze, then
 * enables the components that make the level playable and hides the quest panel. KeepClearBelow
 * brackets the two, lending the follow camera larger bottom margins for the gate and giving back
 * its own.
 */
#include "_Scripts/Quest.h"

#include <algorithm>

#include "_Scripts/ControlSetup.h"
#include "_Scripts/CursorControll.h"
#include "_Scripts/DeviceType.h"
#include "_Scripts/PauseGame.h"
#include "_Scripts/SceneObjects.h"
#include "_Scripts/ShooterControll.h"
#include "_Scripts/SlowMo.h"
#include "engine/Registry.h"
#include "generated/SceneNames.h"
#include "ragdoll/FollowCamera.h"

namespace game {
namespace {
template <class T>
void Enable(const engine::ComponentRef<T>& ref) {
  if (auto* c = ref.Get()) c->SetEnabled(true);
}
}  // namespace

void Quest::Describe(engine::ComponentFields<Quest>& fields) {
  fields.Field("slowMo", &Quest::slowMo)
      .Field("pauseGame", &Quest::pauseGame)
      .Field("shootCon", &Quest::shootCon)
      .Field("controlSetup", &Quest::controlSetup)
      .Field("deviceType", &Quest::deviceType)
      .Field("charCon", &Quest::charCon)
      .Field("cheraAnim", &Quest::cheraAnim)
      .Field("questPanel", &Quest::questPanel)
      .Method("QuestStart", &Quest::QuestStart);
}

void Quest::KeepClearBelow(bool gate) {
  engine::GameObject* camera = GetEngine().Find(names::level::kMainCamera);
  auto* follow = camera ? camera->GetComponent<ragdoll::FollowCamera>() : nullptr;
  if (!follow) return;
  if (gate) {
    // Saved before they are raised. A second gate call without a release between would save the
    // raised margins as the ones for play.
    playClearBottom_ = follow->clearBottom;
    playClearBottomMobile_ = follow->clearBottomMobile;
    // Only ever raises a margin: with gateClearBottom at 0.3, a margin of 0.2 becomes 0.3 and one
    // of 0.4 stays.
    follow->clearBottom = std::max(follow->clearBottom, gateClearBottom);
    follow->clearBottomMobile = std::max(follow->clearBottomMobile, gateClearBottom);
  } else if (playClearBottom_ >= 0) {
    follow->clearBottom = playClearBottom_;
    follow->clearBottomMobile = playClearBottomMobile_;
  }
}

void Quest::Start() {
  cursorControll_ = CursorControll::Instance();
  KeepClearBelow(true);
  auto& e = GetEngine();
  e.SetTimeScale(0);
  if (auto* s = slowMo.Get()) s->isPause = true;
  if (auto* c = cursorControll_.Get()) c->ShowCursor();
  e.Audio().SetListenerPause(true);
}

void Quest::QuestStart() {
  // GateCamera reads this flag and ends its opening move once it is set.
  started = true;
  KeepClearBelow(false);
  auto& e = GetEngine();
  startedAt = e.Time().time;
  e.SetTimeScale(1);
  if (auto* s = slowMo.Get()) s->isPause = false;
  e.Audio().SetListenerPause(false);
  Enable(pauseGame);
  Enable(charCon);
  if (auto* c = cursorControll_.Get()) c->ShowCursor();
  Enable(shootCon);
  // Enabling it records the current frame, by which ControlSetup tells the click that started the
  // level from a jump.
  Enable(controlSetup);
  Enable(cheraAnim);
  Enable(deviceType);
  Show(questPanel, false);
}

}  // namespace game
