/*
 * Maps component type names to descriptions of their fields and methods, so that scene data can
 * fill components and buttons can call them by name. RegisterCoreComponents enters the engine's
 * types. While a scene loads, the FieldTraits readers check each JSON value, convert it and report
 * a bad one through LoadContext::Fail, which throws a DataError with the file, object and field.
 * Button calls are resolved to a Binding then too, and Binding::Invoke later looks the type and
 * method up again by name. Types therefore have to be registered before a scene that names them is
 * read.
 */
#include "engine/Registry.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>

#include "engine/Audio.h"
#include "engine/Echo.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Rendering.h"
#include "engine/Resources.h"
#include "engine/Ui.h"

namespace engine {

// Built on first use, so registration doesn't depend on the order in which static objects of other
// source files are initialised.
ComponentRegistry& ComponentRegistry::Instance() {
  static ComponentRegistry registry;
  return registry;
}

// Starts a blank description under this name. The reference stays good while other types are
// added, since the map holds a pointer to the object. Using a name again destroys the earlier
// description, and pointers that Find gave out for it then dangle.
ComponentType& ComponentRegistry::NewType(const std::string& name) {
  auto& slot = types_[name];
  slot = std::make_unique<ComponentType>();
  slot->name = name;
  return *slot;
}

// Null for an unknown name. The registry keeps ownership of the result.
const ComponentType* ComponentRegistry::Find(const std::string& name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second.get();
}

// The first type in the map's order whose isInstance accepts the component, or null. If several
// accept it, that order decides, not how closely they fit.
const ComponentType* ComponentRegistry::TypeOf(const Component& c) const {
  for (auto& [name, type] : types_)
    if (type->isInstance(c)) return type.get();
  return nullptr;
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> out;
  for (auto& [name, type] : types_) out.push_back(name);
  return out;
}

// Always throws. The readers below rely on that: they use a value straight after the check that
// would have failed, with no return in between.
void LoadContext::Fail(const std::string& field, const std::string& what) const {
  throw DataError(File() + ": object '" + EchoText(ObjectName()) + "': field '" + EchoText(field) + "': " + what);
}

// Finds the target, the type and the component anew on each call, because the object or its
// component may have gone since the scene loaded. A missing object or component is logged and the
// call dropped; nothing is thrown for it.
void Binding::Invoke() const {
  GameObject* o = target.Get();
  if (!o) {
    Log::Warning("a button calls " + component + "." + method + " on an object that no longer exists");
    return;
  }
  const ComponentType* type = ComponentRegistry::Instance().Find(component);
  if (!type) return;  // checked when the scene loaded
  // Stands in for a Binding with no argument set, so the method gets a null value to look at
  // rather than a null pointer to follow.
  static const Json kNone;
  const Json& arg = argument ? *argument : kNone;
  for (auto& c : o->Components()) {
    // A destroyed component is passed over and the search goes on, so a live one of the same type
    // further down the list can still take the call.
    if (c->Destroyed() || !type->isInstance(*c)) continue;
    auto m = type->methods.find(method);
    if (m != type->methods.end()) o->GetEngine().Guarded(*c, method.c_str(), [&] { m->second(*c, arg); });
    // Only the first live match is called. Leaving at once also means the loop never steps on
    // through a component list that the method may have changed.
    return;
  }
  Log::Warning("a button calls " + component + "." + method + " but '" + o->Name() + "' has no " + component);
}

// [SECTION] Argument and field conversions

namespace detail {

bool IsNull(const Json& v) { return v.is_null(); }

// The number a whole text spells: "3", "-2", "0.5"; not " 3", "3 ", "+3", "3x" or "0x10". A
// whole-number type takes only whole-number digits.
template <class A>
std::optional<A> NumberFromText(const std::string& text) {
  // from_chars reports a number that doesn't fit, so "300" fails for an unsigned char, and it
  // takes a minus sign only for signed types. The stop test refuses whatever is left over: "2.0"
  // stops at the dot and gives nothing for an int.
  if constexpr (std::is_integral_v<A>) {
    A n{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, n);
    if (error != std::errc() || stop != end) return std::nullopt;
    return n;
  } else {
    // Read as a double first; NumberAs then decides whether A can take it. A long double therefore
    // gets no more digits than a double holds.
    const std::optional<double> d = ParseDouble(text);
    return d ? NumberAs<A>(Json(*d)) : std::nullopt;
  }
}

// Converts the argument of a button call to the type the method takes. Numbers and booleans may
// also be written as texts, so 3 and "3" both serve an int; the reverse doesn't hold, and a method
// that takes a text refuses 3.
template <class A>
A PlainArgument(const std::string& operation, const Json& arg) {
  if (arg.is_null()) throw DataError("operation '" + operation + "' needs an argument");
  if constexpr (std::is_same_v<A, std::string>) {
    if (arg.is_string()) return arg.get<std::string>();
    throw DataError("operation '" + operation + "' takes a text, got " + EchoJson(arg));
  } else if constexpr (std::is_same_v<A, bool>) {
    if (arg.is_boolean()) return arg.get<bool>();
    // Only these two spellings count: "True", "1" and the number 1 are refused.
    if (arg == "true" || arg == "false") return arg == "true";
    throw DataError("operation '" + operation + "' takes true or false, got " + EchoJson(arg));
  } else {
    const std::optional<A> n = arg.is_string() ? NumberFromText<A>(arg.get_ref<const std::string&>()) : NumberAs<A>(arg);
    if (n) return *n;
    throw DataError("operation '" + operation + "' takes a number in range, got " + EchoJson(arg));
  }
}

// Reads one field from scene data. It is stricter than PlainArgument: a number written as a text
// is refused. The field is assigned after the checks, so a failed read leaves it as it was.
template <class T>
void ReadPlainField(T& out, const Json& v, LoadContext& ctx, const std::string& field) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!v.is_boolean()) ctx.Fail(field, "expected true or false, got " + EchoJson(v));
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!v.is_string()) ctx.Fail(field, "expected a text, got " + EchoJson(v));
  } else if constexpr (std::is_integral_v<T>) {
    // This goes by how the number is written: 3.0 is parsed as a floating-point value and refused,
    // though it is whole. Unsigned values pass the test too.
    if (!v.is_number_integer()) ctx.Fail(field, "expected a whole number, got " + EchoJson(v));
  } else {
    if (!v.is_number()) ctx.Fail(field, "expected a number, got " + EchoJson(v));
  }
  if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
    out = v.get<T>();
  } else {
    // The kind was checked above but not the size: 300 is a whole number, yet an unsigned char
    // can't hold it.
    std::optional<T> n = NumberAs<T>(v);
    if (!n) ctx.Fail(field, "number out of range: " + EchoJson(v));
    out = *n;
  }
}

