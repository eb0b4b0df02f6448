// Shows the desktop or the mobile control panel.
#pragma once

#include "engine/Engine.h"

namespace game {

class Controll : public engine::Component {
 public:
  // The fields and operations scene files may name.
  static void Describe(engine::ComponentFields<Controll>& fields);

  engine::GameObjectRef panelPc;
  engine::GameObjectRef panelMobele;
  void Start() override;
};

}  // namespace game
