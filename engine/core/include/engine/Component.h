// Components: behaviour attached to a GameObject, driven by the engine's callbacks.
//
// Callback order within one frame (see Engine.h for the whole loop):
//   1. input is read
//   2. fixed steps (0..n, 50 per second of game time): FixedUpdate, then the physics step and its
//      contact callbacks (OnContactBegin / OnContactStay / OnContactEnd)
//   3. Start, once, for every enabled component of an active object that has not started yet
//   4. Update
//   5. sequence steps whose waits have elapsed
//   6. LateUpdate
//   7. rendering, then OnGui (the immediate-mode GUI pass)
//   8. deferred destruction (OnDisable, OnDestroy) and a requested scene change
// Awake runs when the component is created on an active object (or when its object first
// becomes active), followed by OnEnable. A disabled component, or one on an inactive object,
// gets no per-frame calls. Within a pass, components are called in the order they were created.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ScreenLayers.h"
#include "engine/Sequence.h"

namespace engine {

class Engine;
class GameObject;
struct Transform;

// One touching pair as seen by one side of it.
struct Contact {
  GameObject* other = nullptr;  // the object touched; valid during the callback
  Vec3 point;                   // a world point of the contact
  Vec3 normal;                  // from the other object towards this one
};

class Component {
 public:
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // [SECTION] Callbacks
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnGui() {}
  // The screen layer OnGui draws on (the game's own unless a service says otherwise).
  virtual ScreenLayer GuiLayer() const { return ScreenLayer::Game; }
  virtual void OnContactBegin(const Contact&) {}
  virtual void OnContactStay(const Contact&) {}
  virtual void OnContactEnd(const Contact&) {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*suspended*/) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // [SECTION] State
  GameObject& Object() const { return *object_; }
  Transform& GetTransform() const;
  Engine& GetEngine() const;
  Handle Id() const { return id_; }
  std::uint64_t EngineSerial() const;
  // The registered type name, or "" for a type that was never registered.
  const std::string& TypeName() const;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy: gets per-frame calls.
  bool IsActiveAndEnabled() const;
  bool Started() const { return started_; }
  bool Destroyed() const { return destroyed_; }

  // [SECTION] Sequences owned by this component
  SequenceHandle StartSequence(Routine routine);
  void StopSequence(SequenceHandle handle);
  void StopAllSequences();
  // Calls `action` once after `seconds` of real time (unaffected by the time scale).
  SequenceHandle StartDelayed(std::function<void()> action, double seconds);

 protected:
  Component() = default;

 private:
  friend class Engine;
  friend class GameObject;
  friend class SceneLoader;
  GameObject* object_ = nullptr;
  Handle id_{};
  std::uint64_t order_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  bool enableCalled_ = false;
};

}  // namespace engine
