// SequenceRunner: the timed sequences of every behaviour, resumed once per frame in
// the order they were started. A sequence stopped while it runs (it deactivated its
// own object, say) is destroyed when it next suspends, never under its own feet.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/sequence.h"

namespace nf {

class SequenceRunner {
 public:
  explicit SequenceRunner(const Time& time) : time_(time) {}
  ~SequenceRunner();
  SequenceRunner(const SequenceRunner&) = delete;
  SequenceRunner& operator=(const SequenceRunner&) = delete;

  // Runs the sequence at once up to its first wait, then keeps it for `ownerId`.
  void Start(uint64_t ownerId, Sequence sequence);
  void StopOwnedBy(uint64_t ownerId);
  // Resumes every sequence whose wait is over (phase 6 of the frame).
  void ResumeDue();
  size_t runningCount() const;

 private:
  struct Entry {
    Sequence::Handle handle;
    uint64_t ownerId;
    bool running = false;
    bool stopped = false;
  };
  bool IsDue(const Entry& entry) const;
  // Resumes one entry and destroys it when it finished or was stopped meanwhile.
  void Resume(size_t index);

  const Time& time_;
  std::vector<Entry> entries_;
};

}  // namespace nf
