// The program's window and its GL context (GL 3.3 core, or GLES 3.0 where desktop GL is
// missing), the cursor, and the system's events as plain PlatformEvent structs. The app
// creates one Window for a windowed run; the renderer draws into its current context.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/status.h"
#include "engine/platform/platform_event.h"

struct SDL_Window;

namespace nf {

struct WindowDesc {
  std::string title = "Nightfort";  // caption of the window
  int width = 1280;                 // client area in screen coordinates, > 0; a size larger
  int height = 720;                 // than the display's usable area shrinks to fit it
  bool vsync = true;                // wait for the display's refresh on Swap
  bool resizable = true;            // the user may drag the window's size
  bool fullscreen = false;          // borderless desktop-sized window
  bool hidden = false;              // never shown (offscreen tests and benchmarks)
  // The window's class (X11) and application id (Wayland), by which a desktop matches the
  // window to its desktop entry; empty keeps SDL's default (the binary's name). A class
  // set in SDL_VIDEO_X11_WMCLASS or SDL_VIDEO_WAYLAND_WMCLASS wins.
  std::string desktopId;
};

// Which kind of GL context the window got.
enum class GlFlavour { Desktop33, Es30 };

class Window {
 public:
  // Opens the window and makes its GL context current. Fails with a message (never a
  // crash) when there is no display or the driver has neither GL 3.3 core nor GLES 3.0.
  static Result<std::unique_ptr<Window>> Create(const WindowDesc& desc);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  glm::ivec2 Size() const;          // client area in screen coordinates
  glm::ivec2 DrawableSize() const;  // client area in pixels (larger on high-density displays)
  GlFlavour Flavour() const { return flavour_; }

  // Fullscreen: a borderless window covering the display it is on. Leaving it restores
  // the window's last windowed size.
  Status SetFullscreen(bool fullscreen);
  bool Fullscreen() const;
  // The windowed client area, shrunk to the display's usable area when larger.
  void SetSize(glm::ivec2 size);
  // The usable area (without panels) of the display the window is on, in screen coordinates.
  glm::ivec2 UsableDisplaySize() const;

  Status SetVsync(bool on);
  // The refresh rate of the display the window is on, in Hz; 0 where the system does not say.
  int RefreshRate() const;
  void Swap();  // shows the frame drawn into the default framebuffer

  // Appends every event that arrived since the last call, in arrival order. Game
  // controllers, once enabled, are opened as they appear, through SDL's game-controller
  // mapping.
  void PollEvents(std::vector<PlatformEvent>& out);
  // Starts listening to game controllers (a window the player plays in; windows that only
  // draw leave them alone). Failing, the game plays on with keyboard, mouse and touch.
  Status EnableGameControllers();

  // Locked: the cursor is hidden and held in place, and motion arrives as deltas only.
  Status SetCursorLocked(bool locked);
  bool CursorLocked() const;
  void SetCursorVisible(bool visible);
  bool CursorVisible() const;

  // Opens a link in the system's browser. Needs no window; fails with SDL's reason.
  static Status OpenUrl(const std::string& url);

 private:
  Window(SDL_Window* window, void* context, GlFlavour flavour);

  SDL_Window* window_;
  void* context_;  // SDL_GLContext
  GlFlavour flavour_;
  std::vector<void*> controllers_;  // SDL_GameController, opened as they are plugged in
  bool controllersEnabled_ = false;
  glm::ivec2 windowedSize_{0};  // the size before fullscreen, given back when it ends
};

}  // namespace nf
