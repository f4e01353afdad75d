#pragma once
// Timed step sequences, written as C++20 coroutines:
//
//   eng::Sequence Door::closeLater() {
//     co_await eng::waitSeconds(1.5f);   // game time
//     close();
//     co_await eng::nextFrame();
//   }
//   startSequence(closeLater(), "closeLater");
//
// A sequence belongs to the component that started it: it is dropped, never resumed, once that
// component is destroyed or its node goes inactive, and it can be stopped by handle or by name.
// Starting one runs it at once up to its first wait. `co_await` on another sequence runs that one
// as a child and resumes when it has finished.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace eng {

/// What a suspended sequence waits for.
struct SequenceWait {
  enum Kind { None, GameSeconds, RealSeconds, NextFrame, EndOfFrame, Condition, Child } kind = None;
  double remaining = 0;        ///< GameSeconds, RealSeconds
  std::function<bool()> done;  ///< Condition: resume once it returns true
  std::uint64_t child = 0;     ///< Child: id of the sequence being waited for
};

class Sequence {
 public:
  struct promise_type {
    SequenceWait wait;
    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept;
  Sequence(const Sequence&) = delete;
  ~Sequence();

  /// Hands the coroutine over to the scheduler.
  Handle release() { return std::exchange(handle_, {}); }

  // Awaiting a sequence inside another runs it as a child (see the file comment).
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<promise_type> parent);
  void await_resume() const noexcept {}

 private:
  explicit Sequence(Handle h) : handle_(h) {}
  Handle handle_;
};

namespace detail {
struct WaitAwaiter {
  SequenceWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Sequence::promise_type> h) {
    h.promise().wait = std::move(wait);
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits this many seconds of game time (scaled by the time scale).
inline detail::WaitAwaiter waitSeconds(double s) { return {{SequenceWait::GameSeconds, s, {}, 0}}; }
/// Waits this many seconds of real time (goes on when the time scale is 0).
inline detail::WaitAwaiter waitRealSeconds(double s) {
  return {{SequenceWait::RealSeconds, s, {}, 0}};
}
/// Resumes in the next frame's sequence step.
inline detail::WaitAwaiter nextFrame() { return {{SequenceWait::NextFrame, 0, {}, 0}}; }
/// Resumes after this frame has been rendered.
inline detail::WaitAwaiter endOfFrame() { return {{SequenceWait::EndOfFrame, 0, {}, 0}}; }
/// Resumes in the first sequence step in which `done` returns true.
inline detail::WaitAwaiter waitUntil(std::function<bool()> done) {
  return {{SequenceWait::Condition, 0, std::move(done), 0}};
}
inline detail::WaitAwaiter waitWhile(std::function<bool()> busy) {
  return waitUntil([busy = std::move(busy)] { return !busy(); });
}

/// Refers to a started sequence; stays valid (and harmless) after the sequence has ended.
struct SequenceHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(SequenceHandle, SequenceHandle) = default;
};

}  // namespace eng
