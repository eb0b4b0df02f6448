/*
 * Issues index-and-generation handles from reusable slots, so a handle kept after its target is
 * retired stops matching.
 */
#include "engine/Handle.h"

namespace engine {

Handle HandleTable::Issue(void* target) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back({});
  }
  Slot& s = slots_[index];
  s.target = target;
  // A slot issued at generation 5 retires to 6 and is reissued at 7.
  if (++s.generation == 0) s.generation = 1;  // skip the never-issued value on wrap
  return {index, s.generation};
}

void HandleTable::Retire(Handle h) {
  // Retiring twice stops here, so an index is not freed twice.
  if (h.index >= slots_.size() || slots_[h.index].generation != h.generation) return;
  slots_[h.index].target = nullptr;
  ++slots_[h.index].generation;  // old handles stop matching at once
  if (slots_[h.index].generation == 0) slots_[h.index].generation = 1;
  free_.push_back(h.index);
}

}  // namespace engine
