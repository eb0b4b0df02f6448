// Reads the fields of one authored settings record from JSON.
//
// Enumerations are written by value name ("AdsProvider": "Appodeal"). A field that is missing
// keeps the record's default; a field of the wrong type, an unknown value name or a field the
// record does not have is an engine::DataError naming the file and the field:
//   "Resources/TarsaSDK/RuntimeSettings.json: field 'WebLogoType': unknown value 'Three'"
#pragma once

#include <engine/Echo.h>
#include <engine/Math.h>
#include <engine/Resources.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "CoreInterfaces/EnumNames.h"

namespace tarsa {

class SettingsReader {
 public:
  // Fails unless `object` is a JSON object. `prefix` names the enclosing field in messages.
  SettingsReader(const engine::Json& object, std::string file, std::string prefix = "");

  void Read(std::string_view field, bool& out);
  void Read(std::string_view field, std::int32_t& out);
  void Read(std::string_view field, float& out);
  void Read(std::string_view field, std::string& out);
  // A text that is a secret (an application key): a value of the wrong kind is refused with
  // the field and the kind of value it holds, never the value itself.
  void ReadSecret(std::string_view field, std::string& out);
  void Read(std::string_view field, std::vector<std::string>& out);
  // A colour as [r, g, b] or [r, g, b, a].
  void Read(std::string_view field, engine::Color& out);
  // A text that may be absent (JSON null or missing).
  void Read(std::string_view field, std::optional<std::string>& out);
  template <NamedEnum E>
  void Read(std::string_view field, E& out) {
    const engine::Json* value = Find(field);
    if (!value) return;
    if (!value->is_string()) Fail(field, "expected a value name, got " + engine::EchoJson(*value));
    auto parsed = TryParse<E>(value->get<std::string>());
    if (!parsed) Fail(field, "unknown value '" + value->get<std::string>() + "' (known: " + KnownNames<E>() + ")");
    out = *parsed;
  }

  // The nested object or list under `field`, or nullptr when it is missing or null.
  const engine::Json* Find(std::string_view field);
  // A reader for the nested object under `field`; its messages name "field.inner".
  SettingsReader Child(std::string_view field, const engine::Json& object) const;
  SettingsReader Item(std::string_view field, std::size_t index, const engine::Json& object) const;

  // Fails on the first field no Read or Find looked at, so a misspelt field is reported instead
  // of silently keeping its default. "kind" names the record and is always allowed.
  void RejectUnknownFields() const;

  [[noreturn]] void Fail(std::string_view field, const std::string& what) const;
  const std::string& File() const { return file_; }

 private:
  template <NamedEnum E>
  static std::string KnownNames() {
    std::string names;
    for (const auto& entry : EnumTable<E>()) {
      if (!names.empty()) names += ", ";
      names += entry.name;
    }
    return names;
  }
  std::string FieldPath(std::string_view field) const;

  const engine::Json& object_;
  std::string file_;
  std::string prefix_;
  std::set<std::string, std::less<>> seen_;
};

}  // namespace tarsa
