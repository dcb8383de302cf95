// The program: opens the log, the configuration and the stored profile, builds the
// world with every component type and engine system, runs frames (in a window, or
// headless with a fixed frame time) until the frame limit, a quit or a fatal error,
// and prints the run report.
#pragma once

#include "app/options.h"
#include "engine/script/script_player.h"

namespace nf {

inline constexpr int kExitOk = 0;
inline constexpr int kExitBadOptions = 2;
inline constexpr int kExitBadData = 3;  // a scene, prefab or config that cannot load; no profile folder
inline constexpr int kExitBadScript = kScriptErrorExitCode;  // a script line that does not parse or click

int RunProgram(const Options& options);

}  // namespace nf
