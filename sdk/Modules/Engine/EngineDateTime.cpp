/*
 * Reads the engine's clock anew on each call and caches nothing.
 */
#include "Modules/Engine/EngineDateTime.h"

#include <engine/Engine.h>

namespace tarsa {

DateTime EngineDateTime::CurrentDate() const { return engine::Engine::Current().Clock().Now(); }

}  // namespace tarsa
