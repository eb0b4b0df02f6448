// AtomicSharedPtr: a shared_ptr that threads may load and replace at the same time.
//
// What std::atomic<std::shared_ptr<T>> gives, with its operation names so that it can become that
// again once every toolchain has it: the libc++ of Android's toolchain (and of clang 14) does
// not. A mutex guards the pointer and is held only to copy, compare or swap it; a pointer that the
// slot lets go of is released after the mutex is, so a destructor that reaches the slot again
// cannot deadlock. Every operation orders like a sequentially consistent atomic one.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

namespace tarsa {

template <class T>
class AtomicSharedPtr {
 public:
  AtomicSharedPtr() = default;
  // Holds `value` from the start.
  AtomicSharedPtr(std::shared_ptr<T> value) : value_(std::move(value)) {}  // NOLINT: as std::atomic
  AtomicSharedPtr(const AtomicSharedPtr&) = delete;
  AtomicSharedPtr& operator=(const AtomicSharedPtr&) = delete;

  // A copy of the pointer held now.
  std::shared_ptr<T> load(std::memory_order = std::memory_order_seq_cst) const {
    std::lock_guard lock(mutex_);
    return value_;
  }

  // Replaces the pointer; the previous one is released outside the lock.
  void store(std::shared_ptr<T> value, std::memory_order = std::memory_order_seq_cst) {
    std::lock_guard lock(mutex_);
    value_.swap(value);  // `value` releases the previous pointer once the lock is let go of
  }

  // Replaces the pointer with `desired` when it is still `expected` (the same object); otherwise
  // copies the current pointer into `expected`. Never fails spuriously.
  bool compare_exchange_weak(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
    std::shared_ptr<T> released;  // let go of once the lock is
    std::lock_guard lock(mutex_);
    if (value_ == expected && !value_.owner_before(expected) && !expected.owner_before(value_)) {
      released = std::exchange(value_, std::move(desired));
      return true;
    }
    released = std::exchange(expected, value_);
    return false;
  }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<T> value_;
};

}  // namespace tarsa
