// Where the key/value store's entries persist. KeyValueStore keeps the entries and the pending
// changes in memory; a StoreFile reads them all when the store opens and writes one batch of
// changes atomically per flush: after a crash, a kill or a closed browser tab the stored state
// is the one before the batch or the one after it, never a part.
//
// Natively the file is SQLite (SqliteStoreFile.cpp); the browser build keeps the entries in the
// page's IndexedDB (BrowserStoreFile.cpp). The build compiles one of the two.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/KeyValueStore.h"

namespace engine {

class StoreFile {
 public:
  using Entries = std::map<std::string, StoreValue, std::less<>>;
  // key -> new value, or nullopt for a deletion
  using Changes = std::map<std::string, std::optional<StoreValue>, std::less<>>;

  virtual ~StoreFile() = default;
  // Every stored entry. Throws StoreError naming Path() when they cannot be read.
  virtual Entries ReadAll() = 0;
  // Removes every entry first when `clearAll`, then applies `changes`, all in one atomic write.
  // Waits at most `wait` for another process's lock (StoreLockedError), StoreError otherwise;
  // nothing is written when it throws.
  virtual void Write(bool clearAll, const Changes& changes, std::chrono::milliseconds wait) = 0;
  // What error texts name: the file, or the browser storage.
  virtual const std::string& Path() const = 0;
  // Whether what it writes still reaches Path(): false once the file was removed or replaced
  // under it (its data folder deleted while the game ran), when writes would go to a file that
  // no path leads to any more.
  virtual bool StillAtPath() const { return true; }
};

// Opens (creating when needed) the store of the data folder `folder`; throws StoreError naming
// the path, or StoreLockedError when another process keeps it locked for longer than `openWait`.
std::unique_ptr<StoreFile> OpenStoreFile(const std::string& folder, std::chrono::milliseconds openWait);

}  // namespace engine
