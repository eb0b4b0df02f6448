// The key/value store's entries in one SQLite file of the data folder: store.sqlite3.
#ifndef __EMSCRIPTEN__
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <thread>

#include "StoreFile.h"

namespace engine {
namespace {

// A lock held by another connection: SQLITE_BUSY, or SQLITE_LOCKED inside a shared cache.
bool IsLocked(sqlite3* db) {
  int code = sqlite3_extended_errcode(db) & 0xff;
  return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

[[noreturn]] void Fail(sqlite3* db, const std::string& path, const std::string& message) {
  if (IsLocked(db))
    throw StoreLockedError("store '" + path +
                           "' is locked by another process; its changes stay in memory until it is free");
  throw StoreError("store '" + path + "': " + message);
}

// Statements are short-lived; the store is small and flushed rarely.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql, const std::string& path) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) Fail(db, path, sqlite3_errmsg(db));
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

void Exec(sqlite3* db, const char* sql, const std::string& path) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string msg = err ? err : sqlite3_errmsg(db);
    sqlite3_free(err);
    Fail(db, path, msg);
  }
}

class SqliteStoreFile final : public StoreFile {
 public:
  SqliteStoreFile(const std::string& folder, std::chrono::milliseconds openWait);
  ~SqliteStoreFile() override { sqlite3_close(db_); }
  Entries ReadAll() override { return std::move(entries_); }
  void Write(bool clearAll, const Changes& changes, std::chrono::milliseconds wait) override;
  const std::string& Path() const override { return path_; }
  bool StillAtPath() const override;

 private:
  void Prepare();  // journal mode, table, entries: everything opening does with the file
  // After `why` stopped opening (a read-only folder or file, a full disk): the entries of the
  // existing file, read only, so that the game starts with its progress and every flush says
  // why it cannot write. False when the file cannot be read either.
  bool OpenReadOnly(const std::string& why);
  void RememberFile();  // device_ and inode_ of the file now at path_
  void Load();

  sqlite3* db_ = nullptr;
  std::string path_;
  // The file opened, by device and inode: the same path leading elsewhere is not this file.
  dev_t device_ = 0;
  ino_t inode_ = 0;
  std::string readOnly_;  // why it cannot be written ("" when it can)
  Entries entries_;       // read while opening, handed over once
};

SqliteStoreFile::SqliteStoreFile(const std::string& folder, std::chrono::milliseconds openWait) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec || !std::filesystem::is_directory(folder))
    throw StoreError("cannot use data folder '" + folder + "': " + (ec ? ec.message() : "not a folder"));
  path_ = (std::filesystem::path(folder) / "store.sqlite3").string();
  if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw StoreError("cannot open store '" + path_ + "': " + msg);
  }
  // A second copy started on the same fresh folder finds the file mid-creation, and SQLite
  // answers "locked" at once there without waiting (changing the journal mode may not wait),
  // so opening retries the whole preparation itself until openWait has passed.
  const auto deadline = std::chrono::steady_clock::now() + openWait;
  sqlite3_busy_timeout(db_, 50);
  for (;;) {
    try {
      Prepare();
      RememberFile();
      return;
    } catch (const StoreLockedError&) {
      if (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        continue;
      }
      sqlite3_close(db_);
      db_ = nullptr;
      throw StoreLockedError("data folder '" + folder + "' is in use by another process: its store '" + path_ +
                             "' stayed locked for " + std::to_string(openWait.count()) +
                             " ms (is another copy of the program running on it?)");
    } catch (const StoreError& e) {
      sqlite3_close(db_);
      db_ = nullptr;
      if (!OpenReadOnly(e.what())) throw;
      return;
    } catch (...) {
      sqlite3_close(db_);
      db_ = nullptr;
      throw;
    }
  }
}

