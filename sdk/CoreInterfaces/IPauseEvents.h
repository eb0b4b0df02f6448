// IPauseEvents: turns the application's focus and suspend callbacks into pause requests.
// EnginePauseEvents listens to the dispatcher; DecoyPauseEvents, for platforms where the host
// reports these itself, does nothing.
#pragma once

namespace tarsa {

class IPauseEvents {
 public:
  virtual ~IPauseEvents() = default;
  // Losing focus holds the pause (source ApplicationFocus); regaining it releases it.
  virtual void OnFocusChanged(bool focus) = 0;
  // Being suspended holds the pause (source ApplicationPause); resuming releases it.
  virtual void OnPauseChanged(bool pause) = 0;
};

}  // namespace tarsa
