// The engine's lifecycle steps: the one place that writes where an object or a component is in
// its life. Staged things exist and have handles but are in no list and get no callbacks; live
// ones are in the lists; a component is then awoken (Awake, then OnEnable when enabled and
// active), started (Start, on its first frame) and at last destroyed (Engine::Destroy marks it,
// the end of the frame retires it: OnDisable, OnDestroy, handle and sequences gone).
#include <algorithm>

#include "RetainedUi.h"
#include "engine/Engine.h"

namespace engine {

void Engine::StageObject(GameObject& o) { o.id_ = handles_.Issue(&o); }

Component& Engine::StageComponent(GameObject& o, std::unique_ptr<Component> c, bool enabled) {
  Component& staged = *c;
  staged.object_ = &o;
  staged.engine_ = &o.GetEngine();
  staged.id_ = handles_.Issue(&staged);
  staged.enabled_ = enabled;
  o.components_.push_back(std::move(c));
  o.ForgetLookups();
  return staged;
}

std::vector<GameObject*> Engine::Adopt(std::vector<std::unique_ptr<GameObject>> staged) {
  std::vector<GameObject*> objects;
  objects.reserve(staged.size());
  for (auto& owned : staged) {
    GameObject* o = owned.get();
    o->live_ = true;
    o->listIndex_ = objects_.size();
    objects_.push_back(o);
    owned_.push_back(std::move(owned));
    for (auto& c : o->components_) AddToLists(c.get());
    objects.push_back(o);
  }
  // Awake and OnEnable once everything exists, in file order.
  for (GameObject* o : objects) {
    if (o->destroyed_ || !o->ActiveInHierarchy()) continue;
    for (std::size_t i = 0; i < o->components_.size(); ++i) Awaken(*o->components_[i]);
  }
  return objects;
}

void Engine::DiscardStaged(std::vector<std::unique_ptr<GameObject>>& staged) {
  for (auto& o : staged) {
    for (auto& c : o->components_) handles_.Retire(c->id_);
    handles_.Retire(o->id_);
  }
  staged.clear();
}

void Engine::Attach(GameObject& o, std::unique_ptr<Component> c) {
  Component& added = StageComponent(o, std::move(c), true);
  if (!o.live_) return;  // staged with its object: Adopt lists it
  AddToLists(&added);
  if (o.ActiveInHierarchy() && !o.destroyed_) Awaken(added);
}

void Engine::SetEnabled(Component& c, bool enabled) {
  if (c.enabled_ == enabled) return;
  c.enabled_ = enabled;
  RefreshRuns(c);
  if (c.destroyed_ || !c.object_->live_ || !c.object_->ActiveInHierarchy()) return;
  if (!c.awoken_) {
    Awaken(c);  // Awake then OnEnable
    return;
  }
  EnableCallbacks(c, enabled);
}

void Engine::ActivationChanged(GameObject& o, bool nowActive) {
  if (!o.live_ || o.destroyed_) return;
  // Children whose own flag is off do not change state, and neither does their subtree.
  for (auto& c : o.components_) {
    if (c->destroyed_) continue;
    if (nowActive) {
      if (!c->awoken_)
        Awaken(*c);
      else if (c->enabled_)
        EnableCallbacks(*c, true);
    } else if (c->awoken_ && c->enabled_) {
      EnableCallbacks(*c, false);
    }
  }
  for (GameObject* child : std::vector<GameObject*>(o.children_))
    if (child->active_) ActivationChanged(*child, nowActive);
}

void Engine::Awaken(Component& c) {
  if (c.awoken_ || c.destroyed_) return;
  c.awoken_ = true;
  Guarded(c, "Awake", [&] { c.Awake(); });
  if (c.enabled_ && !c.destroyed_ && c.object_->ActiveInHierarchy()) EnableCallbacks(c, true);
}

void Engine::StartIfDue(Component& c) {
  if (c.started_ || !c.awoken_ || !c.IsActiveAndEnabled()) return;
  c.started_ = true;
  Guarded(c, "Start", [&] { c.Start(); });
}

void Engine::EnableCallbacks(Component& c, bool enable) {
  if (c.enableCalled_ == enable) return;
  c.enableCalled_ = enable;
  if (enable)
    Guarded(c, "OnEnable", [&] { c.OnEnable(); });
  else
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
}

void Engine::AddToLists(Component* c) {
  c->order_ = nextOrder_++;
  c->listIndex_ = components_.size();
  components_.push_back(c);
  passes_.push_back(static_cast<std::uint8_t>(c->frameCallbacks_ | (c->started_ ? 0 : kAwaitsStart)));
  RefreshRuns(*c);
  ui_->Added(c, c->order_);
}

void Engine::RefreshRuns(Component& c) {
  if (c.listIndex_ >= components_.size() || components_[c.listIndex_] != &c) return;  // not listed
  std::uint8_t& bits = passes_[c.listIndex_];
  const bool runs = c.enabled_ && !c.destroyed_ && c.object_->ActiveInHierarchy();
  bits = static_cast<std::uint8_t>(runs ? bits | kRuns : bits & ~kRuns);
}

void Engine::RefreshRuns(GameObject& o) {
  for (auto& c : o.components_) RefreshRuns(*c);
  // A child whose own flag is off stays inactive whatever happens above it, and so does its subtree.
  for (GameObject* child : o.children_)
    if (child->active_) RefreshRuns(*child);
}

// The slot is nulled, not erased: a pass walking the list by index keeps its place, and the end
// of the frame compacts the list once (CompactLists), renumbering the slots.
void Engine::RemoveFromLists(Component* c) {
  if (c->listIndex_ < components_.size() && components_[c->listIndex_] == c) {
    components_[c->listIndex_] = nullptr;
    passes_[c->listIndex_] = 0;
  }
  ui_->Removed(c, c->order_);
  listsDirty_ = true;
}

}  // namespace engine
