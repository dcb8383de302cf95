/*
 * Turns each event into a line of JSON on the caller's thread and appends it to a file from a
 * worker thread, or from the caller's where there are no threads. LogEvent puts lines in a queue
 * under the mutex; the worker's Run swaps the whole queue out, writes it unlocked through
 * WriteBatch, then takes the lock again for the next round. Two running totals, lines queued and
 * lines written, let Flush know when its lines are done. The destructor drains the queue before it
 * closes the descriptor.
 */
#include "services/analytics/file_analytics_sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>

#include "engine/core/field_codec.h"
#include "engine/core/platform_threads.h"
#include "engine/core/file_kind.h"
#include "engine/prefs/player_prefs.h"

namespace nf {
namespace {

// UTC, ISO 8601 with milliseconds: "2024-05-01T12:00:00.123Z".
std::string WallTimeNow() {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  std::snprintf(text + length, sizeof text - length, ".%03dZ", static_cast<int>(millis));
  return text;
}

// Whether the file's last byte is something other than a line break (a torn line).
Result<bool> EndsInTornLine(int fd, const std::filesystem::path& path) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return Result<bool>::Error(path.string() + ": " + std::strerror(errno));
  // An empty file has no last byte, and the offset below would be -1.
  if (info.st_size == 0) return false;
  char last = '\n';
  if (pread(fd, &last, 1, info.st_size - 1) != 1)
    return Result<bool>::Error(path.string() + ": " + std::strerror(errno));
  return last != '\n';
}

}  // namespace

std::filesystem::path FileAnalyticsSink::DefaultPath() {
  return PlayerPrefs::DefaultPath().parent_path() / "analytics.jsonl";
}

std::string FileAnalyticsSink::NewSessionId() {
  std::random_device source;
  std::string id;
  constexpr char kHex[] = "0123456789abcdef";
  while (id.size() < 32) {
    // One draw of 32 bits gives eight hex digits, lowest four bits first, so four draws fill the
    // id.
    uint32_t bits = source();
    for (int i = 0; i < 8; ++i, bits >>= 4) id.push_back(kHex[bits & 0xF]);
  }
  return id;
}

Result<std::unique_ptr<FileAnalyticsSink>> FileAnalyticsSink::Open(const std::filesystem::path& path,
                                                                   std::string sessionId, Log& log) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) return Status::Error("analytics file " + path.string() + ": cannot create its folder: " + ec.message());
  if (Status kind = CheckRegularFileOrAbsent(path); !kind) return Status::Error("analytics file " + kind.message());
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return Status::Error("analytics file " + path.string() + ": cannot open it: " + std::strerror(errno));
  // The sink owns the descriptor from here, so the error returns below close it through the
  // destructor.
  std::unique_ptr<FileAnalyticsSink> sink(new FileAnalyticsSink(path, fd, std::move(sessionId), log));
  Result<bool> torn = EndsInTornLine(fd, path);
  if (!torn) return Status::Error("analytics file " + torn.message());
  if (*torn) {
    // Written directly, not queued: no event can have been logged yet, so the worker is idle and
    // this line break comes ahead of every record.
    if (Status ended = sink->WriteAll("\n"); !ended) return ended;
  }
  return sink;
}

FileAnalyticsSink::FileAnalyticsSink(std::filesystem::path path, int fd, std::string sessionId, Log& log)
    : path_(std::move(path)), fd_(fd), sessionId_(std::move(sessionId)), log_(log) {
  if constexpr (kPlatformHasThreads) worker_ = std::thread([this] { Run(); });
}

FileAnalyticsSink::~FileAnalyticsSink() {
  if (!worker_.joinable()) {
    WriteQueued();
    ::close(fd_);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so the worker cannot test the condition, miss the change and then sleep
    // through the notify.
    stopping_ = true;
  }
  wake_.notify_one();
  worker_.join();
  ::close(fd_);
}

void FileAnalyticsSink::LogEvent(std::string_view name) {
  Json record{{"name", name}, {"session", sessionId_}, {"time", WallTimeNow()}};
  // Bytes that are not valid UTF-8 are replaced instead of making dump throw. A line break inside
  // a name is escaped, so a record stays on one line.
  std::string line = record.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(line));
    ++linesQueued_;
  }
  wake_.notify_one();
}

void FileAnalyticsSink::Flush() {
  if (!worker_.joinable()) return WriteQueued();
  std::unique_lock lock(mutex_);
  // The target is fixed on entry, so events logged during the wait do not prolong it. With 5
  // queued and 3 written, it returns once a batch of 2 brings the count to 5.
  uint64_t target = linesQueued_;
  written_.wait(lock, [&] { return linesWritten_ >= target; });
}

void FileAnalyticsSink::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, with everything written
    // Taking the whole queue in one swap keeps the lock short, and LogEvent can go on queueing
    // during the write.
    std::vector<std::string> batch;
    batch.swap(queue_);
    lock.unlock();
    WriteBatch(batch);
    lock.lock();
  }
}

void FileAnalyticsSink::EndFrame(World&) {
  if (!worker_.joinable()) WriteQueued();
}

void FileAnalyticsSink::WriteQueued() {
  std::vector<std::string> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(queue_);
  }
  if (!batch.empty()) WriteBatch(batch);
}

void FileAnalyticsSink::WriteBatch(const std::vector<std::string>& batch) {
  std::string text;
  for (const std::string& line : batch) text += line;
  // A crash mid-write leaves whole lines and at most one torn line, the file's last.
  Status wrote = WriteAll(text);
  {
    std::lock_guard lock(mutex_);
    if (!wrote && !writeFailed_) {
      writeFailed_ = true;
      log_.Error("analytics: " + wrote.message() + "; later events may be lost");
    }
    // Counted even when the write failed; otherwise Flush would wait forever for lines that were
    // given up.
    linesWritten_ += batch.size();
  }
  written_.notify_all();
}

Status FileAnalyticsSink::WriteAll(const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
    // A signal interrupted the call before anything was written, so the same bytes are tried
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Status::Error("cannot write to " + path_.string() + ": " + std::strerror(errno));
    // A write may take only part of the text: if 60 of 100 bytes went out, the next pass starts at
    // byte 60 with 40 left.
    done += static_cast<size_t>(n);
  }
  return Status::Ok();
}

}  // namespace nf
