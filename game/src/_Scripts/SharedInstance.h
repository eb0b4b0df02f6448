// The rule of the game's two shared components: the first instance of a scene registers itself;
// a second one created while the first is alive destroys its own object.
#pragma once

#include "engine/Engine.h"

namespace game {

template <class T>
class SharedInstance {
 public:
  static T* Get() { return instance_.Get(); }
  // Call from Awake. Returns false when `self` lost and its object is being destroyed.
  static bool Claim(T* self) {
    if (T* current = instance_.Get(); current && current != self) {
      self->GetEngine().Destroy(&self->Object());
      return false;
    }
    instance_ = self;
    return true;
  }

 private:
  static inline engine::ComponentRef<T> instance_;
};

}  // namespace game
