// Conversions between the engine's vectors and Detour's float triples, the query
// filter that every navigation query and the crowd use, and points as error messages
// print them. Private to engine/navigation.
#pragma once

#include <DetourNavMeshQuery.h>

#include <cstdio>
#include <string>

#include "engine/core/math.h"

namespace nf {

inline Vector3 FromDetour(const float* v) { return {v[0], v[1], v[2]}; }

inline std::string Format(Vector3 v) {
  char text[96];
  std::snprintf(text, sizeof text, "(%g, %g, %g)", v.x, v.y, v.z);
  return text;
}

// Every walkable polygon, each at cost 1.
inline const dtQueryFilter& DefaultFilter() {
  static const dtQueryFilter filter;
  return filter;
}

}  // namespace nf
