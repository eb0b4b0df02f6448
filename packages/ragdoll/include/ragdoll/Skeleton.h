// The humanoid skeleton a ragdoll is built from: eleven limbs, each a capsule (the head a
// sphere) between two rest points, joined to its parent by a cone-twist or hinge joint.
//
// Rest pose: feet at the origin, standing along +y, facing +z, arms hanging; sizes are for a
// character 1.8 units tall and scale with RagdollDef::height. The bone names are also the
// channels of the humanoid animator controller (see HumanoidAnimation.h).
#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/physics/PhysicsWorld.h"

namespace ragdoll {

// One limb of a ragdoll, at rest, for a character 1.8 m tall (character space, metres).
struct BoneDef {
  std::string name;         // "Pelvis", "UpperArmL" ... (kBoneNames)
  int parent = -1;          // index of the parent bone; -1 for the root (the pelvis)
  engine::Vec3 start;       // one end of the limb at rest; its capsule spans start to end
  engine::Vec3 end;         // the other end
  engine::Vec3 pivot;       // where it turns about its parent (its joint); the root's centre
  float radius = 0.05f;     // of the capsule (or sphere)
  float massShare = 0.05f;  // fraction of the ragdoll's mass (normalised over all bones)
  bool sphere = false;      // a sphere of `radius` at the middle instead of a capsule
  engine::JointType joint = engine::JointType::ConeTwist;  // how it turns about its parent
  float swing = 0.5f;                                      // cone-twist limit: swing, radians
  float twist = 0.3f;                                      // cone-twist limit: twist, radians
  // Hinge limits, radians, a right-hand turn about the character's +x (left to right) axis:
  // positive swings a hanging limb backwards.
  float lower = 0;  // lowest hinge angle
  float upper = 0;  // highest hinge angle
};

// A ragdoll's size, weight and limbs.
struct RagdollDef {
  float height = 1.8f;         // the bones below are for 1.8 and are scaled to this
  float mass = 70.0f;          // total
  std::vector<BoneDef> bones;  // parents before children
};

// Bone names, in the order of DefaultHumanoid().
inline constexpr const char* kBoneNames[] = {"Pelvis",    "Spine",     "Head",      "UpperArmL",
                                             "LowerArmL", "UpperArmR", "LowerArmR", "UpperLegL",
                                             "LowerLegL", "UpperLegR", "LowerLegR"};

// The eleven-limb humanoid with sane joint limits.
RagdollDef DefaultHumanoid();

}  // namespace ragdoll
