// The stored profile: int, float and string values under string keys, kept in memory and
// written to one SQLite file in a single transaction per commit. The engine opens it at
// start-up and commits it at the end of every frame, on scene change and on quit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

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

  // Writes every key changed (or deleted) since the last commit in one transaction. The engine
  // calls it at the end of every frame, on scene change and on quit. No-op when nothing changed.
  // Destroying the store drops changes not yet committed.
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

  PlayerPrefs(std::filesystem::path path, Log& log);
  Status Reconnect();
  Status WriteTransaction();
  void Store(std::string_view key, Value value);
  const Value* Find(std::string_view key) const;
  void ReportCommitFailure(const std::string& message);

  std::filesystem::path path_;
  Log& log_;
  std::unique_ptr<ProfileLock> lock_;  // held for the store's life
  std::unique_ptr<Connection> connection_;
  Cache cache_;
  // Keys set or deleted since the last successful commit; a deleted key is absent from cache_.
  std::unordered_set<std::string, KeyHash, std::equal_to<>> pending_;
  // Set when the file was replaced under us: the next commit rewrites the whole table.
  bool rewriteAll_ = false;
  // Message of the last failed commit, so a failure that repeats every frame logs once.
  std::string lastFailure_;
};

}  // namespace nf

// Commit failures (a full disk, a locked or removed file) never lose data: the transaction
// is rolled back, the changed keys stay pending and the next commit writes them again. The
// first failure of a run of identical failures is logged as one error line naming the file
// and SQLite's message; the commit that succeeds after it logs one info line. When the file
// was removed or replaced while open, the next commit opens the path afresh (moving a foreign
// file aside as Open does) and writes the whole cache to it, since the cache is what this run
// knows to be true.
