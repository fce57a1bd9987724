// Ending the game mid-level keeps the inventory and health exactly as a
// pause does, however it ends: the end of a run, a script's quit, a stop
// signal, the window closing. Nothing is kept once the level is over.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/Store.h"
#include "tests/support/GameFixture.h"
#include "tests/support/Program.h"
#include "tests/support/Slots.h"
#include "world/SavedState.h"

namespace {

using testsupport::GameWorld;
namespace keys = game::keys;

const std::string kWoodInSlotZero = "wood|5|3/null|0|0";

std::string savedInventory(const std::string& storePath) {
  return engine::Store::open(storePath)->getString(keys::saveInventory, "");
}

void giveWoodAndHurt(GameWorld& g) {
  g.frame();
  testsupport::give(*g.player(), {{0, "wood", 5, 3}});
  g.player()->health = 64;
}

}  // namespace

TEST(SaveOnExit, EndingMidLevelSavesInventoryAndHealthAsAPauseDoes) {
  GameWorld paused(3);
  giveWoodAndHurt(paused);
  ASSERT_TRUE(paused.press("pauseButton"));
  const std::string byPause = paused.store().getString(keys::saveInventory, "");
  GameWorld quitting(3);
  giveWoodAndHurt(quitting);
  quitting.engine().shutdown();
  EXPECT_EQ(quitting.store().getString(keys::saveInventory, ""), byPause);
  EXPECT_EQ(byPause.rfind(kWoodInSlotZero, 0), 0u);
  EXPECT_FLOAT_EQ(quitting.store().getFloat(keys::playerHealth, 0), 64);
}

TEST(SaveOnExit, NothingIsKeptAfterDeathInTheMenuOrTwice) {
  GameWorld dead(3);
  giveWoodAndHurt(dead);
  dead.player()->playerDied();
  dead.engine().shutdown();
  EXPECT_FALSE(dead.store().hasKey(keys::saveInventory));
  EXPECT_FALSE(dead.store().hasKey(keys::playerHealth));

  GameWorld menu(3, {}, 1, "Menu");
  menu.frame();
  menu.engine().shutdown();
  EXPECT_FALSE(menu.store().hasKey(keys::saveInventory));

  // The completed panel saved already; what follows it is not play.
  GameWorld done(1);
  giveWoodAndHurt(done);
  done.world().luckyDestroyed = done.world().luckyCountLevel;
  done.world().CheckIfLevelIsFinished();
  done.seconds(3.1);
  ASSERT_TRUE(done.world().levelFinished);
  const std::string atCompletion = done.store().getString(keys::saveInventory, "");
  testsupport::give(*done.player(), {{1, "apple", 2, 4}});
  done.engine().shutdown();
  EXPECT_EQ(done.store().getString(keys::saveInventory, ""), atCompletion);
}

class SaveOnExitRun : public ::testing::Test {
 protected:
  std::string script(const std::string& text) { return program_.write("run.txt", text); }
  std::string store() const { return program_.path("store.sqlite"); }
  std::vector<std::string> args(std::vector<std::string> more) const {
    std::vector<std::string> a{"--headless", "--level", "3", "--store", store()};
    a.insert(a.end(), more.begin(), more.end());
    return a;
  }

  // Starts the game, waits until it has played `settle` of real time,
  // sends `signal` and returns the exit status.
  int runAndSignal(const std::vector<std::string>& arguments, int signal) {
    const pid_t pid = testsupport::startInBackground(arguments);
    if (pid < 0) return -1;
    testsupport::waitUntilPlaying(store());  // the script's first lines run on its first frames
    kill(pid, signal);
    // A game that ignored the signal must not hang the suite.
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 1000 && !ended; ++i) {
      ended = waitpid(pid, &status, WNOHANG) == pid;
      if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!ended) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  testsupport::Program program_;
};

TEST_F(SaveOnExitRun, TheEndOfAHeadlessRunAndAScriptsQuitBothSave) {
  auto r = program_.run(args({"--frames", "30", "--script", script("t=0 give 3 5\n")}));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(savedInventory(store()).rfind(kWoodInSlotZero, 0), 0u);
  std::filesystem::remove(store());
  r = program_.run(args({"--frames", "100000", "--script", script("t=0 give 3 5\nt=0.5 quit\n")}));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(savedInventory(store()).rfind(kWoodInSlotZero, 0), 0u);
}

TEST_F(SaveOnExitRun, AStopSignalSavesAndTheExitStatusNamesIt) {
  const auto longRun = args({"--frames", "5000000", "--script", script("t=0 give 3 5\n")});
  for (int signal : {SIGTERM, SIGINT}) {
    std::filesystem::remove(store());
    EXPECT_EQ(runAndSignal(longRun, signal), 128 + signal);
    EXPECT_EQ(savedInventory(store()).rfind(kWoodInSlotZero, 0), 0u) << "signal " << signal;
  }
}

// A frame that draws a large picture a hundred times lasts half a minute;
// a stop signal in it still ends the run at once, and the save on exit is
// kept from what the game staged at its last frame.
TEST_F(SaveOnExitRun, AStopSignalInALongFrameEndsTheRunWithinAFrameAndStillSaves) {
  std::string text = "t=0 give 3 5\n";
  for (int i = 0; i < 100; ++i) text += "t=0.1 screenshot " + program_.path("big.png") + "\n";
  const auto longFrame = args({"--size", "2048x2048", "--frames", "600", "--script", script(text)});
  EXPECT_EQ(runAndSignal(longFrame, SIGTERM), 128 + SIGTERM) << "-1: still running ten seconds after the signal";
  EXPECT_EQ(savedInventory(store()).rfind(kWoodInSlotZero, 0), 0u);
}
