#include "engine/prefs/player_prefs.h"

#include <sqlite3.h>

#include <array>
#include <bit>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/file_kind.h"
#include "engine/core/platform_threads.h"
#include "engine/prefs/profile_lock.h"

namespace nf {

static_assert(sizeof(int) == sizeof(int32_t), "profile ints are 32-bit");

namespace {

namespace fs = std::filesystem;

constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, "
    "type TEXT NOT NULL CHECK(type IN ('int','float','string')), value NOT NULL);";

// Files SQLite keeps beside the database; they belong to it and move with it.
constexpr std::array<const char*, 3> kCompanionSuffixes = {"-wal", "-shm", "-journal"};

// How long a commit waits for another process that holds the write lock. Short, because
// quitting waits for the writer; a failed commit is retried at the next hand-off.
constexpr int kBusyTimeoutMs = 250;
// The commit at quit has no next frame to retry in: it waits this long for a lock that an
// outside tool (a backup, a query in the sqlite3 shell) holds, then reports the failure.
constexpr int kQuitBusyTimeoutMs = 10'000;

// While the game keeps handing changes over, the writer looks for the next hand-off this
// often instead of being woken for each one (waking it costs the frame a system call), and
// goes to sleep after this many looks that found nothing. A hand-off reaches the disk at
// most one period plus its commit after the frame that made it.
constexpr std::chrono::milliseconds kWriterPollPeriod{20};
constexpr int kWriterPollsBeforeSleep = 50;

// A move-aside name already in use gets a counter; past this many the move gives up.
constexpr int kMaxMoveAsideAttempts = 1000;

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
  fs::path result = path;
  result += suffix;
  return result;
}

// SQLite's message for the last failure on this connection.
std::string SqliteMessage(sqlite3* db) { return db != nullptr ? sqlite3_errmsg(db) : "out of memory"; }

// Errors that say the bytes are not a usable database, as opposed to the system failing.
bool IsForeignFileError(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// One statement run to completion for inspection and set-up; finalized on scope exit.
class Query {
 public:
  Query(sqlite3* db, const char* sql) { code_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Query() { sqlite3_finalize(stmt_); }
  Query(const Query&) = delete;  // owns the statement
  Query& operator=(const Query&) = delete;

  // True while a row is available; afterwards code() tells SQLITE_DONE from a failure.
  bool Next() {
    if (code_ != SQLITE_OK && code_ != SQLITE_ROW) return false;
    code_ = sqlite3_step(stmt_);
    return code_ == SQLITE_ROW;
  }
  bool Done() const { return code_ == SQLITE_DONE; }
  int code() const { return code_; }
  sqlite3_stmt* stmt() const { return stmt_; }
  int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
  std::string Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    const int bytes = sqlite3_column_bytes(stmt_, column);
    return text != nullptr ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int code_ = SQLITE_OK;
};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// "20250314T093000Z": the current UTC time, for the names of moved-aside files.
std::string UtcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  std::array<char, 32> text{};
  const std::size_t length = std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%SZ", &utc);
  return std::string(text.data(), length);
}

// Renames the file and its companions to one free timestamped name beside it.
Result<fs::path> MoveAside(const fs::path& path) {
  const std::string stamp = UtcStamp();
  std::optional<fs::path> target;
  for (int attempt = 0; attempt < kMaxMoveAsideAttempts && !target; ++attempt) {
    std::string stampSuffix = "." + stamp;
    if (attempt > 0) stampSuffix.append("-").append(std::to_string(attempt));
    fs::path candidate = WithSuffix(path, stampSuffix);
    std::error_code ec;
    bool taken = fs::exists(fs::symlink_status(candidate, ec));
    for (const char* suffix : kCompanionSuffixes) {
      taken = taken || fs::exists(fs::symlink_status(WithSuffix(candidate, suffix), ec));
    }
    if (!taken) target = std::move(candidate);
  }
  if (!target) {
    return Result<fs::path>::Error("cannot move the profile " + path.string() +
                                   " aside: every name " + path.string() + "." + stamp +
                                   "[-N] is taken; remove old copies");
  }
  std::error_code ec;
  fs::rename(path, *target, ec);
  if (ec) {
    return Result<fs::path>::Error("cannot move the profile " + path.string() + " aside to " +
                                   target->string() + ": " + ec.message());
  }
  for (const char* suffix : kCompanionSuffixes) {
    const fs::path companion = WithSuffix(path, suffix);
    if (!fs::exists(fs::symlink_status(companion, ec))) continue;
    fs::rename(companion, WithSuffix(*target, suffix), ec);
    if (ec) {
      return Result<fs::path>::Error("cannot move " + companion.string() + " aside to " +
                                     WithSuffix(*target, suffix).string() + ": " + ec.message());
    }
  }
  return *target;
}

}  // namespace

// One open SQLite connection to the profile file and its prepared statements.
struct PlayerPrefs::Connection {
  // What the bytes at the path turned out to be.
  enum class Verdict { Empty, Profile, Foreign };

