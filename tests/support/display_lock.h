// DisplayLock: holds the display for one test that changes a window's size or fullscreen
// state. The tests run in parallel processes on one display server (xvfb-run around
// ctest), and with no window manager there a window going fullscreen while another one
// does may never get the display's size. A lock file per display, held with flock for the
// lock's lifetime, makes those tests take turns; the rest still run side by side.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace nf::testing {

class DisplayLock {
 public:
  DisplayLock() {
    const char* display = std::getenv("DISPLAY");
    std::string name = "nightfort-tests-display";
    for (const char* c = display ? display : ""; *c != '\0'; ++c) {
      name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    }
    const std::filesystem::path file = std::filesystem::temp_directory_path() / (name + ".lock");
    fd_ = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ >= 0) flock(fd_, LOCK_EX);  // without the file the test runs unguarded, as before
  }
  ~DisplayLock() {
    if (fd_ >= 0) close(fd_);  // closing lets the lock go
  }
  DisplayLock(const DisplayLock&) = delete;
  DisplayLock& operator=(const DisplayLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace nf::testing
