// GameObject: a named, tagged node of the scene with a transform and components.
// Objects are owned by the engine; code holds GameObjectRef (dead once destroyed) or raw pointers
// for the duration of a call. Destruction is deferred to the end of the frame.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/EnumNames.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace engine {

class GameObject;

namespace detail {
// One address per component type, naming the type in an object's cached lookups (writable, so
// that no linker folds two of them into one).
template <class T>
inline char kLookupKey = 0;
}  // namespace detail

// Which axes a movement is read in: the transform's own, or the world's.
enum class Space { Self, World };

// Value names of Space, as scene files spell them.
template <>
struct EnumNames<Space> {
  // Every value with its name.
  static constexpr std::pair<Space, const char*> values[] = {{Space::Self, "Self"}, {Space::World, "World"}};
};

// Position, rotation and scale relative to the parent (the world for a root object).
struct Transform {
  // Metres, in the parent's space.
  Vec3 localPosition;
  // Relative to the parent's rotation.
  Quat localRotation;
  // Per axis, relative to the parent.
  Vec3 localScale{1, 1, 1};

  Vec3 Position() const;  // world
  Quat Rotation() const;  // world
  // Moves the object to a world position (the local position is worked out from the parent).
  void SetPosition(Vec3 world);
  // Turns the object to a world rotation.
  void SetRotation(Quat world);
  // Moves by `delta`, read in this transform's own axes (Self) or in world axes.
  void Translate(Vec3 delta, Space space = Space::Self);
  // The object's +z axis in world space.
  Vec3 Forward() const { return Engine_Rotate({0, 0, 1}); }
  // The object's +x axis in world space.
  Vec3 Right() const { return Engine_Rotate({1, 0, 0}); }
  // The object's +y axis in world space.
  Vec3 Up() const { return Engine_Rotate({0, 1, 0}); }
  // The object this transform belongs to.
  GameObject& Object() const { return *owner; }

  // Set by the engine when the object is made.
  GameObject* owner = nullptr;

 private:
  Vec3 Engine_Rotate(Vec3 v) const { return engine::Rotate(Rotation(), v); }
};

class GameObject {
 public:
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  // The name scenes and Engine::Find refer to it by.
  const std::string& Name() const { return name_; }
  // Renames the object.
  void SetName(std::string name) { name_ = std::move(name); }
  // The tag ("Untagged" unless the scene or code set one); contacts report it.
  const std::string& Tag() const { return tag_; }
  // Sets the tag.
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  // Whether the tag is `tag`.
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  // The object's own active flag.
  bool ActiveSelf() const { return active_; }
  // Active itself and every parent active: only then do its components get callbacks.
  bool ActiveInHierarchy() const;
  // Activating runs Awake/OnEnable of components that need it; deactivating runs OnDisable.
  void SetActive(bool active);

  // The object's transform.
  Transform& GetTransform() { return transform_; }
  // The object's transform.
  const Transform& GetTransform() const { return transform_; }
  // The parent, or null for a root object.
  GameObject* Parent() const { return parent_; }
  // Keeps the world pose when `keepWorld`, else keeps the local values.
  void SetParent(GameObject* parent, bool keepWorld = true);
  // The direct children, in order.
  const std::vector<GameObject*>& Children() const { return children_; }
  GameObject* FindChild(std::string_view name) const;  // direct or deeper, first by depth-first order

  // Kept alive across scene changes (with its children).
  void SetSurvivesSceneChange(bool survives);
  // Whether the object is kept when another scene loads.
  bool SurvivesSceneChange() const { return survives_; }

  // The object's handle, which reads as dead once it is destroyed.
  Handle Id() const { return id_; }
  // Destroyed (it is removed at the end of the frame).
  bool Destroyed() const { return destroyed_; }
  // The engine the object lives in.
  Engine& GetEngine() const { return *engine_; }
  // Scene object definition this object was built from ("" for code-made objects); copies use it.
  const std::string& TemplateName() const { return templateName_; }

