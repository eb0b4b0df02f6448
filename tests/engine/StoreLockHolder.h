// Another process that holds a store's write lock until told to let go.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace enginetest {

class LockHolder {
 public:
  explicit LockHolder(const std::string& file) {
    // One pipe carries the child's answer that it has the lock, the other the order to let go.
    EXPECT_EQ(pipe(locked_), 0);
    EXPECT_EQ(pipe(release_), 0);
    pid_ = fork();
    if (pid_ == 0) {
      sqlite3* db = nullptr;
      sqlite3_open(file.c_str(), &db);
      // BEGIN IMMEDIATE takes the write lock at once, without changing a row; a plain BEGIN would
      // take none yet.
      bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
      char c = ok ? 'y' : 'n';
      if (write(locked_[1], &c, 1) != 1 || read(release_[0], &c, 1) < 0) _exit(2);
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_close(db);
      _exit(ok ? 0 : 1);
    }
    char c = 0;
    // Blocks until the child has answered, so the lock is already held when the constructor
    // returns.
    EXPECT_EQ(read(locked_[0], &c, 1), 1);
    EXPECT_EQ(c, 'y') << "the other process took the lock";
  }
  void Release() {
    if (pid_ <= 0) return;
    if (write(release_[1], "x", 1) != 1) ADD_FAILURE() << "cannot tell the lock holder to let go";
    int status = 0;
    waitpid(pid_, &status, 0);
    // Zero marks the child as reaped, which makes the destructor's call harmless after an explicit
    // Release.
    pid_ = 0;
  }
  ~LockHolder() {
    Release();
    for (int fd : {locked_[0], locked_[1], release_[0], release_[1]}) close(fd);
  }

 private:
  int locked_[2] = {-1, -1}, release_[2] = {-1, -1};
  pid_t pid_ = 0;
};

}  // namespace enginetest
