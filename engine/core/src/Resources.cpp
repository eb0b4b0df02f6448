#include "engine/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace fs = std::filesystem;

Json ReadJsonFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw DataError(file + ": cannot be read (missing or no permission)");
  std::stringstream text;
  text << in.rdbuf();
  try {
    return Json::parse(text.str());
  } catch (const Json::parse_error& e) {
    // nlohmann reports the byte offset; turn it into a line and column.
    std::string s = text.str();
    std::size_t at = std::min<std::size_t>(e.byte, s.size());
    std::size_t line =
        1 + static_cast<std::size_t>(std::count(s.begin(), s.begin() + static_cast<long>(at ? at - 1 : 0), '\n'));
    std::size_t lineStart = s.rfind('\n', at ? at - 1 : 0);
    std::size_t column = lineStart == std::string::npos ? at : at - lineStart - 1;
    throw DataError(file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": not valid JSON");
  }
}

// [SECTION] RecordReader

RecordReader::RecordReader(const Json& object, std::string file, std::string prefix)
    : object_(object), file_(std::move(file)), prefix_(std::move(prefix)) {
  if (!object_.is_object())
    throw DataError(file_ + ": " + (prefix_.empty() ? "record" : "field '" + prefix_ + "'") + ": expected an object");
}

bool RecordReader::Has(const std::string& field) const { return object_.contains(field); }

const Json& RecordReader::Raw(const std::string& field) const {
  auto it = object_.find(field);
  if (it == object_.end()) Fail(field, "missing");
  return *it;
}

void RecordReader::Fail(const std::string& field, const std::string& what) const {
  throw DataError(file_ + ": field '" + FieldPath(field) + "': " + what);
}

RecordReader RecordReader::Child(const std::string& field) const {
  const Json& v = Raw(field);
  if (!v.is_object()) Fail(field, "expected an object, got " + v.dump());
  return RecordReader(v, file_, FieldPath(field));
}

template <>
bool RecordReader::Get<bool>(const std::string& field) const {
  const Json& v = Raw(field);
  if (!v.is_boolean()) Fail(field, "expected true or false, got " + v.dump());
  return v.get<bool>();
}
template <>
int RecordReader::Get<int>(const std::string& field) const {
  const Json& v = Raw(field);
  if (!v.is_number_integer()) Fail(field, "expected a whole number, got " + v.dump());
  return v.get<int>();
}
template <>
long RecordReader::Get<long>(const std::string& field) const {
  const Json& v = Raw(field);
  if (!v.is_number_integer()) Fail(field, "expected a whole number, got " + v.dump());
  return v.get<long>();
}
template <>
float RecordReader::Get<float>(const std::string& field) const {
  const Json& v = Raw(field);
  if (!v.is_number()) Fail(field, "expected a number, got " + v.dump());
  return v.get<float>();
}
template <>
double RecordReader::Get<double>(const std::string& field) const {
  const Json& v = Raw(field);
  if (!v.is_number()) Fail(field, "expected a number, got " + v.dump());
  return v.get<double>();
}
template <>
std::string RecordReader::Get<std::string>(const std::string& field) const {
  const Json& v = Raw(field);
  if (!v.is_string()) Fail(field, "expected a text, got " + v.dump());
  return v.get<std::string>();
}

// [SECTION] Resources

Resources::Resources(std::string resourcesFolder) : folder_(std::move(resourcesFolder)) {}

const Record* Resources::Load(const std::string& path) {
  if (auto it = cache_.find(path); it != cache_.end()) return it->second.get();
  // Resource paths are names inside the folder: no way out of it.
  if (path.empty() || path.find("..") != std::string::npos || path.front() == '/') return nullptr;
  fs::path file = fs::path(folder_) / (path + ".json");
  if (!fs::is_regular_file(file)) return nullptr;
  auto record = std::make_unique<Record>();
  record->path = path;
  record->file = file.string();
  record->data = ReadJsonFile(record->file);
  if (!record->data.is_object()) throw DataError(record->file + ": expected a JSON object");
  if (record->data.contains("kind")) {
    if (!record->data["kind"].is_string()) throw DataError(record->file + ": field 'kind': expected a text");
    record->kind = record->data["kind"].get<std::string>();
  }
  return (cache_[path] = std::move(record)).get();
}

std::vector<const Record*> Resources::LoadAll(const std::string& folder, const std::string& kind) {
  std::vector<const Record*> out;
  if (folder.find("..") != std::string::npos) return out;
  fs::path dir = fs::path(folder_) / folder;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  std::vector<std::string> paths;
  for (auto& entry : fs::directory_iterator(dir, ec)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    paths.push_back((folder.empty() ? "" : folder + "/") + entry.path().stem().string());
  }
  std::sort(paths.begin(), paths.end());
  for (auto& p : paths)
    if (const Record* r = Load(p); r && (kind.empty() || r->kind == kind)) out.push_back(r);
  return out;
}

}  // namespace engine
