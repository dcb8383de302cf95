// The countdown label's text: whole minutes and the remaining seconds of the time left,
// each rounded to the nearest whole number and written with at least two digits. GamePlay
// writes it when a level is set up and every frame while the countdown runs.
#pragma once

#include <string>

namespace nf {

struct CountdownParts {
  float mins = 0;     // floor(time left / 60)
  float seconds = 0;  // floating-point remainder of the time left by 60
};

CountdownParts SplitCountdown(float timeLeft);

// m + ":" + s, each rounded half away from zero and zero-padded to two digits. The seconds
// are rounded, not truncated, so a remainder of 59.5 or more shows as 60.
std::string FormatCountdown(float mins, float seconds);

}  // namespace nf
