// The persistent key/value store: text and integer entries, kept in SQLite in the data folder.
// Changes stay in memory until flushed. The engine flushes within 1 s of real time after a
// change, on suspend or focus loss, and at shutdown; Flush() does it at once. Each flush is one
// SQLite transaction, so a crash or kill at any moment loses at most the unflushed changes and
// never leaves a half-written store.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

struct sqlite3;

namespace engine {

class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class KeyValueStore {
 public:
  // Opens (creating when needed) `<folder>/store.sqlite3`. Throws StoreError naming the path
  // when the folder cannot be created or the file is not a usable store.
  explicit KeyValueStore(const std::string& folder);
  // An in-memory store that never touches the disk (tests, benchmarks).
  KeyValueStore();
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  void SetString(const std::string& key, const std::string& value);
  void SetInt(const std::string& key, std::int64_t value);
  // The stored text, or `fallback` when absent or stored as an integer.
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  // The stored integer, or `fallback` when absent or stored as text.
  std::int64_t GetInt(const std::string& key, std::int64_t fallback = 0) const;
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes every pending change in one transaction. Throws StoreError on an I/O failure; the
  // pending changes are then kept for the next try.
  void Flush();
  bool Dirty() const { return !pending_.empty() || clearAll_; }
  // Real time of the oldest unflushed change, for the engine's 1-second rule.
  double DirtySince() const { return dirtySince_; }
  void MarkChangeTime(double realTime) {
    if (!dirtyStamped_) dirtySince_ = realTime, dirtyStamped_ = true;
  }
  const std::string& Path() const { return path_; }

 private:
  using Value = std::variant<std::string, std::int64_t>;
  void Load();

  sqlite3* db_ = nullptr;
  std::string path_;
  std::map<std::string, Value, std::less<>> values_;
  // key -> new value, or nullopt for a deletion
  std::map<std::string, std::optional<Value>, std::less<>> pending_;
  bool clearAll_ = false;
  double dirtySince_ = 0;
  bool dirtyStamped_ = false;
};

}  // namespace engine
