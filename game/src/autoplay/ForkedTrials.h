// Trials of candidate plans in forked copies of the game, several at once. Each copy plays one
// candidate from the level's first frame and writes a Trial to its own pipe; the parent waits for
// whichever answers first and may end the copies it no longer needs. Not in a browser (no fork).
#pragma once

#include <sys/types.h>

#include <optional>
#include <vector>

#include "autoplay/PlanSearch.h"

namespace game {

class ForkedTrials {
 public:
  ForkedTrials() = default;
  ForkedTrials(const ForkedTrials&) = delete;
  ForkedTrials& operator=(const ForkedTrials&) = delete;
  // Ends and reaps every copy still running.
  ~ForkedTrials();

  enum class Started { InParent, InCopy, Failed };
  // Forks a copy for candidate `index`. In the copy it returns InCopy with `copyPipe` set to the
  // write end its Trial goes to (the other copies' pipes closed); in this process InParent, or
  // Failed when there was no pipe or no fork.
  Started Start(int index, int& copyPipe);
  int Running() const { return static_cast<int>(running_.size()); }

  struct Ended {
    int index;
    std::optional<Trial> trial;  // none: the copy ended without answering
  };
  // Blocks until at least one running copy answers or ends; the ones that did, reaped.
  std::vector<Ended> Wait();
  // Ends the copies of candidates after `index`: their outcome no longer matters.
  void CancelAfter(int index);

  // Copies to run at once by default: one per core this process may run on.
  static int DefaultJobs();

 private:
  struct Copy {
    int index;
    pid_t pid;
    int pipe;  // read end
  };
  static void Reap(const Copy& c);
  std::vector<Copy> running_;
};

}  // namespace game
