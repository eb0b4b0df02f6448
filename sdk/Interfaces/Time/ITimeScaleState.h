// The time scale the game asked the SDK for. Setting it records and announces the value; the
// pause template applies it at once when the game is not paused, and on the next resume
// otherwise.
#pragma once

namespace tarsa {

// The engine's global time scale as the game sets it through the SDK.
class ITimeScaleState {
 public:
  virtual ~ITimeScaleState() = default;
  // The scale last asked for; not read back from the engine.
  virtual float Scale() const = 0;
  // Asks for a time scale (0 freezes game time and physics), applied at once unless the SDK holds a pause.
  virtual void SetScale(float scale) = 0;
};

}  // namespace tarsa
