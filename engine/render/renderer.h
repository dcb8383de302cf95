// The forward renderer: draws a RenderFrame (cameras in depth order, lit and unlit
// meshes instanced by material and mesh, sky, particles and world-space UI, then the
// screen UI) into its own framebuffer, copies it to the window, and reads it back for
// screenshots and tests.
// The app's windowed loop owns one; headless runs never create it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/status.h"
#include "engine/render/render_frame.h"
#include "engine/render/render_stats.h"

namespace nf {

// A frame read back from the GPU.
struct FrameImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width × height × 4 bytes, top row first
  // RGBA of one pixel; x from the left, y from the top.
  Color Pixel(int x, int y) const;
};

class Renderer {
 public:
  // Needs a current GL 3.3 core or GLES 3.0 context (Window::Create makes one).
  static Result<std::unique_ptr<Renderer>> Create();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws `frame` into the renderer's framebuffer of `size` pixels (normally the window's
  // drawable size; an empty size, as of a minimised window, draws nothing). Keeps
  // nothing of the frame once it returns. Fails only if the driver refuses the buffers.
  Status Render(const RenderFrame& frame, glm::ivec2 size);
  // Copies the last frame to the current context's default framebuffer, scaled to
  // `drawableSize`; Window::Swap then shows it.
  void Present(glm::ivec2 drawableSize);
  // The last frame's pixels.
  FrameImage ReadPixels() const;
  // Writes the last frame as a PNG, top row first.
  Status Screenshot(const std::filesystem::path& path) const;

  const RenderStats& stats() const;
  // The GL driver in use, e.g. "llvmpipe (LLVM 15.0.6, 256 bits), 4.5 (Core Profile) Mesa 22.3.6".
  std::string Driver() const;

 private:
  struct Impl;
  explicit Renderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace nf
