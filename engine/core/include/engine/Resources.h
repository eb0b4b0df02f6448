// Resources: JSON records under the asset folder's Resources/, loaded by path without extension
// ("TarsaSDK/RuntimeSettings" is Resources/TarsaSDK/RuntimeSettings.json), or every record of a
// kind in a folder. A record is a JSON object; its "kind" field names what it is.
//
// RecordReader reads typed fields with errors that name the file and the field:
//   "Resources/TarsaSDK/RuntimeSettings.json: field 'TargetFps': expected a number, got \"x\""
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Data.h"

namespace engine {

// Making a null Json (the default) cannot throw.
// NOLINTBEGIN(bugprone-exception-escape)

// A resource record: a JSON object loaded from assets/Resources/<path>.json.
struct Record {
  std::string path;  // resource path, "TarsaSDK/RuntimeSettings"
  std::string file;  // the file it came from, for messages
  std::string kind;  // its "kind" field, "" when it has none
  // The whole object.
  Json data;
};
// NOLINTEND(bugprone-exception-escape)

// [SECTION] Parsing: every JSON text the program reads goes through ParseJson.
// The deepest nesting of lists and objects a JSON text may have. Real files stay below 20;
// deeper text only comes from a damaged or hostile file, and code that walks a tree (the scene
// loader's children, dumping, copying) would exhaust the stack on it.
inline constexpr int kMaxJsonDepth = 256;

// Parses `text`; `source` names it in messages (a file, "the preferences record"). Throws
// DataError for a syntax error (with line and column), a number no double holds (1e400 with line,
// column and field; 1e-400 and subnormal numbers, which a double holds only roughly, with the
// field); and for nesting deeper than kMaxJsonDepth, with the
// top-level field it is under. Only numbers are quoted from the text, never a string: a text
// may hold a secret. J is Json or nlohmann::ordered_json.
template <class J = Json>
J ParseJson(std::string_view text, const std::string& source);

// What a data file (a scene, a template, a record, a settings record) may hold: far above what
// one holds, well below what reading and parsing it could take.
inline constexpr std::uint64_t kMaxDataFileBytes = 128ull << 20;

// Reads a JSON file of at most `maxBytes` with ParseJson. Throws DataError naming the file
// (missing, unreadable, a folder, a device or a pipe, larger than `maxBytes`, not JSON, with line
// and column of a syntax error).
Json ReadJsonFile(const std::string& file, std::uint64_t maxBytes = kMaxDataFileBytes);

// `v` as a T when it is a number that T holds: for an integer type a whole number in its range,
// for a floating type one within its range (a double beyond a float's range has no float value:
// converting it is undefined). Nothing otherwise.
template <class T>
std::optional<T> NumberAs(const Json& v) {
  static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, "a number type");
  if constexpr (std::is_integral_v<T>) {
    if (v.is_number_unsigned()) {
      auto n = v.get<std::uint64_t>();
      return std::in_range<T>(n) ? std::optional<T>(static_cast<T>(n)) : std::nullopt;
    }
    if (v.is_number_integer()) {
      auto n = v.get<std::int64_t>();
      return std::in_range<T>(n) ? std::optional<T>(static_cast<T>(n)) : std::nullopt;
    }
    return std::nullopt;
  } else {
    if (!v.is_number()) return std::nullopt;
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) return std::nullopt;
    return static_cast<T>(d);
  }
}

// Typed reads of a record's fields; every failure is a DataError naming the file and the field.
class RecordReader {
 public:
  // Reads `object` (which must outlive the reader); `file` and `prefix` name it in messages.
  RecordReader(const Json& object, std::string file, std::string prefix = "");
  // Whether `field` is present.
  bool Has(const std::string& field) const;
  const Json& Raw(const std::string& field) const;  // throws when missing
  // Required: throws DataError when missing or of the wrong type.
  template <class T>
  T Get(const std::string& field) const;
  // Optional: `fallback` when missing; throws when present with the wrong type.
  template <class T>
  T Get(const std::string& field, T fallback) const {
    return Has(field) ? Get<T>(field) : fallback;
  }
  RecordReader Child(const std::string& field) const;  // a nested object
  // Throws DataError naming the file and `field`, saying `what`.
  [[noreturn]] void Fail(const std::string& field, const std::string& what) const;
  // The file named in messages.
  const std::string& File() const { return file_; }
  // `field` with the reader's prefix ("Fonts.baseFont").
  std::string FieldPath(const std::string& field) const { return prefix_.empty() ? field : prefix_ + "." + field; }

 private:
  const Json& object_;
  std::string file_;
  std::string prefix_;
};

// A required boolean field.
template <>
bool RecordReader::Get<bool>(const std::string&) const;
// A required whole number that fits an int.
template <>
int RecordReader::Get<int>(const std::string&) const;
// A required whole number that fits a long.
template <>
long RecordReader::Get<long>(const std::string&) const;
// A required number that fits a float.
template <>
float RecordReader::Get<float>(const std::string&) const;
// A required number.
template <>
double RecordReader::Get<double>(const std::string&) const;
// A required text.
template <>
std::string RecordReader::Get<std::string>(const std::string&) const;

class Resources {
 public:
  // The records under `resourcesFolder` (assets/Resources).
  explicit Resources(std::string resourcesFolder);
  // The record at `path`, or nullptr when no such file exists. Throws DataError when it exists
  // but is malformed. Records are read once and kept.
  const Record* Load(const std::string& path);
  // Every record directly inside `folder` whose kind is `kind` ("" for any), sorted by path.
  std::vector<const Record*> LoadAll(const std::string& folder, const std::string& kind = "");
  // The resource folder.
  const std::string& Folder() const { return folder_; }
  // Where Load looks for the record at `path`, for an error about a missing one:
  // "no Name.json in <folder>/Sub" (the file's name and the folder looked in).
  std::string WhereLookedFor(const std::string& path) const;

 private:
  std::string folder_;
  std::map<std::string, std::unique_ptr<Record>> cache_;
};

}  // namespace engine
