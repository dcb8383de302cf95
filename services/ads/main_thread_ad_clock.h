// MainThreadAdClock: the local ad networks' wall clock where the platform has no threads
// (the browser). Delays are wall-clock seconds, as on the worker clock, but the work runs
// on the main thread at the end of the first frame it is due by.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "services/ads/local_ad_clock.h"
#include "services/ads/pending_ad_work.h"

namespace nf {

class MainThreadAdClock final : public LocalAdClock {
 public:
  // `now`: seconds on a steady clock; the default reads the system's steady clock.
  explicit MainThreadAdClock(std::function<double()> now = {});

  // Seconds since the clock was made.
  double Now() const override;
  void After(double seconds, std::function<void()> work) override;
  // Runs the work due by now, earliest first, ties in the order scheduled; work scheduled
  // meanwhile waits for a later frame.
  void OnFrameEnd() override;
  void Stop() override;

 private:
  std::function<double()> now_;
  double start_ = 0;
  uint64_t nextOrder_ = 0;
  bool stopped_ = false;
  std::vector<PendingAdWork<double>> pending_;
};

}  // namespace nf
