/*
 * Checks that adding to or taking from the cash gives the plain sum while it fits in 32 bits and
 * stops at the limit otherwise.
 */
#include "state/cash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace nf {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(AddCash, AddsAndSaturatesAtTheLimits) {
  struct Case {
    int32_t cash;
    int32_t amount;
    int32_t expected;
  };
  // Going below zero is allowed: 100 - 300 is -200. kMax + 1 stays at kMax, but kMax + kMin fits
  // and gives -1.
  const Case cases[] = {
      {0, 100, 100},
      {500, -300, 200},
      {100, -300, -200},
      {kMax - 1, 1, kMax},
      {kMax, 1, kMax},
      {kMax, kMax, kMax},
      {kMax, -1, kMax - 1},
      {kMin + 1, -1, kMin},
      {kMin, -1, kMin},
      {kMin, kMin, kMin},
      {kMin, 1, kMin + 1},
      {kMax, kMin, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AddCash(c.cash, c.amount), c.expected) << c.cash << " + " << c.amount;
  }
}

}  // namespace
}  // namespace nf
