#include "platform/Store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <type_traits>
#include <vector>

#include "platform/Files.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };

constexpr const char* kMemoryPath = ":memory:";
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)";
// An existing kv table must have exactly these columns, key the only primary key.
constexpr std::array<const char*, 3> kColumns = {"key", "kind", "value"};
// A database file travels with these; they are moved aside together.
constexpr std::array<const char*, 4> kSiblingSuffixes = {"", "-wal", "-shm", "-journal"};

// Owns one prepared statement; a failed prepare leaves it empty so every step
// reports an error and reads give the fallback.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    if (db) sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(int index, const std::string& text) {
    if (stmt_) sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    return *this;
  }
  Statement& bind(int index, int value) {
    if (stmt_) sqlite3_bind_int(stmt_, index, value);
    return *this;
  }
  Statement& bind(int index, double value) {
    if (stmt_) sqlite3_bind_double(stmt_, index, value);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
  int columnInt(int col) const { return sqlite3_column_int(stmt_, col); }
  sqlite3_int64 columnInt64(int col) const { return sqlite3_column_int64(stmt_, col); }
  double columnDouble(int col) const { return sqlite3_column_double(stmt_, col); }
  bool columnIsNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }
  std::string columnText(int col) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    return text ? std::string(text, size_t(sqlite3_column_bytes(stmt_, col))) : std::string();
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// What opening a file found. Broken files are moved aside; anything else that
// goes wrong (locked, unwritable) leaves the file alone.
enum class Verdict { Valid, Broken, Unusable };

struct Opened {
  sqlite3* db = nullptr;
  Verdict verdict = Verdict::Unusable;
  std::string reason;
};

