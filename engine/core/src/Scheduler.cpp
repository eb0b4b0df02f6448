/*
 * Runs coroutines step by step on whichever thread calls in. A co_await stores a Wait in the
 * routine's promise; Step tests those waits and resumes the routines whose wait is over. Start
 * runs a routine up to its first suspension and files it in entries_ and, by owner, in byOwner_.
 * Ids only rise and entries_ stays sorted by them, which the binary searches rely on. A finished
 * entry keeps its slot with an empty handle until Compact, so indices held further up the stack
 * stay valid while a routine runs.
 */
#include "engine/Scheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

// [SECTION] Awaitables: each one only records what the routine waits for.

detail::WaitAwaiter WaitNextFrame::operator co_await() const {
  Wait w;
  w.kind = Wait::Kind::NextFrame;
  if (Engine* e = Engine::CurrentOrNull()) w.frame = e->Time().frameCount;
  return {std::move(w)};
}

detail::WaitAwaiter WaitGameSeconds::operator co_await() const {
  Wait w;
  w.kind = Wait::Kind::GameTime;
  // An absolute deadline: awaiting 2 seconds at time 10 stores 12, and Ready passes once time
  // reaches 12.
  w.until = (Engine::CurrentOrNull() ? Engine::Current().Time().time : 0) + seconds;
  return {std::move(w)};
}

detail::WaitAwaiter WaitRealSeconds::operator co_await() const {
  Wait w;
  w.kind = Wait::Kind::RealTime;
  w.until = (Engine::CurrentOrNull() ? Engine::Current().Time().unscaledTime : 0) + seconds;
  return {std::move(w)};
}

detail::WaitAwaiter WaitUntil::operator co_await() const& {
  Wait w;
  w.kind = Wait::Kind::Condition;
  // Copies the condition, so a named WaitUntil can be awaited again; the rvalue overload below
  // moves it out.
  w.condition = condition;
  return {std::move(w)};
}

detail::WaitAwaiter WaitUntil::operator co_await() && {
  Wait w;
  w.kind = Wait::Kind::Condition;
  w.condition = std::move(condition);
  return {std::move(w)};
}

detail::WaitAwaiter WaitSequence::operator co_await() const {
  Wait w;
  w.kind = Wait::Kind::Sequence;
  w.sequence = sequence.id;
  return {std::move(w)};
}

Routine::Awaiter Routine::operator co_await() && { return Awaiter{std::move(*this)}; }

bool Routine::Awaiter::await_suspend(Routine::Handle outer) {
  Scheduler* s = outer.promise().scheduler;
  if (!s) return false;  // not running under a scheduler: nothing to wait for
  // The inner routine becomes a sequence of its own under the outer one's owner, so StopOwnedBy
  // reaches both.
  started = s->Start(std::move(inner), s->OwnerOf(outer.promise().id));
  if (!s->Running(started)) return false;  // ended inside its first step: go straight on
  outer.promise().wait = Wait{Wait::Kind::Sequence, 0, 0, {}, started.id};
  return true;
}

// [SECTION] Scheduler

Scheduler::~Scheduler() { StopAll(); }

SequenceHandle Scheduler::Start(Routine routine, Handle owner) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  std::uint64_t id = nextId_++;
  // Promise and both lists must be filled before Resume: the first step may already await another
  // routine, which reads scheduler and id, or may end, which makes Finish remove the id.
  h.promise().scheduler = this;
  h.promise().id = id;
  entries_.push_back({h, id, owner});
  byOwner_[OwnerKey(owner)].push_back(id);
  Resume(entries_.size() - 1);
  return {id};
}

Scheduler::Entry* Scheduler::FindEntry(std::uint64_t id) {
  return const_cast<Entry*>(static_cast<const Scheduler*>(this)->FindEntry(id));
}
const Scheduler::Entry* Scheduler::FindEntry(std::uint64_t id) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), id, [](const Entry& e, std::uint64_t v) { return e.id < v; });
  return it != entries_.end() && it->id == id && it->handle ? &*it : nullptr;
}

bool Scheduler::Running(SequenceHandle handle) const {
  const Entry* e = FindEntry(handle.id);
  // A sequence asked to stop counts as not running here, though FindEntry still finds it until its
  // frame is destroyed.
  return e && !e->stopRequested;
}

