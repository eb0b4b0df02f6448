// Whether the application runs inside the engine's development tools (--editor). Asked of the
// running engine each time; without one, the answer is no (as on a device).
#pragma once

#include <engine/Engine.h>

namespace tarsa {

// True in development mode (--editor).
inline bool InsideEditor() {
  engine::Engine* running = engine::Engine::CurrentOrNull();
  return running && running->App().isEditor;
}

}  // namespace tarsa
