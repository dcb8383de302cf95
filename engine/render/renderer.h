// The forward renderer: draws a RenderFrame (cameras in depth order, lit and unlit
// meshes instanced by material and mesh, sky, particles and world-space UI, then the
// screen UI) into its own framebuffer, copies it to the window, and reads it back for
// screenshots and tests; or, when no frame needs reading back, straight into the window.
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

  // Draws `frame` at `size` pixels (normally the window's drawable size; an empty size,
  // as of a minimised window, draws nothing): into the renderer's framebuffer while
  // frames are readable, else into the current context's default framebuffer, which
  // must then be `size`. Keeps nothing of the frame once it returns. Fails only if the
  // driver refuses the buffers.
  Status Render(const RenderFrame& frame, glm::ivec2 size);
  // Copies the last readable frame to the current context's default framebuffer, scaled
  // to `drawableSize`; Window::Swap then shows it. Does nothing when the frame was drawn
  // there already.
  void Present(glm::ivec2 drawableSize);
  // Whether the frames drawn from now on stay readable after the swap (the default).
  // Drawing straight into the window instead spares a software rasteriser a full-screen
  // copy every frame, but leaves ReadPixels and Screenshot nothing to read.
  void SetFramesReadable(bool readable);
  // The last frame's pixels; none when frames are not readable.
  FrameImage ReadPixels() const;
  // Writes the last frame as a PNG, top row first; an error when frames are not readable.
  Status Screenshot(const std::filesystem::path& path) const;

  const RenderStats& stats() const;
  // The GL driver in use, e.g. "llvmpipe (LLVM 15.0.6, 256 bits), 4.5 (Core Profile) Mesa 22.3.6".
  std::string Driver() const;
  // The context's shader capability as a shader model × 10: desktop GL 4.3 and later 50,
  // GL 4.0–4.2 46, GL 3.3 40; GLES 3.1 and later 45, GLES 3.0 35.
  int ShaderLevel() const;

 private:
  struct Impl;
  explicit Renderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace nf
