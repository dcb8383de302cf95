// The program: builds the game session from the command line, runs its frames (in a
// window, or headless with a fixed frame time) until the frame limit, a quit or a
// fatal error, and prints the run report.
#pragma once

#include "app/game_session.h"
#include "app/options.h"

namespace nf {

int RunProgram(const Options& options);

}  // namespace nf
