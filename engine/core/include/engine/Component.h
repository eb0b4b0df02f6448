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
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ScreenLayers.h"
#include "engine/Sequence.h"

namespace engine {

class Engine;
class GameObject;
struct Transform;
// Where component types register, and what a component's Describe lists its fields on
// (engine/Registry.h, which the sources that register or describe include).
class ComponentRegistry;
template <class T>
class ComponentFields;

// One touching pair as seen by one side of it.
struct Contact {
  GameObject* other = nullptr;  // the object touched; valid during the callback
  Vec3 point;                   // a world point of the contact
  Vec3 normal;                  // from the other object towards this one
};

// Behaviour attached to a GameObject; derive from it and override the callbacks you need. Every callback runs on the
// main thread, guarded: an exception is logged with the component and callback names and the loop goes on.
class Component {
 public:
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // [SECTION] Callbacks
  // Once, when the component is created on an active object (or its object first becomes active).
  virtual void Awake() {}
  // After Awake, and whenever the component or its object is enabled again.
  virtual void OnEnable() {}
  // Once, before the component's first Update.
  virtual void Start() {}
  // Every fixed step: 50 per second of game time, none while the time scale is 0.
  virtual void FixedUpdate() {}
  // Every frame.
  virtual void Update() {}
  // Every frame, after every Update and the sequence steps.
  virtual void LateUpdate() {}
  // Every GUI pass: draw with the engine's immediate-mode GUI here (on GuiLayer).
  virtual void OnGui() {}
  // The screen layer OnGui draws on (the game's own unless a service says otherwise).
  virtual ScreenLayer GuiLayer() const { return ScreenLayer::Game; }
  // Physics: this object started touching another (inside a fixed step).
  virtual void OnContactBegin(const Contact&) {}
  // Physics: the two still touch, once per fixed step.
  virtual void OnContactStay(const Contact&) {}
  // Physics: the two no longer touch.
  virtual void OnContactEnd(const Contact&) {}
  // The window gained (true) or lost (false) focus.
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  // The system suspended (true) or resumed (false) the application.
  virtual void OnApplicationPause(bool /*suspended*/) {}
  // The component or its object was disabled, or is about to be destroyed.
  virtual void OnDisable() {}
  // Last call before the component goes (at the end of the frame it was destroyed in, or at shutdown).
  virtual void OnDestroy() {}

  // [SECTION] State
  // The object the component is attached to.
  GameObject& Object() const { return *object_; }
  // The object's transform.
  Transform& GetTransform() const;
  // The engine the component lives in.
  Engine& GetEngine() const { return *engine_; }
  // The component's handle, which reads as dead once it is destroyed.
  Handle Id() const { return id_; }
  // The serial of the engine it belongs to (Engine::Serial).
  std::uint64_t EngineSerial() const;
  // The registered type name, or "" for a type that was never registered.
  const std::string& TypeName() const;
  // Whether the component itself is enabled (its object may still be inactive).
  bool Enabled() const { return enabled_; }
  // Enables or disables the component; OnEnable or OnDisable follows at once when its object is
  // active.
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy: gets per-frame calls.
  bool IsActiveAndEnabled() const;
  // Whether Start has run.
  bool Started() const { return started_; }
  // Whether it was destroyed (its removal may still be pending until the end of the frame).
  bool Destroyed() const { return destroyed_; }

  // [SECTION] Sequences owned by this component
  // Starts a sequence owned by this component: its first step runs at once, inside the call, up to its first wait. It
  // stops with the component.
  SequenceHandle StartSequence(Routine routine);
  // Stops one of its sequences; a handle to an ended one is harmless.
  void StopSequence(SequenceHandle handle);
  // Stops all of its sequences.
  void StopAllSequences();
  // Calls `action` once after `seconds` of real time (unaffected by the time scale).
  SequenceHandle StartDelayed(std::function<void()> action, double seconds);

  // [SECTION] Creation
  // The per-frame callbacks a type may override; the engine's passes skip a component whose
  // type keeps Component's empty one, without reading the component at all.
  enum FrameCallback : std::uint8_t {
    kFixedUpdate = 1,
    kUpdate = 2,
    kLateUpdate = 4,
    kOnGui = 8,
    kAllFrameCallbacks = 15
  };
  // A new component of type T that knows which of them T overrides (AddComponent and the
  // registry make components with it; one made otherwise gets every callback).
  template <class T, class... Args>
  static std::unique_ptr<T> Make(Args&&... args);

 protected:
  Component() = default;

 private:
  friend class Engine;  // the only writer of the lifecycle below (its Lifecycle steps)
  GameObject* object_ = nullptr;
  Engine* engine_ = nullptr;  // its object's, kept here: callbacks ask for it all the time
  Handle id_{};
  std::uint64_t order_ = 0;
  std::size_t listIndex_ = 0;  // its slot in the engine's component list while it is live
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  bool enableCalled_ = false;
  std::uint8_t frameCallbacks_ = kAllFrameCallbacks;
};

namespace detail {
// Whether T leaves a callback as Component's: naming it through T then still gives Component's
// member. An override that T cannot show (declared private or protected) fails to be named and
// counts as an override, so nothing is skipped by mistake.
template <class T>
concept KeepsFixedUpdate = std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
template <class T>
concept KeepsUpdate = std::is_same_v<decltype(&T::Update), void (Component::*)()>;
template <class T>
concept KeepsLateUpdate = std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
template <class T>
concept KeepsOnGui = std::is_same_v<decltype(&T::OnGui), void (Component::*)()>;
}  // namespace detail

template <class T, class... Args>
std::unique_ptr<T> Component::Make(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "Component::Make needs a Component type");
  auto made = std::make_unique<T>(std::forward<Args>(args)...);
  std::uint8_t callbacks = kAllFrameCallbacks;
  if constexpr (detail::KeepsFixedUpdate<T>) callbacks &= ~kFixedUpdate;
  if constexpr (detail::KeepsUpdate<T>) callbacks &= ~kUpdate;
  if constexpr (detail::KeepsLateUpdate<T>) callbacks &= ~kLateUpdate;
  if constexpr (detail::KeepsOnGui<T>) callbacks &= ~kOnGui;
  static_cast<Component&>(*made).frameCallbacks_ = callbacks;
  return made;
}

}  // namespace engine
