// Shared pieces of the profile store's tests: a temporary directory per test, a captured
// log, and raw SQLite access that looks at the file as an outside tool would.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"

namespace nf::test {

namespace fs = std::filesystem;

// A file that cannot be opened yields an empty string, the same as an empty file, so a caller to
// whom the difference matters has to check.
inline std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole content. The parent directory must exist, and the bytes are flushed when the
// stream closes on return.
inline void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A raw connection, as a tool outside the game would open the file.
class RawDatabase {
 public:
  explicit RawDatabase(const fs::path& path) {
    // Creates the file if it is missing, which lets tests build profiles from nothing.
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
  }
  ~RawDatabase() { sqlite3_close_v2(db_); }
  RawDatabase(const RawDatabase&) = delete;
  RawDatabase& operator=(const RawDatabase&) = delete;

  void Exec(const std::string& sql) {
    char* error = nullptr;
    // SQLite sets the message only on failure, hence the check for null before it is printed.
    EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << sql;
    sqlite3_free(error);
  }

  // Every row of the prefs table as "key|type|value".
  std::set<std::string> Rows() {
    std::set<std::string> rows;
    sqlite3_stmt* stmt = nullptr;
    // If this fails, stmt stays null; stepping it then returns no row and finalizing it does
    // nothing, so the result is an empty set.
    EXPECT_EQ(sqlite3_prepare_v2(db_, "SELECT key || '|' || type || '|' || value FROM prefs", -1, &stmt, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db_);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      // The text belongs to the statement and is valid only until the next step, so it is copied
      // into the set.
      rows.insert(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    }
    sqlite3_finalize(stmt);
    return rows;
  }

  // Returns an empty string if there is no prefs table.
  std::string TableSql() {
    sqlite3_stmt* stmt = nullptr;
    std::string sql;
    sqlite3_prepare_v2(db_, "SELECT sql FROM sqlite_master WHERE name = 'prefs'", -1, &stmt, nullptr);
    if (sqlite3_step(stmt) == SQLITE_ROW) sql = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    return sql;
  }

 private:
  sqlite3* db_ = nullptr;
};

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    // The random number keeps repeated or parallel runs of the same test apart.
    dir_ = fs::temp_directory_path() /
           ("nightfort-prefs-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
            "-" + std::to_string(random()));
    fs::create_directories(dir_);
    // Only the name is set here and no file is made; a test may point path_ elsewhere before it
    // calls OpenProfile.
    path_ = dir_ / "profile.sqlite3";
    log_.SetEchoToStderr(false);
    log_.StartCapture();
  }

  void TearDown() override {
    std::error_code ec;
    // Gives the owner full rights again in case a test took them away, as remove_all could not
    // empty the directory otherwise. The error codes keep the cleanup from throwing.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }

  // An error is recorded as a failure but does not stop the test, so callers must check for null
  // before using the store.
  std::unique_ptr<PlayerPrefs> OpenProfile() {
    Result<std::unique_ptr<PlayerPrefs>> prefs = PlayerPrefs::Open(path_, log_);
    EXPECT_TRUE(prefs.ok()) << (prefs.ok() ? "" : prefs.message());
    return prefs.ok() ? std::move(*prefs) : nullptr;
  }

  std::vector<std::string> ErrorLines() const {
    std::vector<std::string> lines;
    for (const LogLine& line : log_.Captured()) {
      if (line.level == LogLevel::Error) lines.push_back(line.text);
    }
    return lines;
  }

  // Files that Open moved aside: beside the profile, its name plus a suffix, companions excluded.
  std::vector<fs::path> MovedAside() const {
    std::vector<fs::path> moved;
    // The dot excludes the profile itself and its own "-wal" file. Only dir_ is searched, not its
    // subdirectories, so path_ must lie directly in it.
    const std::string prefix = path_.filename().string() + ".";
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      const bool companion = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
      if (name.starts_with(prefix) && !companion) moved.push_back(entry.path());
    }
    return moved;
  }

  fs::path dir_;
  fs::path path_;
  Log log_;
};

}  // namespace nf::test
