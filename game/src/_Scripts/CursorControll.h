// The cursor rules: free on phones, hidden and locked to the window centre while playing on a
// computer.
#pragma once

#include "engine/Engine.h"

namespace game {

class CursorControll : public engine::Component {
 public:
  // The fields and operations scene files may name.
  static void Describe(engine::ComponentFields<CursorControll>& fields);

  static CursorControll* Instance();
  void Awake() override;
  void ShowCursor();
  void HideCursor();
};

}  // namespace game
