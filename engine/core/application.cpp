/*
 * Passes links to the installed opener or else logs them, and picks the platform at compile time,
 * with Linux as the fallback.
 */
#include "engine/core/application.h"

#include "engine/core/log.h"

namespace nf {

void Application::OpenURL(const std::string& url) {
  if (urlOpener_) {
    urlOpener_(url);
  } else {
    log_.Info("Open URL: " + url);
  }
}

RuntimePlatform Application::DetectPlatform() {
#if defined(__ANDROID__)
  return RuntimePlatform::Android;
#elif defined(_WIN32)
  return RuntimePlatform::WindowsPlayer;
#elif defined(__APPLE__)
  return RuntimePlatform::OSXPlayer;
#else
  return RuntimePlatform::LinuxPlayer;
#endif
}

}  // namespace nf
