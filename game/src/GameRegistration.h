// Registers every component type the game's scenes may name (engine add-ons and the game's own).
#pragma once

#include "engine/Component.h"

namespace game {
void RegisterScriptComponents(engine::ComponentRegistry& r);
void RegisterAllComponents();
}  // namespace game
