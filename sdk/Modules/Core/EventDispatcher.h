// EventDispatcher: gives SDK modules the engine's callbacks and sequences through one hidden
// scene object, "BehaviourProxy", that carries a BehaviourProxy component and survives scene
// changes (see IEventDispatcher).
#pragma once

#include <engine/GameObject.h>

#include "CoreInterfaces/IEventDispatcher.h"
#include "Modules/Core/BehaviourProxy.h"

namespace engine {
class Engine;
}

namespace tarsa {

class EventDispatcher final : public IEventDispatcher {
 public:
  // Creates the hidden object in `engine` (the running engine by default).
  explicit EventDispatcher(engine::Engine& engine);
  EventDispatcher();

  SequenceHandle StartSequence(engine::Routine routine) override;
  SequenceHandle StartWithDelay(std::function<void()> action, float delaySeconds) override;
  void StopSequence(SequenceHandle handle) override;

  void AddFirstFrame(EventHandler<> handler) override;
  void RemoveFirstFrame(const EventHandler<>& handler) override;
  void AddGuiPass(EventHandler<> handler) override;
  void RemoveGuiPass(const EventHandler<>& handler) override;
  void AddLateFrame(EventHandler<> handler) override;
  void RemoveLateFrame(const EventHandler<>& handler) override;
  void AddFocusChanged(EventHandler<bool> handler) override;
  void RemoveFocusChanged(const EventHandler<bool>& handler) override;
  void AddPauseChanged(EventHandler<bool> handler) override;
  void RemovePauseChanged(const EventHandler<bool>& handler) override;
  void AddDestroyed(EventHandler<> handler) override;
  void RemoveDestroyed(const EventHandler<>& handler) override;

  // The proxy component, or null once the engine has destroyed it (at shutdown).
  BehaviourProxy* Proxy() const;

 private:
  // The live proxy; nothing can be started or added without one.
  BehaviourProxy& RequireProxy() const;

  engine::ComponentRef<BehaviourProxy> proxy;
};

}  // namespace tarsa
