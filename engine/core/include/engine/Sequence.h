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
  enum class Kind { None, NextFrame, GameTime, RealTime, Condition, Sequence };
  Kind kind = Kind::None;
  double until = 0;                 // GameTime / RealTime: clock value to reach
  std::uint64_t frame = 0;          // NextFrame: frame in which the wait began
  std::function<bool()> condition;  // Condition: resume once it returns true
  std::uint64_t sequence = 0;       // Sequence: id of the sequence to outlive
};

// The coroutine type of a sequence's routine. Move-only; owns its frame until started.
class [[nodiscard]] Routine {
 public:
  struct promise_type {
    Wait wait;
    std::exception_ptr error;
    Scheduler* scheduler = nullptr;
    std::uint64_t id = 0;
    Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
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
  Handle Release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return static_cast<bool>(handle_); }

  // Awaiting a routine from inside a sequence starts it as a sequence of the same owner and
  // waits until it has ended.
  struct Awaiter;
  Awaiter operator co_await() &&;

 private:
  Handle handle_;
};

// Identifies a started sequence. A handle to an ended sequence is harmless to stop.
struct [[nodiscard]] SequenceHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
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
  detail::WaitAwaiter operator co_await() const;
};
// Resume after `seconds` of game (scaled) time.
struct WaitGameSeconds {
  double seconds;
  detail::WaitAwaiter operator co_await() const;
};
// Resume after `seconds` of real (unscaled) time; unaffected by the time scale.
struct WaitRealSeconds {
  double seconds;
  detail::WaitAwaiter operator co_await() const;
};
// Resume on the first frame on which `condition` returns true (checked once per frame).
struct WaitUntil {
  std::function<bool()> condition;
  detail::WaitAwaiter operator co_await() const&;
  detail::WaitAwaiter operator co_await() &&;
};
// Resume once another sequence has ended.
struct WaitSequence {
  SequenceHandle sequence;
  detail::WaitAwaiter operator co_await() const;
};

struct Routine::Awaiter {
  Routine inner;
  SequenceHandle started{};
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Routine::Handle outer);
  void await_resume() const noexcept {}
};

}  // namespace engine