// Every type the two templates above take: texts, booleans and the arithmetic types whose range
// std::in_range knows (the character types have none).
template std::string PlainArgument<std::string>(const std::string&, const Json&);
template bool PlainArgument<bool>(const std::string&, const Json&);
template signed char PlainArgument<signed char>(const std::string&, const Json&);
template unsigned char PlainArgument<unsigned char>(const std::string&, const Json&);
template short PlainArgument<short>(const std::string&, const Json&);
template unsigned short PlainArgument<unsigned short>(const std::string&, const Json&);
template int PlainArgument<int>(const std::string&, const Json&);
template unsigned int PlainArgument<unsigned int>(const std::string&, const Json&);
template long PlainArgument<long>(const std::string&, const Json&);
template unsigned long PlainArgument<unsigned long>(const std::string&, const Json&);
template long long PlainArgument<long long>(const std::string&, const Json&);
template unsigned long long PlainArgument<unsigned long long>(const std::string&, const Json&);
template float PlainArgument<float>(const std::string&, const Json&);
template double PlainArgument<double>(const std::string&, const Json&);
template long double PlainArgument<long double>(const std::string&, const Json&);
// The template bodies are in this source file, so a further type used elsewhere needs a line in
// the list for its template, or the program won't link.
template void ReadPlainField<std::string>(std::string&, const Json&, LoadContext&, const std::string&);
template void ReadPlainField<bool>(bool&, const Json&, LoadContext&, const std::string&);
template void ReadPlainField<signed char>(signed char&, const Json&, LoadContext&, const std::string&);
template void ReadPlainField<unsigned char>(unsigned char&, const Json&, LoadContext&, const std::string&);
template void ReadPlainField<short>(short&, const Json&, LoadContext&, const std::string&);
template void ReadPlainField<unsigned short>(unsigned short&, const Json&, LoadContext&, const std::string&);
template void ReadPlainField<int>(int&, const Json&, LoadContext&, const std::string&);
template void ReadPlainField<unsigned int>(unsigned int&, const Json&, LoadContext&, const std::string&);
template void ReadPlainField<long>(long&, const Json&, LoadContext&, const std::string&);
template void ReadPlainField<unsigned long>(unsigned long&, const Json&, LoadContext&, const std::string&);
template void ReadPlainField<long long>(long long&, const Json&, LoadContext&, const std::string&);
template void ReadPlainField<unsigned long long>(unsigned long long&, const Json&, LoadContext&, const std::string&);
template void ReadPlainField<float>(float&, const Json&, LoadContext&, const std::string&);
template void ReadPlainField<double>(double&, const Json&, LoadContext&, const std::string&);
template void ReadPlainField<long double>(long double&, const Json&, LoadContext&, const std::string&);

