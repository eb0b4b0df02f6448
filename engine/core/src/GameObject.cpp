/*
 * Works out world transforms by climbing the parent chain, and keeps the object tree in order as
 * objects are moved or switched on and off. World values are recomputed on each read rather than
 * stored. Changes that affect which components run are passed on to the engine. References hold a
 * handle and an engine serial and are looked up in the current engine on use.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

// [SECTION] Transform

Vec3 Transform::Position() const {
  GameObject* p = owner ? owner->Parent() : nullptr;
  if (!p) return localPosition;
  const Transform& pt = p->GetTransform();
  Vec3 scaled{localPosition.x * pt.localScale.x, localPosition.y * pt.localScale.y, localPosition.z * pt.localScale.z};
  // With an unrotated root parent at (10,0,0) and scale 2, local (1,0,0) gives world (12,0,0).
  return pt.Position() + engine::Rotate(pt.Rotation(), scaled);
}

Quat Transform::Rotation() const {
  GameObject* p = owner ? owner->Parent() : nullptr;
  return p ? p->GetTransform().Rotation() * localRotation : localRotation;
}

void Transform::SetPosition(Vec3 world) {
  GameObject* p = owner ? owner->Parent() : nullptr;
  if (!p) {
    localPosition = world;
    return;
  }
  const Transform& pt = p->GetTransform();
  // Undoes Position in reverse: subtract the parent's position, rotate back by the conjugate, then
  // divide by the scale.
  Vec3 local = engine::Rotate(Conjugate(pt.Rotation()), world - pt.Position());
  // A zero scale would give infinity or NaN, so that axis is divided by 1 instead.
  auto safe = [](float v) { return v == 0 ? 1.0f : v; };
  localPosition = {local.x / safe(pt.localScale.x), local.y / safe(pt.localScale.y), local.z / safe(pt.localScale.z)};
}

void Transform::SetRotation(Quat world) {
  GameObject* p = owner ? owner->Parent() : nullptr;
  localRotation = p ? Normalize(Conjugate(p->GetTransform().Rotation()) * world) : world;
}

void Transform::Translate(Vec3 delta, Space space) {
  Vec3 worldDelta = space == Space::Self ? engine::Rotate(Rotation(), delta) : delta;
  SetPosition(Position() + worldDelta);
}

// [SECTION] GameObject

GameObject::GameObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {
  transform_.owner = this;
}

GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (active_ == active) return;
  // Under an inactive ancestor both readings are false, so the flag changes but no callbacks go
  // out.
  bool before = ActiveInHierarchy();
  active_ = active;
  bool after = ActiveInHierarchy();
  if (before == after) return;
  if (live_) engine_->RefreshRuns(*this);
  engine_->ActivationChanged(*this, after);
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
  if (parent == parent_ || parent == this) return;
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // The world pose is read before relinking; afterwards the same local values would be measured
  // from the new parent.
  Vec3 pos = transform_.Position();
  Quat rot = transform_.Rotation();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (live_ && active_) engine_->RefreshRuns(*this);  // may now be active in the hierarchy, or no longer
  if (keepWorld) {
    transform_.SetPosition(pos);
    transform_.SetRotation(rot);
  }
}

GameObject* GameObject::FindChild(std::string_view name) const {
  // Depth first: a child's subtree is searched before its next sibling. A destroyed child cannot
  // match, but its children still can.
  for (GameObject* c : children_) {
    if (c->name_ == name && !c->destroyed_) return c;
    if (GameObject* d = c->FindChild(name)) return d;
  }
  return nullptr;
}

void GameObject::SetSurvivesSceneChange(bool survives) { survives_ = survives; }

void GameObject::Attach(std::unique_ptr<Component> component) { engine_->Attach(*this, std::move(component)); }

// [SECTION] References

GameObjectRef::GameObjectRef(GameObject* object)
    : id_(object ? object->Id() : Handle{}), engineSerial_(object ? object->GetEngine().Serial() : 0) {}

bool HandleIsLive(Handle id, std::uint64_t engineSerial) {
  Engine* e = Engine::CurrentOrNull();
  // A handle from another engine could match a slot here by chance, so the serial is compared
  // first.
  return e && e->Serial() == engineSerial && e->Lookup(id);
}

GameObject* GameObjectRef::Get() const {
  Engine* e = Engine::CurrentOrNull();
  if (!e || e->Serial() != engineSerial_) return nullptr;
  // Like the object itself, a reference stays usable until the end of the frame that destroys it.
  return static_cast<GameObject*>(e->Lookup(id_));
}

}  // namespace engine
