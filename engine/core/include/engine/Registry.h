// The component registry: every component type that scene files may name registers itself once
// with its fields and its public operations. The scene loader builds components by type name,
// sets fields from the file (references to other objects and components by object name or
// path "Parent/Child"), and binds buttons to operations by name.
//
// A component describes its fields and operations next to its own code, and the registry finds
// that description when the type is added:
//
//   class FakeLoadLevel : public engine::Component {
//    public:
//     static void Describe(engine::ComponentFields<FakeLoadLevel>& fields);
//     ...
//   };
//   void FakeLoadLevel::Describe(engine::ComponentFields<FakeLoadLevel>& fields) {
//     fields.Field("timeLoad", &FakeLoadLevel::timeLoad)
//         .Field("panelLoad", &FakeLoadLevel::panelLoad)
//         .Method("StartLoad", &FakeLoadLevel::StartLoad);
//   }
//
//   void RegisterGameComponents(engine::ComponentRegistry& r) { r.Add<FakeLoadLevel>("FakeLoadLevel"); }
//
// A header declares Describe with engine/Component.h's declaration of ComponentFields in view;
// the source that defines Describe includes this file. Register<T> hands back the same
// ComponentFields, for types whose fields are listed where they are registered.
//
// Registration is an explicit call made once at start-up by whoever links the types (static
// initialisers would be dropped from static libraries). Registering a name twice replaces it.
//
// Field and argument conversions look into JSON values only through functions defined with the
// registry, so describing a component needs no more of the JSON library than its declarations.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Data.h"
#include "engine/EnumNames.h"
#include "engine/GameObject.h"
#include "engine/Gui.h"
#include "engine/Input.h"
#include "engine/Math.h"

namespace engine {

class AudioMixer;

// What field setters see while a scene (or a copy) is being built.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // The object named `nameOrPath`, or throws DataError naming the field.
  virtual GameObject* FindObject(const std::string& nameOrPath, const std::string& field) = 0;
  // The engine's mixer of that name.
  virtual AudioMixer& Mixer(const std::string& name) = 0;
  // The scene or template file being read.
  virtual const std::string& File() const = 0;
  // The object whose component is being read.
  virtual const std::string& ObjectName() const = 0;
  // Throws DataError naming the file, the object and `field`, saying `what`.
  [[noreturn]] void Fail(const std::string& field, const std::string& what) const;
};

// Field conversions from scene JSON. Specialised for every supported field type.
template <class T, class = void>
struct FieldTraits;

namespace detail {
template <class T>
struct IsComponentRef : std::false_type {};
template <class T>
struct IsComponentRef<ComponentRef<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
// Json named through T: a template body that reads a value through it is looked into only where
// it is instantiated.
template <class T>
struct JsonFor {
  using type = Json;
};

// Whether `v` is null.
bool IsNull(const Json& v);
// OperationArgument for a text, a boolean or a number (Registry.cpp, for every arithmetic type
// and std::string).
template <class A>
A PlainArgument(const std::string& operation, const Json& arg);
// FieldTraits<T>::Read for a number, a boolean or a text (Registry.cpp, likewise).
template <class T>
void ReadPlainField(T& out, const Json& v, LoadContext& ctx, const std::string& field);
// The object a component reference names, or null for a null value; fails naming `field` for
// anything but an object name.
GameObject* ReferencedObject(const Json& v, LoadContext& ctx, const std::string& field);
// Fails naming `field`: the object `v` names has no component of the needed type.
[[noreturn]] void FailNoComponent(const Json& v, LoadContext& ctx, const std::string& field);
// The length of a list; fails naming `field` when `v` is not a list.
std::size_t ListSize(const Json& v, LoadContext& ctx, const std::string& field);
// Item `i` of a list.
const Json& ListItem(const Json& v, std::size_t i);
// The text of a value name; fails naming `field` when `v` is not a text.
const std::string& ValueName(const Json& v, LoadContext& ctx, const std::string& field);
}  // namespace detail

// The argument of operation `operation` as an A, from scene data or a named message (whose
// argument is always a text): a text, a boolean or a number in A's range, also written as a text
// ("3", "true"); std::optional<A> takes none as well. Anything else is a DataError naming the
// operation and the value. Other types of A go through the JSON library's own conversion, with
// <nlohmann/json.hpp> included where the operation is described.
template <class A>
A OperationArgument(const std::string& operation, const Json& arg) {
  if constexpr (detail::IsOptional<A>::value) {
    if (detail::IsNull(arg)) return std::nullopt;
    return OperationArgument<typename A::value_type>(operation, arg);
  } else if constexpr (std::is_same_v<A, std::string> || std::is_arithmetic_v<A>) {
    return detail::PlainArgument<A>(operation, arg);
  } else {
    if (detail::IsNull(arg)) throw DataError("operation '" + operation + "' needs an argument");
    const typename detail::JsonFor<A>::type& value = arg;
    return value.template get<A>();
  }
}

