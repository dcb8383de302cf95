// The countdown label's text: the time left rounded to the nearest whole second (halves
// away from zero), then split into minutes and seconds, each written with at least two
// digits, so the seconds run 00–59. GamePlay writes it when a level is set up and every
// frame while the countdown runs.
#pragma once

#include <string>

namespace nf {

struct CountdownParts {
  float mins = 0;     // whole minutes of the rounded time left
  float seconds = 0;  // whole seconds left over, 0–59
};

CountdownParts SplitCountdown(float timeLeft);

// m + ":" + s, each rounded half away from zero and zero-padded to two digits.
std::string FormatCountdown(float mins, float seconds);

}  // namespace nf
