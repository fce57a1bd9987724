#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

namespace engine {

// The persistent key-value store: integers, floats and strings by key, in
// one SQLite file (WAL; every write is committed at once, so a crash never
// leaves a half-written value). Writes that belong together go through
// writeTogether and land in one commit. A key holds one kind of value;
// reading it as another kind gives the default.
//
// While a game holds its store it keeps an advisory lock on the file. A
// store it cannot write (a read-only file or file system, a full disk) or
// whose file another running game holds is read into memory instead: the
// run plays from it and writes go to that copy only, so nothing of it is
// kept and the file is never touched.
enum class StoreAccess {
  Writable,
  CannotWrite,  // the file or its folder refuses writes
  InUse,        // another running game holds the file
};

class Store {
 public:
  // Opens (or creates) the store at `path`. A file that is not a valid store
  // is renamed aside untouched (never overwritten), a message goes to
  // stderr, and a fresh store is used. One that can be read but not
  // written is opened read-only (see StoreAccess), saying so on stderr.
  // ":memory:" gives a private store.
  static std::unique_ptr<Store> open(const std::string& path);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  int getInt(const std::string& key, int fallback = 0) const;
  float getFloat(const std::string& key, float fallback = 0) const;
  std::string getString(const std::string& key, const std::string& fallback = "") const;
  bool hasKey(const std::string& key) const;

  void setInt(const std::string& key, int value);
  void setFloat(const std::string& key, float value);
  void setString(const std::string& key, const std::string& value);
  void deleteKey(const std::string& key);
  void deleteAll();
  // Every key but those named in `keep`.
  void deleteAllExcept(const std::vector<std::string>& keep);

  // Runs `writes` (sets and deletes on this store) as one commit: a reader
  // or a crash sees all of them or none. When any of them fails, none is
  // kept. A call inside `writes` joins the outer commit.
  void writeTogether(const std::function<void()>& writes);

  // What the run would write if it ended now, kept ready for an end that
  // cannot wait for the main thread (see StopSignals). Staging writes
  // nothing; writeStaged() writes the staged values in one commit, on a
  // connection of its own, and may be called from any thread. False when
  // nothing was written (nothing staged, no file, or a failure).
  struct StagedWrite {
    std::string key;
    std::variant<int, float, std::string> value;
  };
  void stage(std::vector<StagedWrite> writes);
  bool writeStaged();

  const std::string& path() const { return path_; }
  // Whether what is written here reaches the file, and if not, why.
  StoreAccess access() const { return access_; }
  bool readOnly() const { return access_ != StoreAccess::Writable; }

  // Called after every commit that reached the file (one write, a delete, a
  // whole transaction), once per commit. The browser build copies the file
  // to lasting storage from here. A store kept in memory never calls it.
  void setCommitListener(std::function<void()> listener);

 private:
  Store(sqlite3* db, std::string path, StoreAccess access, int lockFd);
  void noteWrite(bool ok);
  sqlite3* db_;
  std::string path_;
  StoreAccess access_;
  int lockFd_;  // holds the advisory lock; closed only after the database
  std::function<void()> commitListener_;
  std::mutex stagedMutex_;
  std::vector<StagedWrite> staged_;
  int batchDepth_ = 0;
  bool batchFailed_ = false;
};

}  // namespace engine
