// Generation-checked handles: a handle to a destroyed object or component reads as dead
// instead of dangling. Slots are reused; the generation tells an old handle from a new owner.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// A slot and its generation.
struct Handle {
  // The slot.
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 is never issued, so a default handle is dead
  // The same slot and generation.
  friend constexpr bool operator==(Handle, Handle) = default;
};

// The table of live things. One per engine; objects and components both take slots.
class HandleTable {
 public:
  // A new handle to `target`.
  Handle Issue(void* target);
  // Makes `h` dead; its slot is reused with a new generation.
  void Retire(Handle h);
  // The target of `h`, or null when it is dead.
  void* Lookup(Handle h) const {
    if (h.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[h.index];
    return s.generation == h.generation ? s.target : nullptr;
  }

 private:
  struct Slot {
    void* target = nullptr;
    std::uint32_t generation = 0;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

}  // namespace engine
