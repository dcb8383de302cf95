/*
 * Measures time in ended frames and holds delayed work until its frame comes. Any thread may
 * schedule, so the mutex guards the count and the queue.
 */
#include "services/ads/frame_ad_clock.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace nf {

FrameAdClock::FrameAdClock(double frameSeconds) : frameSeconds_(frameSeconds) {
  assert(frameSeconds > 0 && "a frame lasts some time");
}

double FrameAdClock::Now() const {
  std::lock_guard lock(mutex_);
  return static_cast<double>(framesEnded_) * frameSeconds_;
}

void FrameAdClock::After(double seconds, std::function<void()> work) {
  // With 60 frames a second, 0.5 s becomes 30 frames, and 0 s still becomes 1.
  const int64_t frames = std::max<int64_t>(1, std::llround(std::max(0.0, seconds) / frameSeconds_));
  std::lock_guard lock(mutex_);
  if (stopped_) return;
  pending_.push_back({framesEnded_ + frames, nextOrder_++, std::move(work)});
}

void FrameAdClock::OnFrameEnd() {
  // Work runs after the lock is released because it may call After, which takes the same mutex.
  std::vector<PendingAdWork<int64_t>> due;
  {
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    ++framesEnded_;
    due = TakeDueAdWork(pending_, framesEnded_);
  }
  for (PendingAdWork<int64_t>& p : due) p.work();
}

void FrameAdClock::Stop() {
  // Declared before the lock, so the dropped closures are destroyed after the mutex is released.
  std::vector<PendingAdWork<int64_t>> dropped;
  std::lock_guard lock(mutex_);
  stopped_ = true;
  dropped.swap(pending_);
}

}  // namespace nf
