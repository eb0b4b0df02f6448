#include "_Scripts/PathCue.h"

#include <cstdint>

#include "engine/Registry.h"
#include "engine/physics/PhysicsWorld.h"

namespace game {

void PathCue::Describe(engine::ComponentFields<PathCue>& fields) {
  fields.Field("aimLine", &PathCue::aimLine)
      .Field("footprint", &PathCue::footprint)
      .Field("player", &PathCue::player)
      .Field("radius", &PathCue::radius)
      .Field("outColor", &PathCue::outColor)
      .Field("inColor", &PathCue::inColor)
      .Field("footprintWidth", &PathCue::footprintWidth);
}

void PathCue::Update() {
  engine::LineRenderer* line = aimLine.Get();
  const engine::GameObject* p = player.Get();
  auto* world = GetEngine().FindService<engine::PhysicsWorld>();
  inPath = false;
  if (line && line->points.size() >= 2 && p && world) {
    // The projectile's sweep along the line, seeing only the player and its limbs (its
    // collision group): whether it would touch any part of the ragdoll on its way.
    const std::uint32_t group = world->CollisionGroup(*p);
    auto skip = [&](const engine::GameObject& o) {
      for (const engine::GameObject* q = &o; q; q = q->Parent())
        if (q == p) return false;
      return group == 0 || world->CollisionGroup(o) != group;
    };
    inPath = world->SphereCast(line->points.front(), line->points.back(), radius, skip).has_value();
  }
  const engine::Color c = inPath ? inColor : outColor;
  if (line) line->color = c;
  if (engine::LineRenderer* ground = footprint.Get()) {
    ground->SetEnabled(line && line->Enabled());  // gone with the aiming line after the shot
    ground->color = {c.r, c.g, c.b, ground->color.a};
    ground->width = inPath ? 2 * footprintWidth : footprintWidth;
  }
}

}  // namespace game
