// Whether this platform runs threads of the game's own. The browser build has none (a
// page on plain static hosting gets no shared memory), so the work that elsewhere runs on
// a worker — the ad networks' clock, the analytics writer — runs on the main thread there.
#pragma once

namespace nf {

#ifdef __EMSCRIPTEN__
inline constexpr bool kPlatformHasThreads = false;
#else
inline constexpr bool kPlatformHasThreads = true;
#endif

}  // namespace nf
