// The stored profile: int, float and string values under string keys, kept in memory and
// written to one SQLite file by the store's writer thread, a single transaction per commit.
// The engine opens it at start-up, hands the frame's changes to the writer at the end of
// every frame and on scene change, and commits it (waiting for the disk) on quit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/status.h"

namespace nf {

class ProfileLock;

class PlayerPrefs {
 public:
  // $XDG_DATA_HOME/nightfort/profile.sqlite3, or ~/.local/share/nightfort/profile.sqlite3.
  // A relative XDG_DATA_HOME is ignored; without HOME the path is relative to the working directory.
  static std::filesystem::path DefaultPath();

  // Opens the profile, creating its directory and file as needed. A file that is not a
  // database or has another schema is moved aside (renamed with a UTC timestamp suffix, its
  // -wal/-shm companions too), one error line names both paths, and the store starts empty.
  // A row whose value does not fit its type (text under an int, an int beyond 32 bits) is
  // left out with one error line: its key reads as its default, the rest is kept.
  // Error Results: a directory that cannot be created, a path that is a folder or a FIFO,
  // a file that cannot be opened, a new profile whose table cannot be written (a full disk),
  // and a profile another running game holds (see ProfileLock). The log must outlive the store.
  static Result<std::unique_ptr<PlayerPrefs>> Open(const std::filesystem::path& path, Log& log);

  ~PlayerPrefs();
  PlayerPrefs(const PlayerPrefs&) = delete;  // owns the connection
  PlayerPrefs& operator=(const PlayerPrefs&) = delete;

  // Reads and writes act on memory at once. A key stored with another type reads as the
  // default; writing a key the value (and type) it already holds is no change.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  void SetInt(std::string_view key, int value);
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  // NaN has no stored form (SQLite keeps no NaN): it is refused with an error line and the
  // key keeps its value.
  void SetFloat(std::string_view key, float value);
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);

  // Hands every key changed (or deleted) since the last hand-off to the writer thread and
  // returns at once. The writer commits what it was handed in one transaction, so the keys
  // of one hand-off (a purchase's cash, owned flag and total) reach the disk together or not
  // at all, and in the order they were handed: when the writer falls behind it folds the
  // hand-offs waiting for it into one transaction, which leaves the file as the profile was
  // at the last of them. A failed commit is retried at the next hand-off. The engine calls
  // it at the end of every frame and on scene change. True when the writer was given work.
  // While hand-offs keep coming the writer looks for them on its own, so the frame neither
  // waits nor wakes it; a hand-off is on disk a few tens of milliseconds later.
  // A platform without threads (the browser) has no writer: the hand-off commits at once.
  bool CommitInBackground();
  // Hands the changes over as CommitInBackground does and waits until the writer has
  // committed every change handed so far; the commit's result. The engine calls it on quit.
  // No-op when nothing changed. Destroying the store waits for the writer to finish what it
  // was handed and drops changes never handed over.
  Status Commit();
  // Commit for the last time: waits up to ten seconds for a lock another process holds,
  // since no later frame will retry.
  Status CommitBeforeQuit();
  // True when a key was changed or deleted since the last successful commit.
  bool HasPendingChanges() const;
  const std::filesystem::path& path() const;

 private:
  struct Connection;
  // Hashes std::string and std::string_view alike, so lookups by view do not allocate.
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept {
      return std::hash<std::string_view>{}(key);
    }
  };
  using Value = std::variant<int32_t, float, std::string>;
  using Cache = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

  using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;
  // Keys changed since some point, each with its new value, or without one when deleted.
  using Changes = std::unordered_map<std::string, std::optional<Value>, KeyHash, std::equal_to<>>;
  // What one transaction writes: a key with its value, or without one when it was deleted.
  using Batch = std::vector<std::pair<std::string, std::optional<Value>>>;

  PlayerPrefs(std::filesystem::path path, Log& log);
  void Store(std::string_view key, Value value);
  const Value* Find(std::string_view key) const;
  // Moves pending_ into inbox_; true when the writer has something to commit. Called with
  // mutex_ held.
  bool HandOverLocked();

  // The writer thread and what only it touches.
  void RunWriter();
  // One attempt at committing what was handed over, by the writer (or, without threads,
  // by the caller of a hand-off). Called with mutex_ held through `lock`.
  void CommitHandedOff(std::unique_lock<std::mutex>& lock);
  // Folds the hand-offs taken from inbox_ into handed_ and dirty_.
  void TakeChanges(Changes& changes);
  Status EnsureConnection();
  Status WriteTransaction(const Batch& batch, bool rewrite);
  void ReportCommitFailure(const std::string& message);

  std::filesystem::path path_;
  Log& log_;
  std::unique_ptr<ProfileLock> lock_;  // held for the store's life

  // The frame's side: every read and write acts on cache_; pending_ holds what changed
  // since the last hand-off (a deleted key is absent from cache_).
  Cache cache_;
  Changes pending_;

  // Shared between the frame and the writer, under mutex_.
  mutable std::mutex mutex_;
  std::condition_variable wake_;       // a hand-off the writer must be woken for, or the store stops
  std::condition_variable committed_;  // the writer finished an attempt
  // Hand-offs the writer has not taken yet, folded together in order. A hand-off to an
  // empty inbox swaps the frame's changes in whole, so it costs the frame no per-key work.
  Changes inbox_;
  // The writer's last attempt failed and left keys to write: the next hand-off retries them.
  bool unsettled_ = false;
  // The writer looks for hand-offs on its own while they keep coming; it needs no wake-up.
  bool writerPolling_ = false;
  uint64_t handOffs_ = 0;  // hand-offs that gave the writer something to commit
  uint64_t attempts_ = 0;  // the hand-offs covered by the writer's finished attempts
  Status lastResult_ = Status::Ok();
  int lockWaitMs_ = 0;  // how long the next attempt waits for another process's lock
  bool stopping_ = false;

  // The writer's own.
  std::unique_ptr<Connection> connection_;
  // The profile as of the last hand-off taken, and the keys of it not yet on disk.
  Cache handed_;
  KeySet dirty_;
  // Set when the file was replaced under us: the next commit rewrites the whole table.
  bool rewriteAll_ = false;
  Changes taken_;  // the inbox as the writer took it, kept for its buckets
  // Message of the last failed commit, so a failure that repeats every frame logs once.
  std::string lastFailure_;
  std::thread writer_;  // started last, once the fields above exist; none without threads
};

}  // namespace nf

// Commit failures (a full disk, a locked or removed file) never lose data: the transaction
// is rolled back, the changed keys stay dirty in the writer's copy and the next hand-off
// writes them again, with the newest values handed since. The
// first failure of a run of identical failures is logged as one error line naming the file
// and SQLite's message; the commit that succeeds after it logs one info line. When the file
// was removed or replaced while open, the next commit opens the path afresh (moving a foreign
// file aside as Open does) and writes the whole profile as last handed over to it, since that
// is what this run knows to be true.