// Null is a valid value and means no object. Any other value has to be a name, which the context
// looks up.
GameObject* ReferencedObject(const Json& v, LoadContext& ctx, const std::string& field) {
  if (v.is_null()) return nullptr;
  if (!v.is_string()) ctx.Fail(field, "expected an object name, got " + EchoJson(v));
  return ctx.FindObject(v.get<std::string>(), field);
}

// Call this only when v is a text, as after ReferencedObject found an object: on another kind, get
// would throw the JSON library's own error, without the file and field.
void FailNoComponent(const Json& v, LoadContext& ctx, const std::string& field) {
  ctx.Fail(field, "object '" + v.get<std::string>() + "' has no component of the needed type");
}

std::size_t ListSize(const Json& v, LoadContext& ctx, const std::string& field) {
  if (!v.is_array()) ctx.Fail(field, "expected a list, got " + EchoJson(v));
  return v.size();
}

// The index is not checked: i has to be below what ListSize returned for the same value.
const Json& ListItem(const Json& v, std::size_t i) { return v[i]; }

// The result refers to the text inside v, with no copy, so it is good only while v lives
// unchanged.
const std::string& ValueName(const Json& v, LoadContext& ctx, const std::string& field) {
  if (!v.is_string()) ctx.Fail(field, "expected a value name, got " + EchoJson(v));
  return v.get_ref<const std::string&>();
}

}  // namespace detail

