/*
 * One toggle, reached from Escape in Update or by its registered name, moves time scale, audio,
 * cursor, panel and SlowMo between the paused and running states together.
 */
#include "_Scripts/PauseGame.h"

#include "_Scripts/ADSControll.h"
#include "_Scripts/CursorControll.h"
#include "_Scripts/SceneObjects.h"
#include "_Scripts/SlowMo.h"
#include "engine/Registry.h"

namespace game {

void PauseGame::Describe(engine::ComponentFields<PauseGame>& fields) {
  fields.Field("pausePanel", &PauseGame::pausePanel)
      .Field("slowMo", &PauseGame::slowMo)
      .Method("PauseGameControll", &PauseGame::PauseGameControll);
}

void PauseGame::Start() { cursorControll_ = CursorControll::Instance(); }

void PauseGame::Update() {
  if (GetEngine().Input().GetKeyDown(engine::Key::Escape)) PauseGameControll();
}

void PauseGame::PauseGameControll() {
  isPause = !isPause;
  auto& e = GetEngine();
  if (isPause) {
    Show(pausePanel);
    e.Audio().SetListenerPause(true);
    if (auto* c = cursorControll_.Get()) c->ShowCursor();
    ADSControll::RequestIfAllowed();
    e.SetTimeScale(0);
    // Off mobile, SlowMo writes the time scale every frame while its isPause is false, which would
    // undo the zero.
    if (auto* s = slowMo.Get()) s->isPause = true;
  } else {
    e.Audio().SetListenerPause(false);
    if (auto* c = cursorControll_.Get()) c->HideCursor();
    Show(pausePanel, false);
    // Back to full speed; SlowMo lowers it again in its own Update if its input is held.
    e.SetTimeScale(1);
    if (auto* s = slowMo.Get()) s->isPause = false;
  }
}

}  // namespace game
