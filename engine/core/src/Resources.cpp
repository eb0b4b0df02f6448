#include "engine/Resources.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/Echo.h"

namespace engine {
namespace fs = std::filesystem;

// [SECTION] Parsing

namespace {

// "line:column" of the byte nlohmann reports (1-based: the last character it read).
std::string Where(std::string_view text, std::size_t byte) {
  // Clamped because the parser can report a position past the end of the text. For "{\n  x" and
  // byte 5, `before` is 4 (the x), one newline lies ahead of it, and the result is "2:3".
  std::size_t at = std::min(byte, text.size());
  std::size_t before = at ? at - 1 : 0;
  std::size_t line =
      1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<long>(before), '\n'));
  std::size_t lineStart = text.rfind('\n', before);
  std::size_t column = lineStart == std::string_view::npos ? at : at - lineStart - 1;
  return std::to_string(line) + ":" + std::to_string(column);
}

// Builds the tree as nlohmann's own DOM parser does, and also keeps the path to the value being
// read (for messages) and refuses to open a container past kMaxJsonDepth.
template <class J>
class TreeBuilder {
 public:
  using number_integer_t = typename J::number_integer_t;
  using number_unsigned_t = typename J::number_unsigned_t;
  using number_float_t = typename J::number_float_t;
  using string_t = typename J::string_t;
  using binary_t = typename J::binary_t;

  explicit TreeBuilder(J& root) : root_(root) {}

  bool null() { return Put(nullptr); }
  bool boolean(bool v) { return Put(v); }
  bool number_integer(number_integer_t v) { return Put(v); }
  bool number_unsigned(number_unsigned_t v) { return Put(v); }
  bool number_float(number_float_t v, const string_t& token) {
    if (!Underflows(v, token)) return Put(v);
    underflow = token;  // refused like a number past the top of the range
    return false;
  }
  bool string(string_t& v) { return Put(std::move(v)); }
  bool binary(binary_t& v) { return Put(J::binary(std::move(v))); }
  bool start_object(std::size_t) { return Open(J::value_t::object); }
  bool start_array(std::size_t) { return Open(J::value_t::array); }
  bool key(string_t& k) {
    Frame& f = frames_.back();
    f.key = k;
    slot_ = &(*f.node)[k];  // a repeated key keeps the last value, as nlohmann's parser does
    return true;
  }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t position, const std::string& lastToken, const nlohmann::json::exception& e) {
    errorAt = position;
    errorToken = lastToken;
    errorId = e.id;
    return false;
  }

  // The path to the value being read: "objects[2].position[1]". `levels` cuts it short.
  std::string Path(std::size_t levels = SIZE_MAX) const {
    std::string path;
    for (std::size_t i = 0; i < frames_.size() && i < levels; ++i) {
      const Frame& f = frames_[i];
      if (f.node->is_array()) {
        // An open container is the last element of its list; a scalar is added once read.
        std::size_t n = f.node->size();
        path += '[';
        // With "objects[2].position[1]", the objects list already holds three elements, the last
        // one open, so its index is 3 - 1. The position list is innermost and holds one finished
        // number, so the value being read will be number 1.
        path += std::to_string(i + 1 < frames_.size() && n > 0 ? n - 1 : n);
        path += ']';
      } else {
        if (!path.empty()) path += ".";
        path += f.key;
      }
    }
    return path;
  }

  bool tooDeep = false;
  std::string underflow;  // a number too small for a double (1e-400), as written
  std::size_t errorAt = 0;
  std::string errorToken;
  int errorId = 0;

 private:
  // A number that reads as 0 though it is not (1e-400) or as a subnormal double, which holds
  // it only roughly: out of range, as the command line's numbers are.
  static bool Underflows(number_float_t v, const string_t& token) {
    if (v != 0) return std::fpclassify(v) == FP_SUBNORMAL;
    for (char c : token) {
      if (c == 'e' || c == 'E') break;
      if (c >= '1' && c <= '9') return true;
    }
    return false;
  }
  struct Frame {
    J* node;
    string_t key;  // objects: the member being read
  };
  template <class V>
  bool Put(V&& v) {
    if (frames_.empty())
      root_ = J(std::forward<V>(v));
    else if (frames_.back().node->is_array())
      frames_.back().node->emplace_back(std::forward<V>(v));
    else
      *slot_ = J(std::forward<V>(v));
    return true;
  }
  bool Open(typename J::value_t type) {
    if (frames_.size() >= static_cast<std::size_t>(kMaxJsonDepth)) {
      tooDeep = true;
      return false;
    }
    J* node;
    if (frames_.empty()) {
      root_ = J(type);
      node = &root_;
    } else if (frames_.back().node->is_array()) {
      node = &frames_.back().node->emplace_back(type);
    } else {
      *slot_ = J(type);
      node = slot_;
    }
    frames_.push_back({node, {}});
    return true;
  }
  bool Close() {
    frames_.pop_back();
    return true;
  }

  J& root_;
  std::vector<Frame> frames_;
  J* slot_ = nullptr;  // where the value of an object's current member goes
};

}  // namespace

