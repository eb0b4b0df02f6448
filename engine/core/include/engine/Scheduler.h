// The scheduler that runs sequences (see Sequence.h) on the main loop.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/Handle.h"
#include "engine/Sequence.h"
#include "engine/Time.h"

namespace engine {

// Runs the engine's sequences; one per engine (Engine::Sequences). Main thread only.
class Scheduler {
 public:
  // A scheduler reading the engine's clocks.
  explicit Scheduler(const Time& time) : time_(time) {}
  ~Scheduler();
  // Runs the first step at once. `owner` is the component that owns the sequence.
  SequenceHandle Start(Routine routine, Handle owner);
  // Stops a sequence; its frame is destroyed. A handle to an ended one is harmless.
  void Stop(SequenceHandle handle);
  // Stops every sequence of a component.
  void StopOwnedBy(Handle owner);
  // Stops every sequence.
  void StopAll();
  // Whether the sequence has not ended yet.
  bool Running(SequenceHandle handle) const;
  // Resumes every sequence whose wait has elapsed (once per frame, after Update).
  void Step();
  // The number of running sequences.
  std::size_t Count() const;
  // The component that owns a sequence.
  Handle OwnerOf(std::uint64_t id) const;

 private:
  struct Entry {
    Routine::Handle handle;
    std::uint64_t id;
    Handle owner;
    bool running = false;
    bool stopRequested = false;
  };
  bool Ready(const Wait& w) const;
  void Resume(std::size_t index);
  void Finish(std::size_t index);
  Entry* FindEntry(std::uint64_t id);
  const Entry* FindEntry(std::uint64_t id) const;
  void Compact();
  static std::uint64_t OwnerKey(Handle owner) { return (std::uint64_t{owner.index} << 32) | owner.generation; }

  const Time& time_;
  std::vector<Entry> entries_;  // in id order: ids only grow and compaction keeps the order
  // The ids of each owner's unfinished sequences, in id order, so that a component going away
  // stops its own without walking every sequence.
  std::unordered_map<std::uint64_t, std::vector<std::uint64_t>> byOwner_;
  std::uint64_t nextId_ = 1;
  int depth_ = 0;  // > 0 while a step runs: entries are only appended then, never erased
};

}  // namespace engine
