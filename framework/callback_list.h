// CallbackList: a list of functions raised together, the events of characters and guns
// ("Died", "Fired", …). A copy made by Instantiate starts with no subscribers, so a
// copied gun does not report to whoever listened to its template.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace nf {

template <class... Args>
class CallbackList {
 public:
  CallbackList() = default;
  CallbackList(const CallbackList&) {}
  CallbackList& operator=(const CallbackList&) { return *this; }

  void Add(std::function<void(Args...)> callback) { callbacks_.push_back(std::move(callback)); }
  // Calls every subscriber in the order they were added.
  void Raise(Args... args) const {
    for (const auto& callback : callbacks_) callback(args...);
  }
  bool empty() const { return callbacks_.empty(); }

 private:
  std::vector<std::function<void(Args...)>> callbacks_;
};

}  // namespace nf
