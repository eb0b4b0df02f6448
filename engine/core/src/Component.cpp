/*
 * Forwards a component's requests to its object and engine; sequences are started in the engine's
 * scheduler under the component's id, by which they can later be stopped together.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Scheduler.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return object_->GetTransform(); }
std::uint64_t Component::EngineSerial() const { return object_->GetEngine().Serial(); }

const std::string& Component::TypeName() const {
  // The result is a reference, so a type the registry does not know needs an empty string that
  // outlives the call.
  static const std::string none;
  const ComponentType* t = ComponentRegistry::Instance().TypeOf(*this);
  return t ? t->name : none;
}

bool Component::IsActiveAndEnabled() const { return enabled_ && !destroyed_ && object_->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) { GetEngine().SetEnabled(*this, enabled); }

SequenceHandle Component::StartSequence(Routine routine) {
  return GetEngine().Sequences().Start(std::move(routine), id_);
}

void Component::StopSequence(SequenceHandle handle) { GetEngine().Sequences().Stop(handle); }

void Component::StopAllSequences() { GetEngine().Sequences().StopOwnedBy(id_); }

namespace {
// Both parameters are taken by value: the coroutine's frame must own them, since it resumes after
// StartDelayed has returned.
Routine DelayedCall(std::function<void()> action, double seconds) {
  co_await WaitRealSeconds{seconds};
  action();
}
}  // namespace

SequenceHandle Component::StartDelayed(std::function<void()> action, double seconds) {
  return StartSequence(DelayedCall(std::move(action), seconds));
}

}  // namespace engine