bool SqliteStoreFile::OpenReadOnly(const std::string& why) {
  // Only a store that exists and reads well: a damaged file stays the error it is.
  if (::access(path_.c_str(), R_OK) != 0) return false;
  // Immutable: without a writable folder (or room on the disk) SQLite cannot make the files a
  // shared read needs; nothing is written through this connection anyway.
  std::string uri = "file:";
  for (char c : path_) {
    if (c == '%' || c == '?' || c == '#') {
      static const char* hex = "0123456789ABCDEF";
      uri += '%';
      uri += hex[(static_cast<unsigned char>(c) >> 4) & 0xF];
      uri += hex[static_cast<unsigned char>(c) & 0xF];
    } else {
      uri += c;
    }
  }
  uri += "?immutable=1";
  if (sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  try {
    Load();
  } catch (const StoreError&) {
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  readOnly_ = why;
  RememberFile();
  return true;
}

void SqliteStoreFile::RememberFile() {
  struct stat st {};
  if (::stat(path_.c_str(), &st) == 0) device_ = st.st_dev, inode_ = st.st_ino;
}

bool SqliteStoreFile::StillAtPath() const {
  struct stat st {};
  return ::stat(path_.c_str(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_;
}

void SqliteStoreFile::Prepare() {
  // WAL: a killed process leaves the last committed transaction intact; nothing half-written.
  Exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", path_);
  Exec(db_,
       "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, "
       "text_value TEXT, int_value INTEGER, is_int INTEGER NOT NULL)",
       path_);
  Load();
}

void SqliteStoreFile::Load() {
  entries_.clear();
  Statement s(db_, "SELECT key, text_value, int_value, is_int FROM entries", path_);
  int rc;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    // A file written by something else may hold rows our schema forbids.
    const unsigned char* k = sqlite3_column_text(s.get(), 0);
    if (!k) throw StoreError("store '" + path_ + "' is damaged: an entry has no key (NULL)");
    std::string key(reinterpret_cast<const char*>(k), static_cast<std::size_t>(sqlite3_column_bytes(s.get(), 0)));
    if (sqlite3_column_int(s.get(), 3)) {
      entries_[key] = static_cast<std::int64_t>(sqlite3_column_int64(s.get(), 2));
    } else {
      const unsigned char* t = sqlite3_column_text(s.get(), 1);
      int n = sqlite3_column_bytes(s.get(), 1);
      entries_[key] = std::string(t ? reinterpret_cast<const char*>(t) : "", static_cast<std::size_t>(n));
    }
  }
  if (rc != SQLITE_DONE) {
    if (IsLocked(db_)) Fail(db_, path_, sqlite3_errmsg(db_));  // opening waits and tries again
    throw StoreError("store '" + path_ + "' is not readable: " + sqlite3_errmsg(db_));
  }
}

void SqliteStoreFile::Write(bool clearAll, const Changes& changes, std::chrono::milliseconds wait) {
  if (!readOnly_.empty()) throw StoreError(readOnly_);
  sqlite3_busy_timeout(db_, static_cast<int>(wait.count()));
  Exec(db_, "BEGIN IMMEDIATE", path_);
  try {
    if (clearAll) Exec(db_, "DELETE FROM entries", path_);
    Statement put(db_, "INSERT OR REPLACE INTO entries (key, text_value, int_value, is_int) VALUES (?, ?, ?, ?)",
                  path_);
    Statement del(db_, "DELETE FROM entries WHERE key = ?", path_);
    for (auto& [key, value] : changes) {
      sqlite3_stmt* s = value ? put.get() : del.get();
      sqlite3_reset(s);
      sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      if (value) {
        if (const auto* i = std::get_if<std::int64_t>(&*value)) {
          sqlite3_bind_null(s, 2);
          sqlite3_bind_int64(s, 3, *i);
          sqlite3_bind_int(s, 4, 1);
        } else {
          const auto& t = std::get<std::string>(*value);
          sqlite3_bind_text(s, 2, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
          sqlite3_bind_null(s, 3);
          sqlite3_bind_int(s, 4, 0);
        }
      }
      if (sqlite3_step(s) != SQLITE_DONE) Fail(db_, path_, sqlite3_errmsg(db_));
    }
    Exec(db_, "COMMIT", path_);
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

}  // namespace

std::unique_ptr<StoreFile> OpenStoreFile(const std::string& folder, std::chrono::milliseconds openWait) {
  return std::make_unique<SqliteStoreFile>(folder, openWait);
}

}  // namespace engine

#endif  // !__EMSCRIPTEN__
