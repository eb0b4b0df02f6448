// The share button of the VKontakte web platform.
#pragma once

#include "engine/Engine.h"

namespace game {

class Vkontakte : public engine::Component {
 public:
  engine::GameObjectRef buttonVK;
  void Start() override;
  void VkontakteClick();
};

}  // namespace game