namespace {
// Reads a list whose length lies between the two counts, both included. Callers index the result
// without a test of their own, so minCount has to cover each element they use unconditionally.
// Equal counts shorten the message: "a list of 2 numbers" rather than "a list of 3 to 4 numbers".
std::vector<float> Floats(const Json& v, std::size_t minCount, std::size_t maxCount, LoadContext& ctx,
                          const std::string& field) {
  if (!v.is_array() || v.size() < minCount || v.size() > maxCount)
    ctx.Fail(field, "expected a list of " + std::to_string(minCount) +
                        (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers, got " +
                        EchoJson(v));
  std::vector<float> out;
  for (auto& x : v) {
    // Tested apart from the range, so that a text in the list is not reported as a number out of
    // range.
    if (!x.is_number()) ctx.Fail(field, "expected numbers, got " + EchoJson(v));
    std::optional<float> f = NumberAs<float>(x);
    if (!f) ctx.Fail(field, "number out of range: " + EchoJson(x));
    out.push_back(*f);
  }
  return out;
}
}  // namespace

void FieldTraits<Vec2>::Read(Vec2& out, const Json& v, LoadContext& ctx, const std::string& field) {
  auto f = Floats(v, 2, 2, ctx, field);
  out = {f[0], f[1]};
}

void FieldTraits<Vec3>::Read(Vec3& out, const Json& v, LoadContext& ctx, const std::string& field) {
  auto f = Floats(v, 3, 3, ctx, field);
  out = {f[0], f[1], f[2]};
}

// Takes a hex text or a list of three or four numbers. The list is stored as given, with no clamp,
// so a channel may lie above 1; the text form gives 0 to 1 in steps of 1/255.
void FieldTraits<Color>::Read(Color& out, const Json& v, LoadContext& ctx, const std::string& field) {
  if (v.is_string()) {  // "#rrggbb" or "#rrggbbaa"
    const std::string& s = v.get_ref<const std::string&>();
    // Every character a hex digit: a number reader would take "#12zzzz" as 0x12, "# 12345" and
    // "#-1e400" with their sign or blank, and "#0x1234" with its prefix.
    const auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); };
    // The length test leaves six or eight digits, which fit the 32 bits below. The short form
    // "#fff" is refused.
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#' && std::all_of(s.begin() + 1, s.end(), hex)) {
      std::uint32_t bits = 0;
      // Each digit adds four bits on the right. Letters sort after '9', and setting bit 0x20 makes
      // them lower case: 'F' becomes 'f', which is 5 after 'a' and so gives 15.
      for (std::size_t i = 1; i < s.size(); ++i)
        bits = (bits << 4) | static_cast<std::uint32_t>(s[i] <= '9' ? s[i] - '0' : (s[i] | 0x20) - 'a' + 10);
      // Six digits carry no alpha, so an opaque one is added and the channels sit at the same bits
      // in both forms. "#ff8000" becomes 0xff8000ff: red 1, green 128/255 (about 0.5), blue 0,
      // alpha 1.
      if (s.size() == 7) bits = (bits << 8) | 0xff;
      out = {static_cast<float>((bits >> 24) & 0xff) / 255.0f, static_cast<float>((bits >> 16) & 0xff) / 255.0f,
             static_cast<float>((bits >> 8) & 0xff) / 255.0f, static_cast<float>(bits & 0xff) / 255.0f};
      return;
    }
    ctx.Fail(field, "expected a colour \"#rrggbb\" or [r, g, b, a], got " + EchoJson(v));
  }
  auto f = Floats(v, 3, 4, ctx, field);
  // The fourth number is read only when the list has one; otherwise the colour is opaque.
  out = {f[0], f[1], f[2], f.size() == 4 ? f[3] : 1.0f};
}

void FieldTraits<Key>::Read(Key& out, const Json& v, LoadContext& ctx, const std::string& field) {
  if (!v.is_string()) ctx.Fail(field, "expected a key name, got " + EchoJson(v));
  auto k = KeyFromName(v.get<std::string>());
  if (!k) ctx.Fail(field, "unknown key '" + v.get<std::string>() + "'");
  out = *k;
}

void FieldTraits<GameObjectRef>::Read(GameObjectRef& out, const Json& v, LoadContext& ctx, const std::string& field) {
  // An explicit null clears the reference, whatever it held before.
  if (v.is_null()) {
    out = {};
    return;
  }
  if (!v.is_string()) ctx.Fail(field, "expected an object name, got " + EchoJson(v));
  out = ctx.FindObject(v.get<std::string>(), field);
}

void FieldTraits<PrefabRef>::Read(PrefabRef& out, const Json& v, LoadContext& ctx, const std::string& field) {
  if (v.is_null()) {
    out = {};
    return;
  }
  if (!v.is_string()) ctx.Fail(field, "expected a template name, got " + EchoJson(v));
  out.name = v.get<std::string>();
  // Without a current engine there is no asset folder to look in, so the name is taken unchecked.
  // With one, a missing template fails at load, not when it is first used. Only the file's
  // presence is tested, not its content.
  Engine* e = Engine::CurrentOrNull();
  if (e && !std::filesystem::exists(e->AssetsPath() + "/prefabs/" + out.name + ".json"))
    ctx.Fail(field, "no template 'prefabs/" + out.name + ".json'");
}

