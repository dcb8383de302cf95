// Timed sequences: C++20 coroutines owned by the behaviour that starts them. A
// sequence waits with `co_await WaitForSeconds{s}` (scaled game time),
// `WaitForSecondsRealtime{s}` (real time) or `NextFrame{}`; the world resumes it once
// per frame when its wait is over, never in the frame it began waiting.
//
//   Sequence GamePlay::WaitForLevelClearedScreen() {
//     co_await WaitForSeconds{5.5f};
//     levelClearedPanel->SetActive(true);
//   }
//   ...
//   StartSequence(WaitForLevelClearedScreen());
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

#include "engine/core/time.h"

namespace nf {

// Which clock a suspended sequence waits on.
enum class WaitClock { NextFrame, Scaled, Realtime };

struct SequenceWait {
  WaitClock clock = WaitClock::NextFrame;
  double until = 0;     // seconds on that clock; unused for NextFrame
  int sinceFrame = 0;   // the frame the wait began; resumption needs a later frame
};

class Sequence {
 public:
  struct promise_type {
    SequenceWait wait;
    const Time* clock = nullptr;  // the world's time, set when the sequence starts

    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() {
    if (handle_) handle_.destroy();
  }

  // Hands the coroutine over to its runner.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Sequence(Handle handle) : handle_(handle) {}
  Handle handle_;
};

namespace detail {
inline void BeginWait(Sequence::Handle h, WaitClock clock, double seconds) {
  Sequence::promise_type& promise = h.promise();
  const Time& time = *promise.clock;
  double now = clock == WaitClock::Realtime ? time.unscaledTime : time.time;
  promise.wait = {clock, now + seconds, time.frameCount};
}
}  // namespace detail

// Waits `seconds` of scaled game time: it stands still while the time scale is 0.
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const { detail::BeginWait(h, WaitClock::Scaled, seconds); }
  void await_resume() const noexcept {}
};

// Waits `seconds` of real time, whatever the time scale.
struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const { detail::BeginWait(h, WaitClock::Realtime, seconds); }
  void await_resume() const noexcept {}
};

// Waits until the next frame; frames go on at time scale 0.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const { detail::BeginWait(h, WaitClock::NextFrame, 0); }
  void await_resume() const noexcept {}
};

}  // namespace nf
