#include "engine/Rendering.h"

#include "engine/Engine.h"

namespace engine {

void ParticleBurst::OnEnable() { startedAt = GetEngine().Time().time; }

}  // namespace engine