template <class J>
J ParseJson(std::string_view text, const std::string& source) {
  J root;
  TreeBuilder<J> builder(root);
  if (J::sax_parse(text.data(), text.data() + text.size(), &builder)) return root;
  if (builder.tooDeep)
    throw DataError(source + ": field '" + EchoText(builder.Path(1)) + "': lists and objects nested deeper than " +
                    std::to_string(kMaxJsonDepth) + " levels");
  if (!builder.underflow.empty()) {
    std::string field = EchoText(builder.Path());
    throw DataError(source + ": " + (field.empty() ? "" : "field '" + field + "': ") +
                    "number out of range: " + builder.underflow.substr(0, 40));
  }
  if (builder.errorId == 406) {  // a number out of range; the token is the number as written
    std::size_t start = builder.errorAt - std::min(builder.errorAt, builder.errorToken.size()) + 1;
    std::string field = EchoText(builder.Path());
    throw DataError(source + ":" + Where(text, start) + ": " + (field.empty() ? "" : "field '" + field + "': ") +
                    "number out of range: " + builder.errorToken.substr(0, 40));
  }
  throw DataError(source + ":" + Where(text, builder.errorAt) + ": not valid JSON");
}

// The template's body lives in this source file, so other files can link only against the two tree
// types instantiated here.
template Json ParseJson<Json>(std::string_view, const std::string&);
template nlohmann::ordered_json ParseJson<nlohmann::ordered_json>(std::string_view, const std::string&);

Json ReadJsonFile(const std::string& file, std::uint64_t maxBytes) {
  // Only a regular file: a device (/dev/zero), a pipe or a folder would be read for ever, wait
  // for a writer, or fail obscurely.
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  if (ec || !fs::exists(status)) throw DataError(file + ": cannot be read (missing or no permission)");
  if (fs::is_directory(status)) throw DataError(file + ": is a folder, not a file");
  if (!fs::is_regular_file(status))
    throw DataError(file + ": is not a regular file (a device, a pipe or a socket) and is not read as data");
  const std::uint64_t size = fs::file_size(file, ec);
  if (!ec && size > maxBytes)
    throw DataError(file + ": " + ByteSizeText(size) + ", more than the " + ByteSizeText(maxBytes) +
                    " such a file may hold");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw DataError(file + ": cannot be read (missing or no permission)");
  // At most the cap, whatever the file grew to meanwhile.
  std::string text(static_cast<std::size_t>(std::min(ec ? maxBytes : size, maxBytes)) + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > maxBytes)
    throw DataError(file + ": more than the " + ByteSizeText(maxBytes) + " such a file may hold");
  return ParseJson(text, file);
}

// [SECTION] RecordReader

RecordReader::RecordReader(const Json& object, std::string file, std::string prefix)
    : object_(object), file_(std::move(file)), prefix_(std::move(prefix)) {
  if (!object_.is_object())
    throw DataError(file_ + ": " + (prefix_.empty() ? "record" : "field '" + EchoText(prefix_) + "'") +
                    ": expected an object");
}

bool RecordReader::Has(const std::string& field) const { return object_.contains(field); }

