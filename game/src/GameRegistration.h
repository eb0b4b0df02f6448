// Registers every component type the game's scenes may name (engine add-ons and the game's own).
#pragma once

namespace game {
void RegisterAllComponents();
}
