/*
 * Keeps string and integer values in memory and carries changes to a file on Flush. Reads are
 * answered from values_ alone; both setters update it and note the change in pending_, where
 * nullopt marks a deletion. Flush hands over pending_ with the clear flag, then resets both.
 */
#include "engine/KeyValueStore.h"

#include "StoreFile.h"

namespace engine {

KeyValueStore::KeyValueStore() = default;

KeyValueStore::KeyValueStore(const std::string& folder) : file_(OpenStoreFile(folder, kOpenWait)), folder_(folder) {
  path_ = file_->Path();
  values_ = file_->ReadAll();
}

KeyValueStore::~KeyValueStore() = default;

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
  pending_[key] = Value(value);
}

void KeyValueStore::SetInt(const std::string& key, std::int64_t value) {
  values_[key] = value;
  pending_[key] = Value(value);
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // A key held as the other type counts as missing: after SetInt("a", 5), GetString("a", "x")
  // returns "x".
  const auto* s = std::get_if<std::string>(&it->second);
  return s ? *s : fallback;
}

std::int64_t KeyValueStore::GetInt(const std::string& key, std::int64_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const auto* i = std::get_if<std::int64_t>(&it->second);
  return i ? *i : fallback;
}

bool KeyValueStore::HasKey(const std::string& key) const { return values_.contains(key); }

void KeyValueStore::DeleteKey(const std::string& key) {
  if (!values_.erase(key)) return;
  pending_[key] = std::nullopt;
}

void KeyValueStore::DeleteAll() {
  values_.clear();
  // Changes noted before the wipe no longer matter; later ones gather beside the flag.
  pending_.clear();
  clearAll_ = true;
}

KeyValueStore::Flushed KeyValueStore::Flush(std::chrono::milliseconds wait) {
  if (!Dirty()) return Flushed::Nothing;
  Flushed outcome = Flushed::Written;
  if (file_ && !file_->StillAtPath()) {
    // Writes would go on into a file nothing leads to: a new one gets all of memory instead.
    std::unique_ptr<StoreFile> fresh = OpenStoreFile(folder_, wait);
    StoreFile::Changes everything;
    for (const auto& [key, value] : values_) everything.emplace(key, value);
    // file_ is replaced only after this write, so a throw keeps the old file and the pending
    // changes.
    fresh->Write(/*clearAll=*/true, everything, wait);
    file_ = std::move(fresh);
    path_ = file_->Path();
    outcome = Flushed::FileRemade;
  } else if (file_) {
    file_->Write(clearAll_, pending_, wait);  // on a throw the changes stay for the next flush
  }
  // Reached without a file too: values_ stays in memory and the outcome is Written.
  pending_.clear();
  clearAll_ = false;
  dirtyStamped_ = false;
  return outcome;
}

}  // namespace engine
