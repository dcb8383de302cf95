/*
 * Keeps a profile to one running game by holding an exclusive flock on a file beside it. The open
 * descriptor is the lock: Acquire passes it to a ProfileLock, whose destructor closes it. The
 * process id written in the file only serves the message a refused game shows.
 */
#include "engine/prefs/profile_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>

namespace nf {
namespace {

// The process id the holder wrote into the lock file, for the message; empty if none.
std::string ReadHolder(int fd) {
  std::array<char, 32> text{};
  const ssize_t bytes = pread(fd, text.data(), text.size() - 1, 0);
  if (bytes <= 0) return {};
  std::string holder(text.data(), static_cast<std::size_t>(bytes));
  while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
  return holder;
}

}  // namespace

std::filesystem::path ProfileLock::PathFor(const std::filesystem::path& profilePath) {
  std::filesystem::path lock = profilePath;
  lock += "-lock";
  return lock;
}

Result<std::unique_ptr<ProfileLock>> ProfileLock::Acquire(const std::filesystem::path& profilePath) {
  using Acquired = Result<std::unique_ptr<ProfileLock>>;
  const std::filesystem::path path = PathFor(profilePath);
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    return Acquired::Error("cannot open the profile's lock file " + path.string() + ": " + std::strerror(errno));
  }
  // The lock belongs to this open of the file, so a second store in the same process is refused
  // too.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, because ReadHolder and close may change errno.
    const int error = errno;
    const std::string holder = ReadHolder(fd);
    ::close(fd);
    if (error == EWOULDBLOCK) {
      return Acquired::Error("the profile " + profilePath.string() + " is in use by another running game" +
                             (holder.empty() ? std::string() : " (process " + holder + ")") +
                             "; close it first, or start this one with another --profile");
    }
    return Acquired::Error("cannot lock the profile " + profilePath.string() + " (" + path.string() +
                           "): " + std::strerror(error));
  }
  const std::string pid = std::to_string(getpid()) + "\n";
  // Written only once the lock is held, so a refused game leaves the holder's id alone. Without
  // the truncation, "87" written over "12345" would leave "45" on a second line.
  if (ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t written = pwrite(fd, pid.data(), pid.size(), 0);
  }
  return std::unique_ptr<ProfileLock>(new ProfileLock(fd));
}

ProfileLock::~ProfileLock() { ::close(fd_); }

}  // namespace nf
