// A game that saves in a tight loop is killed at random moments. After each
// kill the store must open, pass SQLite's own integrity check and hold one
// whole save: the last one the game finished or the one it was making.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "support/GameFixture.h"
#include "world/SavedState.h"

using testsupport::GameWorld;

namespace {

constexpr int kTrials = 200;
constexpr int kLongestWaitMicros = 3000;  // a few saves' worth: kills land anywhere in one
constexpr int kFirstSaveTimeoutMs = 20000;
constexpr const char* kItem = "wood";
constexpr int kItemIndex = 3;

// Neighbouring saves differ in health as well as in the stack of wood.
float healthFor(int save) { return float(save % 97 + 1); }

// The child: change the inventory and health, pause (which saves), report
// the save, resume, again and again until it is killed.
[[noreturn]] void saveUntilKilled(const std::string& storePath, int report) {
  testsupport::WorldSetup setup;
  setup.storePath = storePath;
  GameWorld g(1, {}, 1, "Staza1", setup);
  g.frame();
  game::stick& s = *g.player();
  for (;;) {
    s.inputItemInInventory(kItem, kItemIndex);
    const int save = s.inventory.itemValue[0];
    s.health = healthFor(save);
    if (!g.press("pauseButton")) _exit(3);
    if (write(report, &save, sizeof save) != sizeof save) _exit(4);
    g.tapScreen({10, 10});  // anywhere on the pause panel but its back button resumes
  }
}

// The next save number the child reported, or nothing at end of file or on timeout.
std::optional<int> readReport(int fd, int timeoutMs) {
  int value = 0;
  size_t got = 0;
  while (got < sizeof value) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return std::nullopt;
    const ssize_t n = read(fd, reinterpret_cast<char*>(&value) + got, sizeof value - got);
    if (n <= 0) return std::nullopt;
    got += size_t(n);
  }
  return value;
}

struct Trial {
  int firstReported = 0;
  int lastReported = 0;
};

// Starts a saving child, kills it after a random wait, returns what it reported.
std::optional<Trial> killWhileSaving(const std::string& storePath, std::mt19937& rng) {
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    saveUntilKilled(storePath, fds[1]);
  }
  close(fds[1]);
  std::optional<int> first = readReport(fds[0], kFirstSaveTimeoutMs);
  if (first) usleep(useconds_t(std::uniform_int_distribution<int>(0, kLongestWaitMicros)(rng)));
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  Trial t{first.value_or(0), first.value_or(0)};
  while (auto more = readReport(fds[0], 1000)) t.lastReported = *more;
  close(fds[0]);
  if (!first || !WIFSIGNALED(status)) return std::nullopt;
  return t;
}

std::string integrityCheck(const std::string& path) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return result;
}

// The save the store holds, when it is one whole save of the loop: wood in
// slot 0, nothing else, and the health that went with that much wood.
std::optional<int> wholeSave(const std::string& path) {
  auto store = engine::Store::open(path);
  auto inv = game::decodeInventory(store->getString(game::keys::saveInventory, ""));
  if (!inv || inv->itemName[0] != kItem || inv->itemIndex[0] != kItemIndex) return std::nullopt;
  for (int i = 1; i < game::Inventory::kSlots; ++i)
    if (inv->itemName[size_t(i)]) return std::nullopt;
  const int save = inv->itemValue[0];
  if (store->getFloat(game::keys::playerHealth, -1) != healthFor(save)) return std::nullopt;
  return save;
}

}  // namespace

TEST(CrashTrial, EveryKillLeavesTheLastSaveOrTheOneInProgressWhole) {
  testsupport::TempDir dir;
  const std::string path = dir.file("store.sqlite");
  std::mt19937 rng(12);
  game::makeContent();  // pictures and sounds are made once here, not again in every child
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    std::optional<Trial> t = killWhileSaving(path, rng);
    ASSERT_TRUE(t) << "the child stopped or never saved";
    ASSERT_EQ(integrityCheck(path), "ok");
    std::optional<int> save = wholeSave(path);
    ASSERT_TRUE(save) << "the store holds no whole save";
    EXPECT_GE(*save, t->lastReported);
    EXPECT_LE(*save, t->lastReported + 1);
    ASSERT_FALSE(std::filesystem::exists(path + ".broken-1")) << "the store was judged broken";
  }
}
