// The names the engine's data share, for headers that hold or pass scene data without reading
// it: the JSON value type (declared only), the error of malformed data, and the values scene
// files set on components (template references, button calls).
//
// The JSON library's full header is heavy and most code never looks inside a value: sources that
// read or write values include engine/Resources.h (or <nlohmann/json.hpp>) themselves.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>

#include "engine/GameObject.h"

namespace engine {

// The JSON value type of scenes, records and settings.
using Json = nlohmann::json;

// A malformed file, scene or record. The message names the file and the field (or object).
class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A template object in assets/prefabs/<name>.json, copied at run time.
struct PrefabRef {
  // The template's name ("Blood").
  std::string name;
  // Whether a template is named.
  explicit operator bool() const { return !name.empty(); }
};

// A scene-bound call: operation `method` of the first component of type `component` on `target`.
struct Binding {
  // The object called.
  GameObjectRef target;
  // The registered type name of the component called.
  std::string component;
  // The registered operation called.
  std::string method;
  // The value passed; null for operations without one. Held apart so that a button's calls can
  // be named without the JSON library's full header.
  std::shared_ptr<const Json> argument;
  // Calls it now. A target gone or without the component is a warning, a failing operation an
  // error in the log; nothing is thrown.
  void Invoke() const;
};

}  // namespace engine
