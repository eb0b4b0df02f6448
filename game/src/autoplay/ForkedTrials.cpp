#include "autoplay/ForkedTrials.h"

#ifndef __EMSCRIPTEN__
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <thread>

namespace game {

ForkedTrials::~ForkedTrials() { CancelAfter(-1); }

ForkedTrials::Started ForkedTrials::Start(int index, int& copyPipe) {
  int fds[2];
  if (::pipe(fds) != 0) return Started::Failed;
  std::fflush(nullptr);  // nothing buffered is printed twice
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return Started::Failed;
  }
  if (pid == 0) {
    ::close(fds[0]);
    for (const Copy& c : running_) ::close(c.pipe);
    running_.clear();  // the parent's copies: this copy must not end or reap them
    copyPipe = fds[1];
    return Started::InCopy;
  }
  ::close(fds[1]);
  running_.push_back({index, pid, fds[0]});
  return Started::InParent;
}

void ForkedTrials::Reap(const Copy& c) {
  ::close(c.pipe);
  int status = 0;
  while (::waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
  }
}

std::vector<ForkedTrials::Ended> ForkedTrials::Wait() {
  std::vector<Ended> ended;
  if (running_.empty()) return ended;
  std::vector<pollfd> polls;
  for (const Copy& c : running_) polls.push_back({c.pipe, POLLIN, 0});
  while (::poll(polls.data(), polls.size(), -1) < 0 && errno == EINTR) {
  }
  std::vector<Copy> still;
  for (std::size_t i = 0; i < running_.size(); ++i) {
    const Copy& c = running_[i];
    if (!polls[i].revents) {
      still.push_back(c);
      continue;
    }
    // A copy writes its Trial in one write of a few bytes (atomic on a pipe), then exits; a
    // copy that died first leaves only the end of the pipe.
    Trial trial;
    const bool answered = ::read(c.pipe, &trial, sizeof trial) == static_cast<ssize_t>(sizeof trial);
    Reap(c);
    ended.push_back({c.index, answered ? std::optional<Trial>(trial) : std::nullopt});
  }
  running_ = std::move(still);
  return ended;
}

void ForkedTrials::CancelAfter(int index) {
  std::vector<Copy> kept;
  for (const Copy& c : running_) {
    if (c.index <= index) {
      kept.push_back(c);
      continue;
    }
    ::kill(c.pid, SIGKILL);
    Reap(c);
  }
  running_ = std::move(kept);
}

int ForkedTrials::DefaultJobs() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace game
#endif
