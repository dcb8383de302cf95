// FrameAdClock: the local networks' clock for headless runs. Time is frames: a delay becomes
// a whole number of frames (at least one), and the work runs on the main thread at the end
// of the frame it falls due in, so nothing depends on the wall clock or on thread timing.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "services/ads/local_ad_clock.h"
#include "services/ads/pending_ad_work.h"

namespace nf {

class FrameAdClock final : public LocalAdClock {
 public:
  // `frameSeconds`: the run's fixed frame time. [> 0]
  explicit FrameAdClock(double frameSeconds);

  // Frames ended so far × the frame time.
  double Now() const override;
  // Due at the end of the n-th frame from now, n = max(1, round(seconds / frame time)).
  void After(double seconds, std::function<void()> work) override;
  // Counts the frame and runs the work now due. Work scheduled meanwhile waits for a later frame.
  void OnFrameEnd() override;
  void Stop() override;

 private:
  const double frameSeconds_;
  mutable std::mutex mutex_;
  int64_t framesEnded_ = 0;
  uint64_t nextOrder_ = 0;
  bool stopped_ = false;
  std::vector<PendingAdWork<int64_t>> pending_;
};

}  // namespace nf
