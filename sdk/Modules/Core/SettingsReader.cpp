#include "Modules/Core/SettingsReader.h"

#include <limits>

namespace tarsa {

namespace {
// What a value is, for messages that must not show it.
const char* KindOf(const engine::Json& value) {
  // A text has no branch here and would come out as "null", so call this only once is_string has
  // failed, as ReadSecret does.
  if (value.is_array()) return "a list";
  if (value.is_object()) return "an object";
  if (value.is_boolean()) return "true or false";
  if (value.is_number()) return "a number";
  return "null";
}
}  // namespace

SettingsReader::SettingsReader(const engine::Json& object, std::string file, std::string prefix)
    : object_(object), file_(std::move(file)), prefix_(std::move(prefix)) {
  if (!object_.is_object()) {
    const std::string where = prefix_.empty() ? "" : " field '" + engine::EchoText(prefix_) + "':";
    throw engine::DataError(file_ + ":" + where + " expected an object, got " + engine::EchoJson(object_));
  }
}

const engine::Json* SettingsReader::Find(std::string_view field) {
  // Recorded before the lookup, so a field that is present but null also counts as known in
  // RejectUnknownFields.
  seen_.emplace(field);
  auto it = object_.find(std::string(field));
  // Missing and null give the same answer, which is why a null keeps the default in the reads that
  // use Find.
  if (it == object_.end() || it->is_null()) return nullptr;
  return &*it;
}

void SettingsReader::Read(std::string_view field, bool& out) {
  const engine::Json* value = Find(field);
  if (!value) return;
  if (!value->is_boolean()) Fail(field, "expected true or false, got " + engine::EchoJson(*value));
  out = value->get<bool>();
}

void SettingsReader::Read(std::string_view field, std::int32_t& out) {
  const engine::Json* value = Find(field);
  if (!value) return;
  if (!value->is_number_integer()) Fail(field, "expected a whole number, got " + engine::EchoJson(*value));
  // Values are stored as 32-bit integers; a larger number would wrap without a word.
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  const bool outOfRange = value->is_number_unsigned()
                              ? value->get<std::uint64_t>() > static_cast<std::uint64_t>(kMax)
                              : value->get<std::int64_t>() < kMin || value->get<std::int64_t>() > kMax;
  if (outOfRange) Fail(field, "number out of 32-bit range: " + engine::EchoJson(*value));
  const auto wide = value->get<std::int64_t>();
  out = static_cast<std::int32_t>(wide);
}

void SettingsReader::Read(std::string_view field, float& out) {
  const engine::Json* value = Find(field);
  if (!value) return;
  if (!value->is_number()) Fail(field, "expected a number, got " + engine::EchoJson(*value));
  const std::optional<float> number = engine::NumberAs<float>(*value);
  if (!number) Fail(field, "number out of range: " + engine::EchoJson(*value));
  out = *number;
}

void SettingsReader::Read(std::string_view field, std::string& out) {
  const engine::Json* value = Find(field);
  if (!value) return;
  if (!value->is_string()) Fail(field, "expected a text, got " + engine::EchoJson(*value));
  out = value->get<std::string>();
}

// Unlike the other reads, this one must not put dump() in its message, because the message could
// end up carrying the key.
void SettingsReader::ReadSecret(std::string_view field, std::string& out) {
  const engine::Json* value = Find(field);
  if (!value) return;
  if (!value->is_string()) Fail(field, std::string("expected a text, got ") + KindOf(*value) + " (value not shown)");
  out = value->get<std::string>();
}

void SettingsReader::Read(std::string_view field, std::optional<std::string>& out) {
  seen_.emplace(field);
  auto it = object_.find(std::string(field));
  if (it == object_.end()) return;
  if (it->is_null()) {
    out.reset();
    return;
  }
  if (!it->is_string()) Fail(field, "expected a text or null, got " + engine::EchoJson(*it));
  out = it->get<std::string>();
}

void SettingsReader::Read(std::string_view field, std::vector<std::string>& out) {
  const engine::Json* value = Find(field);
  if (!value) return;
  if (!value->is_array()) Fail(field, "expected a list of texts, got " + engine::EchoJson(*value));
  std::vector<std::string> items;
  for (std::size_t i = 0; i < value->size(); ++i) {
    const auto& item = (*value)[i];
    if (!item.is_string())
      Fail(std::string(field) + "[" + std::to_string(i) + "]", "expected a text, got " + engine::EchoJson(item));
    items.push_back(item.get<std::string>());
  }
  out = std::move(items);
}

void SettingsReader::Read(std::string_view field, engine::Color& out) {
  const engine::Json* value = Find(field);
  if (!value) return;
  bool ok = value->is_array() && (value->size() == 3 || value->size() == 4);
  for (std::size_t i = 0; ok && i < value->size(); ++i) ok = engine::NumberAs<float>((*value)[i]).has_value();
  if (!ok) Fail(field, "expected [r, g, b] or [r, g, b, a], got " + engine::EchoJson(*value));
  out = {(*value)[0].get<float>(), (*value)[1].get<float>(), (*value)[2].get<float>(),
         value->size() == 4 ? (*value)[3].get<float>() : 1.0f};
}

// Nothing is looked up or marked as seen in this reader, so the field still has to go through Find
// here. The child starts with an empty seen_ and needs its own RejectUnknownFields call.
SettingsReader SettingsReader::Child(std::string_view field, const engine::Json& object) const {
  return SettingsReader(object, file_, FieldPath(field));
}

// Index 2 of "Levels" gives the prefix "Levels[2]", so a bad "Name" inside it is reported as
// 'Levels[2].Name'.
SettingsReader SettingsReader::Item(std::string_view field, std::size_t index, const engine::Json& object) const {
  return SettingsReader(object, file_, FieldPath(field) + "[" + std::to_string(index) + "]");
}

// Checks this level only. Called before the reads are done, it would refuse valid fields that have
// not been asked for yet.
void SettingsReader::RejectUnknownFields() const {
  for (const auto& [name, value] : object_.items())
    if (name != "kind" && !seen_.contains(name)) Fail(name, "unknown field");
}

void SettingsReader::Fail(std::string_view field, const std::string& what) const {
  throw engine::DataError(file_ + ": field '" + engine::EchoText(FieldPath(field)) + "': " + what);
}

std::string SettingsReader::FieldPath(std::string_view field) const {
  return prefix_.empty() ? std::string(field) : prefix_ + "." + std::string(field);
}

}  // namespace tarsa
