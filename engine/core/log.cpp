/*
 * Sends a line to stderr, an open file and a list in memory, each switched on by its own state.
 * One mutex guards that state and the output, so lines from different threads never interleave.
 * Captured returns a copy, which later writes leave alone.
 */
#include "engine/core/log.h"

#include <cstdio>

#include "engine/core/file_kind.h"

namespace nf {

void Log::Write(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  const char* prefix = level == LogLevel::Error ? "[error] " : "[info] ";
  if (echo_) {
    // A string_view need not end in a null byte, so the length is passed along.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
  }
  if (file_.is_open()) {
    file_ << prefix << text << '\n';
    // Flushed per line so that a later crash does not lose it.
    file_.flush();
  }
  if (capturing_) captured_.push_back({level, std::string(text)});
}

Status Log::OpenFile(const std::filesystem::path& path) {
  if (Status kind = CheckRegularFileOrAbsent(path); !kind) return Status::Error("the log file " + kind.message());
  std::error_code ec;
  // The error code only keeps this from throwing; a directory still absent makes the open below
  // fail.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::lock_guard lock(mutex_);
  file_.open(path, std::ios::app);
  if (!file_.is_open()) {
    return Status::Error("cannot open the log file " + path.string() + " for appending");
  }
  return Status::Ok();
}

void Log::SetEchoToStderr(bool echo) {
  std::lock_guard lock(mutex_);
  echo_ = echo;
}

void Log::StartCapture() {
  std::lock_guard lock(mutex_);
  capturing_ = true;
}

std::vector<LogLine> Log::Captured() const {
  std::lock_guard lock(mutex_);
  return captured_;
}

bool Log::Contains(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  for (const LogLine& line : captured_) {
    if (line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

void Log::ClearCaptured() {
  std::lock_guard lock(mutex_);
  captured_.clear();
}

}  // namespace nf
