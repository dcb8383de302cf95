// The log: information and error lines, echoed to stderr, appended to the --log file
// and, in tests, captured for inspection. Safe to call from any thread; ad networks
// and the analytics writer log from their workers.
#pragma once

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/status.h"

namespace nf {

enum class LogLevel { Info, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  void Info(std::string_view text) { Write(LogLevel::Info, text); }
  void Error(std::string_view text) { Write(LogLevel::Error, text); }
  void Write(LogLevel level, std::string_view text);

  // Appends every later line to the file (created with its directory if needed).
  Status OpenFile(const std::filesystem::path& path);
  void SetEchoToStderr(bool echo);

  // Keeps every later line in memory, for tests.
  void StartCapture();
  std::vector<LogLine> Captured() const;
  bool Contains(std::string_view fragment) const;
  void ClearCaptured();

 private:
  mutable std::mutex mutex_;
  bool echo_ = true;
  bool capturing_ = false;
  std::ofstream file_;
  std::vector<LogLine> captured_;
};

}  // namespace nf
