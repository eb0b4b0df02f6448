// DefaultPauseTemplate: pauses the engine by holding game time at 0 and the audio listener muted
// and paused, and by disabling every UI input dispatcher, so the game's on-screen controls stop
// responding. The SDK's overlay draws in its own screen layer and keeps working.
//
// Resume takes the holds off, which leaves the time scale and listener as the game last asked
// for (then the SDK requests buffered during the pause apply), and gives each dispatcher that was
// found at the pause its own enabled flag back: one the game had disabled stays disabled, one
// created during the pause is left as it is.
#pragma once

#include <cstdint>
#include <map>

#include "Modules/Core/PauseTemplate/BasePauseTemplate.h"

namespace tarsa {

class DefaultPauseTemplate : public BasePauseTemplate {
 public:
  DefaultPauseTemplate() = default;

 protected:
  void Pause() override;
  void Resume() override;

 private:
  // Each dispatcher's enabled flag at the moment of pausing, by its component handle (a
  // dispatcher destroyed during the pause is simply not found again).
  std::map<std::uint64_t, bool> eventSystemsBuffer;
};

}  // namespace tarsa
