#include "engine/core/sequence_runner.h"

#include <algorithm>

namespace nf {

SequenceRunner::~SequenceRunner() {
  for (Entry& entry : entries_) {
    if (entry.handle) entry.handle.destroy();
  }
}

void SequenceRunner::Start(uint64_t ownerId, Sequence sequence) {
  Sequence::Handle handle = sequence.Release();
  if (!handle) return;
  handle.promise().clock = &time_;
  entries_.push_back({handle, ownerId});
  Resume(entries_.size() - 1);
}

void SequenceRunner::Resume(size_t index) {
  // Resuming may start further sequences, which appends to entries_: refer to the
  // entry by index only, never by a reference held across the call.
  Sequence::Handle handle = entries_[index].handle;
  entries_[index].running = true;
  handle.resume();
  Entry& entry = entries_[index];
  entry.running = false;
  if (handle.done() || entry.stopped) {
    handle.destroy();
    entry.handle = {};
    entry.stopped = true;
  }
}

void SequenceRunner::StopOwnedBy(uint64_t ownerId) {
  for (Entry& entry : entries_) {
    if (entry.ownerId != ownerId || entry.stopped) continue;
    entry.stopped = true;
    if (!entry.running && entry.handle) {
      entry.handle.destroy();
      entry.handle = {};
    }
  }
}

bool SequenceRunner::IsDue(const Entry& entry) const {
  const SequenceWait& wait = entry.handle.promise().wait;
  if (time_.frameCount <= wait.sinceFrame) return false;
  switch (wait.clock) {
    case WaitClock::NextFrame:
      return true;
    case WaitClock::Scaled:
      return time_.time >= wait.until;
    case WaitClock::Realtime:
      return time_.unscaledTime >= wait.until;
  }
  return false;
}

void SequenceRunner::ResumeDue() {
  // Sequences started during this pass began at once and wait for a later frame.
  size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    if (entries_[i].stopped || entries_[i].running || !entries_[i].handle) continue;
    if (IsDue(entries_[i])) Resume(i);
  }
  std::erase_if(entries_, [](const Entry& entry) { return entry.stopped && !entry.running && !entry.handle; });
}

size_t SequenceRunner::runningCount() const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

}  // namespace nf
