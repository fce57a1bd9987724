/*
 * Checks the key-value store, which keeps typed values in a SQLite table named kv. Tests of values
 * and kinds run in memory; those on durability, commits and damaged files work in a temporary
 * directory made for each test. Helpers read, write and query files without going through the
 * store, so a test sees what is really on disk. A file that cannot serve as a store is moved to a
 * free ".broken-N" name and replaced by a fresh one, while a special file or an unusable path
 * leads to a store in memory.
 */
#include "platform/Store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "platform/Files.h"

namespace {

namespace fs = std::filesystem;
using engine::Store;

// A file that cannot be opened reads as an empty string, so a comparison of two missing files
// would pass; the tests compare against content known to exist.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& bytes) {
  // The temporary stream is closed at the end of this statement, so the bytes are in the file
  // before the caller opens it.
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string randomBytes(size_t count, unsigned seed) {
  // The standard fixes the output of mt19937, so a seed gives the same bytes on every platform.
  std::mt19937 rng(seed);
  std::string out(count, '\0');
  for (char& c : out) c = char(rng() & 0xff);
  return out;
}

// Builds a SQLite file with whatever schema the test wants, outside the store.
void makeDatabase(const fs::path& path, const char* sql) {
  sqlite3* db = nullptr;
  // A failed ASSERT leaves only this helper; the calling test runs on, though it is marked as
  // failed.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

// One query through a separate connection: what another process would see.
std::string queryRaw(const fs::path& path, const char* sql) {
  sqlite3* db = nullptr;
  std::string out;
  sqlite3_open(path.c_str(), &db);
  sqlite3_stmt* st = nullptr;
  // Only the first column of the first row is returned. A failing statement or an empty result
  // gives an empty string, so callers expect some text.
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
    out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  }
  // Finalized before closing, because sqlite3_close refuses while a statement is open. Finalizing
  // a null statement does nothing.
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

// Gives each test its own directory, so that slots like ".broken-1" start out free.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, as mkdtemp replaces the X's in place.
    char pattern[] = "/tmp/lucky-store-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload does not throw on a file system error, so cleaning up cannot fail a
    // test.
    fs::remove_all(dir_, ec);
  }
  std::string file(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

TEST_F(StoreTest, MissingKeysGiveTheFallback) {
  auto store = Store::open(":memory:");
  EXPECT_EQ(store->getInt("none"), 0);
  EXPECT_EQ(store->getInt("none", 7), 7);
  EXPECT_EQ(store->getFloat("none", 2.5f), 2.5f);
  EXPECT_EQ(store->getString("none", "dflt"), "dflt");
  EXPECT_FALSE(store->hasKey("none"));
}

TEST_F(StoreTest, IntsAndFloatsRoundTripExactly) {
  auto store = Store::open(":memory:");
  for (int value : {0, 1, -1, 42, INT_MAX, INT_MIN}) {
    store->setInt("i", value);
    // The fallback 5 is not among the values written, so a read that finds nothing cannot pass.
    EXPECT_EQ(store->getInt("i", 5), value);
  }
  for (float value : {0.1f, -0.0f, 1.0f / 3.0f, FLT_MIN, FLT_MAX, FLT_TRUE_MIN, -123456.789f, INFINITY}) {
    store->setFloat("f", value);
    const float back = store->getFloat("f", 9.0f);
    // Compares bits, because == would take -0.0 for 0.0.
    EXPECT_EQ(std::memcmp(&back, &value, sizeof value), 0) << value;
  }
  store->setFloat("nan", NAN);
  // NaN is unequal even to itself and its bits are not promised, so only its being NaN is checked.
  EXPECT_TRUE(std::isnan(store->getFloat("nan", 1.0f)));
}

TEST_F(StoreTest, KeysAndStringsAreStoredLiterally) {
  auto store = Store::open(":memory:");
  const std::vector<std::string> texts = {
      "",
      "plain",
      "a|b/c\\d",
      "it's \"quoted\"",
      "'); DROP TABLE kv; --",
      "x' OR '1'='1",
      "line\nbreak\ttab",
      "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x8E\xB2",
      std::string(100000, 'z'),
  };
  for (const std::string& text : texts) {
    // Each text serves as key and value at once, so both must be bound as data rather than pasted
    // into the SQL.
    store->setString(text, text);
    EXPECT_EQ(store->getString(text, "fallback"), text);
  }
  // Runs after the last write, to show that no text removed or replaced another one's row.
  for (const std::string& text : texts) EXPECT_TRUE(store->hasKey(text)) << text;
  EXPECT_FALSE(store->hasKey("%"));  // no pattern matching on keys
}

TEST_F(StoreTest, ReadingAnotherKindGivesTheFallback) {
  auto store = Store::open(":memory:");
  store->setInt("int", 3);
  store->setFloat("float", 1.5f);
  store->setString("string", "7");
  // Kinds are not converted: an int 3 is not read as 3.0, nor the string "7" as 7.
  EXPECT_EQ(store->getFloat("int", -1.0f), -1.0f);
  EXPECT_EQ(store->getString("int", "no"), "no");
  EXPECT_EQ(store->getInt("float", -1), -1);
  EXPECT_EQ(store->getString("float", "no"), "no");
  EXPECT_EQ(store->getInt("string", -1), -1);
  EXPECT_EQ(store->getFloat("string", -1.0f), -1.0f);
}

TEST_F(StoreTest, OverwriteReplacesKindAndValue) {
  auto store = Store::open(":memory:");
  store->setInt("k", 1);
  store->setInt("k", 2);
  EXPECT_EQ(store->getInt("k"), 2);
  store->setString("k", "now text");
  EXPECT_EQ(store->getString("k"), "now text");
  // A key has one value of one kind; writing a string leaves no older int behind.
  EXPECT_EQ(store->getInt("k", -1), -1);
  store->setFloat("k", 0.25f);
  EXPECT_EQ(store->getFloat("k"), 0.25f);
  EXPECT_EQ(store->getString("k", "gone"), "gone");
}

TEST_F(StoreTest, DeleteOneAndDeleteAll) {
  auto store = Store::open(":memory:");
  store->setInt("a", 1);
  store->setInt("b", 2);
  store->setString("c", "3");
  store->deleteKey("a");
  EXPECT_FALSE(store->hasKey("a"));
  EXPECT_EQ(store->getInt("a", -1), -1);
  EXPECT_EQ(store->getInt("b"), 2);
  store->deleteAll();
  EXPECT_FALSE(store->hasKey("b"));
  EXPECT_FALSE(store->hasKey("c"));
  store->setInt("a", 4);  // still usable after clearing
  EXPECT_EQ(store->getInt("a"), 4);
}

TEST_F(StoreTest, ValuesSurviveReopenAndParentsAreCreated) {
  // Neither "saves" nor "profile" exists yet, so open() has to create both.
  const std::string path = file("saves/profile/settings.db");
  {
    // The scope closes this store, so the values read below must come from the disk.
    auto store = Store::open(path);
    EXPECT_EQ(store->path(), path);
    store->setInt("coins", 1234);
    store->setFloat("volume", 0.7f);
    store->setString("name", "Pat");
    store->setInt("gone", 1);
    store->deleteKey("gone");
  }
  auto store = Store::open(path);
  EXPECT_EQ(store->getInt("coins"), 1234);
  EXPECT_EQ(store->getFloat("volume"), 0.7f);
  EXPECT_EQ(store->getString("name"), "Pat");
  EXPECT_FALSE(store->hasKey("gone"));
}

TEST_F(StoreTest, WritesAreVisibleAtOnceToAnotherConnection) {
  const std::string path = file("live.db");
  auto store = Store::open(path);
  store->setInt("level", 9);
  // The store is still open here, so the write cannot have waited for closing.
  EXPECT_EQ(queryRaw(path, "SELECT value FROM kv WHERE key = 'level'"), "9");
  EXPECT_EQ(queryRaw(path, "PRAGMA journal_mode"), "wal");
}

TEST_F(StoreTest, WritesTogetherLandInOneCommitOrNotAtAll) {
  const std::string path = file("together.db");
  auto store = Store::open(path);
  store->setInt("kept", 1);
  store->setString("gone", "before");
  store->writeTogether([&] {
    store->setInt("level", 4);
    store->deleteKey("gone");
    store->writeTogether([&] { store->setFloat("health", 42.5f); });  // joins the outer commit
    // The two rows are "kept" and "gone". Had the inner call committed by itself, the new level
    // and health and the deletion would show, making three.
    EXPECT_EQ(queryRaw(path, "SELECT count(*) FROM kv"), "2") << "another reader sees none of it yet";
    EXPECT_EQ(store->getInt("level"), 4) << "the writer sees its own writes";
  });
  EXPECT_EQ(queryRaw(path, "SELECT group_concat(key) FROM (SELECT key FROM kv ORDER BY key)"), "health,kept,level");

  EXPECT_THROW(store->writeTogether([&] {
    store->setInt("level", 5);
    store->deleteKey("kept");
    throw std::runtime_error("interrupted");
  }),
               std::runtime_error);
  // The exception undoes the whole group: level is back at 4 and the deleted "kept" is there
  // again.
  EXPECT_EQ(store->getInt("level"), 4);
  EXPECT_TRUE(store->hasKey("kept"));
  store->setInt("after", 1);  // the store goes on working, one commit per write again
  EXPECT_EQ(queryRaw(path, "SELECT value FROM kv WHERE key = 'after'"), "1");
}

TEST_F(StoreTest, AWiderIntegerWrittenBySomeoneElseSaturates) {
  const std::string path = file("wide.db");
  // The temporary store is closed at the end of this line, leaving a kv table for the raw
  // statements below.
  Store::open(path)->setInt("seed", 0);
  makeDatabase(path,
               "UPDATE kv SET value = 4294967301 WHERE key = 'seed';"
               "INSERT INTO kv VALUES('low', 0, -4294967301)");
  auto store = Store::open(path);
  EXPECT_EQ(store->getInt("seed"), INT_MAX) << "never the low 32 bits (5)";
  EXPECT_EQ(store->getInt("low"), INT_MIN);
}

TEST_F(StoreTest, ASpecialFileAtThePathIsLeftUnopened) {
  fs::create_directory(file("dir"));
  ASSERT_EQ(mkfifo(file("fifo").c_str(), 0600), 0);
  // "plain" itself is an ordinary file and only its log is a FIFO. SQLite opens the log as well,
  // so checking the main path alone would not be enough.
  ASSERT_EQ(mkfifo(file("plain-wal").c_str(), 0600), 0);
  writeFile(file("plain"), "");
  // Devices are told apart without being opened (and no real one is risked here).
  EXPECT_EQ(engine::nonRegularKind("/dev/null"), "a device");
  EXPECT_EQ(engine::nonRegularKind(file("fifo")), "a FIFO");
  EXPECT_EQ(engine::nonRegularKind(file("missing")), "");
  for (const std::string& path : {file("fifo"), file("dir"), file("plain")}) {
    SCOPED_TRACE(path);
    auto store = Store::open(path);  // a FIFO opened for reading would wait here for a writer
    EXPECT_EQ(store->path(), ":memory:");
    store->setInt("still", 1);
    EXPECT_EQ(store->getInt("still"), 1);
  }
  // The FIFO was not treated as a broken store, so it was not moved aside.
  EXPECT_FALSE(fs::exists(file("fifo.broken-1")));
  EXPECT_TRUE(fs::is_fifo(file("plain-wal")));
}

TEST_F(StoreTest, AnEmptyFileIsAFreshStoreNotABrokenOne) {
  const std::string path = file("empty.db");
  // SQLite takes a file of zero bytes for a new database.
  writeFile(path, "");
  auto store = Store::open(path);
  store->setInt("x", 1);
  EXPECT_EQ(store->getInt("x"), 1);
  EXPECT_FALSE(fs::exists(path + ".broken-1"));
}

// One way to spoil a store file. make is a plain function pointer, so the lambdas in the table
// cannot capture anything.
struct BrokenCase {
  const char* name;
  void (*make)(const fs::path&);
};

const BrokenCase kBrokenCases[] = {
    {"random bytes", [](const fs::path& p) { writeFile(p, randomBytes(8192, 7)); }},
    {"text file", [](const fs::path& p) { writeFile(p, "coins=12\nname=Pat\n"); }},
    {"foreign schema", [](const fs::path& p) { makeDatabase(p, "CREATE TABLE scores(name, points); INSERT INTO scores VALUES('a', 1);"); }},
    {"kv of another shape", [](const fs::path& p) { makeDatabase(p, "CREATE TABLE kv(a, b); INSERT INTO kv VALUES(1, 2);"); }},
    {"kv without primary key", [](const fs::path& p) { makeDatabase(p, "CREATE TABLE kv(key TEXT, kind INTEGER, value);"); }},
    {"damaged database", [](const fs::path& p) {
       makeDatabase(p, "CREATE TABLE kv(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value);"
                       "INSERT INTO kv VALUES('a', 0, 1);");
       std::string bytes = readFile(p);
       // Bytes 0 to 99 stay intact, so the file still looks like SQLite and the damage shows only
       // once the schema is read.
       bytes.replace(100, 200, randomBytes(200, 3));  // the schema's root page, past the header
       writeFile(p, bytes);
     }},
};

TEST_F(StoreTest, BrokenFilesAreMovedAsideUntouchedAndAFreshStoreWorks) {
  for (const BrokenCase& c : kBrokenCases) {
    SCOPED_TRACE(c.name);
    const std::string path = file("broken.db");
    c.make(path);
    // Read before the store opens the path, to have the exact bytes that must turn up under the
    // new name.
    const std::string original = readFile(path);
    {
      auto store = Store::open(path);
      EXPECT_EQ(store->path(), path);
      // The damaged database held a row "a"; the fresh store does not take it over.
      EXPECT_FALSE(store->hasKey("a"));
      store->setInt("a", 5);
    }
    EXPECT_EQ(readFile(path + ".broken-1"), original);
    EXPECT_EQ(Store::open(path)->getInt("a"), 5);  // the fresh store is the one on disk
    // Clears the directory so that the next case finds ".broken-1" free again.
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove(entry.path());
  }
}

TEST_F(StoreTest, ASecondBrokenFileNeverOverwritesTheFirst) {
  const std::string path = file("s.db");
  writeFile(path, randomBytes(4096, 1));
  const std::string first = readFile(path);
  Store::open(path);
  writeFile(path + ".broken-2-wal", "someone else's");  // the sibling slot is taken too
  // Removes the fresh store that the first open left here, log and shared memory included, to make
  // room for a second broken file.
  fs::remove(path);
  fs::remove(path + "-wal");
  fs::remove(path + "-shm");
  writeFile(path, randomBytes(4096, 2));
  const std::string second = readFile(path);
  writeFile(path + "-wal", "stale wal");
  Store::open(path)->setInt("ok", 1);

  EXPECT_EQ(readFile(path + ".broken-1"), first);
  EXPECT_EQ(readFile(path + ".broken-2-wal"), "someone else's");
  // ".broken-2" was free but its "-wal" name was not. A number is used only if the file and its
  // log both fit, so the pair goes to 3.
  EXPECT_EQ(readFile(path + ".broken-3"), second);
  EXPECT_EQ(readFile(path + ".broken-3-wal"), "stale wal");
  EXPECT_EQ(Store::open(path)->getInt("ok"), 1);
}

TEST_F(StoreTest, AForeignDatabaseMovesWithItsWalAndNeitherIsCheckpointed) {
  const std::string path = file("other.db");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // Closing the last connection would normally copy the log into the main file and delete it; this
  // keeps the row in the log.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL; CREATE TABLE t(x); INSERT INTO t VALUES(1);", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  const std::string main = readFile(path);
  const std::string wal = readFile(path + "-wal");
  // Guards the comparison below, since a missing log would read as empty too.
  ASSERT_FALSE(wal.empty());

  Store::open(path)->setInt("a", 1);
  EXPECT_EQ(readFile(path + ".broken-1"), main);
  EXPECT_EQ(readFile(path + ".broken-1-wal"), wal);
  // Comes last, because opening the files through SQLite may change them. The row is found only if
  // the log still sits beside its database under the matching name.
  EXPECT_EQ(queryRaw(path + ".broken-1", "SELECT x FROM t"), "1");
}

TEST_F(StoreTest, AnUnusablePathFallsBackToMemory) {
  writeFile(file("plainfile"), "x");
  auto store = Store::open(file("plainfile/sub/settings.db"));  // a parent that is a file
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->path(), ":memory:");
  store->setString("still", "works");
  EXPECT_EQ(store->getString("still"), "works");
  // The file standing in the way of the directory must keep its content.
  EXPECT_EQ(readFile(file("plainfile")), "x");
}

}  // namespace
