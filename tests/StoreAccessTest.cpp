// A store the game cannot write is still played from: the stored level and
// inventory, one notice on each screen and one line on stderr, and the file
// left exactly as it was. A second game on a store the first one holds runs
// the same way, and the first one's progress is the one kept.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Store.h"
#include "tests/support/Program.h"
#include "tests/support/TempDir.h"
#include "world/SavedState.h"

namespace {

namespace fs = std::filesystem;
namespace keys = game::keys;

const std::string kWoodInSlotZero = "wood|5|3/";

struct GameRun {
  int status = -1;
  std::string out, err;
};

std::string readAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs the game; `unprivileged` runs it as nobody when the tests run as
// root, because root writes through any file mode and chmod alone would
// prove nothing. Output goes to files in `dir`, written by this user.
GameRun runGame(const std::string& dir, const std::vector<std::string>& args, bool unprivileged = false) {
  std::string cmd;
  if (unprivileged && geteuid() == 0) cmd = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  cmd += quoted(LUCKY_BINARY);
  for (const auto& a : args) cmd.append(" ").append(quoted(a));
  const std::string out = dir + "/out.txt", err = dir + "/err.txt";
  cmd.append(" </dev/null >").append(quoted(out)).append(" 2>").append(quoted(err));
  const int rc = std::system(cmd.c_str());
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, readAll(out), readAll(err)};
}

// The dump's state line and the notice's UI line, as text.
std::string lineWith(const std::string& dump, const std::string& marker) {
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);)
    if (line.find(marker) != std::string::npos) return line;
  return "";
}

size_t occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A store as a game leaves it: level 7 next, five wood saved on the way out.
void makeStore(const std::string& work, const std::string& store) {
  std::ofstream(work + "/give.txt") << "t=0 give 3 5\n";
  const GameRun made =
      runGame(work, {"--headless", "--level", "7", "--frames", "30", "--store", store, "--script", work + "/give.txt"});
  ASSERT_EQ(made.status, 0) << made.err;
}

// What the game shows and says from a store it cannot write.
void expectPlayedReadOnly(const std::string& work, const std::string& store, const std::string& cause,
                          bool unprivileged) {
  const std::string before = readAll(store);
  for (const char* scene : {"Staza1", "Menu"}) {
    SCOPED_TRACE(scene);
    const GameRun r =
        runGame(work, {"--headless", "--scene", scene, "--frames", "3", "--store", store, "--dump", "-"}, unprivileged);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string notice = lineWith(r.out, "\"ui\":\"readOnlyNotice\"");
    EXPECT_NE(notice.find("\"active\":true"), std::string::npos) << r.out;
    EXPECT_NE(notice.find("Progress will not be saved: " + cause), std::string::npos) << notice;
    EXPECT_EQ(occurrences(r.err, "progress will not be saved"), 1u) << r.err;
    const std::string state = lineWith(r.out, "\"state\"");
    if (std::string(scene) == "Staza1") {
      EXPECT_NE(state.find("\"globalLevel\":7"), std::string::npos) << state;
      EXPECT_NE(state.find("\"inventory\":\"" + kWoodInSlotZero), std::string::npos) << state;
    }
  }
  EXPECT_EQ(readAll(store), before) << "the file is left as it was";
  for (const auto& entry : fs::directory_iterator(fs::path(store).parent_path()))
    EXPECT_EQ(entry.path().filename().string().find(".broken"), std::string::npos) << "nothing is moved aside";
}

class ReadOnlyStore : public ::testing::Test {
 protected:
  void SetUp() override { chmod(dir_.path().c_str(), 0755); }  // nobody can reach what is inside
  std::string work() const { return dir_.path(); }
  testsupport::TempDir dir_;
};

TEST_F(ReadOnlyStore, AReadOnlyFileIsPlayedFromAndLeftAsItWas) {
  const std::string folder = dir_.file("saves");
  fs::create_directory(folder);
  const std::string store = folder + "/store.sqlite";
  makeStore(work(), store);
  chmod(store.c_str(), 0444);
  chmod(folder.c_str(), 0777);  // the folder itself takes new files
  expectPlayedReadOnly(work(), store, "the save file cannot be written", true);
}

