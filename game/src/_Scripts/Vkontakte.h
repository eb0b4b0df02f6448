// The share button of the VKontakte web platform.
#pragma once

#include "engine/Engine.h"

namespace game {

class Vkontakte : public engine::Component {
 public:
  // The fields and operations scene files may name.
  static void Describe(engine::ComponentFields<Vkontakte>& fields);

  engine::GameObjectRef buttonVK;
  void Start() override;
  void VkontakteClick();
};

}  // namespace game
