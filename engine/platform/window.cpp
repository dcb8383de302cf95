/*
 * Opens an SDL window with a GL context and turns SDL's event queue into PlatformEvents. Create
 * starts SDL's video, fits the requested size to the first display, then walks kContextRequests
 * until a window and a context both succeed; the returned Window owns both, and its destructor
 * releases them. PollEvents drains the queue and also opens and closes controllers, so that list
 * changes only while it is being called. Fullscreen and cursor state are asked of SDL each time
 * instead of being kept, apart from windowedSize_, which Create and SetFullscreen fill for the way
 * back out of fullscreen.
 */
#include "engine/platform/window.h"

#include "engine/platform/window_fit.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

namespace nf {
namespace {

// One attempt at a context: what to ask SDL for, the flavour to report when it works, and the name
// used in the failure text.
struct ContextRequest {
  GlFlavour flavour;
  int profile;
  int major;
  int minor;
  const char* label;
};

// Order is preference: Create stops at the first entry that works, so GLES is reached only after
// desktop GL has failed.
constexpr ContextRequest kContextRequests[] = {
    {GlFlavour::Desktop33, SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "GL 3.3 core"},
    {GlFlavour::Es30, SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "GLES 3.0"},
};

// Must run before SDL_CreateWindow, since the window's pixel format is chosen from these
// attributes. The reset comes first so nothing set for a failed request carries over into the
// next.
void RequestContext(const ContextRequest& request) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, request.profile);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, request.major);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, request.minor);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // The renderer draws into its own framebuffer with a depth buffer and only copies
  // the finished picture here, so the window needs none.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

MouseButton ButtonFromSdl(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    case SDL_BUTTON_X1: return MouseButton::Back;
    case SDL_BUTTON_X2: return MouseButton::Forward;
    default: return MouseButton::Left;
  }
}

// SDL gives touch positions and deltas as fractions of the window, 0 to 1 for a position, and they
// are passed on that way. Mouse positions differ: PollEvents converts those to pixels.
PlatformEvent FingerEvent(PlatformEventType type, const SDL_TouchFingerEvent& finger) {
  PlatformEvent event;
  event.type = type;
  event.fingerId = static_cast<std::int64_t>(finger.fingerId);
  event.position = {finger.x, finger.y};
  event.delta = {finger.dx, finger.dy};
  event.pressure = finger.pressure;
  return event;
}

// The usable area of the display `index`; zero when the system does not say.
glm::ivec2 UsableBounds(int index) {
  // FitWithin takes the zero returned on failure as unknown space and leaves the requested size
  // alone.
  SDL_Rect bounds{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(index, &bounds) != 0) return glm::ivec2(0);
  return {bounds.w, bounds.h};
}

PlatformEvent Simple(PlatformEventType type) {
  PlatformEvent event;
  event.type = type;
  return event;
}

}  // namespace

