// The chase workload's fixed level, shared by the benchmarks that run it (chase, physics
// components, gun): its generator, its 500 boxes and its agents' spawn cells, exactly
// as other engines build them so that figures compare side by side.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace nf::bench {

inline constexpr int kBoxCount = 500;

// s <- s * 1664525 + 1013904223 (mod 2^32), and r = (s >> 8) / 2^24 in [0, 1).
struct WorkloadRandom {
  std::uint32_t s = 12345;
  double Next() {
    s = s * 1664525u + 1013904223u;
    return static_cast<double>(s >> 8) / 16777216.0;
  }
};

struct Box {
  double size[3];
  double center[3];
  Vector3 Size() const { return {float(size[0]), float(size[1]), float(size[2])}; }
  Vector3 Center() const { return {float(center[0]), float(center[1]), float(center[2])}; }
};

// Per box, in this order: size x, y, z (each 1 + 2r), centre x, z (each -48 + 96r);
// it stands on the floor, so its centre y is half its height.
inline std::vector<Box> MakeBoxes(WorkloadRandom& random) {
  std::vector<Box> boxes(kBoxCount);
  for (Box& box : boxes) {
    for (double& size : box.size) size = 1 + 2 * random.Next();
    box.center[0] = -48 + 96 * random.Next();
    box.center[2] = -48 + 96 * random.Next();
    box.center[1] = box.size[1] / 2;
  }
  return boxes;
}

inline bool InBoxFootprint(const std::vector<Box>& boxes, double x, double z, double margin) {
  return std::any_of(boxes.begin(), boxes.end(), [&](const Box& box) {
    return std::abs(x - box.center[0]) <= box.size[0] / 2 + margin &&
           std::abs(z - box.center[2]) <= box.size[2] / 2 + margin;
  });
}

// Spawn cells on a 1 m grid: per agent draw i = 5 + floor(90r), then j, again until the
// cell is free (its centre outside every box's footprint grown by 0.5 m) and unused.
inline std::vector<Vector3> SpawnPoints(WorkloadRandom& random, const std::vector<Box>& boxes, int count) {
  std::vector<bool> taken(100 * 100, false);
  std::vector<Vector3> points;
  while (static_cast<int>(points.size()) < count) {
    int i = 5 + static_cast<int>(std::floor(90 * random.Next()));
    int j = 5 + static_cast<int>(std::floor(90 * random.Next()));
    double x = -49.5 + i;
    double z = -49.5 + j;
    if (taken[static_cast<std::size_t>(i * 100 + j)] || InBoxFootprint(boxes, x, z, 0.5)) continue;
    taken[static_cast<std::size_t>(i * 100 + j)] = true;
    points.push_back({float(x), 0, float(z)});
  }
  return points;
}

}  // namespace nf::bench