// Everything the registry knows of one component type.
struct ComponentType {
  // The name scene files use.
  std::string name;
  // Makes a detached instance.
  std::function<std::unique_ptr<Component>()> create;
  // Adds an instance to an object.
  std::function<Component*(GameObject&)> add;
  // Reads one field from scene JSON into a component.
  using Setter = std::function<void(Component&, const Json&, LoadContext&, const std::string& field)>;
  // The fields by name.
  std::map<std::string, Setter> fields;
  // Calls one operation with an argument from scene data (null for none).
  using Invoker = std::function<void(Component&, const Json& argument)>;
  // The operations by name.
  std::map<std::string, Invoker> methods;
  // Whether a component is of exactly this type.
  std::function<bool(const Component&)> isInstance;
};

// Adds fields and operations to a component type being registered. A namespace-level template
// so that a component's header can declare its Describe without including this file.
template <class T>
class ComponentFields {
 public:
  // Adds to `type`.
  explicit ComponentFields(ComponentType& type) : type_(type) {}
  // A scene field read into `member` (see FieldTraits for the types).
  template <class M, class C>
  ComponentFields& Field(const std::string& name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the field must belong to the type or a base of it");
    type_.fields[name] = [member](Component& c, const Json& v, LoadContext& ctx, const std::string& f) {
      FieldTraits<M>::Read(static_cast<T&>(c).*member, v, ctx, f);
    };
    return *this;
  }
  // An operation without an argument, for button bindings and named messages.
  template <class C>
  ComponentFields& Method(const std::string& name, void (C::*fn)()) {
    static_assert(std::is_base_of_v<C, T>);
    type_.methods[name] = [fn](Component& c, const Json&) { (static_cast<T&>(c).*fn)(); };
    return *this;
  }
  // An operation with one argument (see OperationArgument for what it accepts).
  template <class C, class A>
  ComponentFields& Method(const std::string& name, void (C::*fn)(A)) {
    static_assert(std::is_base_of_v<C, T>);
    using Arg = std::remove_cvref_t<A>;
    type_.methods[name] = [fn, name](Component& c, const Json& arg) {
      (static_cast<T&>(c).*fn)(OperationArgument<Arg>(name, arg));
    };
    return *this;
  }
  // A setter for a field whose reading is custom (enums by name, nested records).
  ComponentFields& Custom(const std::string& name, ComponentType::Setter setter) {
    type_.fields[name] = std::move(setter);
    return *this;
  }

 private:
  ComponentType& type_;
};

// T describes its own fields and operations: `static void Describe(engine::ComponentFields<T>&)`.
template <class T>
concept DescribesItsFields = requires(ComponentFields<T>& fields) {
  T::Describe(fields);
};

// The types scene files can name; register at start-up, on the main thread.
class ComponentRegistry {
 public:
  // The one registry of the process.
  static ComponentRegistry& Instance();
  // The type of that name, or null.
  const ComponentType* Find(const std::string& name) const;
  // The registered type of `c`, or null.
  const ComponentType* TypeOf(const Component& c) const;
  // Every registered name, sorted.
  std::vector<std::string> Names() const;

  // The older name of ComponentFields, kept for the registration code that spells it so.
  template <class T>
  using Builder = ComponentFields<T>;

  // Registers T under `name` and returns a builder for its fields and operations.
  template <class T>
  ComponentFields<T> Register(const std::string& name) {
    static_assert(std::is_base_of_v<Component, T>);
    auto& type = NewType(name);
    type.create = []() -> std::unique_ptr<Component> { return Component::Make<T>(); };
    type.add = [](GameObject& o) -> Component* { return &o.AddComponent<T>(); };
    type.isInstance = [](const Component& c) { return typeid(c) == typeid(T); };
    return ComponentFields<T>(type);
  }
  // Registers T under `name` with the fields and operations its Describe gives, or with none
  // when it has no Describe.
  template <class T>
  ComponentRegistry& Add(const std::string& name) {
    ComponentFields<T> fields = Register<T>(name);
    if constexpr (DescribesItsFields<T>) {
      T::Describe(fields);
    } else {
      // A Describe of another shape (not static, or a base's, which takes the base's fields)
      // would otherwise be skipped without a word and the scene files' fields go unread.
      static_assert(
          !requires { &T::Describe; },
          "Describe must be `static void Describe(engine::ComponentFields<T>&)` of the type itself");
    }
    return *this;
  }
  // Adds fields and operations to the type registered as `name` (a base class's, for
  // example). Throws std::invalid_argument when no type has that name yet.
  template <class T>
  ComponentFields<T> Extend(const std::string& name) {
    auto it = types_.find(name);
    if (it == types_.end())
      throw std::invalid_argument("ComponentRegistry::Extend: no component type '" + name +
                                  "' is registered; call Register<T>(\"" + name + "\") first");
    return ComponentFields<T>(*it->second);
  }

