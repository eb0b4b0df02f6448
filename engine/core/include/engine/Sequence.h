// Sequences: C++20 coroutines that the engine resumes on the main loop.
//
//   engine::Routine Blink(Lamp* lamp) {
//     for (;;) { lamp->Toggle(); co_await engine::WaitRealSeconds{0.5f}; }
//   }
//   auto handle = component.StartSequence(Blink(this));
//
// Starting a sequence runs its first step at once, inside the call, up to its first wait.
// Every wait names its clock: game time follows the global time scale (and stands still at 0),
// real time does not. Clocks are sampled once per frame, so every sequence sees the same value.
// A sequence belongs to a component and ends when its routine returns, when it is stopped, when
// its owner is destroyed, or at shutdown; its frame is then destroyed so RAII releases what it held.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Scheduler;

// What a suspended sequence waits for before its next step.
struct Wait {
  // Which condition ends the wait.
  enum class Kind { None, NextFrame, GameTime, RealTime, Condition, Sequence };
  // The kind of wait; None resumes on the next step.
  Kind kind = Kind::None;
  double until = 0;                 // GameTime / RealTime: clock value to reach
  std::uint64_t frame = 0;          // NextFrame: frame in which the wait began
  std::function<bool()> condition;  // Condition: resume once it returns true
  std::uint64_t sequence = 0;       // Sequence: id of the sequence to outlive
};

// The coroutine type of a sequence's routine. Move-only; owns its frame until started.
class [[nodiscard]] Routine {
 public:
  // The coroutine promise: what the scheduler keeps for a suspended routine.
  struct promise_type {
    // What the routine waits for now.
    Wait wait;
    // An exception the routine let escape; the scheduler logs it.
    std::exception_ptr error;
    // The scheduler that runs it, once started.
    Scheduler* scheduler = nullptr;
    // The sequence id, once started.
    std::uint64_t id = 0;
    // The Routine a call of the coroutine returns.
    Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    // Suspended until started: nothing runs before StartSequence.
    std::suspend_always initial_suspend() noexcept { return {}; }
    // Kept suspended at the end so the scheduler can destroy the frame.
    std::suspend_always final_suspend() noexcept { return {}; }
    // A routine returns nothing.
    void return_void() {}
    // Keeps an escaping exception for the scheduler.
    void unhandled_exception() { error = std::current_exception(); }
  };
  // The coroutine handle of a routine.
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  // Takes ownership of a coroutine frame.
  explicit Routine(Handle h) : handle_(h) {}
  // Takes the frame of `o`.
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  // Destroys the frame held (if any) and takes the frame of `o`.
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  // Hands the frame over (to the scheduler); the routine is empty afterwards.
  Handle Release() { return std::exchange(handle_, {}); }
  // Whether the routine still holds a frame.
  explicit operator bool() const { return static_cast<bool>(handle_); }

  // Awaiting a routine from inside a sequence starts it as a sequence of the same owner and
  // waits until it has ended.
  struct Awaiter;
  // Starts the routine as a sequence of the same owner and waits for its end.
  Awaiter operator co_await() &&;

 private:
  Handle handle_;
};

// Identifies a started sequence. A handle to an ended sequence is harmless to stop.
struct [[nodiscard]] SequenceHandle {
  // 0 for no sequence.
  std::uint64_t id = 0;
  // Whether the handle names a sequence.
  explicit operator bool() const { return id != 0; }
  // The same sequence.
  friend constexpr bool operator==(SequenceHandle, SequenceHandle) = default;
};

namespace detail {
// Sets the wait of the awaiting routine; every awaitable below is one of these.
struct WaitAwaiter {
  Wait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Resume on the next frame.
struct WaitNextFrame {
  // Suspends the routine until the next frame.
  detail::WaitAwaiter operator co_await() const;
};
// Resume after `seconds` of game (scaled) time.
struct WaitGameSeconds {
  // Seconds of game time.
  double seconds;
  // Suspends the routine until game time has advanced by `seconds`.
  detail::WaitAwaiter operator co_await() const;
};
// Resume after `seconds` of real (unscaled) time; unaffected by the time scale.
struct WaitRealSeconds {
  // Seconds of real time.
  double seconds;
  // Suspends the routine until real time has advanced by `seconds`.
  detail::WaitAwaiter operator co_await() const;
};
// Resume on the first frame on which `condition` returns true (checked once per frame).
struct WaitUntil {
  // Checked once per frame, on the main thread.
  std::function<bool()> condition;
  // Suspends the routine until `condition` returns true (a copy of it is kept).
  detail::WaitAwaiter operator co_await() const&;
  // Suspends the routine until `condition` returns true.
  detail::WaitAwaiter operator co_await() &&;
};
// Resume once another sequence has ended.
struct WaitSequence {
  // The sequence to wait for.
  SequenceHandle sequence;
  // Suspends the routine until that sequence has ended.
  detail::WaitAwaiter operator co_await() const;
};

// What awaiting a Routine returns: starts it, then waits for it.
struct Routine::Awaiter {
  // The routine to run.
  Routine inner;
  // The sequence it became.
  SequenceHandle started{};
  // Always suspends.
  bool await_ready() const noexcept { return false; }
  // Starts the inner routine; false (go on at once) when it ended in its first step.
  bool await_suspend(Routine::Handle outer);
  // Nothing to return.
  void await_resume() const noexcept {}
};

}  // namespace engine
