// The one hidden window and GL context the GL tests of this program share: every test
// file that draws uses it, so the context current while a test draws is always the one
// its renderer was made in. Skipped where there is no display (./test runs xvfb-run).
#pragma once

#include <memory>
#include <string>

#include "engine/platform/window.h"
#include "engine/render/renderer.h"

namespace nf::testing {

inline constexpr int kGlWidth = 320;
inline constexpr int kGlHeight = 240;

struct GlContext {
  std::unique_ptr<Window> window;      // kGlWidth × kGlHeight, hidden, no vsync
  std::unique_ptr<Renderer> renderer;  // for tests that draw RenderFrames directly
  std::string unavailable;             // why there is no context, if there is none
};

// Made on first use and never torn down: unloading the GL driver at exit would make its
// own start-up allocations look leaked to the leak checker of sanitizer builds.
GlContext& Gl();

}  // namespace nf::testing
