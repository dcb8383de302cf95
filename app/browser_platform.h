// The browser build's seams with the page (web/shell.html, web/pre.js): the frame loop
// that the browser drives, and the copy of the profile folder to IndexedDB after each
// commit. Elsewhere the window loop runs the frames and files are on disk already.
#pragma once

#include <functional>
#include <memory>

#include "app/game_session.h"

namespace nf {

#ifdef __EMSCRIPTEN__
// Hands the started session to the browser, which calls one frame per display refresh;
// when the run ends the page gets the run report and the profile is stored. Returns at once.
void RunInBrowser(std::unique_ptr<GameSession> session);
// Copies the profile folder (IDBFS) to IndexedDB; the page merges overlapping requests.
std::function<void()> ProfileStoredHook();
#else
inline std::function<void()> ProfileStoredHook() { return {}; }
#endif

}  // namespace nf
