// Slow motion: held keys or mouse buttons slow time down; a button toggles it on phones.
#pragma once

#include <vector>

#include "engine/Engine.h"
#include "engine/Ui.h"

namespace game {

class SlowMo : public engine::Component {
 public:
  // The fields and operations scene files may name.
  static void Describe(engine::ComponentFields<SlowMo>& fields);

  std::vector<engine::Key> keyCodes;
  bool mouse0 = false;
  bool mouse1 = false;
  float slowMoTimeScale = 0.3f;
  engine::ComponentRef<engine::UiButton> slowMoButton;
  bool isMobile = false;
  bool isPause = false;

  void Start() override;
  void Update() override;
  void ToggleSlowMo();
  bool Held() const;
};

}  // namespace game
