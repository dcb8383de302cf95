/*
 * Queues work with a due time and runs it inside OnFrameEnd, on the caller's thread and without
 * locks. Times count from start_, read once at construction. After Stop, queued work is gone and
 * new work is ignored.
 */
#include "services/ads/main_thread_ad_clock.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace nf {
namespace {

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

MainThreadAdClock::MainThreadAdClock(std::function<double()> now)
    : now_(now ? std::move(now) : std::function<double()>(SteadySeconds)), start_(now_()) {}

double MainThreadAdClock::Now() const { return now_() - start_; }

void MainThreadAdClock::After(double seconds, std::function<void()> work) {
  if (stopped_) return;
  pending_.push_back({Now() + std::max(0.0, seconds), nextOrder_++, std::move(work)});
}

void MainThreadAdClock::OnFrameEnd() {
  if (stopped_) return;
  // Due work leaves pending_ before it runs, so work() may call After without disturbing this
  // loop.
  for (PendingAdWork<double>& p : TakeDueAdWork(pending_, Now())) {
    if (stopped_) return;  // a piece of work stopped the clock: the rest is dropped
    p.work();
  }
}

void MainThreadAdClock::Stop() {
  stopped_ = true;
  pending_.clear();
}

}  // namespace nf
