#include "Modules/Common/PendingActions.h"

namespace tarsa {

void PendingActions::Invoke() {
  std::vector<std::function<void()>> running = std::move(pendingActions);
  pendingActions.clear();
  try {
    for (const auto& action : running)
      if (action) action();
  } catch (...) {
    // Put the run back in front of whatever was queued meanwhile.
    running.insert(running.end(), std::make_move_iterator(pendingActions.begin()),
                   std::make_move_iterator(pendingActions.end()));
    pendingActions = std::move(running);
    throw;
  }
}

}  // namespace tarsa
