// Cash arithmetic for the stored profile's "CurrentCash": rewards, prices and the free-cash
// video add to or take from a 32-bit balance. Called by the mission's outcome and the armory.
#pragma once

#include <cstdint>

namespace nf {

// cash + amount, saturated at INT32_MAX and INT32_MIN instead of overflowing. We saturate
// rather than refuse or wrap: a reward on a full balance leaves it full, a price on the
// deepest debt leaves it there, and a wrap would turn a rich player's reward into a debt.
int32_t AddCash(int32_t cash, int32_t amount);

}  // namespace nf
