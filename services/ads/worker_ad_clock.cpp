/*
 * Runs delayed work on one thread that sleeps until the earliest due time. After adds work under
 * mutex_ and wakes the thread, which then picks the earliest item again. Stop drops what is queued
 * and waits for a piece already running to end.
 */
#include "services/ads/worker_ad_clock.h"

#include <algorithm>

namespace nf {

WorkerAdClock::WorkerAdClock() : worker_([this] { Run(); }) {}

WorkerAdClock::~WorkerAdClock() { Stop(); }

double WorkerAdClock::Now() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

void WorkerAdClock::After(double seconds, std::function<void()> work) {
  Clock::time_point due =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::max(0.0, seconds)));
  {
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    pending_.push_back({due, nextOrder_++, std::move(work)});
  }
  wake_.notify_one();
}

void WorkerAdClock::Stop() {
  // Swapped out so the dropped closures are destroyed after mutex_ is released.
  std::vector<Pending> dropped;
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    dropped.swap(pending_);
  }
  wake_.notify_one();
  // The destructor calls Stop again; joinable() is false once joined.
  if (worker_.joinable()) worker_.join();
}

void WorkerAdClock::Run() {
  std::unique_lock lock(mutex_);
  while (!stopped_) {
    auto first = std::min_element(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) {
      return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    if (first == pending_.end()) {
      wake_.wait(lock);
      continue;
    }
    if (Clock::now() < first->due) {
      // A copy: the wait lets go of the lock, and new work may move the list.
      Clock::time_point due = first->due;
      wake_.wait_until(lock, due);
      continue;
    }
    std::function<void()> work = std::move(first->work);
    pending_.erase(first);
    // Work runs unlocked, since it may call After, which takes mutex_ itself.
    lock.unlock();
    work();
    lock.lock();
  }
}

}  // namespace nf