// Stores the address of the context's mixer, which has to outlive the use of this field. Null is
// refused here, unlike for object and template references.
void FieldTraits<AudioMixer*>::Read(AudioMixer*& out, const Json& v, LoadContext& ctx, const std::string& field) {
  if (!v.is_string()) ctx.Fail(field, "expected a mixer name, got " + EchoJson(v));
  out = &ctx.Mixer(v.get<std::string>());
}

// Each member is optional, and one left out keeps what the material already had. The contains
// tests have to come first, because operator[] on a const Json needs the key to exist. Errors name
// the inner member, as in "material.color".
void FieldTraits<Material>::Read(Material& out, const Json& v, LoadContext& ctx, const std::string& field) {
  if (!v.is_object()) ctx.Fail(field, "expected an object with colour and texture, got " + EchoJson(v));
  if (v.contains("color")) FieldTraits<Color>::Read(out.color, v["color"], ctx, field + ".color");
  if (v.contains("texture")) FieldTraits<std::string>::Read(out.texture, v["texture"], ctx, field + ".texture");
  if (v.contains("floats")) {
    if (!v["floats"].is_object()) ctx.Fail(field + ".floats", "expected an object of numbers");
    for (auto& [k, x] : v["floats"].items()) {
      std::optional<float> f = NumberAs<float>(x);
      // NOLINTNEXTLINE(performance-inefficient-string-concatenation): once, on the way to a throw
      if (!f) ctx.Fail(field + ".floats." + k, "expected a number in range, got " + EchoJson(x));
      // Adds to the map or replaces an entry; names the data doesn't mention stay.
      out.floats[k] = *f;
    }
  }
}

// Replaces the list with the calls in v. Target, type, method and the target's component are all
// checked here, so a misspelt name stops the load and doesn't wait for a click.
void FieldTraits<std::vector<Binding>>::Read(std::vector<Binding>& out, const Json& v, LoadContext& ctx,
                                             const std::string& field) {
  if (!v.is_array()) ctx.Fail(field, "expected a list of calls, got " + EchoJson(v));
  out.clear();
  for (std::size_t i = 0; i < v.size(); ++i) {
    const Json& b = v[i];
    // Names the entry in messages: a bad method in the second call of onClick is reported at
    // "onClick[1].method".
    std::string at = field + "[" + std::to_string(i) + "]";
    if (!b.is_object() || !b.contains("target") || !b.contains("component") || !b.contains("method"))
      ctx.Fail(at, "expected {\"target\", \"component\", \"method\", optional \"argument\"}, got " + EchoJson(b));
    if (!b["target"].is_string() || !b["component"].is_string() || !b["method"].is_string())
      ctx.Fail(at, "target, component and method must be texts");
    Binding binding;
    binding.target = ctx.FindObject(b["target"].get<std::string>(), at + ".target");
    binding.component = b["component"].get<std::string>();
    binding.method = b["method"].get<std::string>();
    // Set for every loaded call: a missing argument becomes a JSON null, which PlainArgument
    // refuses if the method needs a value. Copies of the binding share this one constant value.
    binding.argument = std::make_shared<const Json>(b.value("argument", Json()));
    const ComponentType* type = ComponentRegistry::Instance().Find(binding.component);
    if (!type) ctx.Fail(at + ".component", "unknown component type '" + binding.component + "'");
    // Only methods entered in the registry can be called from data; a C++ member function that
    // isn't registered is unknown here.
    if (!type->methods.contains(binding.method))
      ctx.Fail(at + ".method", binding.component + " has no operation '" + binding.method + "'");
    // Every component of the scene exists by now: a call to a component its target lacks would
    // only ever do nothing.
    GameObject* target = binding.target.Get();
    bool has = false;
    for (auto& c : target->Components()) has = has || type->isInstance(*c);
    if (!has) ctx.Fail(at + ".target", "object '" + target->Name() + "' has no " + binding.component);
    out.push_back(std::move(binding));
  }
}

// [SECTION] The engine's own component types

