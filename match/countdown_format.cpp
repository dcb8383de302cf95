#include "match/countdown_format.h"

#include <cmath>
#include <cstdio>

namespace nf {

namespace {

std::string TwoDigits(float value) {
  char buffer[64];  // room for any float written without a fraction
  // Rounded as a double: every float the countdown holds fits, so the conversion is exact.
  std::snprintf(buffer, sizeof buffer, "%02.0f", std::round(static_cast<double>(value)));
  return buffer;
}

}  // namespace

CountdownParts SplitCountdown(float timeLeft) {
  // Whole seconds first: split before rounding, 59.6 s would show as "00:60".
  const float whole = std::round(timeLeft);
  const float mins = std::floor(whole / 60.0f);
  return {mins, whole - mins * 60.0f};
}

std::string FormatCountdown(float mins, float seconds) { return TwoDigits(mins) + ":" + TwoDigits(seconds); }

}  // namespace nf
