// The time scale the game asked the SDK for. Setting it records and announces the value; the
// pause template applies it at once when the game is not paused, and on the next resume
// otherwise.
#pragma once

namespace tarsa {

class ITimeScaleState {
 public:
  virtual ~ITimeScaleState() = default;
  virtual float Scale() const = 0;
  virtual void SetScale(float scale) = 0;
};

}  // namespace tarsa
