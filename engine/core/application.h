// Application: what the game asks of the program around it — the platform kind, the
// app's package identifier (from config), opening links, quitting, whether the window
// has focus, the active quality preset, and the player's frame-rate limit and vsync. The window platform supplies the link opener; headless runs log
// the links instead.
#pragma once

#include <functional>
#include <string>

namespace nf {

class Log;

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

class Application {
 public:
  explicit Application(Log& log) : log_(log) {}

  RuntimePlatform platform = DetectPlatform();
  // The app's package identifier, e.g. "com.example.nightfort".
  std::string identifier;
  bool isFocused = true;
  // Index of the active quality preset, 0 the lowest (low, medium, high).
  int qualityLevel = 2;
  // The player's frame-rate limit, which the window loop paces itself to instead of
  // Time::targetFrameRate: -1 none chosen, 0 unpaced, > 0 frames per second.
  int frameRateCap = -1;
  // Wait for the display's refresh on every frame shown (window runs).
  bool vsync = true;
  bool isMobilePlatform() const { return platform == RuntimePlatform::Android || platform == RuntimePlatform::IPhonePlayer; }

  // Opens `url` in the browser or store app; without a window it is logged.
  void OpenURL(const std::string& url);
  void SetUrlOpener(std::function<void(const std::string&)> opener) { urlOpener_ = std::move(opener); }

  // Ends the run after the current frame.
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  static RuntimePlatform DetectPlatform();

 private:
  Log& log_;
  std::function<void(const std::string&)> urlOpener_;
  bool quitRequested_ = false;
};

}  // namespace nf
