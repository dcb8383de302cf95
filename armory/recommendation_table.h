// The armory's recommendation table: for each mission number, the gun to take and the
// upgrade level (0–5, 0 = none) each of its five properties needs. Missions outside 1–50
// recommend gun 0 and require nothing.
#pragma once

#include <cstdint>

namespace nf {

struct Recommendation {
  int32_t gun = 0;
  int32_t scope = 0;
  int32_t range = 0;
  int32_t stability = 0;
  int32_t magzine = 0;
  int32_t damage = 0;
};

inline constexpr int32_t kRecommendationRows = 50;

Recommendation RecommendationFor(int32_t missionNo);

}  // namespace nf
