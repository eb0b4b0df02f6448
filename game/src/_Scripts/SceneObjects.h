// Small helpers for the scene objects that the game's components refer to by scene data.
#pragma once

#include "engine/GameObject.h"

namespace game {

// Shows or hides a referenced object; an absent or destroyed one is left alone.
inline void Show(const engine::GameObjectRef& ref, bool on = true) {
  if (auto* o = ref.Get()) o->SetActive(on);
}

}  // namespace game
