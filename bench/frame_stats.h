// Frame-time figures the whole-frame benchmarks print: milliseconds, mean and percentile.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace nf::bench {

using Clock = std::chrono::steady_clock;

inline double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The value at `fraction` (0–1) of the sorted values, by the nearest-rank rule.
inline double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size())));
  return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

inline double Mean(const std::vector<double>& values) {
  double sum = 0;
  for (double v : values) sum += v;
  return sum / static_cast<double>(values.size());
}

}  // namespace nf::bench
