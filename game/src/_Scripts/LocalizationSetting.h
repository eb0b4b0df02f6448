// The start-up scene's step: the game's texts follow the SDK's language, then the menu opens.
#pragma once

#include "engine/Engine.h"

namespace game {

class LocalizationSetting : public engine::Component {
 public:
  void Start() override;
};

}  // namespace game