 private:
  // A fresh entry for `name`, replacing any earlier one.
  ComponentType& NewType(const std::string& name);
  std::map<std::string, std::unique_ptr<ComponentType>> types_;
};

// [SECTION] Field conversions

// Numbers, booleans and texts.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_same_v<T, std::string>>> {
  // Reads `v` into `out`, or fails naming `field`.
  static void Read(T& out, const Json& v, LoadContext& ctx, const std::string& field) {
    detail::ReadPlainField(out, v, ctx, field);
  }
};

// [x, y].
template <>
struct FieldTraits<Vec2> {
  // Reads `v` into `out`, or fails naming `field`.
  static void Read(Vec2& out, const Json& v, LoadContext& ctx, const std::string& field);
};
// [x, y, z].
template <>
struct FieldTraits<Vec3> {
  // Reads `v` into `out`, or fails naming `field`.
  static void Read(Vec3& out, const Json& v, LoadContext& ctx, const std::string& field);
};
// "#rrggbb", "#rrggbbaa" or [r, g, b, a] in 0..1.
template <>
struct FieldTraits<Color> {
  // Reads `v` into `out`, or fails naming `field`.
  static void Read(Color& out, const Json& v, LoadContext& ctx, const std::string& field);
};
// A key by name ("Space").
template <>
struct FieldTraits<Key> {
  // Reads `v` into `out`, or fails naming `field`.
  static void Read(Key& out, const Json& v, LoadContext& ctx, const std::string& field);
};
// An object by name or path ("Canvas/Win Panel"), or null.
template <>
struct FieldTraits<GameObjectRef> {
  // Reads `v` into `out`, or fails naming `field`.
  static void Read(GameObjectRef& out, const Json& v, LoadContext& ctx, const std::string& field);
};
// A template by name.
template <>
struct FieldTraits<PrefabRef> {
  // Reads `v` into `out`, or fails naming `field`.
  static void Read(PrefabRef& out, const Json& v, LoadContext& ctx, const std::string& field);
};
// A mixer by name.
template <>
struct FieldTraits<AudioMixer*> {
  // Reads `v` into `out`, or fails naming `field`.
  static void Read(AudioMixer*& out, const Json& v, LoadContext& ctx, const std::string& field);
};
// Button calls: [{"target", "component", "method", "argument"}].
template <>
struct FieldTraits<std::vector<Binding>> {
  // Reads `v` into `out`, or fails naming `field`.
  static void Read(std::vector<Binding>& out, const Json& v, LoadContext& ctx, const std::string& field);
};
// {"texture", "color", "floats"}.
template <>
struct FieldTraits<Material> {
  // Reads `v` into `out`, or fails naming `field`.
  static void Read(Material& out, const Json& v, LoadContext& ctx, const std::string& field);
};

// A component reference: "Object" (its first component of the type) or null.
template <class T>
struct FieldTraits<ComponentRef<T>> {
  // Reads `v` into `out`, or fails naming `field`.
  static void Read(ComponentRef<T>& out, const Json& v, LoadContext& ctx, const std::string& field) {
    GameObject* o = detail::ReferencedObject(v, ctx, field);
    if (!o) {
      out = {};
      return;
    }
    T* c = o->GetComponent<T>();
    if (!c) detail::FailNoComponent(v, ctx, field);
    out = c;
  }
};

// A list of any readable type.
template <class T>
struct FieldTraits<std::vector<T>, std::enable_if_t<!std::is_same_v<T, Binding>>> {
  // Reads `v` into `out`, or fails naming `field` and the index.
  static void Read(std::vector<T>& out, const Json& v, LoadContext& ctx, const std::string& field) {
    const std::size_t size = detail::ListSize(v, ctx, field);
    out.clear();
    for (std::size_t i = 0; i < size; ++i) {
      T item{};
      FieldTraits<T>::Read(item, detail::ListItem(v, i), ctx, field + "[" + std::to_string(i) + "]");
      out.push_back(std::move(item));
    }
  }
};

// Enumerations: read by value name from their table (engine/EnumNames.h).
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E> && !std::is_same_v<E, Key>>> {
  // Reads `v` into `out`, or fails naming `field`.
  static void Read(E& out, const Json& v, LoadContext& ctx, const std::string& field) {
    const std::string& text = detail::ValueName(v, ctx, field);
    for (auto& [value, name] : EnumNames<E>::values)
      if (text == name) {
        out = value;
        return;
      }
    ctx.Fail(field, "unknown value '" + text + "'");
  }
};

}  // namespace engine
