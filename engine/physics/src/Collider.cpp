#include "engine/physics/Collider.h"

#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Collider::Refresh() {
  Engine& e = GetEngine();
  // Going away needs no world; at shutdown it may already be gone.
  PhysicsWorld* w = IsActiveAndEnabled() ? &e.GetService<PhysicsWorld>() : e.FindService<PhysicsWorld>();
  if (w) w->MarkDirty(Object());
}

}  // namespace engine
