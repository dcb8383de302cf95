/*
 * Builds the shared window and then its renderer on the first call of Gl(), and keeps both in a
 * static pointer for later calls. A step that fails stores its reason in unavailable and returns
 * early, so a failed renderer still leaves the window set.
 */
#include "tests/engine/render/gl_test_context.h"

#include <cstdlib>

namespace nf::testing {

GlContext& Gl() {
  static GlContext* gl = [] {
    auto* context = new GlContext;
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
      context->unavailable = "no display (run under xvfb-run for the GL tests)";
      return context;
    }
    WindowDesc desc;
    desc.width = kGlWidth;
    desc.height = kGlHeight;
    desc.hidden = true;
    desc.vsync = false;
    Result<std::unique_ptr<Window>> window = Window::Create(desc);
    if (!window.ok()) {
      context->unavailable = window.message();
      return context;
    }
    context->window = std::move(*window);
    Result<std::unique_ptr<Renderer>> renderer = Renderer::Create();
    if (!renderer.ok()) {
      context->unavailable = renderer.message();
      return context;
    }
    context->renderer = std::move(*renderer);
    return context;
  }();
  return *gl;
}

}  // namespace nf::testing
