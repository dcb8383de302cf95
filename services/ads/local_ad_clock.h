// LocalAdClock: when and on which thread the local ad networks work. Headless runs count
// frames on the main thread (FrameAdClock), so a run is always the same; window runs use a
// worker thread on the wall clock (WorkerAdClock), as a real SDK does.
#pragma once

#include <functional>

namespace nf {

class LocalAdClock {
 public:
  virtual ~LocalAdClock() = default;
  // Seconds on this clock since it started.
  virtual double Now() const = 0;
  // Runs `work` on the clock's thread once `seconds` have passed (never during the
  // call). Any thread may schedule; work runs in the order it falls due, ties in the
  // order scheduled.
  virtual void After(double seconds, std::function<void()> work) = 0;
  // The run's frame has ended (the local networks call it from the world's end of frame).
  virtual void OnFrameEnd() = 0;
  // Drops the work not yet run and waits for work that is running; later work is
  // dropped. The owner stops the clock before the state its work refers to goes.
  virtual void Stop() = 0;
};

}  // namespace nf
