// The key/value store's entries in the browser build: the hosting page keeps them in IndexedDB
// (docs/web.md). The page reads every entry before the module starts, so opening is a
// synchronous read of the page's copy; a write is one IndexedDB transaction, which the browser
// commits whole or not at all (a reload or a closed tab mid-write leaves the state before it).
#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "StoreFile.h"
#include "engine/Echo.h"
#include "engine/Resources.h"

namespace engine {
namespace {

// A new UTF-8 copy of the page's entries (free it), or null when the page offers no storage.
// The EM_JS bodies are JavaScript, which the formatter would mangle (=== split in two).
// clang-format off
EM_JS(char*, PageStoreLoad, (), {
  if (!Module.hostStore || typeof Module.hostStore.load !== "function") return 0;
  var text = String(Module.hostStore.load());
  var size = lengthBytesUTF8(text) + 1;
  var copy = _malloc(size);
  stringToUTF8(text, copy, size);
  return copy;
});
// clang-format on

// Hands one batch of changes to the page; 0 when the page refused it (its error on the console).
// clang-format off
EM_JS(int, PageStoreWrite, (const char* changes), {
  try {
    Module.hostStore.write(UTF8ToString(changes));
    return 1;
  } catch (e) {
    console.error("store write refused: " + e);
    return 0;
  }
});
// clang-format on

class BrowserStoreFile final : public StoreFile {
 public:
  BrowserStoreFile() : path_("the page's IndexedDB store") {}
  Entries ReadAll() override;
  void Write(bool clearAll, const Changes& changes, std::chrono::milliseconds wait) override;
  const std::string& Path() const override { return path_; }

 private:
  std::string path_;
};

StoreFile::Entries BrowserStoreFile::ReadAll() {
  std::unique_ptr<char, decltype(&std::free)> text(PageStoreLoad(), &std::free);
  if (!text) throw StoreError("store '" + path_ + "': the page offers no storage (Module.hostStore)");
  Entries entries;
  Json all;
  try {
    all = ParseJson(text.get(), path_);
  } catch (const DataError& e) {
    throw StoreError(std::string("store '") + path_ + "' is damaged: " + e.what());
  }
  if (!all.is_object()) throw StoreError("store '" + path_ + "' is damaged: expected an object of entries");
  for (auto& [key, value] : all.items()) {
    if (value.is_object() && value.contains("s") && value["s"].is_string()) {
      entries[key] = value["s"].get<std::string>();
    } else if (value.is_object() && value.contains("i") && value["i"].is_string()) {
      // Integers travel as decimal text, so 64-bit values survive JavaScript's numbers.
      const std::string& digits = value["i"].get_ref<const std::string&>();
      char* end = nullptr;
      const long long n = std::strtoll(digits.c_str(), &end, 10);
      if (digits.empty() || *end)
        throw StoreError("store '" + path_ + "' is damaged: entry '" + key + "' holds the integer '" + digits + "'");
      entries[key] = static_cast<std::int64_t>(n);
    } else {
      throw StoreError("store '" + path_ + "' is damaged: entry '" + EchoText(key) + "' is " + EchoJson(value));
    }
  }
  return entries;
}

void BrowserStoreFile::Write(bool clearAll, const Changes& changes, std::chrono::milliseconds) {
  Json set = Json::object();
  Json erase = Json::array();
  for (const auto& [key, value] : changes) {
    if (!value)
      erase.push_back(key);
    else if (const auto* i = std::get_if<std::int64_t>(&*value))
      set[key] = {{"i", std::to_string(*i)}};
    else
      set[key] = {{"s", std::get<std::string>(*value)}};
  }
  const Json batch = {{"clear", clearAll}, {"set", std::move(set)}, {"delete", std::move(erase)}};
  if (!PageStoreWrite(batch.dump().c_str())) throw StoreError("store '" + path_ + "': the page refused the write");
}

}  // namespace

std::unique_ptr<StoreFile> OpenStoreFile(const std::string&, std::chrono::milliseconds) {
  return std::make_unique<BrowserStoreFile>();
}

}  // namespace engine

#endif  // __EMSCRIPTEN__