// The typed getters and Child go through here. A field set to null counts as present, so it fails
// the getter's type check and not as "missing".
const Json& RecordReader::Raw(const std::string& field) const {
  auto it = object_.find(field);
  // Fail throws, so the iterator is dereferenced only when the field was found.
  if (it == object_.end()) Fail(field, "missing");
  return *it;
}

void RecordReader::Fail(const std::string& field, const std::string& what) const {
  throw DataError(file_ + ": field '" + EchoText(FieldPath(field)) + "': " + what);
}

RecordReader RecordReader::Child(const std::string& field) const {
  const Json& v = Raw(field);
  if (!v.is_object()) Fail(field, "expected an object, got " + EchoJson(v));
  return RecordReader(v, file_, FieldPath(field));
}

template <>
bool RecordReader::Get<bool>(const std::string& field) const {
  const Json& v = Raw(field);
  if (!v.is_boolean()) Fail(field, "expected true or false, got " + EchoJson(v));
  return v.get<bool>();
}

namespace {
template <class T>
T Number(const RecordReader& r, const std::string& field) {
  const Json& v = r.Raw(field);
  if constexpr (std::is_integral_v<T>) {
    if (!v.is_number_integer()) r.Fail(field, "expected a whole number, got " + EchoJson(v));
  } else {
    if (!v.is_number()) r.Fail(field, "expected a number, got " + EchoJson(v));
  }
  std::optional<T> n = NumberAs<T>(v);
  if (!n) r.Fail(field, "number out of range: " + EchoJson(v));
  return *n;
}
}  // namespace

template <>
int RecordReader::Get<int>(const std::string& field) const {
  return Number<int>(*this, field);
}
template <>
long RecordReader::Get<long>(const std::string& field) const {
  return Number<long>(*this, field);
}
template <>
float RecordReader::Get<float>(const std::string& field) const {
  return Number<float>(*this, field);
}
template <>
double RecordReader::Get<double>(const std::string& field) const {
  return Number<double>(*this, field);
}
template <>
std::string RecordReader::Get<std::string>(const std::string& field) const {
  const Json& v = Raw(field);
  if (!v.is_string()) Fail(field, "expected a text, got " + EchoJson(v));
  return v.get<std::string>();
}

// [SECTION] Resources

Resources::Resources(std::string resourcesFolder) : folder_(std::move(resourcesFolder)) {}

std::string Resources::WhereLookedFor(const std::string& path) const {
  const fs::path file = fs::path(folder_) / (path + ".json");
  return "no " + file.filename().string() + " in " + file.parent_path().string();
}

const Record* Resources::Load(const std::string& path) {
  if (auto it = cache_.find(path); it != cache_.end()) return it->second.get();
  // Resource paths are names inside the folder: no way out of it.
  if (path.empty() || path.find("..") != std::string::npos || path.front() == '/') return nullptr;
  fs::path file = fs::path(folder_) / (path + ".json");
  // A name the file system refuses (too long, say) is a record that is not there, like any other;
  // a folder, a device or a pipe in its place is refused by ReadJsonFile.
  std::error_code ec;
  if (!fs::exists(file, ec)) return nullptr;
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

// Looks at the folder itself, not its subfolders. The kind is known only once a record is loaded,
// so a malformed file throws even if its kind would have been filtered out. An empty kind keeps
// them all.
std::vector<const Record*> Resources::LoadAll(const std::string& folder, const std::string& kind) {
  std::vector<const Record*> out;
  if (folder.find("..") != std::string::npos) return out;
  fs::path dir = fs::path(folder_) / folder;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  std::vector<std::string> paths;
  for (auto& entry : fs::directory_iterator(dir, ec)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    // Rebuilds the name Load expects: "levels" and one.json give "levels/one", so both calls share
    // one cache entry.
    paths.push_back((folder.empty() ? "" : folder + "/") + entry.path().stem().string());
  }
  // Directory order is unspecified; sorting gives the same result order on each run and machine.
  std::sort(paths.begin(), paths.end());
  for (auto& p : paths)
    if (const Record* r = Load(p); r && (kind.empty() || r->kind == kind)) out.push_back(r);
  return out;
}

}  // namespace engine