bool isDamageCode(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

Verdict verdictFor(sqlite3* db) {
  return isDamageCode(sqlite3_extended_errcode(db)) ? Verdict::Broken : Verdict::Unusable;
}

// Runs statements that return nothing useful; the first failure wins.
bool runAll(sqlite3* db, std::initializer_list<const char*> sqls) {
  for (const char* sql : sqls) {
    Statement st(db, sql);
    int rc = st.step();
    while (rc == SQLITE_ROW) rc = st.step();
    if (rc != SQLITE_DONE) return false;
  }
  return true;
}

// Empty when the file passes SQLite's own integrity check.
std::string integrityProblem(sqlite3* db, Verdict& verdict) {
  Statement check(db, "PRAGMA quick_check");
  const int rc = check.step();
  if (rc != SQLITE_ROW) {
    verdict = verdictFor(db);
    return sqlite3_errmsg(db);
  }
  const std::string result = check.columnText(0);
  if (result == "ok") return "";
  verdict = Verdict::Broken;
  return "integrity check failed: " + result;
}

// An empty database is fine (the table gets created); a database holding
// other tables, or a kv table of another shape, belongs to someone else.
std::string schemaProblem(sqlite3* db) {
  Statement tables(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
  bool anyTable = false;
  bool hasKv = false;
  while (tables.step() == SQLITE_ROW) {
    anyTable = true;
    hasKv = hasKv || tables.columnText(0) == "kv";
  }
  if (!anyTable) return "";
  if (!hasKv) return "it holds other tables but no kv table";

  Statement info(db, "PRAGMA table_info(kv)");
  std::vector<std::string> columns;
  std::vector<std::string> primaryKeys;
  while (info.step() == SQLITE_ROW) {
    columns.push_back(info.columnText(1));
    if (info.columnInt(5) != 0) primaryKeys.push_back(info.columnText(1));
  }
  const bool shapeOk = columns == std::vector<std::string>(kColumns.begin(), kColumns.end()) &&
                       primaryKeys == std::vector<std::string>{"key"};
  return shapeOk ? "" : "its kv table has the wrong columns";
}

// Files that are plainly not SQLite are judged without opening them, so
// SQLite never gets to touch them or a stale -wal next to them.
bool hasForeignHeader(const std::string& path) {
  static constexpr char kMagic[] = "SQLite format 3";  // with its NUL: 16 bytes
  std::ifstream in(path, std::ios::binary);
  char header[sizeof kMagic] = {};
  in.read(header, sizeof header);
  return in.gcount() > 0 && std::memcmp(header, kMagic, sizeof kMagic) != 0;
}

// A store is always a file path, never an SQLite URI ("file:…?mode=memory"
// would keep nothing and dodge the special-file checks). The library's own
// default is switched off before it starts; a name that still begins with
// "file:" goes through "./", which SQLite never reads as a URI.
std::string plainFileName(const std::string& path) {
  static const bool uriOff = sqlite3_config(SQLITE_CONFIG_URI, 0) == SQLITE_OK;
  (void)uriOff;  // too late once the library has started; the "./" below still holds
  return path.rfind("file:", 0) == 0 ? "./" + path : path;
}

Opened openChecked(const std::string& path) {
  Opened out;
  if (hasForeignHeader(path)) {
    out.verdict = Verdict::Broken;
    out.reason = "not a SQLite database";
    return out;
  }
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  if (sqlite3_open_v2(plainFileName(path).c_str(), &out.db, flags, nullptr) != SQLITE_OK) {
    out.reason = out.db ? sqlite3_errmsg(out.db) : "out of memory";
    return out;
  }
  sqlite3_busy_timeout(out.db, 2000);
  sqlite3_extended_result_codes(out.db, 1);
  // Until the file is known to be ours, closing must not checkpoint into it.
  sqlite3_db_config(out.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  out.verdict = Verdict::Broken;
  out.reason = integrityProblem(out.db, out.verdict);
  if (out.reason.empty()) out.reason = schemaProblem(out.db);
  if (!out.reason.empty()) return out;

  // synchronous=NORMAL in WAL mode: a crash loses at most the last commits, never consistency.
  if (!runAll(out.db, {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", kCreateTable})) {
    out.verdict = verdictFor(out.db);
    out.reason = sqlite3_errmsg(out.db);
    return out;
  }
  sqlite3_db_config(out.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  out.verdict = Verdict::Valid;
  return out;
}

void closeDb(sqlite3*& db) {
  sqlite3_close_v2(db);
  db = nullptr;
}

bool anyExists(const std::string& base) {
  std::error_code ec;
  for (const char* suffix : kSiblingSuffixes) {
    if (fs::exists(base + suffix, ec) || ec) return true;
  }
  return false;
}

// Picks the first `<path>.broken-N` none of whose siblings exist, so an
// earlier broken file is never overwritten. Empty on failure.
std::string moveAside(const std::string& path) {
  for (int n = 1; n < 10000; ++n) {
    const std::string target = path + ".broken-" + std::to_string(n);
    if (anyExists(target)) continue;
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) return "";
    for (const char* suffix : kSiblingSuffixes) {
      if (*suffix && fs::exists(path + suffix, ec)) fs::rename(path + suffix, target + suffix, ec);
    }
    return target;
  }
  return "";
}

void createParentDirectories(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  std::error_code ec;
  if (!parent.empty()) fs::create_directories(parent, ec);
}

sqlite3* openMemory() {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(kMemoryPath, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
      !runAll(db, {kCreateTable}))
    closeDb(db);
  return db;
}

// A store file or one of its companions that is not a plain file (a FIFO
// would hold the first read for ever) is left alone, unopened.
std::string specialFileProblem(const std::string& path) {
  for (const char* suffix : kSiblingSuffixes)
    if (std::string kind = nonRegularKind(path + suffix); !kind.empty())
      return "'" + path + suffix + "' is " + kind + ", not a regular file";
  return "";
}

// What opening a file store gave: the database (null: none), and whether
// and how its writes reach the file.
struct FileStore {
  sqlite3* db = nullptr;
  StoreAccess access = StoreAccess::Writable;
  int lockFd = -1;
};

// The advisory lock a running game holds on its store file: a descriptor
// of its own, kept open until after the database is closed (closing any
// descriptor of the file would drop SQLite's own locks with it). -1 when
// another game holds it; a file system without such locks counts as free.
enum class Lock { Taken, Busy, Unsupported };
Lock lockStore(const std::string& path, int& fd) {
  fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Lock::Unsupported;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return Lock::Taken;
  const bool busy = errno == EWOULDBLOCK;
  ::close(fd);
  fd = -1;
  return busy ? Lock::Busy : Lock::Unsupported;
}

// Asked before SQLite opens the file, so a store in another game's hands
// is only ever read.
bool heldElsewhere(const std::string& path) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return false;
  int fd = -1;
  const Lock lock = lockStore(path, fd);
  if (fd >= 0) ::close(fd);
  return lock == Lock::Busy;
}

// The file's name as an SQLite URI that asks it to treat the file as
// unchanging: the only way to read a WAL store in a folder where its
// shared-memory file cannot be made.
std::string immutableUri(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::error_code ec;
  const std::string full = fs::absolute(path, ec).string();
  std::string uri = "file:";
  for (unsigned char c : ec ? path : full) {
    if (std::isalnum(c) || std::strchr("/._-~", c)) {
      uri += char(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri + "?immutable=1";
}

// A write-ahead log with commits in it: reading the file as unchanging would miss them.
bool walHoldsCommits(const std::string& path) {
  std::error_code ec;
  const auto size = fs::file_size(path + "-wal", ec);
  return !ec && size > 0;
}

bool readable(sqlite3* db) {
  sqlite3_busy_timeout(db, 2000);
  Verdict verdict = Verdict::Valid;
  return integrityProblem(db, verdict).empty() && schemaProblem(db).empty();
}

// Opens the file for reading only, checked; null when it cannot be read.
sqlite3* openForReading(const std::string& path) {
  for (bool immutable : {false, true}) {
    if (immutable && walHoldsCommits(path)) break;
    const std::string name = immutable ? immutableUri(path) : path;
    const int flags = SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(name.c_str(), &db, flags, nullptr) == SQLITE_OK && readable(db)) return db;
    closeDb(db);
  }
  return nullptr;
}

// A store that cannot be written is played from a copy in memory: the run
// goes on as usual, and nothing it writes reaches the file.
FileStore readOnlyCopy(const std::string& path, StoreAccess why, const std::string& reason) {
  sqlite3* file = openForReading(path);
  sqlite3* copy = file ? openMemory() : nullptr;
  sqlite3_backup* backup = copy ? sqlite3_backup_init(copy, "main", file, "main") : nullptr;
  const bool copied = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
  if (backup) sqlite3_backup_finish(backup);
  closeDb(file);
  if (!copied || !runAll(copy, {kCreateTable})) {
    closeDb(copy);
    std::cerr << "Store: cannot use '" << path << "' (" << reason << ")\n";
    return {};
  }
  std::cerr << "Store: '" << path << "' cannot be written (" << reason
            << "); playing from it, but progress will not be saved\n";
  return {copy, why, -1};
}

// A file store that opened: kept when this game may write it and holds its lock.
FileStore writableOrCopy(const std::string& path, sqlite3* db) {
  if (sqlite3_db_readonly(db, "main") == 1) {
    closeDb(db);
    return readOnlyCopy(path, StoreAccess::CannotWrite, "the file is read-only");
  }
  int fd = -1;
  if (lockStore(path, fd) == Lock::Busy) {
    closeDb(db);
    return readOnlyCopy(path, StoreAccess::InUse, "another copy of the game is using it");
  }
  return {db, StoreAccess::Writable, fd};
}

// Opens the file store, moving a broken file aside once; no database when the file cannot be used.
FileStore openFileStore(const std::string& path) {
  if (std::string problem = specialFileProblem(path); !problem.empty()) {
    std::cerr << "Store: cannot use '" << path << "' (" << problem << ")\n";
    return {};
  }
  if (heldElsewhere(path)) return readOnlyCopy(path, StoreAccess::InUse, "another copy of the game is using it");
  createParentDirectories(path);
  Opened first = openChecked(path);
  if (first.verdict == Verdict::Valid) return writableOrCopy(path, first.db);
  closeDb(first.db);
  if (first.verdict == Verdict::Unusable) return readOnlyCopy(path, StoreAccess::CannotWrite, first.reason);
  const std::string moved = moveAside(path);
  if (moved.empty()) {
    std::cerr << "Store: '" << path << "' is not a valid store (" << first.reason
              << ") and could not be moved aside\n";
    return {};
  }
  std::cerr << "Store: '" << path << "' is not a valid store (" << first.reason << "); moved it to '"
            << moved << "' and started a fresh store\n";
  Opened fresh = openChecked(path);
  if (fresh.verdict == Verdict::Valid) return writableOrCopy(path, fresh.db);
  closeDb(fresh.db);
  std::cerr << "Store: cannot create a fresh store at '" << path << "' (" << fresh.reason << ")\n";
  return {};
}

}  // namespace

std::unique_ptr<Store> Store::open(const std::string& path) {
  if (path != kMemoryPath) {
    const FileStore found = openFileStore(path);
    if (found.db) return std::unique_ptr<Store>(new Store(found.db, path, found.access, found.lockFd));
    std::cerr << "Store: keeping settings in memory only; they will not be saved\n";
  }
  return std::unique_ptr<Store>(new Store(openMemory(), kMemoryPath, StoreAccess::Writable, -1));
}

Store::Store(sqlite3* db, std::string path, StoreAccess access, int lockFd)
    : db_(db), path_(std::move(path)), access_(access), lockFd_(lockFd) {}

Store::~Store() {
  sqlite3_close_v2(db_);
  if (lockFd_ >= 0) ::close(lockFd_);
}

namespace {

// SQLite's own checkpoint threshold, kept: installing a WAL hook replaces
// the automatic checkpoint.
constexpr int kCheckpointPages = 1000;

int afterCommit(void* listener, sqlite3* db, const char* dbName, int walPages) {
  if (walPages >= kCheckpointPages) sqlite3_wal_checkpoint_v2(db, dbName, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  const auto& notify = *static_cast<const std::function<void()>*>(listener);
  if (notify) notify();
  return SQLITE_OK;
}

}  // namespace

void Store::setCommitListener(std::function<void()> listener) {
  commitListener_ = std::move(listener);
  // Every file store is in WAL mode, where this hook follows each commit.
  // A read-only store's copy in memory has no file to report.
  if (path_ != kMemoryPath && !readOnly()) sqlite3_wal_hook(db_, afterCommit, &commitListener_);
}

namespace {

// Reads the row of `key` when it holds `kind`; false otherwise.
template <typename Read>
bool readKind(sqlite3* db, const std::string& key, int kind, Read read) {
  Statement st(db, "SELECT kind, value FROM kv WHERE key = ?1");
  st.bind(1, key);
  if (st.step() != SQLITE_ROW || st.columnInt(0) != kind) return false;
  read(st);
  return true;
}

void reportFailure(sqlite3* db, const std::string& what) {
  std::cerr << "Store: could not " << what << ": " << (db ? sqlite3_errmsg(db) : "no database") << "\n";
}

template <typename Value>
bool writeKind(sqlite3* db, const std::string& key, int kind, const Value& value) {
  Statement st(db, "INSERT OR REPLACE INTO kv(key, kind, value) VALUES(?1, ?2, ?3)");
  st.bind(1, key).bind(2, kind).bind(3, value);
  if (st.step() == SQLITE_DONE) return true;
  reportFailure(db, "save '" + key + "'");
  return false;
}

// Ends an open transaction however `writeTogether` is left, exceptions included.
class Batch {
 public:
  Batch(sqlite3* db, bool& failed) : db_(db), failed_(failed) {
    failed_ = !runAll(db_, {"BEGIN IMMEDIATE"});
    if (failed_) reportFailure(db_, "start saving");
  }
  ~Batch() {
    if (!failed_ && runAll(db_, {"COMMIT"})) return;
    if (!failed_) reportFailure(db_, "save");
    runAll(db_, {"ROLLBACK"});
  }
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;
  void abandon() { failed_ = true; }

 private:
  sqlite3* db_;
  bool& failed_;
};

}  // namespace

int Store::getInt(const std::string& key, int fallback) const {
  int out = fallback;
  // A wider integer written by someone else saturates rather than wraps.
  readKind(db_, key, kInt, [&](const Statement& st) {
    out = int(std::clamp<sqlite3_int64>(st.columnInt64(1), INT_MIN, INT_MAX));
  });
  return out;
}

float Store::getFloat(const std::string& key, float fallback) const {
  float out = fallback;
  // SQLite keeps NaN as NULL; it is the only float that reads back that way.
  readKind(db_, key, kFloat, [&](const Statement& st) {
    out = st.columnIsNull(1) ? std::numeric_limits<float>::quiet_NaN() : float(st.columnDouble(1));
  });
  return out;
}

std::string Store::getString(const std::string& key, const std::string& fallback) const {
  std::string out = fallback;
  readKind(db_, key, kString, [&](const Statement& st) { out = st.columnText(1); });
  return out;
}

bool Store::hasKey(const std::string& key) const {
  Statement st(db_, "SELECT 1 FROM kv WHERE key = ?1");
  st.bind(1, key);
  return st.step() == SQLITE_ROW;
}

void Store::setInt(const std::string& key, int value) { noteWrite(writeKind(db_, key, kInt, value)); }

// float -> double is exact, so the value reads back bit for bit.
void Store::setFloat(const std::string& key, float value) { noteWrite(writeKind(db_, key, kFloat, double(value))); }

void Store::setString(const std::string& key, const std::string& value) {
  noteWrite(writeKind(db_, key, kString, value));
}

void Store::deleteKey(const std::string& key) {
  Statement st(db_, "DELETE FROM kv WHERE key = ?1");
  st.bind(1, key);
  const bool ok = st.step() == SQLITE_DONE;
  if (!ok) reportFailure(db_, "delete '" + key + "'");
  noteWrite(ok);
}

void Store::deleteAll() {
  const bool ok = runAll(db_, {"DELETE FROM kv"});
  if (!ok) reportFailure(db_, "clear the store");
  noteWrite(ok);
}

void Store::deleteAllExcept(const std::vector<std::string>& keep) {
  std::string sql = "DELETE FROM kv WHERE key NOT IN (";
  for (size_t i = 0; i < keep.size(); ++i) sql += i ? ",?" : "?";
  sql += ")";
  Statement st(db_, sql.c_str());
  for (size_t i = 0; i < keep.size(); ++i) st.bind(int(i) + 1, keep[i]);
  const bool ok = st.step() == SQLITE_DONE;
  if (!ok) reportFailure(db_, "clear the store");
  noteWrite(ok);
}

void Store::noteWrite(bool ok) {
  if (batchDepth_ > 0 && !ok) batchFailed_ = true;
}

void Store::stage(std::vector<StagedWrite> writes) {
  std::lock_guard lock(stagedMutex_);
  staged_ = std::move(writes);
}

bool Store::writeStaged() {
  std::vector<StagedWrite> writes;
  {
    std::lock_guard lock(stagedMutex_);
    writes = staged_;
  }
  if (writes.empty() || readOnly() || path_ == kMemoryPath) return false;
  // Never the main connection: its owner may be half-way through a commit of its own.
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
  if (ok) sqlite3_busy_timeout(db, 500);
  ok = ok && runAll(db, {"BEGIN IMMEDIATE"});
  for (const StagedWrite& w : writes) {
    if (!ok) break;
    ok = std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, int>) return writeKind(db, w.key, kInt, v);
          if constexpr (std::is_same_v<V, float>) return writeKind(db, w.key, kFloat, double(v));
          if constexpr (std::is_same_v<V, std::string>) return writeKind(db, w.key, kString, v);
        },
        w.value);
  }
  ok = ok && runAll(db, {"COMMIT"});
  sqlite3_close_v2(db);
  return ok;
}

void Store::writeTogether(const std::function<void()>& writes) {
  if (batchDepth_ > 0) return writes();
  Batch batch(db_, batchFailed_);
  if (batchFailed_) return;  // nothing can be kept whole: nothing is written
  ++batchDepth_;
  try {
    writes();
  } catch (...) {
    --batchDepth_;
    batch.abandon();
    throw;
  }
  --batchDepth_;
}

}  // namespace engine
