// Resources: JSON records under the asset folder's Resources/, loaded by path without extension
// ("TarsaSDK/RuntimeSettings" is Resources/TarsaSDK/RuntimeSettings.json), or every record of a
// kind in a folder. A record is a JSON object; its "kind" field names what it is.
//
// RecordReader reads typed fields with errors that name the file and the field:
//   "Resources/TarsaSDK/RuntimeSettings.json: field 'TargetFps': expected a number, got \"x\""
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

using Json = nlohmann::json;

// A malformed file, scene or record. The message names the file and the field (or object).
class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Record {
  std::string path;  // resource path, "TarsaSDK/RuntimeSettings"
  std::string file;  // the file it came from, for messages
  std::string kind;  // its "kind" field, "" when it has none
  Json data;
};

// Reads a JSON file. Throws DataError naming the file (missing, unreadable, not JSON, with line
// and column of a syntax error).
Json ReadJsonFile(const std::string& file);

class RecordReader {
 public:
  RecordReader(const Json& object, std::string file, std::string prefix = "");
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
  [[noreturn]] void Fail(const std::string& field, const std::string& what) const;
  const std::string& File() const { return file_; }
  std::string FieldPath(const std::string& field) const { return prefix_.empty() ? field : prefix_ + "." + field; }

 private:
  const Json& object_;
  std::string file_;
  std::string prefix_;
};

template <>
bool RecordReader::Get<bool>(const std::string&) const;
template <>
int RecordReader::Get<int>(const std::string&) const;
template <>
long RecordReader::Get<long>(const std::string&) const;
template <>
float RecordReader::Get<float>(const std::string&) const;
template <>
double RecordReader::Get<double>(const std::string&) const;
template <>
std::string RecordReader::Get<std::string>(const std::string&) const;

class Resources {
 public:
  explicit Resources(std::string resourcesFolder);
  // The record at `path`, or nullptr when no such file exists. Throws DataError when it exists
  // but is malformed. Records are read once and kept.
  const Record* Load(const std::string& path);
  // Every record directly inside `folder` whose kind is `kind` ("" for any), sorted by path.
  std::vector<const Record*> LoadAll(const std::string& folder, const std::string& kind = "");
  const std::string& Folder() const { return folder_; }

 private:
  std::string folder_;
  std::map<std::string, std::unique_ptr<Record>> cache_;
};

}  // namespace engine
