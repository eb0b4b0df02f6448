// Shows the desktop or the mobile control panel.
#pragma once

#include "engine/Engine.h"

namespace game {

class Controll : public engine::Component {
 public:
  engine::GameObjectRef panelPc;
  engine::GameObjectRef panelMobele;
  void Start() override;
};

}  // namespace game
