// InvokeScheduler: delayed and repeating calls of a behaviour's methods by name
// (Invoke, InvokeRepeating), due in scaled time and made once per frame in the order
// they were scheduled. A repeating call that falls behind catches up one call a frame.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace nf {

class InvokeScheduler {
 public:
  explicit InvokeScheduler(const Time& time) : time_(time) {}

  // repeatRate ≤ 0 makes a single call.
  void Schedule(Behaviour& owner, std::string_view method, float delay, float repeatRate);
  // Cancels the owner's calls of `method`, or all of them when `method` is empty.
  void Cancel(const Behaviour& owner, std::string_view method = {});
  bool IsScheduled(const Behaviour& owner, std::string_view method) const;
  // Makes every call that is due (phase 6 of the frame).
  void CallDue();

 private:
  struct Entry {
    Ref<Behaviour> owner;
    std::string method;
    double due;
    float repeatRate;
    bool cancelled = false;
  };
  const Time& time_;
  std::vector<Entry> entries_;
};

}  // namespace nf
