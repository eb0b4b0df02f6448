// HandlerList: a copy-on-write list of EventHandlers.
//
// The list is an immutable vector behind an atomic pointer. Adding or removing builds a new
// vector and swaps it in, retrying if another writer swapped first; a raise walks the vector it
// loaded when it began, so changes made by handlers during a raise apply from the next raise.
#pragma once

#include <memory>
#include <vector>

#include "CoreInterfaces/AtomicSharedPtr.h"
#include "CoreInterfaces/EventHandler.h"

namespace tarsa {

template <class... Args>
class HandlerList {
 public:
  using Handler = EventHandler<Args...>;
  using Entries = std::vector<Handler>;

  HandlerList() : entries_(std::make_shared<const Entries>()) {}

  void Add(Handler handler) {
    Update([&](const Entries& current) {
      auto next = std::make_shared<Entries>(current);
      next->push_back(handler);
      return next;
    });
  }

  // Takes out the last entry equal to `handler`; nothing when there is none.
  void Remove(const Handler& handler) {
    Update([&](const Entries& current) -> std::shared_ptr<Entries> {
      for (auto it = current.rbegin(); it != current.rend(); ++it)
        if (*it == handler) {
          auto next = std::make_shared<Entries>(current);
          next->erase(next->begin() + (current.rend() - it - 1));
          return next;
        }
      return nullptr;
    });
  }

  // Calls every handler of the list as it was when the raise began, in the order they were
  // added. A handler that throws ends the raise; the error reaches the caller.
  void Raise(Args... args) const {
    const std::shared_ptr<const Entries> snapshot = entries_.load();
    for (const Handler& handler : *snapshot) handler(args...);
  }

  std::size_t Size() const { return entries_.load()->size(); }

 private:
  // `change` returns the replacement list, or null for "no change".
  template <class F>
  void Update(F change) {
    std::shared_ptr<const Entries> current = entries_.load();
    for (;;) {
      std::shared_ptr<const Entries> next = change(*current);
      if (!next) return;
      if (entries_.compare_exchange_weak(current, next)) return;
    }
  }

  AtomicSharedPtr<const Entries> entries_;
};

}  // namespace tarsa
