// WorkerAdClock: the local ad networks' clock for window runs. One worker thread waits
// on the wall clock and runs each piece of work when it falls due, so the networks raise
// their events off the main thread, as real SDKs do.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "services/ads/local_ad_clock.h"
#include "services/ads/pending_ad_work.h"

namespace nf {

class WorkerAdClock final : public LocalAdClock {
 public:
  WorkerAdClock();
  ~WorkerAdClock() override;
  WorkerAdClock(const WorkerAdClock&) = delete;
  WorkerAdClock& operator=(const WorkerAdClock&) = delete;

  // Wall-clock seconds since the clock was made.
  double Now() const override;
  void After(double seconds, std::function<void()> work) override;
  // Frames do not move this clock.
  void OnFrameEnd() override {}
  void Stop() override;

 private:
  using Clock = std::chrono::steady_clock;
  using Pending = PendingAdWork<Clock::time_point>;
  void Run();

  const Clock::time_point start_ = Clock::now();
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Pending> pending_;
  uint64_t nextOrder_ = 0;
  bool stopped_ = false;
  std::thread worker_;  // started last, once the fields above exist
};

}  // namespace nf
