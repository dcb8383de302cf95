// MainThreadQueue: how work from other threads (ad network callbacks, workers) reaches
// the main thread. Any thread posts; the world drains the queue once per frame, after
// input, so posted work runs inside the frame like any other handler.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace nf {

class MainThreadQueue {
 public:
  void Post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
  }

  // Runs what was posted before the call, in order; work posted while draining waits
  // for the next frame.
  void Drain() {
    std::vector<std::function<void()>> batch;
    {
      std::lock_guard lock(mutex_);
      batch.swap(pending_);
    }
    for (auto& work : batch) work();
  }

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace nf
