/*
 * Adds in 64 bits, where two 32-bit values cannot overflow, then clamps: INT32_MAX + 1 stays
 * INT32_MAX.
 */
#include "state/cash.h"

#include <algorithm>
#include <limits>

namespace nf {

int32_t AddCash(int32_t cash, int32_t amount) {
  const int64_t sum = static_cast<int64_t>(cash) + amount;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace nf
