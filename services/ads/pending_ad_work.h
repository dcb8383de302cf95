// PendingAdWork: the work an ad clock holds until it falls due, and the one way the clocks
// that run it on the main thread take out what is due: earliest first, ties in the order
// scheduled. `Due` is what the clock counts in (seconds, frames or a time point).
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <vector>

namespace nf {

template <class Due>
struct PendingAdWork {
  Due due;
  uint64_t order;  // when it was scheduled, for ties
  std::function<void()> work;
};

// Removes the work due by `now` from `pending` and returns it in the order to run it.
template <class Due>
std::vector<PendingAdWork<Due>> TakeDueAdWork(std::vector<PendingAdWork<Due>>& pending, Due now) {
  auto notDue = std::stable_partition(pending.begin(), pending.end(),
                                      [&](const PendingAdWork<Due>& p) { return p.due <= now; });
  std::vector<PendingAdWork<Due>> due(std::make_move_iterator(pending.begin()), std::make_move_iterator(notDue));
  pending.erase(pending.begin(), notDue);
  std::sort(due.begin(), due.end(), [](const PendingAdWork<Due>& a, const PendingAdWork<Due>& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  return due;
}

}  // namespace nf
