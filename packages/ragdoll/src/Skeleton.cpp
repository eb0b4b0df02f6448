/*
 * Builds the default humanoid as a flat list of bones that refer to their parent by index. A
 * parent is pushed before its children, so the order of the pushes is part of the data: moving or
 * inserting a bone shifts the indices behind it.
 */
#include "ragdoll/Skeleton.h"

namespace ragdoll {

namespace {
BoneDef Cone(const char* name, int parent, engine::Vec3 start, engine::Vec3 end, float radius, float share, float swing,
             float twist) {
  BoneDef b;
  b.name = name;
  b.parent = parent;
  b.start = start;
  b.end = end;
  b.pivot = start;
  b.radius = radius;
  b.massShare = share;
  b.swing = swing;
  b.twist = twist;
  return b;
}

BoneDef Hinge(const char* name, int parent, engine::Vec3 start, engine::Vec3 end, float radius, float share,
              float lower, float upper) {
  // Swing and twist are zero because a hinge is limited by lower and upper instead.
  BoneDef b = Cone(name, parent, start, end, radius, share, 0, 0);
  b.joint = engine::JointType::Hinge;
  b.lower = lower;
  b.upper = upper;
  return b;
}
}  // namespace

RagdollDef DefaultHumanoid() {
  RagdollDef d;
  // Left is -x: the character faces +z with +x on its right.
  BoneDef pelvis = Cone("Pelvis", -1, {-0.15f, 0.95f, 0}, {0.15f, 0.95f, 0}, 0.12f, 0.15f, 0, 0);
  // The pelvis runs sideways from x = -0.15 to 0.15, so a pivot at its start would sit at one hip;
  // this centres it.
  pelvis.pivot = {0, 0.95f, 0};
  d.bones.push_back(pelvis);
  d.bones.push_back(Cone("Spine", 0, {0, 1.06f, 0}, {0, 1.46f, 0}, 0.13f, 0.25f, 0.5f, 0.4f));
  BoneDef head = Cone("Head", 1, {0, 1.5f, 0}, {0, 1.74f, 0}, 0.115f, 0.08f, 0.7f, 0.8f);
  head.sphere = true;
  d.bones.push_back(head);
  for (float side : {-1.0f, 1.0f}) {
    bool left = side < 0;
    // Elbows bend forwards: a negative turn about +x.
    d.bones.push_back(Cone(left ? "UpperArmL" : "UpperArmR", 1, {0.24f * side, 1.42f, 0}, {0.26f * side, 1.12f, 0},
                           0.05f, 0.03f, 1.7f, 0.8f));
    // The parent is the upper arm just pushed: with three bones before the arms, LowerArmL gets
    // parent 3 and LowerArmR gets 5.
    d.bones.push_back(Hinge(left ? "LowerArmL" : "LowerArmR", static_cast<int>(d.bones.size()) - 1,
                            {0.26f * side, 1.12f, 0}, {0.27f * side, 0.86f, 0}, 0.045f, 0.02f, -2.4f, 0.05f));
  }
  for (float side : {-1.0f, 1.0f}) {
    bool left = side < 0;
    // Knees bend backwards: a positive turn about +x.
    d.bones.push_back(Cone(left ? "UpperLegL" : "UpperLegR", 0, {0.1f * side, 0.93f, 0}, {0.1f * side, 0.5f, 0}, 0.07f,
                           0.1f, 1.2f, 0.3f));
    d.bones.push_back(Hinge(left ? "LowerLegL" : "LowerLegR", static_cast<int>(d.bones.size()) - 1,
                            {0.1f * side, 0.5f, 0}, {0.1f * side, 0.03f, 0}, 0.06f, 0.06f, -0.05f, 2.4f));
  }
  return d;
}

}  // namespace ragdoll