  ~Connection() {
    for (sqlite3_stmt* stmt : {begin, commit, rollback, upsert, remove, removeAll}) {
      sqlite3_finalize(stmt);
    }
    sqlite3_close_v2(db);
  }

  // Opens the profile file, creating the directory and file as needed. Rows of an existing
  // profile are added to *rows; a foreign file is moved aside and replaced by an empty one.
  static Result<std::unique_ptr<Connection>> Open(const fs::path& path, Log& log, Cache* rows);

  // Sets how long a statement waits for another connection's lock.
  void WaitForLocks(int milliseconds) const { sqlite3_busy_timeout(db, milliseconds); }

  // True when the file at the path is no longer the one this connection has open.
  bool FileHasMoved() const {
    int moved = 0;
    return sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
  }

  // Runs a prepared statement to completion and resets it; SQLite's code.
  static int Run(sqlite3_stmt* stmt) {
    const int code = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return code == SQLITE_ROW ? SQLITE_DONE : code;
  }

  int Upsert(const std::string& key, const Value& value) const {
    sqlite3_bind_text64(upsert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    switch (value.index()) {
      case 0:
        sqlite3_bind_text(upsert, 2, "int", -1, SQLITE_STATIC);
        sqlite3_bind_int64(upsert, 3, std::get<0>(value));
        break;
      case 1:
        sqlite3_bind_text(upsert, 2, "float", -1, SQLITE_STATIC);
        sqlite3_bind_double(upsert, 3, static_cast<double>(std::get<1>(value)));
        break;
      default: {
        const std::string& text = std::get<2>(value);
        sqlite3_bind_text(upsert, 2, "string", -1, SQLITE_STATIC);
        sqlite3_bind_text64(upsert, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        break;
      }
    }
    return Run(upsert);
  }

  int Remove(const std::string& key) const {
    sqlite3_bind_text64(remove, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    return Run(remove);
  }

  // The connection and the statements a commit runs, prepared once by Configure.
  sqlite3* db = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;

 private:
  static Result<std::unique_ptr<Connection>> Connect(const fs::path& path);
  // Rows that do not fit their type are left out of *rows, each described in *badRows.
  Result<Verdict> Inspect(const fs::path& path, Cache* rows, std::string* reason, std::vector<std::string>* badRows);
  Status Configure(const fs::path& path, Verdict verdict);
};

Result<std::unique_ptr<PlayerPrefs::Connection>> PlayerPrefs::Connection::Connect(const fs::path& path) {
  auto connection = std::make_unique<Connection>();
  const int code = sqlite3_open_v2(path.c_str(), &connection->db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (code != SQLITE_OK) {
    return Result<std::unique_ptr<Connection>>::Error("cannot open the profile " + path.string() +
                                                      ": " + SqliteMessage(connection->db));
  }
  if (sqlite3_db_readonly(connection->db, "main") == 1) {
    return Result<std::unique_ptr<Connection>>::Error(
        "cannot open the profile " + path.string() + " for writing; check its permissions");
  }
  sqlite3_busy_timeout(connection->db, kBusyTimeoutMs);
  // Until the file is known to be a profile, closing must not fold a write-ahead log into
  // it: a foreign file is moved aside with its bytes as they were.
  sqlite3_db_config(connection->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  return connection;
}

Result<PlayerPrefs::Connection::Verdict> PlayerPrefs::Connection::Inspect(const fs::path& path, Cache* rows,
                                                                          std::string* reason,
                                                                          std::vector<std::string>* badRows) {
  auto failed = [&](const Query& query) -> Result<Verdict> {
    if (IsForeignFileError(query.code())) {
      *reason = SqliteMessage(db);
      return Verdict::Foreign;
    }
    return Result<Verdict>::Error("cannot read the profile " + path.string() + ": " + SqliteMessage(db));
  };
  auto foreign = [&](std::string why) -> Result<Verdict> {
    *reason = std::move(why);
    return Verdict::Foreign;
  };

  Query objects(db, "SELECT count(*), coalesce(sum(type = 'table' AND name = 'prefs'), 0) FROM sqlite_master");
  if (!objects.Next()) return failed(objects);
  if (objects.Int(0) == 0) return Verdict::Empty;
  if (objects.Int(1) == 0) return foreign("it has no prefs table");

  Query check(db, "PRAGMA quick_check");
  if (!check.Next()) return failed(check);
  if (check.Text(0) != "ok") return foreign("its integrity check failed: " + check.Text(0));

  struct Column {
    const char* name;
    const char* declaredType;
    int64_t notNull;
    int64_t primaryKey;
  };
  constexpr std::array<Column, 3> kColumns = {{{"key", "TEXT", 1, 1}, {"type", "TEXT", 1, 0}, {"value", "", 1, 0}}};
  Query columns(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs') ORDER BY cid");
  std::size_t count = 0;
  while (columns.Next()) {
    const bool fits = count < kColumns.size() && columns.Text(0) == kColumns[count].name &&
                      EqualsIgnoringCase(columns.Text(1), kColumns[count].declaredType) &&
                      columns.Int(2) == kColumns[count].notNull && columns.Int(3) == kColumns[count].primaryKey;
    if (!fits) break;
    ++count;
  }
  if (!columns.Done() && columns.code() != SQLITE_ROW) return failed(columns);
  if (columns.code() == SQLITE_ROW || count != kColumns.size()) {
    return foreign("its prefs table is not (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL)");
  }

  Query all(db, "SELECT key, type, value FROM prefs");
  while (all.Next()) {
    sqlite3_stmt* row = all.stmt();
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
      badRows->push_back("a row whose key " + all.Text(0) + " is not text is left out");
      continue;
    }
    std::string key = all.Text(0);
    const std::string type = all.Text(1);
    const int storage = sqlite3_column_type(row, 2);
    if (type == "int" && storage == SQLITE_INTEGER) {
      const int64_t value = sqlite3_column_int64(row, 2);
      if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
        badRows->push_back("the int under key '" + key + "' is outside 32 bits; the key reads as its default");
        continue;
      }
      rows->insert_or_assign(std::move(key), Value(std::in_place_index<0>, static_cast<int32_t>(value)));
    } else if (type == "float" && storage == SQLITE_FLOAT) {
      const double value = sqlite3_column_double(row, 2);
      if (std::isfinite(value) && std::fabs(value) > static_cast<double>(FLT_MAX)) {
        badRows->push_back("the float under key '" + key + "' is outside the 32-bit range; the key reads as its default");
        continue;
      }
      rows->insert_or_assign(std::move(key), Value(std::in_place_index<1>, static_cast<float>(value)));
    } else if (type == "string" && storage == SQLITE_TEXT) {
      rows->insert_or_assign(std::move(key), Value(std::in_place_index<2>, all.Text(2)));
    } else {
      badRows->push_back("the value under key '" + key + "' does not fit its type '" + type +
                         "'; the key reads as its default");
    }
  }
  if (!all.Done()) return failed(all);
  return Verdict::Profile;
}

Status PlayerPrefs::Connection::Configure(const fs::path& path, Verdict verdict) {
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  auto failure = [&](std::string_view what) {
    return Status::Error("cannot " + std::string(what) + " the profile " + path.string() + ": " + SqliteMessage(db));
  };
  {
    Query journal(db, "PRAGMA journal_mode=WAL");
    if (!journal.Next()) return failure("set the journal mode of");
    if (!EqualsIgnoringCase(journal.Text(0), "wal")) {
      return Status::Error("the profile " + path.string() + " cannot use a write-ahead log (journal mode stays '" +
                           journal.Text(0) + "'); keep it on a local file system");
    }
  }
  if (sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return failure("set synchronous writes for");
  }
  if (verdict == Verdict::Empty) {
    if (sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK) return failure("create the prefs table in");
    // The table must be in the file itself, not only in the write-ahead log: a full disk
    // can accept the log's frames and then fail the file, and a game played on would
    // fail every commit after. So the new profile is checkpointed at once and checked.
    int logFrames = 0;
    int copiedFrames = 0;
    const int code = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &copiedFrames);
    std::error_code ec;
    const std::uintmax_t bytes = fs::file_size(path, ec);
    if (code != SQLITE_OK || ec || bytes == 0) {
      return Status::Error("cannot create the profile " + path.string() + ": " +
                           (code != SQLITE_OK ? SqliteMessage(db) : std::string("the file stays empty")) +
                           " (is the disk full or the folder read-only?)");
    }
  }
  const std::array<std::pair<sqlite3_stmt**, const char*>, 6> statements = {{
      {&begin, "BEGIN IMMEDIATE"},
      {&commit, "COMMIT"},
      {&rollback, "ROLLBACK"},
      {&upsert,
       "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
       "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
      {&remove, "DELETE FROM prefs WHERE key = ?1"},
      {&removeAll, "DELETE FROM prefs"},
  }};
  for (const auto& [stmt, sql] : statements) {
    if (sqlite3_prepare_v2(db, sql, -1, stmt, nullptr) != SQLITE_OK) return failure("prepare statements for");
  }
  return Status::Ok();
}

Result<std::unique_ptr<PlayerPrefs::Connection>> PlayerPrefs::Connection::Open(const fs::path& path, Log& log,
                                                                               Cache* rows) {
  using Opened = Result<std::unique_ptr<Connection>>;
  if (path.has_parent_path()) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
      return Opened::Error("cannot create the profile directory " + path.parent_path().string() + ": " +
                           ec.message());
    }
  }
  Opened connection = Connect(path);
  if (!connection) return connection;
  std::string reason;
  Cache loaded;
  std::vector<std::string> badRows;
  Result<Verdict> verdict = (*connection)->Inspect(path, &loaded, &reason, &badRows);
  if (!verdict) return verdict.status();
  if (*verdict == Verdict::Profile) {
    for (const std::string& badRow : badRows) {
      log.Error("the profile " + path.string() + ": " + badRow + "; the rest of the profile is kept");
    }
  }
  if (*verdict == Verdict::Foreign) {
    connection->reset();
    Result<fs::path> moved = MoveAside(path);
    if (!moved) return moved.status();
    log.Error("the profile " + path.string() + " is not a profile (" + reason + "); moved it to " +
              moved->string() + " and started from defaults");
    connection = Connect(path);
    if (!connection) return connection;
    verdict = Verdict::Empty;
  }
  Status configured = (*connection)->Configure(path, *verdict);
  if (!configured) return configured;
  if (rows != nullptr) rows->merge(loaded);
  return connection;
}

PlayerPrefs::PlayerPrefs(std::filesystem::path path, Log& log) : path_(std::move(path)), log_(log) {}

PlayerPrefs::~PlayerPrefs() {
  if (!writer_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  writer_.join();
}

std::filesystem::path PlayerPrefs::DefaultPath() {
  // The XDG rule: a relative XDG_DATA_HOME is ignored. Without HOME the working directory stands in.
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  fs::path base;
  if (dataHome != nullptr && fs::path(dataHome).is_absolute()) {
    base = dataHome;
  } else {
    const char* home = std::getenv("HOME");
    base = (home != nullptr && *home != '\0' ? fs::path(home) : fs::path()) / ".local" / "share";
  }
  return base / "nightfort" / "profile.sqlite3";
}

Result<std::unique_ptr<PlayerPrefs>> PlayerPrefs::Open(const std::filesystem::path& path, Log& log) {
  if (Status kind = CheckRegularFileOrAbsent(path); !kind) return Status::Error("the profile " + kind.message());
  if (path.has_parent_path()) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
      return Status::Error("cannot create the profile directory " + path.parent_path().string() + ": " + ec.message());
    }
  }
  Result<std::unique_ptr<ProfileLock>> lock = ProfileLock::Acquire(path);
  if (!lock) return lock.status();
  std::unique_ptr<PlayerPrefs> prefs(new PlayerPrefs(path, log));
  prefs->lock_ = std::move(*lock);
  Result<std::unique_ptr<Connection>> connection = Connection::Open(path, log, &prefs->cache_);
  if (!connection) return connection.status();
  prefs->connection_ = std::move(*connection);
  prefs->handed_ = prefs->cache_;
  prefs->lockWaitMs_ = kBusyTimeoutMs;
  if constexpr (kPlatformHasThreads) prefs->writer_ = std::thread([store = prefs.get()] { store->RunWriter(); });
  return prefs;
}

const PlayerPrefs::Value* PlayerPrefs::Find(std::string_view key) const {
  const auto it = cache_.find(key);
  return it != cache_.end() ? &it->second : nullptr;
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) const {
  const Value* value = Find(key);
  const int32_t* stored = value != nullptr ? std::get_if<0>(value) : nullptr;
  return stored != nullptr ? *stored : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) const {
  const Value* value = Find(key);
  const float* stored = value != nullptr ? std::get_if<1>(value) : nullptr;
  return stored != nullptr ? *stored : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) const {
  const Value* value = Find(key);
  const std::string* stored = value != nullptr ? std::get_if<2>(value) : nullptr;
  return stored != nullptr ? *stored : std::string(defaultValue);
}

bool PlayerPrefs::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void PlayerPrefs::SetInt(std::string_view key, int value) { Store(key, Value(std::in_place_index<0>, value)); }

void PlayerPrefs::SetFloat(std::string_view key, float value) {
  if (std::isnan(value)) {
    log_.Error("refused to store NaN under the profile key '" + std::string(key) + "' in " + path_.string() +
               ": SQLite stores no NaN; the key keeps its value");
    return;
  }
  Store(key, Value(std::in_place_index<1>, value));
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  Store(key, Value(std::in_place_index<2>, std::string(value)));
}

void PlayerPrefs::Store(std::string_view key, Value value) {
  auto it = cache_.find(key);
  if (it == cache_.end()) {
    it = cache_.emplace(std::string(key), std::move(value)).first;
  } else {
    // Floats compare by bit pattern, so -0.0 replaces 0.0.
    const bool same = it->second.index() == value.index() &&
                      (value.index() == 1 ? std::bit_cast<uint32_t>(std::get<1>(it->second)) ==
                                                std::bit_cast<uint32_t>(std::get<1>(value))
                                          : it->second == value);
    if (same) return;
    it->second = std::move(value);
  }
  pending_.insert_or_assign(it->first, it->second);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  const auto it = cache_.find(key);
  if (it == cache_.end()) return;
  pending_.insert_or_assign(it->first, std::nullopt);
  cache_.erase(it);
}

bool PlayerPrefs::HasPendingChanges() const {
  if (!pending_.empty()) return true;
  std::lock_guard lock(mutex_);
  return unsettled_ || attempts_ < handOffs_;
}

const std::filesystem::path& PlayerPrefs::path() const { return path_; }

bool PlayerPrefs::HandOverLocked() {
  // A commit that failed left its keys to write; handing over retries them.
  if (pending_.empty() && !unsettled_) return false;
  if (inbox_.empty()) {
    inbox_.swap(pending_);
  } else {
    for (auto& [key, value] : pending_) inbox_.insert_or_assign(key, std::move(value));
    pending_.clear();
  }
  unsettled_ = false;
  ++handOffs_;
  return true;
}

Status PlayerPrefs::CommitBeforeQuit() {
  {
    std::lock_guard lock(mutex_);
    lockWaitMs_ = kQuitBusyTimeoutMs;
  }
  Status committed = Commit();
  std::lock_guard lock(mutex_);
  lockWaitMs_ = kBusyTimeoutMs;
  return committed;
}

bool PlayerPrefs::CommitInBackground() {
  std::unique_lock lock(mutex_);
  if (!HandOverLocked()) return false;
  if (writer_.joinable()) {
    const bool wake = !writerPolling_;
    lock.unlock();
    if (wake) wake_.notify_one();
  } else {
    CommitHandedOff(lock);
  }
  return true;
}

Status PlayerPrefs::Commit() {
  std::unique_lock lock(mutex_);
  // An attempt under way may fail and leave its keys dirty, so it is waited for first.
  committed_.wait(lock, [this] { return attempts_ == handOffs_; });
  if (!HandOverLocked()) return Status::Ok();
  if (writer_.joinable()) {
    wake_.notify_one();
    committed_.wait(lock, [this] { return attempts_ == handOffs_; });
  } else {
    CommitHandedOff(lock);
  }
  return lastResult_;
}

void PlayerPrefs::RunWriter() {
  std::unique_lock lock(mutex_);
  const auto work = [this] { return stopping_ || attempts_ < handOffs_; };
  for (;;) {
    wake_.wait(lock, work);
    writerPolling_ = true;
    for (int emptyPolls = 0; attempts_ < handOffs_ || (!stopping_ && emptyPolls < kWriterPollsBeforeSleep);) {
      if (attempts_ < handOffs_) {
        CommitHandedOff(lock);
        emptyPolls = 0;
      } else if (!wake_.wait_for(lock, kWriterPollPeriod, work)) {
        ++emptyPolls;
      }
    }
    writerPolling_ = false;
    if (stopping_) return;
  }
}

void PlayerPrefs::TakeChanges(Changes& changes) {
  for (auto& [key, value] : changes) {
    if (value) {
      handed_.insert_or_assign(key, std::move(*value));
    } else {
      handed_.erase(key);
    }
    dirty_.insert(key);
  }
  changes.clear();
}

void PlayerPrefs::CommitHandedOff(std::unique_lock<std::mutex>& lock) {
  taken_.swap(inbox_);
  const uint64_t covered = handOffs_;
  const int lockWaitMs = lockWaitMs_;
  lock.unlock();
  TakeChanges(taken_);
  Status result = EnsureConnection();
  if (result) {
    const bool rewrite = rewriteAll_;
    Batch batch;
    if (rewrite) {
      batch.reserve(handed_.size());
      for (const auto& [key, value] : handed_) batch.emplace_back(key, value);
    } else {
      batch.reserve(dirty_.size());
      for (const std::string& key : dirty_) {
        const auto entry = handed_.find(key);
        batch.emplace_back(key, entry != handed_.end() ? std::optional<Value>(entry->second) : std::nullopt);
      }
    }
    dirty_.clear();
    rewriteAll_ = false;
    connection_->WaitForLocks(lockWaitMs);
    result = WriteTransaction(batch, rewrite);
    if (!result) {
      // The keys go back to dirty; handed_ holds their newest values for the retry.
      for (auto& [key, value] : batch) dirty_.insert(std::move(key));
      rewriteAll_ = rewrite;
    }
  }
  lock.lock();
  unsettled_ = !dirty_.empty() || rewriteAll_;
  attempts_ = covered;
  lastResult_ = std::move(result);
  committed_.notify_all();
}

Status PlayerPrefs::EnsureConnection() {
  if (connection_ != nullptr && !connection_->FileHasMoved()) return Status::Ok();
  // Closed first. A connection to a moved file does not fold its write-ahead log into it,
  // and SQLite discards a log or journal left beside a new, empty file.
  connection_.reset();
  rewriteAll_ = true;
  Result<std::unique_ptr<Connection>> connection = Connection::Open(path_, log_, nullptr);
  if (!connection) {
    Status failed = Status::Error("cannot write the profile " + path_.string() +
                                  ": it is no longer the file opened, and reopening it failed: " +
                                  connection.message());
    ReportCommitFailure(failed.message());
    return failed;
  }
  connection_ = std::move(*connection);
  return Status::Ok();
}

Status PlayerPrefs::WriteTransaction(const Batch& batch, bool rewrite) {
  const Connection& connection = *connection_;
  int code = Connection::Run(connection.begin);
  if (code == SQLITE_DONE && rewrite) code = Connection::Run(connection.removeAll);
  for (auto it = batch.begin(); it != batch.end() && code == SQLITE_DONE; ++it) {
    code = it->second ? connection.Upsert(it->first, *it->second) : connection.Remove(it->first);
  }
  if (code == SQLITE_DONE) code = Connection::Run(connection.commit);
  if (code == SQLITE_DONE) {
    if (!lastFailure_.empty()) {
      log_.Info("the profile " + path_.string() + " is written again");
      lastFailure_.clear();
    }
    return Status::Ok();
  }
  Status failed = Status::Error("cannot write the profile " + path_.string() + ": " + SqliteMessage(connection.db));
  if (sqlite3_get_autocommit(connection.db) == 0) Connection::Run(connection.rollback);
  ReportCommitFailure(failed.message());
  return failed;
}

void PlayerPrefs::ReportCommitFailure(const std::string& message) {
  if (message == lastFailure_) return;
  log_.Error(message);
  lastFailure_ = message;
}

}  // namespace nf
