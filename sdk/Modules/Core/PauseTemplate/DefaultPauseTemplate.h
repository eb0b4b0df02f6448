// DefaultPauseTemplate: pauses the engine by stopping game time, muting and pausing the audio
// listener and disabling every UI input dispatcher, so the game's on-screen controls stop
// responding. The SDK's overlay draws in the immediate-mode GUI pass and keeps working.
//
// Resume restores the buffered time scale and audio state and gives each dispatcher that was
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