Handle Scheduler::OwnerOf(std::uint64_t id) const {
  const Entry* e = FindEntry(id);
  return e ? e->owner : Handle{};
}

std::size_t Scheduler::Count() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.handle && !e.stopRequested; }));
}

void Scheduler::Stop(SequenceHandle handle) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.id != handle.id || !e.handle) continue;
    if (e.running) {
      e.stopRequested = true;  // it is on the stack; destroyed as soon as it suspends
    } else {
      Finish(i);
    }
    return;
  }
}

void Scheduler::StopOwnedBy(Handle owner) {
  // In id order, as a walk over every entry would: a frame's destructors may start or stop
  // sequences of the same owner, so the owner's list is looked up again after each one.
  const std::uint64_t key = OwnerKey(owner);
  // The last id handled. With ids 3 and 7, stopping 3 moves on to 7; if 3's destructors start 9
  // for this owner, 9 is stopped too. A running entry stays listed but is passed only once.
  std::uint64_t after = 0;
  for (;;) {
    auto list = byOwner_.find(key);
    if (list == byOwner_.end()) return;
    auto next = std::upper_bound(list->second.begin(), list->second.end(), after);
    if (next == list->second.end()) return;
    after = *next;
    auto it = std::lower_bound(entries_.begin(), entries_.end(), after,
                               [](const Entry& e, std::uint64_t v) { return e.id < v; });
    if (it == entries_.end() || it->id != after || !it->handle) continue;
    if (it->running)
      it->stopRequested = true;
    else
      Finish(static_cast<std::size_t>(it - entries_.begin()));
  }
}

void Scheduler::StopAll() {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (!entries_[i].handle) continue;
    if (entries_[i].running)
      entries_[i].stopRequested = true;
    else
      Finish(i);
  }
  // Inside a routine the slots must stay, because Resume still reads its entry by index
  // afterwards.
  if (depth_ == 0) entries_.clear();
}

void Scheduler::Finish(std::size_t index) {
  Routine::Handle h = entries_[index].handle;
  // Cleared before destroy, so a destructor that stops this same sequence finds nothing to destroy
  // twice.
  entries_[index].handle = {};
  if (h) {
    auto list = byOwner_.find(OwnerKey(entries_[index].owner));
    if (list != byOwner_.end()) {
      std::erase(list->second, entries_[index].id);
      if (list->second.empty()) byOwner_.erase(list);
    }
  }
  // Destroying the frame runs the destructors of what the routine held.
  if (h) h.destroy();
}

bool Scheduler::Ready(const Wait& w) const {
  switch (w.kind) {
    case Wait::Kind::None:
      return true;
    case Wait::Kind::NextFrame:
      return time_.frameCount > w.frame;
    case Wait::Kind::GameTime:
      return time_.time >= w.until;
    case Wait::Kind::RealTime:
      return time_.unscaledTime >= w.until;
    case Wait::Kind::Condition:
      return !w.condition || w.condition();
    case Wait::Kind::Sequence:
      // An unknown or finished id is ready at once, however the sequence ended.
      return !FindEntry(w.sequence);
  }
  return true;
}

void Scheduler::Resume(std::size_t index) {
  Routine::Handle h = entries_[index].handle;
  entries_[index].running = true;
  // Cleared before resuming, since the routine records its next wait during resume.
  h.promise().wait = {};
  ++depth_;
  h.resume();  // may append entries (reallocating): use the index afterwards, never a reference
  --depth_;
  Entry& e = entries_[index];
  e.running = false;
  if (h.promise().error) {
    try {
      std::rethrow_exception(h.promise().error);
    } catch (const std::exception& ex) {
      Log::Error(std::string("sequence failed: ") + ex.what());
    } catch (...) {
      Log::Error("sequence failed with an unknown error");
    }
    Finish(index);
    return;
  }
  if (h.done() || e.stopRequested) Finish(index);
}

void Scheduler::Step() {
  // Sequences started during this pass wait for the next Step; Start already ran their first part.
  // If outer 4 awaits inner 5 and 5 ends in this pass, 4 was already checked and resumes next
  // Step.
  std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Entry& e = entries_[i];
    if (!e.handle || e.running || e.stopRequested) continue;
    if (Ready(e.handle.promise().wait)) Resume(i);
  }
  Compact();
}

void Scheduler::Compact() {
  if (depth_ != 0) return;
  // Keeps the remaining entries in id order.
  std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
}

}  // namespace engine
