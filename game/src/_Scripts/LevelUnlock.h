// The menu's level buttons and the saved progress behind them ("Level" + index = 1: unlocked).
#pragma once

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Ui.h"

namespace game {

class LevelUnlock : public engine::Component {
 public:
  // The fields and operations scene files may name.
  static void Describe(engine::ComponentFields<LevelUnlock>& fields);

  std::vector<engine::ComponentRef<engine::UiButton>> allLevel;

  void Start() override;
  void LoadLevelStatus();
  void UpdateLevelButtons();
  void UnlockNextLevel(int current);
  void ResetLevels();

  static std::string Key(int index) { return "Level" + std::to_string(index); }

 private:
  void SetInteractable(std::size_t i, bool on);
};

}  // namespace game
