// FileAnalyticsSink: the default analytics sink — one JSON line per event (name, session,
// wall time) appended to a file, queued by the frame and written by a worker, the rest at
// quit. Where the platform has no threads (the browser) the queue is written at the end
// of each frame instead. The program installs it; a crash can tear only the last line
// (ReadAnalyticsFile skips it).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/status.h"
#include "services/analytics/analytics_sink.h"

namespace nf {

class FileAnalyticsSink final : public AnalyticsSink {
 public:
  // analytics.jsonl next to the stored profile's default file, in the user data dir.
  static std::filesystem::path DefaultPath();
  // 32 hex digits from the system's random source; one per run.
  static std::string NewSessionId();

  // Opens `path` for appending, creating its directory and the file. A file that ends in
  // a torn line gets a line break first, so the next record starts on a line of its own.
  // The log must outlive the sink; write failures become one error line.
  static Result<std::unique_ptr<FileAnalyticsSink>> Open(const std::filesystem::path& path, std::string sessionId,
                                                         Log& log);
  ~FileAnalyticsSink() override;
  FileAnalyticsSink(const FileAnalyticsSink&) = delete;
  FileAnalyticsSink& operator=(const FileAnalyticsSink&) = delete;

  // Stamps the event with the wall time and queues its line; never waits for the disk.
  void LogEvent(std::string_view name) override;
  // Waits until every line queued so far is written.
  void Flush();
  // Without a worker: writes what the frame queued.
  void EndFrame(World&) override;

  const std::filesystem::path& path() const { return path_; }
  const std::string& sessionId() const { return sessionId_; }

 private:
  FileAnalyticsSink(std::filesystem::path path, int fd, std::string sessionId, Log& log);
  void Run();
  // Writes one batch of lines and counts them written (the lock not held).
  void WriteBatch(const std::vector<std::string>& batch);
  // Without a worker: writes the queue on the calling thread.
  void WriteQueued();
  // Writes the whole text or reports why not.
  Status WriteAll(const std::string& text);

  const std::filesystem::path path_;
  const int fd_;
  const std::string sessionId_;
  Log& log_;
  std::mutex mutex_;
  std::condition_variable wake_;     // lines were queued, or the sink stops
  std::condition_variable written_;  // the worker wrote a batch
  std::vector<std::string> queue_;
  uint64_t linesQueued_ = 0;
  uint64_t linesWritten_ = 0;  // written, or given up after a write error
  bool stopping_ = false;
  bool writeFailed_ = false;  // the error was logged once
  std::thread worker_;        // started last, once the fields above exist; none without threads
};

}  // namespace nf
