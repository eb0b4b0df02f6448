/*
 * Adds up the ground distance covered between frames and plays the next clip once it reaches the
 * stride.
 */
#include "_Scripts/Footsteps.h"

#include "engine/Registry.h"

namespace game {

void Footsteps::Describe(engine::ComponentFields<Footsteps>& fields) {
  fields.Field("clips", &Footsteps::clips).Field("stride", &Footsteps::stride);
}

void Footsteps::Start() { last_ = GetTransform().Position(); }

void Footsteps::Update() {
  const engine::Vec3 at = GetTransform().Position();
  const engine::Vec3 moved{at.x - last_.x, 0, at.z - last_.z};
  // Stored before the early return, so distance covered in the air is not counted on landing.
  last_ = at;
  auto* character = Object().GetComponent<ragdoll::CharacterController>();
  if (!character || !character->Enabled() || !character->IsGrounded() || clips.empty()) return;
  walked_ += engine::Length(moved);
  if (walked_ < stride) return;
  walked_ = 0;
  if (auto* source = Object().GetComponent<engine::AudioSource>()) {
    source->Stop();
    // With three clips, steps_ of 0, 1, 2, 3 picks clips 0, 1, 2, 0.
    source->clip = clips[static_cast<std::size_t>(steps_) % clips.size()];
    source->Play();
  }
  ++steps_;
}

}  // namespace game
