// The in-level pause: Escape or the pause button toggles the panel, time, audio and cursor, and
// asks for an interstitial when pausing.
#pragma once

#include "engine/Engine.h"

namespace game {

class CursorControll;
class SlowMo;

class PauseGame : public engine::Component {
 public:
  // The fields and operations scene files may name.
  static void Describe(engine::ComponentFields<PauseGame>& fields);

  bool isPause = false;
  engine::GameObjectRef pausePanel;
  engine::ComponentRef<SlowMo> slowMo;

  void Start() override;
  void Update() override;
  void PauseGameControll();

 private:
  engine::ComponentRef<CursorControll> cursorControll_;
};

}  // namespace game
