// AdEvent: one event of an ad network object (loaded, failed to load, opened, …). The game
// subscribes on the main thread; the network raises it on a thread of its own, so the
// subscriber list is guarded and handlers run outside the guard.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace nf {

template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;

  AdEvent() = default;
  AdEvent(const AdEvent&) = delete;  // subscriptions belong to one ad object
  AdEvent& operator=(const AdEvent&) = delete;

  void Subscribe(Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_.push_back(std::move(handler));
  }

  // Calls every handler subscribed before the call, in subscription order.
  void Raise(const Args&... args) const {
    std::vector<Handler> handlers;
    {
      std::lock_guard lock(mutex_);
      handlers = handlers_;
    }
    for (const Handler& handler : handlers) handler(args...);
  }

  size_t subscriberCount() const {
    std::lock_guard lock(mutex_);
    return handlers_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Handler> handlers_;
};

}  // namespace nf
