/*
 * Numbers objects from 1; the atomic increment keeps ids distinct across threads.
 */
#include "engine/core/object.h"

#include <atomic>

namespace nf {

uint64_t Object::NextInstanceId() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace nf
