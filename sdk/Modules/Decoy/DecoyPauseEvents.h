// DecoyPauseEvents: the stand-by pause-events provider. It listens to nothing and both
// operations do nothing.
#pragma once

#include "CoreInterfaces/IPauseEvents.h"

namespace tarsa {

class DecoyPauseEvents final : public IPauseEvents {
 public:
  void OnFocusChanged(bool /*focus*/) override {}
  void OnPauseChanged(bool /*pause*/) override {}
};

}  // namespace tarsa
