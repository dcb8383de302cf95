/*
 * Keeps a list of calls by method name and makes those whose time has come. Scheduling appends an
 * entry and cancelling only flags it; CallDue finds the method through the world's type registry,
 * calls it, and erases the flagged entries once the pass is over.
 */
#include "engine/core/invoke_scheduler.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace nf {

void InvokeScheduler::Schedule(Behaviour& owner, std::string_view method, float delay, float repeatRate) {
  entries_.push_back({Ref<Behaviour>(owner), std::string(method), time_.time + std::max(0.0f, delay), repeatRate});
}

// Flags entries instead of erasing them, since a method called from CallDue may cancel while that
// loop still indexes the list.
void InvokeScheduler::Cancel(const Behaviour& owner, std::string_view method) {
  for (Entry& entry : entries_) {
    if (entry.owner.get() == &owner && (method.empty() || entry.method == method)) entry.cancelled = true;
  }
}

bool InvokeScheduler::IsScheduled(const Behaviour& owner, std::string_view method) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) {
    return !entry.cancelled && entry.owner.get() == &owner && entry.method == method;
  });
}

void InvokeScheduler::CallDue() {
  // Calls scheduled by a call wait for the next pass.
  size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    if (entries_[i].cancelled) continue;
    Behaviour* owner = entries_[i].owner.get();
    if (!owner) {
      entries_[i].cancelled = true;
      continue;
    }
    if (time_.time < entries_[i].due) continue;
    if (entries_[i].repeatRate > 0) {
      // Counts from the old due time, not from now: an entry due at 1.0 with rate 0.5, first
      // reached at 2.2, moves to 1.5, 2.0 and 2.5 in three passes, with one call in each.
      entries_[i].due += entries_[i].repeatRate;
    } else {
      // Flagged before the call, so inside its own method a single call no longer counts as
      // scheduled, and scheduling it again adds a fresh entry.
      entries_[i].cancelled = true;
    }
    std::string method = entries_[i].method;  // the entry may move while the call runs
    const TypeInfo* type = owner->world().types().TypeOf(*owner);
    const MethodInfo* info = type ? type->FindMethod(method) : nullptr;
    if (!info) {
      owner->log().Error("Trying to Invoke method: " + (type ? type->name : std::string("?")) + "." + method +
                         " couldn't be called.");
      continue;
    }
    if (Status s = info->call(*owner, {}); !s) owner->log().Error("Invoke " + method + ": " + s.message());
  }
  std::erase_if(entries_, [](const Entry& entry) { return entry.cancelled; });
}

}  // namespace nf
