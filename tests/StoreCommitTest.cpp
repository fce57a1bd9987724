// The store's commit listener, which the browser build uses to copy the
// store to lasting storage: one call per commit, and a copy taken during the
// call already holds what was just written.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/Store.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::Store;

struct Write {
  const char* what;
  std::function<void(Store&)> apply;
};

const std::vector<Write> kWrites = {
    {"setInt", [](Store& s) { s.setInt("globalLevel", 7); }},
    {"setFloat", [](Store& s) { s.setFloat("health", 42.5f); }},
    {"setString", [](Store& s) { s.setString("saveInventory", "dirt|3"); }},
    {"deleteKey", [](Store& s) { s.deleteKey("globalLevel"); }},
    {"deleteAll", [](Store& s) { s.deleteAll(); }},
};

// Copies the store file and its log, as the browser build does after a commit.
void copyStoreFiles(const std::string& from, const std::string& to) {
  for (const char* suffix : {"", "-wal"}) {
    std::error_code ec;
    if (fs::exists(from + suffix)) fs::copy_file(from + suffix, to + suffix, fs::copy_options::overwrite_existing, ec);
  }
}

}  // namespace

TEST(StoreCommit, EveryWriteNotifiesOnceAndReadsNever) {
  testsupport::TempDir dir;
  auto store = Store::open(dir.file("store.sqlite"));
  store->setInt("globalLevel", 1);
  int commits = 0;
  store->setCommitListener([&] { ++commits; });
  for (const Write& w : kWrites) {
    const int before = commits;
    w.apply(*store);
    EXPECT_EQ(commits, before + 1) << w.what;
    (void)store->getInt("globalLevel");
    (void)store->hasKey("health");
    EXPECT_EQ(commits, before + 1) << w.what << " then reads";
  }
}

TEST(StoreCommit, ACopyTakenWhenNotifiedHoldsTheWrite) {
  testsupport::TempDir dir;
  const std::string path = dir.file("store.sqlite");
  const std::string copy = dir.file("copy.sqlite");
  auto store = Store::open(path);
  store->setCommitListener([&] { copyStoreFiles(path, copy); });
  store->setInt("globalLevel", 12);
  store->setString("stickColor", "1,0.5,0");
  auto copied = Store::open(copy);
  EXPECT_EQ(copied->getInt("globalLevel"), 12);
  EXPECT_EQ(copied->getString("stickColor"), "1,0.5,0");
}

TEST(StoreCommit, LongPlayStillCheckpointsTheLog) {
  testsupport::TempDir dir;
  const std::string path = dir.file("store.sqlite");
  auto store = Store::open(path);
  store->setCommitListener([] {});
  const std::string big(8000, 'x');  // two pages a write: the log passes the checkpoint size soon
  for (int i = 0; i < 1200; ++i) store->setString("sign" + std::to_string(i % 50), big + std::to_string(i));
  EXPECT_LT(fs::file_size(path + "-wal"), 8u * 1024 * 1024);  // some 34 MB without checkpoints
  EXPECT_EQ(store->getString("sign49"), big + "1199");
}

TEST(StoreCommit, AStoreInMemoryNeverNotifies) {
  auto store = Store::open(":memory:");
  int commits = 0;
  store->setCommitListener([&] { ++commits; });
  store->setInt("globalLevel", 3);
  EXPECT_EQ(commits, 0);
  EXPECT_EQ(store->getInt("globalLevel"), 3);
}
