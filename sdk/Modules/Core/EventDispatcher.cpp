/*
 * Modules reach the engine through a proxy component on an object that the engine owns. The
 * dispatcher holds only a reference to it and checks that reference on each call. Starting or
 * adding without a live proxy throws, while stopping or removing does nothing.
 */
#include "Modules/Core/EventDispatcher.h"

#include <engine/Engine.h>

#include "CoreInterfaces/Errors.h"

namespace tarsa {
namespace {

// Both parameters are taken by value so they live in the coroutine's frame; references could
// dangle once StartWithDelay has returned.
engine::Routine DelayThenCall(std::function<void()> action, float delaySeconds) {
  co_await engine::WaitRealSeconds{delaySeconds};
  // Runs after the wait, so an empty action raises its error inside the sequence and not from
  // StartWithDelay.
  if (!action) throw MissingObjectError("StartWithDelay has no action to call.");
  action();
}

}  // namespace

EventDispatcher::EventDispatcher() : EventDispatcher(engine::Engine::Current()) {}

EventDispatcher::EventDispatcher(engine::Engine& engine) {
  engine::GameObject* object = engine.CreateObject("BehaviourProxy");
  proxy = &object->AddComponent<BehaviourProxy>();
  object->SetSurvivesSceneChange(true);
}

BehaviourProxy* EventDispatcher::Proxy() const { return proxy.Get(); }

BehaviourProxy& EventDispatcher::RequireProxy() const {
  BehaviourProxy* live = proxy.Get();
  // The engine can destroy the component before the dispatcher goes, so the reference is tested on
  // every use.
  if (!live) throw MissingObjectError("The event dispatcher's BehaviourProxy has been destroyed.");
  return *live;
}

SequenceHandle EventDispatcher::StartSequence(engine::Routine routine) {
  return RequireProxy().StartSequence(std::move(routine));
}

SequenceHandle EventDispatcher::StartWithDelay(std::function<void()> action, float delaySeconds) {
  return RequireProxy().StartSequence(DelayThenCall(std::move(action), delaySeconds));
}

void EventDispatcher::StopSequence(SequenceHandle handle) {
  if (BehaviourProxy* live = proxy.Get()) live->StopSequence(handle);
}

// Once the proxy is gone (at shutdown) its lists are gone too: adding is an error, while
// removing, which modules do from their destructors, has nothing left to do.
#define TARSA_DISPATCH_LIST(Name, List, ...)                                                                          \
  void EventDispatcher::Add##Name(EventHandler<__VA_ARGS__> handler) { RequireProxy().List.Add(std::move(handler)); } \
  void EventDispatcher::Remove##Name(const EventHandler<__VA_ARGS__>& handler) {                                      \
    if (BehaviourProxy* live = proxy.Get()) live->List.Remove(handler);                                               \
  }
// Each line defines one Add and Remove pair. Without a third argument the handler type is
// EventHandler<>; with bool, as for FocusChanged, it is EventHandler<bool>.
TARSA_DISPATCH_LIST(FirstFrame, FirstFrameEvent)
TARSA_DISPATCH_LIST(GuiPass, GuiPassEvent)
TARSA_DISPATCH_LIST(LateFrame, LateFrameEvent)
TARSA_DISPATCH_LIST(FocusChanged, FocusChangedEvent, bool)
TARSA_DISPATCH_LIST(PauseChanged, PauseChangedEvent, bool)
TARSA_DISPATCH_LIST(Destroyed, DestroyedEvent)
#undef TARSA_DISPATCH_LIST

}  // namespace tarsa
