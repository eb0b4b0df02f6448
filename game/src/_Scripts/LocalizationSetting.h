// The start-up scene's step: the game's texts follow the SDK's language, then the menu opens.
#pragma once

#include <string>

#include "engine/Engine.h"

namespace game {

class LocalizationSetting : public engine::Component {
 public:
  void Start() override;
};

// The localization package's name for the SDK's current display language: "Russian", "Turkish",
// or "English" for every other language (and while the SDK is not running). It is also where
// every run's texts take their language from, whichever scene the run opens on.
std::string DisplayLanguageName();

}  // namespace game
