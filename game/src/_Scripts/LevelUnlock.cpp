/*
 * Keeps the menu's level buttons in line with the unlock keys in the engine's store, where
 * CollisionHit also writes on a win. Loading and refreshing read the keys; unlocking and resetting
 * write them, flush the store and then update the buttons.
 */
#include "_Scripts/LevelUnlock.h"

#include "engine/Registry.h"

namespace game {

void LevelUnlock::Describe(engine::ComponentFields<LevelUnlock>& fields) {
  fields.Field("allLevel", &LevelUnlock::allLevel)
      .Method("UnlockNextLevel", &LevelUnlock::UnlockNextLevel)
      .Method("ResetLevels", &LevelUnlock::ResetLevels);
}

void LevelUnlock::Start() {
  LoadLevelStatus();
  UpdateLevelButtons();
}

void LevelUnlock::SetInteractable(std::size_t i, bool on) {
  if (auto* b = allLevel[i].Get()) b->interactable = on;
}

void LevelUnlock::LoadLevelStatus() {
  auto& store = GetEngine().Store();
  for (std::size_t i = 0; i < allLevel.size(); ++i) {
    std::string key = Key(static_cast<int>(i));
    // The first level is forced open on each load, whatever was saved.
    if (i == 0)
      store.SetInt(key, 1);
    else
      SetInteractable(i, store.GetInt(key, 0) == 1);
  }
}

void LevelUnlock::UpdateLevelButtons() {
  auto& store = GetEngine().Store();
  for (std::size_t i = 0; i < allLevel.size(); ++i)
    SetInteractable(i, i == 0 || store.GetInt(Key(static_cast<int>(i)), 0) == 1);
}

void LevelUnlock::UnlockNextLevel(int current) {
  // The last button has no successor: with 10 buttons, 8 is the highest accepted value and unlocks
  // index 9.
  if (current < 0 || current >= static_cast<int>(allLevel.size()) - 1) return;
  auto& store = GetEngine().Store();
  store.SetInt(Key(current + 1), 1);
  GetEngine().FlushStore();
  UpdateLevelButtons();
}

void LevelUnlock::ResetLevels() {
  auto& store = GetEngine().Store();
  for (std::size_t i = 0; i < allLevel.size(); ++i) store.SetInt(Key(static_cast<int>(i)), 0);
  GetEngine().FlushStore();
  // Reloading sets the first key back to 1 after the loop has zeroed it.
  LoadLevelStatus();
}

}  // namespace game