Result<std::unique_ptr<Window>> Window::Create(const WindowDesc& desc) {
  assert(desc.width > 0 && desc.height > 0);
  // SDL reads these when its video starts, before any thread of the game runs.
  if (!desc.desktopId.empty()) {
    // The last argument 0 means no overwrite, so a class already set in the environment stays.
    setenv("SDL_VIDEO_X11_WMCLASS", desc.desktopId.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", desc.desktopId.c_str(), 0);
  }
  // SDL counts subsystem starts, so this one needs exactly one matching quit: at the end of Create
  // when every request fails, otherwise in the destructor.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return Result<std::unique_ptr<Window>>::Error(
        std::string("window: cannot start video (SDL: ") + SDL_GetError() +
        "); no display? Set DISPLAY or run under xvfb-run");
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (desc.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  flags |= desc.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

  // Needs video running, because display bounds are unknown before that. No window exists yet to
  // ask which display it is on, so display 0 is used.
  const glm::ivec2 size = FitWithin({desc.width, desc.height}, UsableBounds(0));
  std::string failures;
  for (const ContextRequest& request : kContextRequests) {
    RequestContext(request);
    // Each request gets a window of its own, because one made for desktop GL attributes may not
    // suit a GLES context. Both failure branches add their reason to failures, so the final error
    // names every attempt.
    SDL_Window* window = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
    if (window == nullptr) {
      failures += std::string(failures.empty() ? "" : "; ") + request.label + ": " + SDL_GetError();
      continue;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
      failures += std::string(failures.empty() ? "" : "; ") + request.label + ": " + SDL_GetError();
      SDL_DestroyWindow(window);
      continue;
    }
    // From here the Window owns both handles, and destroying it also stops video.
    std::unique_ptr<Window> result(new Window(window, context, request.flavour));
    result->windowedSize_ = size;  // what leaving fullscreen gives back to a window opened fullscreen
    // A driver that refuses vsync still draws; the frame just is not paced.
    (void)result->SetVsync(desc.vsync);
    return Result<std::unique_ptr<Window>>(std::move(result));
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return Result<std::unique_ptr<Window>>::Error("window: no usable GL context (" + failures + ")");
}

Window::Window(SDL_Window* window, void* context, GlFlavour flavour)
    : window_(window), context_(context), flavour_(flavour) {}

Window::~Window() {
  // Controllers are closed while their subsystem still runs, and the context goes before the
  // window it was made for. Video stops last because both depend on it.
  for (void* controller : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
  if (controllersEnabled_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // The last SDL user shuts SDL down whole, which also closes its system bus connection.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

glm::ivec2 Window::Size() const {
  glm::ivec2 size;
  SDL_GetWindowSize(window_, &size.x, &size.y);
  return size;
}

glm::ivec2 Window::DrawableSize() const {
  glm::ivec2 size;
  SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
  return size;
}

Status Window::SetFullscreen(bool fullscreen) {
  // Besides saving work, this protects windowedSize_: a second request for fullscreen would
  // otherwise record the fullscreen size as the one to return to.
  if (fullscreen == Fullscreen()) return Status::Ok();
  if (fullscreen) windowedSize_ = Size();
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    return Status::Error(std::string("window: cannot ") + (fullscreen ? "enter" : "leave") + " fullscreen (SDL: " +
                         SDL_GetError() + ")");
  }
  // Without a window manager nothing gives the window its old size back.
  if (!fullscreen) SDL_SetWindowSize(window_, windowedSize_.x, windowedSize_.y);
  return Status::Ok();
}

// SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit, so this test also holds
// for the desktop mode used here.
bool Window::Fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void Window::SetSize(glm::ivec2 size) {
  glm::ivec2 fitted = FitWithin(size, UsableDisplaySize());
  SDL_SetWindowSize(window_, fitted.x, fitted.y);
}

glm::ivec2 Window::UsableDisplaySize() const {
  int index = SDL_GetWindowDisplayIndex(window_);
  // A negative index is SDL's failure value; the first display stands in, as in Create.
  return UsableBounds(index < 0 ? 0 : index);
}

Status Window::SetVsync(bool on) {
  if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0) {
    return Status::Error(std::string("window: cannot set vsync (SDL: ") + SDL_GetError() + ")");
  }
  return Status::Ok();
}

int Window::RefreshRate() const {
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(window_, &mode) != 0) return 0;
  return std::max(mode.refresh_rate, 0);
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

void Window::PollEvents(std::vector<PlatformEvent>& out) {
  // The UI is laid out in the drawable's pixels, which a high-density display makes
  // more than the window's screen coordinates: pointer positions are given in pixels.
  const glm::ivec2 size = Size();
  // A 1280x720 window with a 2560x1440 drawable gives (2, 2), so a click at (100, 50) is reported
  // at (200, 100). A window with an empty side uses 1 to avoid dividing by zero.
  const Vector2 pixelsPerPoint = size.x > 0 && size.y > 0 ? Vector2(DrawableSize()) / Vector2(size) : Vector2(1);
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    switch (e.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        out.push_back(Simple(PlatformEventType::Quit));
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        PlatformEvent event;
        event.type = e.type == SDL_KEYDOWN ? PlatformEventType::KeyDown : PlatformEventType::KeyUp;
        // The name comes from the keycode, which follows the keyboard layout, not from the key's
        // physical position.
        event.key = SDL_GetKeyName(e.key.keysym.sym);
        event.repeat = e.key.repeat != 0;
        out.push_back(std::move(event));
        break;
      }
      case SDL_MOUSEMOTION: {
        PlatformEvent event;
        event.type = PlatformEventType::MouseMotion;
        event.position = Vector2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)) * pixelsPerPoint;
        event.delta = {static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)};
        // SDL can make mouse events out of touches, marked with this id. The same touch also
        // arrives as finger events, so the flag lets a receiver avoid handling it twice.
        event.fromTouch = e.motion.which == SDL_TOUCH_MOUSEID;
        out.push_back(event);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        PlatformEvent event;
        event.type = e.type == SDL_MOUSEBUTTONDOWN ? PlatformEventType::MouseButtonDown
                                                   : PlatformEventType::MouseButtonUp;
        event.button = ButtonFromSdl(e.button.button);
        event.position = Vector2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)) * pixelsPerPoint;
        event.fromTouch = e.button.which == SDL_TOUCH_MOUSEID;
        out.push_back(event);
        break;
      }
      case SDL_MOUSEWHEEL: {
        PlatformEvent event;
        event.type = PlatformEventType::MouseWheel;
        // With reversed scrolling SDL negates the amounts and says so; multiplying by -1 undoes
        // it, so a flipped 1.5 becomes -1.5.
        float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        event.wheel = {e.wheel.preciseX * flip, e.wheel.preciseY * flip};
        event.fromTouch = e.wheel.which == SDL_TOUCH_MOUSEID;
        out.push_back(event);
        break;
      }
      case SDL_FINGERDOWN:
        out.push_back(FingerEvent(PlatformEventType::FingerDown, e.tfinger));
        break;
      case SDL_FINGERMOTION:
        out.push_back(FingerEvent(PlatformEventType::FingerMove, e.tfinger));
        break;
      case SDL_FINGERUP:
        out.push_back(FingerEvent(PlatformEventType::FingerUp, e.tfinger));
        break;
      case SDL_CONTROLLERDEVICEADDED:
        // For this event `which` is a device index, while on removal it is an instance id. Axis
        // and button events come only from opened controllers, and one that fails to open is not
        // listed.
        if (SDL_GameController* controller = SDL_GameControllerOpen(e.cdevice.which)) controllers_.push_back(controller);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        // The predicate runs once per entry and closes the handle just before its entry is
        // dropped, so no closed pointer stays behind for the destructor. A device that was never
        // opened matches nothing.
        std::erase_if(controllers_, [&](void* c) {
          auto* controller = static_cast<SDL_GameController*>(c);
          if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) != e.cdevice.which) return false;
          SDL_GameControllerClose(controller);
          return true;
        });
        break;
      case SDL_CONTROLLERAXISMOTION:
        // The number is cast without translation, so GamepadAxis relies on SDL's numbering; axes
        // past the count are dropped first. Buttons below work the same way.
        if (e.caxis.axis < kGamepadAxisCount) {
          PlatformEvent event = Simple(PlatformEventType::GamepadAxis);
          event.axis = static_cast<GamepadAxis>(e.caxis.axis);
          // SDL's range is -32768 to 32767, so the lowest value divides to about -1.00003 and is
          // clamped to -1.
          event.axisValue = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
          out.push_back(event);
        }
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        if (e.cbutton.button < kGamepadButtonCount) {
          PlatformEvent event = Simple(e.type == SDL_CONTROLLERBUTTONDOWN ? PlatformEventType::GamepadButtonDown
                                                                         : PlatformEventType::GamepadButtonUp);
          event.gamepadButton = static_cast<GamepadButton>(e.cbutton.button);
          out.push_back(event);
        }
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        out.push_back(Simple(PlatformEventType::FocusGained));
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        out.push_back(Simple(PlatformEventType::FocusLost));
        break;
      // Minimising can raise both focus loss and minimised, so receivers must accept FocusLost
      // twice in a row.
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          out.push_back(Simple(PlatformEventType::FocusGained));
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
          // A minimised window is away as an unfocused one is; focus comes back when it is restored.
          out.push_back(Simple(PlatformEventType::FocusLost));
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          // SIZE_CHANGED also follows size changes made by the program, such as SetSize, not just
          // the user's dragging. The numbers are the window's size in screen coordinates, not
          // drawable pixels.
          PlatformEvent event = Simple(PlatformEventType::Resized);
          event.width = e.window.data1;
          event.height = e.window.data2;
          out.push_back(event);
        }
        break;
      default:
        break;
    }
  }
}

Status Window::EnableGameControllers() {
  // A repeated call must not start the subsystem again, since the destructor stops it only once.
  if (controllersEnabled_) return Status::Ok();
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    return Status::Error(std::string("window: no game controllers (SDL: ") + SDL_GetError() + ")");
  }
  controllersEnabled_ = true;
  return Status::Ok();
}

Status Window::SetCursorLocked(bool locked) {
  if (SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE) != 0) {
    return Status::Error(std::string("window: cannot ") + (locked ? "lock" : "unlock") +
                         " the cursor (SDL: " + SDL_GetError() + ")");
  }
  return Status::Ok();
}

bool Window::CursorLocked() const { return SDL_GetRelativeMouseMode() == SDL_TRUE; }

void Window::SetCursorVisible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

// SDL_QUERY reads the state without changing it.
bool Window::CursorVisible() const { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

Status Window::OpenUrl(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) {
    return Status::Error("open link " + url + ": " + SDL_GetError());
  }
  return Status::Ok();
}

}  // namespace nf
