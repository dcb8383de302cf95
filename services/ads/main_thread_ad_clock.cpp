#include "services/ads/main_thread_ad_clock.h"

#include <algorithm>
#include <chrono>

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
  const double now = Now();
  auto notDue = std::stable_partition(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.due <= now; });
  std::vector<Pending> due(std::make_move_iterator(pending_.begin()), std::make_move_iterator(notDue));
  pending_.erase(pending_.begin(), notDue);
  std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (Pending& p : due) {
    if (stopped_) return;  // a piece of work stopped the clock: the rest is dropped
    p.work();
  }
}

void MainThreadAdClock::Stop() {
  stopped_ = true;
  pending_.clear();
}

}  // namespace nf