TEST_F(ReadOnlyStore, AStoreInAReadOnlyFolderIsPlayedFromAndLeftAsItWas) {
  const std::string folder = dir_.file("saves");
  fs::create_directory(folder);
  const std::string store = folder + "/store.sqlite";
  makeStore(work(), store);
  chmod(store.c_str(), 0444);
  chmod(folder.c_str(), 0555);
  expectPlayedReadOnly(work(), store, "the save file cannot be written", true);
  chmod(folder.c_str(), 0755);
}

// A file system mounted read-only, or one that is full, refuses root too.
// Mounting needs CAP_SYS_ADMIN: where the tests run without it, this test
// says so and the read-only folder above stands in for it.
TEST_F(ReadOnlyStore, AStoreOnAReadOnlyOrFullFileSystemIsPlayedFrom) {
  enum class Spoil { RemountReadOnly, FillUp };
  for (Spoil spoil : {Spoil::RemountReadOnly, Spoil::FillUp}) {
    SCOPED_TRACE(spoil == Spoil::FillUp ? "full" : "read-only");
    const std::string mountPoint = dir_.file(spoil == Spoil::FillUp ? "full" : "ro");
    fs::create_directory(mountPoint);
    if (mount("lucky", mountPoint.c_str(), "tmpfs", 0, "size=1m") != 0)
      GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno) << ")";
    const std::string store = mountPoint + "/store.sqlite";
    makeStore(work(), store);
    bool spoiled = false;
    if (spoil == Spoil::RemountReadOnly) {
      spoiled = mount("lucky", mountPoint.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m") == 0;
    } else {
      std::ofstream filler(mountPoint + "/filler", std::ios::binary);
      const std::string block(4096, 'x');
      while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {
      }
      spoiled = fs::space(mountPoint).available < 4096;
    }
    EXPECT_TRUE(spoiled);
    if (spoiled) expectPlayedReadOnly(work(), store, "the save file cannot be written", false);
    EXPECT_EQ(umount2(mountPoint.c_str(), MNT_DETACH), 0) << std::strerror(errno);
  }
}

// The first game plays on for a while; a second one started on its store
// meanwhile plays from it without writing, and the first keeps its own.
TEST_F(ReadOnlyStore, ASecondGameOnAHeldStoreRunsReadOnlyAndTheFirstsProgressIsKept) {
  const std::string store = dir_.file("store.sqlite");
  std::ofstream(dir_.file("wood.txt")) << "t=0 give 3 5\n";
  std::ofstream(dir_.file("apples.txt")) << "t=0 give 4 2\n";
  const pid_t pid = testsupport::startInBackground(
      {"--headless", "--realtime", "--seconds", "60", "--level", "4", "--store", store, "--script", dir_.file("wood.txt")});
  ASSERT_GE(pid, 0);
  // The store file appears as the first game opens it, and it takes the
  // lock straight after.
  testsupport::waitUntilPlaying(store);

  const GameRun second = runGame(work(), {"--headless", "--level", "9", "--frames", "30", "--store", store, "--script",
                                          dir_.file("apples.txt"), "--dump", "-"});
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_NE(lineWith(second.out, "readOnlyNotice").find("the game is already open elsewhere"), std::string::npos)
      << second.out;
  EXPECT_NE(lineWith(second.out, "\"state\"").find("\"globalLevel\":9"), std::string::npos)
      << "the second game plays what it was asked to";
  EXPECT_EQ(occurrences(second.err, "progress will not be saved"), 1u) << second.err;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM);
  auto kept = engine::Store::open(store);
  EXPECT_EQ(kept->getInt(keys::globalLevel), 4);
  EXPECT_EQ(kept->getString(keys::saveInventory).rfind(kWoodInSlotZero, 0), 0u) << kept->getString(keys::saveInventory);
}

}  // namespace
