// ProfileLock: one running game per profile. Two processes on one file would each commit
// from their own cache and overwrite the other's keys (a reward paid in one is lost when
// the other commits), so the second is refused at start. The lock is an advisory lock on
// "<profile>-lock" beside the file, held for the store's life and released by the kernel
// when the process ends, however it ends (a killed game leaves no stale lock behind).
#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/status.h"

namespace nf {

class ProfileLock {
 public:
  // Takes the lock of the profile at `profilePath` without waiting. Held by another
  // process (or another store of this one): an error naming the profile and the holder.
  static Result<std::unique_ptr<ProfileLock>> Acquire(const std::filesystem::path& profilePath);

  ~ProfileLock();
  ProfileLock(const ProfileLock&) = delete;  // owns the descriptor that holds the lock
  ProfileLock& operator=(const ProfileLock&) = delete;

  // "<profile>-lock".
  static std::filesystem::path PathFor(const std::filesystem::path& profilePath);

 private:
  explicit ProfileLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace nf
