/*
 * Expands one seed into four 32-bit words and derives every result from Next. Floats, integers and
 * sphere points advance the same state, so an added or removed draw shifts all later results.
 */
#include "engine/core/random.h"

#include <cmath>

namespace nf {
namespace {

uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint32_t RotateLeft(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

void Random::Seed(uint64_t seed) {
  uint64_t x = seed;
  // SplitMix64 maps distinct inputs to distinct outputs, so a and b differ and the four words
  // cannot all be zero, a state Next would never leave.
  uint64_t a = SplitMix64(x);
  uint64_t b = SplitMix64(x);
  state_[0] = static_cast<uint32_t>(a);
  state_[1] = static_cast<uint32_t>(a >> 32);
  state_[2] = static_cast<uint32_t>(b);
  state_[3] = static_cast<uint32_t>(b >> 32);
}

// xoshiro128**: small, fast and identical everywhere.
uint32_t Random::Next() {
  uint32_t result = RotateLeft(state_[1] * 5, 7) * 9;
  uint32_t t = state_[1] << 9;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = RotateLeft(state_[3], 11);
  return result;
}

// Keeps 24 bits, which a float holds exactly; dividing by 2^24 - 1 makes 1 reachable.
float Random::value() { return static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened to 64 bits so that INT_MIN to INT_MAX does not overflow. The product's high half
  // scales the draw: in Range(1, 7) a draw of 0x80000000 gives offset 3, so 4.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  uint64_t offset = (static_cast<uint64_t>(Next()) * span) >> 32;
  return static_cast<int>(minInclusive + static_cast<int64_t>(offset));
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

Vector3 Random::insideUnitSphere() {
  while (true) {
    Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    // Corners of the cube are redrawn rather than pulled in, which keeps the density even; the
    // number of draws varies.
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vector3 Random::onUnitSphere() {
  while (true) {
    Vector3 p = insideUnitSphere();
    float length = glm::length(p);
    if (length > 1e-4f) return p / length;
  }
}

}  // namespace nf
