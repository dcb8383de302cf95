// Random: the seedable generator of a run (--seed). The same seed gives the same
// sequence on every platform, so headless runs repeat exactly.
#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace nf {

class Random {
 public:
  explicit Random(uint64_t seed = 0) { Seed(seed); }
  void Seed(uint64_t seed);

  // Uniform in [0, 1].
  float value();
  // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Uniform in [min, max].
  float Range(float min, float max);
  Vector3 insideUnitSphere();
  Vector3 onUnitSphere();

 private:
  uint32_t Next();
  uint32_t state_[4] = {};
};

}  // namespace nf
