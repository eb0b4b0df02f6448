// The persistent key/value store: text and integer entries, kept in SQLite in the data folder
// (in the browser build: in the browser's IndexedDB, see StoreFile). Changes stay in memory
// until flushed. The engine flushes within 1 s of real time after a
// change, on suspend or focus loss, and at shutdown; Flush() does it at once. Each flush is one
// SQLite transaction, so a crash or kill at any moment loses at most the unflushed changes and
// never leaves a half-written store.
//
// Another process may hold the file's lock (a second copy of the game on the same data folder,
// a tool reading it). Opening waits up to kOpenWait for it; a flush, which runs inside a frame,
// waits at most kFlushWait and then throws StoreLockedError with the changes kept for later.
//
// The data folder may be deleted while the game runs: a flush first checks that the store's file
// is still at its path, and when it is not, makes the folder and the file again and writes every
// entry held in memory into it (StoreError when that cannot be done).
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

namespace engine {

// One stored value: a text or an integer.
using StoreValue = std::variant<std::string, std::int64_t>;
// Where the entries persist (SQLite file, browser storage); engine/core/src/StoreFile.h.
class StoreFile;

class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file is locked by another process for longer than the store may wait. The text is the
// same on every try, so a caller can report it once.
class StoreLockedError : public StoreError {
 public:
  using StoreError::StoreError;
};

// The saved data of the game and the SDK (Engine::Store): text and integer entries by key, on the main thread.
class KeyValueStore {
 public:
  // How long a flush waits for another process's lock: it runs inside a frame, so only a few
  // milliseconds; a later flush tries again.
  static constexpr std::chrono::milliseconds kFlushWait{4};
  // How long opening waits: two copies started together on one fresh folder both create the
  // file and its journal, and the second gets through once the first has (well under this).
  static constexpr std::chrono::milliseconds kOpenWait{3000};

  // Opens (creating when needed) `<folder>/store.sqlite3`. Throws StoreError naming the path
  // when the folder cannot be created or the file is not a usable store, and StoreLockedError
  // when another process keeps it locked for longer than kOpenWait.
  explicit KeyValueStore(const std::string& folder);
  // An in-memory store that never touches the disk (tests, benchmarks).
  KeyValueStore();
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // Stores a text (in memory until the next flush).
  void SetString(const std::string& key, const std::string& value);
  // Stores an integer (in memory until the next flush).
  void SetInt(const std::string& key, std::int64_t value);
  // The stored text, or `fallback` when absent or stored as an integer.
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  // The stored integer, or `fallback` when absent or stored as text.
  std::int64_t GetInt(const std::string& key, std::int64_t fallback = 0) const;
  // Whether `key` holds a text or an integer.
  bool HasKey(const std::string& key) const;
  // Removes `key` (on disk with the next flush).
  void DeleteKey(const std::string& key);
  // Removes every entry (on disk with the next flush).
  void DeleteAll();

  // What a flush did.
  enum class Flushed {
    Nothing,     // no change was waiting
    Written,     // the changes are in the file
    FileRemade,  // the file had gone from its path: made again, with every entry
  };
  // Writes every pending change in one transaction, waiting at most `wait` for another
  // process's lock. Throws StoreLockedError when the lock stays, StoreError on an I/O failure
  // (a full disk, a read-only folder, a folder that cannot be made again); the pending changes
  // are then kept for the next try.
  Flushed Flush(std::chrono::milliseconds wait = kFlushWait);
  // Changes are waiting for a flush.
  bool Dirty() const { return !pending_.empty() || clearAll_; }
  // Real time of the oldest unflushed change, for the engine's 1-second rule.
  double DirtySince() const { return dirtySince_; }
  // Notes the real time of a change (the engine does).
  void MarkChangeTime(double realTime) {
    if (!dirtyStamped_) dirtySince_ = realTime, dirtyStamped_ = true;
  }
  // The database file ("" in memory).
  const std::string& Path() const { return path_; }

 private:
  using Value = StoreValue;

  std::unique_ptr<StoreFile> file_;  // null in memory
  std::string folder_;
  std::string path_;
  std::map<std::string, Value, std::less<>> values_;
  // key -> new value, or nullopt for a deletion
  std::map<std::string, std::optional<Value>, std::less<>> pending_;
  bool clearAll_ = false;
  double dirtySince_ = 0;
  bool dirtyStamped_ = false;
};

}  // namespace engine
