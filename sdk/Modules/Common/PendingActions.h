// PendingActions: work queued until the store next confirms its purchases.
#pragma once

#include <functional>
#include <vector>

namespace tarsa {

class PendingActions {
 public:
  void Subscribe(std::function<void()> action) { pendingActions.push_back(std::move(action)); }
  // Runs every action in the order of subscription, then empties the queue. An action that
  // fails ends the run and leaves the whole queue in place, so the next Invoke runs it all
  // again. Actions queued while the run is going on wait for the next Invoke (a nested Invoke
  // runs only those), so an action that queues more work cannot make the run endless.
  void Invoke();
  std::size_t Count() const { return pendingActions.size(); }

 private:
  std::vector<std::function<void()>> pendingActions;
};

}  // namespace tarsa
