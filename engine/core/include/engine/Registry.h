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
// A header may declare Describe with only `namespace engine { template <class T> class
// ComponentFields; }` in view. Register<T> hands back the same ComponentFields, for types whose
// fields are listed where they are registered.
//
// Registration is an explicit call made once at start-up by whoever links the types (static
// initialisers would be dropped from static libraries). Registering a name twice replaces it.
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
#include "engine/EnumNames.h"
#include "engine/GameObject.h"
#include "engine/Gui.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Resources.h"

namespace engine {

class AudioMixer;

// A template object in assets/prefabs/<name>.json, copied at run time.
struct PrefabRef {
  // The template's name ("Blood").
  std::string name;
  // Whether a template is named.
  explicit operator bool() const { return !name.empty(); }
};

// Making a null Json (the default) cannot throw.
// NOLINTBEGIN(bugprone-exception-escape)

// A scene-bound call: operation `method` of the first component of type `component` on `target`.
struct Binding {
  // The object called.
  GameObjectRef target;
  // The registered type name of the component called.
  std::string component;
  // The registered operation called.
  std::string method;
  Json argument;  // null for operations without one
  // Calls it now. A target gone or without the component is a warning, a failing operation an
  // error in the log; nothing is thrown.
  void Invoke() const;
};
// NOLINTEND(bugprone-exception-escape)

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
}  // namespace detail

// The argument of operation `operation` as an A, from scene data or a named message (whose
// argument is always a text): a text, a boolean or a number in A's range, also written as a text
// ("3", "true"); std::optional<A> takes none as well. Anything else is a DataError naming the
// operation and the value.
template <class A>
A OperationArgument(const std::string& operation, const Json& arg) {
  if constexpr (detail::IsOptional<A>::value) {
    if (arg.is_null()) return std::nullopt;
    return OperationArgument<typename A::value_type>(operation, arg);
  } else {
    if (arg.is_null()) throw DataError("operation '" + operation + "' needs an argument");
    if constexpr (std::is_same_v<A, std::string>) {
      if (arg.is_string()) return arg.get<std::string>();
      throw DataError("operation '" + operation + "' takes a text, got " + arg.dump());
    } else if constexpr (std::is_same_v<A, bool>) {
      if (arg.is_boolean()) return arg.get<bool>();
      if (arg == "true" || arg == "false") return arg == "true";
      throw DataError("operation '" + operation + "' takes true or false, got " + arg.dump());
    } else if constexpr (std::is_arithmetic_v<A>) {
      const Json number = arg.is_string() ? Json::parse(arg.get<std::string>(), nullptr, false) : arg;
      if (std::optional<A> n = NumberAs<A>(number)) return *n;
      throw DataError("operation '" + operation + "' takes a number in range, got " + arg.dump());
    } else {
      return arg.get<A>();
    }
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
    if constexpr (std::is_same_v<T, bool>) {
      if (!v.is_boolean()) ctx.Fail(field, "expected true or false, got " + v.dump());
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (!v.is_string()) ctx.Fail(field, "expected a text, got " + v.dump());
    } else if constexpr (std::is_integral_v<T>) {
      if (!v.is_number_integer()) ctx.Fail(field, "expected a whole number, got " + v.dump());
    } else {
      if (!v.is_number()) ctx.Fail(field, "expected a number, got " + v.dump());
    }
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
      out = v.get<T>();
    } else {
      std::optional<T> n = NumberAs<T>(v);
      if (!n) ctx.Fail(field, "number out of range: " + v.dump());
      out = *n;
    }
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
    if (v.is_null()) {
      out = {};
      return;
    }
    if (!v.is_string()) ctx.Fail(field, "expected an object name, got " + v.dump());
    GameObject* o = ctx.FindObject(v.get<std::string>(), field);
    T* c = o->GetComponent<T>();
    if (!c) ctx.Fail(field, "object '" + v.get<std::string>() + "' has no component of the needed type");
    out = c;
  }
};

// A list of any readable type.
template <class T>
struct FieldTraits<std::vector<T>, std::enable_if_t<!std::is_same_v<T, Binding>>> {
  // Reads `v` into `out`, or fails naming `field` and the index.
  static void Read(std::vector<T>& out, const Json& v, LoadContext& ctx, const std::string& field) {
    if (!v.is_array()) ctx.Fail(field, "expected a list, got " + v.dump());
    out.clear();
    for (std::size_t i = 0; i < v.size(); ++i) {
      T item{};
      FieldTraits<T>::Read(item, v[i], ctx, field + "[" + std::to_string(i) + "]");
      out.push_back(std::move(item));
    }
  }
};

// Enumerations: read by value name from their table (engine/EnumNames.h).
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E> && !std::is_same_v<E, Key>>> {
  // Reads `v` into `out`, or fails naming `field`.
  static void Read(E& out, const Json& v, LoadContext& ctx, const std::string& field) {
    if (!v.is_string()) ctx.Fail(field, "expected a value name, got " + v.dump());
    for (auto& [value, name] : EnumNames<E>::values)
      if (v.get<std::string>() == name) {
        out = value;
        return;
      }
    ctx.Fail(field, "unknown value '" + v.get<std::string>() + "'");
  }
};

}  // namespace engine
