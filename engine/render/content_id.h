// Content ids for meshes and textures: a fresh id each time a resource's content is set,
// never reused in a run. The renderer keys its GPU copies by these ids, so an edited or
// copied resource is uploaded again and nothing holds a pointer to the data it mirrors.
#pragma once

#include <atomic>
#include <cstdint>

namespace nf {

inline std::uint64_t NextContentId() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace nf
