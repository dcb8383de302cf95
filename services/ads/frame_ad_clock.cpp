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
  const int64_t frames = std::max<int64_t>(1, std::llround(std::max(0.0, seconds) / frameSeconds_));
  std::lock_guard lock(mutex_);
  if (stopped_) return;
  pending_.push_back({framesEnded_ + frames, nextOrder_++, std::move(work)});
}

void FrameAdClock::OnFrameEnd() {
  std::vector<Pending> due;
  {
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    ++framesEnded_;
    auto notDue = std::stable_partition(pending_.begin(), pending_.end(),
                                        [&](const Pending& p) { return p.dueFrame <= framesEnded_; });
    due.assign(std::make_move_iterator(pending_.begin()), std::make_move_iterator(notDue));
    pending_.erase(pending_.begin(), notDue);
  }
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.dueFrame != b.dueFrame ? a.dueFrame < b.dueFrame : a.order < b.order;
  });
  for (Pending& p : due) p.work();
}

void FrameAdClock::Stop() {
  std::vector<Pending> dropped;
  std::lock_guard lock(mutex_);
  stopped_ = true;
  dropped.swap(pending_);
}

}  // namespace nf