namespace {
// Adds the fields that the UI element types share. A new description starts blank, so each of
// those types needs this call; T's own member pointers are used, so the entries belong to T's
// builder.
template <class T>
void UiElementFields(ComponentRegistry::Builder<T>& b) {
  b.Field("anchorMin", &T::anchorMin)
      .Field("anchorMax", &T::anchorMax)
      .Field("offsetMin", &T::offsetMin)
      .Field("offsetMax", &T::offsetMax)
      .Field("raycastTarget", &T::raycastTarget);
}

// Reads the list of pointer events, each with its calls. The cast is unchecked, so this reader may
// be attached only to UiPointerTrigger, as RegisterCoreComponents does. Entries are appended to
// those the trigger already has; the list is not cleared first.
void PointerEntries(Component& c, const Json& v, LoadContext& ctx, const std::string& field) {
  auto& trigger = static_cast<UiPointerTrigger&>(c);
  if (!v.is_array()) ctx.Fail(field, "expected a list of {\"event\": \"PointerDown\"|\"PointerUp\", \"calls\": [...]}");
  for (std::size_t i = 0; i < v.size(); ++i) {
    std::string at = field + "[" + std::to_string(i) + "]";
    const Json& e = v[i];
    if (!e.is_object() || !e.contains("event") || !e["event"].is_string())
      ctx.Fail(at, "expected an entry with \"event\"");
    std::string name = e["event"].get<std::string>();
    // Has to come before the choice below, which takes every name other than "PointerDown" as
    // PointerUp.
    if (name != "PointerDown" && name != "PointerUp") ctx.Fail(at + ".event", "unknown event '" + name + "'");
    UiPointerTrigger::Entry entry{
        name == "PointerDown" ? PointerTriggerType::PointerDown : PointerTriggerType::PointerUp, {}, {}};
    // An entry without "calls" is kept, with no bindings. Errors inside carry the whole path, such
    // as "entries[0].calls[1].method".
    if (e.contains("calls")) FieldTraits<std::vector<Binding>>::Read(entry.bindings, e["calls"], ctx, at + ".calls");
    trigger.entries.push_back(std::move(entry));
  }
}
}  // namespace

// The texts here are the names that scene data uses, so changing one breaks the scenes that
// contain it, while a C++ member can be renamed freely if its text stays.
void RegisterCoreComponents() {
  auto& r = ComponentRegistry::Instance();
  RegisterRenderingComponents(r);
  r.Register<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("mixer", &AudioSource::mixer)
      .Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop);
  r.Register<Canvas>("Canvas")
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  // The builder is kept in a variable because UiElementFields takes it by non-const reference; the
  // type's own fields are then added to the same builder.
  auto element = r.Register<UiElement>("UiElement");
  UiElementFields(element);
  auto image = r.Register<UiImage>("UiImage");
  UiElementFields(image);
  image.Field("sprite", &UiImage::sprite).Field("color", &UiImage::color).Field("rotation", &UiImage::rotation);
  auto text = r.Register<UiText>("UiText");
  UiElementFields(text);
  text.Field("text", &UiText::text)
      .Field("fontSize", &UiText::fontSize)
      .Field("color", &UiText::color)
      .Field("alignment", &UiText::alignment)
      .Field("font", &UiText::font)
      .Field("bestFit", &UiText::bestFit)
      .Field("minFontSize", &UiText::minFontSize);
  auto button = r.Register<UiButton>("UiButton");
  UiElementFields(button);
  button.Field("interactable", &UiButton::interactable)
      .Field("normalColor", &UiButton::normalColor)
      .Field("highlightedColor", &UiButton::highlightedColor)
      .Field("pressedColor", &UiButton::pressedColor)
      .Field("disabledColor", &UiButton::disabledColor)
      .Field("label", &UiButton::label)
      .Field("labelFontSize", &UiButton::labelFontSize)
      .Field("labelMinFontSize", &UiButton::labelMinFontSize)
      .Field("onClick", &UiButton::onClick)
      .Method("Click", &UiButton::Click);
  auto trigger = r.Register<UiPointerTrigger>("UiPointerTrigger");
  UiElementFields(trigger);
  // An entry holds an event name and nested calls, so it gets its own reader in place of a member
  // pointer.
  trigger.Custom("entries", &PointerEntries);
  // Has no fields to set, but has to be registered for its name to be known.
  r.Register<UiInputDispatcher>("UiInputDispatcher");
}

}  // namespace engine