  // Creates a component of type T on this object (Awake and OnEnable run at once when the object is active) and returns
  // it.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto owned = Component::Make<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }
  // The first live component of type T (or derived from it), or null.
  template <class T>
  T* GetComponent() const {
    // Components ask for their neighbours every frame: each answer is kept until a component
    // comes, goes or is destroyed, so the walk with its casts runs once per type.
    const void* type = &detail::kLookupKey<T>;
    for (const Lookup& l : lookups_)
      if (l.type == type) return static_cast<T*>(const_cast<void*>(l.found));
    T* found = nullptr;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->Destroyed()) {
        found = t;
        break;
      }
    lookups_.push_back({type, found});
    return found;
  }
  // Every live component of type T, in order.
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->Destroyed()) out.push_back(t);
    return out;
  }
  // This object first, then its children depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (includeInactive || ActiveInHierarchy())
      if (T* t = GetComponent<T>()) return t;
    for (GameObject* c : children_)
      if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  // Every component, destroyed ones included until the end of the frame.
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class Engine;
  friend class SceneLoader;  // fills in what a scene file says of the object
  explicit GameObject(Engine& engine, std::string name);
  void Attach(std::unique_ptr<Component> component);
  // The engine calls it whenever a component comes, goes or is destroyed.
  void ForgetLookups() const { lookups_.clear(); }

  // What every frame pass reads of an object (its engine, whether it is active, its parent)
  // comes first, on one cache line.
  Engine* engine_;
  GameObject* parent_ = nullptr;
  bool active_ = true;
  bool survives_ = false;
  bool destroyed_ = false;
  bool live_ = false;  // in the engine's lists (false while staged); the engine writes it
  Handle id_{};
  std::size_t listIndex_ = 0;  // its slot in the engine's object list while it is live
  std::string name_;
  std::string tag_ = "Untagged";
  std::string templateName_;
  Transform transform_;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  // GetComponent's answers: the type asked for and the component found (null: none).
  struct Lookup {
    const void* type;
    const void* found;
  };
  mutable std::vector<Lookup> lookups_;
};

// A reference to an object that knows when its target has been destroyed.
class GameObjectRef {
 public:
  GameObjectRef() = default;
  // Refers to `object` (null: refers to nothing).
  GameObjectRef(GameObject* object);  // NOLINT: implicit on purpose, like a pointer
  // The object, or null once it was destroyed or its engine is gone.
  GameObject* Get() const;
  // Whether the object still exists.
  bool Alive() const { return Get() != nullptr; }
  // Whether the object still exists.
  explicit operator bool() const { return Alive(); }
  // The object (null once destroyed).
  GameObject* operator->() const { return Get(); }
  // The handle referred to.
  Handle Id() const { return id_; }

 private:
  Handle id_{};
  std::uint64_t engineSerial_ = 0;  // which engine issued the handle: tests run several in turn
};

// Whether `id`, issued by the engine of serial `engineSerial`, still names something: that engine
// is the current one and the thing was not destroyed before this frame's end.
bool HandleIsLive(Handle id, std::uint64_t engineSerial);

// A typed reference to a component that reads as null once the component is destroyed.
template <class T>
class ComponentRef {
 public:
  ComponentRef() = default;
  // Refers to `component` (null: refers to nothing).
  ComponentRef(T* component)  // NOLINT: implicit on purpose, like a pointer
      : ptr_(component),
        id_(component ? component->Id() : Handle{}),
        engineSerial_(component ? component->EngineSerial() : 0) {}
  // The component, or null once it was destroyed or its engine is gone.
  T* Get() const { return ptr_ && HandleIsLive(id_, engineSerial_) ? ptr_ : nullptr; }
  // Whether the component still exists.
  bool Alive() const { return Get() != nullptr; }
  // Whether the component still exists.
  explicit operator bool() const { return Alive(); }
  // The component (null once destroyed).
  T* operator->() const { return Get(); }

 private:
  T* ptr_ = nullptr;
  Handle id_{};
  std::uint64_t engineSerial_ = 0;
};

}  // namespace engine
