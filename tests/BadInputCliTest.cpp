// The program given input it cannot use: a clear message and exit status 2,
// never a hang, a run without end or a store written by mistake.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Long enough for any run here; a hang is cut off and fails instead of stalling the suite.
constexpr int kTimeoutSeconds = 30;

// What one run left behind, read into strings so that it outlives the output files, which the next
// run overwrites.
struct Outcome {
  int status = -1;  // the exit status, or 128 + the signal that ended it
  std::string out, err;
};

// Nothing can be escaped inside single quotes, so a quote in the text closes the string, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// A file that cannot be opened reads as an empty string, not as an error.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class BadInput : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return dir_.file(name); }
  std::string write(const std::string& name, const std::string& text) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a run can read it.
    std::ofstream(path(name), std::ios::binary) << text;
    return path(name);
  }
  // Nothing ever opens the other end, so a program that simply opened this for reading would block
  // until the timeout.
  std::string fifo(const std::string& name) {
    mkfifo(path(name).c_str(), 0600);
    return path(name);
  }

  // Runs the game with `args`; `pipeTo` (a shell command) reads its standard output.
  Outcome run(const std::vector<std::string>& args, const std::string& pipeTo = "") {
    std::string game = "timeout -s KILL ";
    game.append(std::to_string(kTimeoutSeconds)).append(" ").append(shellQuoted(LUCKY_BINARY));
    for (const auto& a : args) game.append(" ").append(shellQuoted(a));
    const std::string out = shellQuoted(path("out.txt")), err = shellQuoted(path("err.txt"));
    std::string line = shellBefore_ + (pipeTo.empty() ? game : "set -o pipefail; " + game);
    line.append(" </dev/null 2>").append(err);
    line.append(pipeTo.empty() ? "" : " | " + pipeTo).append(" >").append(out);
    const int rc = std::system(("bash -c " + shellQuoted(line)).c_str());
    Outcome o;
    o.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    o.out = readAll(path("out.txt"));
    o.err = readAll(path("err.txt"));
    return o;
  }
  std::string store() const { return path("store.sqlite"); }

  testsupport::TempDir dir_;
  std::string shellBefore_;  // shell commands run before the game, in the same shell
};

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Each line must be JSON by itself. Anything else makes parse throw, which fails the test.
std::vector<nlohmann::json> dumpLines(const std::string& text) {
  std::vector<nlohmann::json> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

TEST_F(BadInput, ALevelThatDoesNotExistIsAUsageErrorAndWritesNoStore) {
  for (const char* level : {"-1", "0", "31", "2147483648"}) {
    SCOPED_TRACE(level);
    Outcome o = run({"--headless", "--level", level, "--frames", "1", "--store", store()});
    EXPECT_EQ(o.status, 2);
    EXPECT_TRUE(has(o.err, "--level expects a level 1..30")) << o.err;
    EXPECT_TRUE(has(o.err, "Usage: luckystick")) << o.err;
    EXPECT_FALSE(fs::exists(store()));
  }
}

TEST_F(BadInput, RunsLongerThanADayAreRefusedNamingTheLine) {
  // 1e308 is still a finite double, so it parses as a number and has to be stopped by the range
  // check. The limit of 86400 is 24 * 60 * 60.
  Outcome o = run({"--headless", "--level", "1", "--seconds", "1e308", "--store", store()});
  EXPECT_EQ(o.status, 2);
  EXPECT_TRUE(has(o.err, "--seconds expects a number of seconds 0..86400")) << o.err;

  const std::string script = write("late.txt", "t=0 joy 1 0\nt=100000000 quit\n");
  o = run({"--headless", "--level", "1", "--script", script, "--store", store()});
  EXPECT_EQ(o.status, 2);
  EXPECT_TRUE(has(o.err, "script " + script + ":2: time 100000000 is beyond the longest run")) << o.err;
}

TEST_F(BadInput, AFileArgumentThatIsNoRegularFileIsRefusedWithoutWaiting) {
  fs::create_directory(path("dir"));
  const std::string pipe = fifo("fifo");
  const std::string picturePipe = fifo("fifo.png");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // No device stands in for the store: a store that mishandled one would move it aside.
  const Case cases[] = {
      {{"--store", pipe}, "--store '" + pipe + "' is a FIFO, not a regular file"},
      {{"--store", path("dir")}, "--store '" + path("dir") + "' is a directory, not a regular file"},
      {{"--store", store(), "--dump", pipe}, "--dump '" + pipe + "' is a FIFO"},
      {{"--store", store(), "--dump", path("dir")}, "--dump '" + path("dir") + "' is a directory"},
      {{"--store", store(), "--dump", "/dev/full"}, "--dump '/dev/full' is a device"},
      {{"--store", store(), "--script", pipe}, "script " + pipe + ":0: the script is a FIFO, not a regular file"},
      {{"--store", store(), "--script", "/dev/null"}, "the script is a device"},
      {{"--store", store(), "--screenshot", path("dir") + "/.png"}, "--screenshot"},
      {{"--store", store(), "--config", pipe}, "--config '" + pipe + "' is a FIFO, not a regular file"},
      {{"--store", store(), "--config", write("ca-fifo.json", "{\"caFile\":\"" + pipe + "\"}")},
       "ca-fifo.json: caFile '" + pipe + "' is a FIFO, not a regular file"},
      {{"--store", store(), "--config", write("ca-dir.json", "{\"caFile\":\"" + path("dir") + "\"}")},
       "ca-dir.json: caFile '" + path("dir") + "' is a directory, not a regular file"},
      {{"--store", store(), "--config", write("ca-zero.json", "{\"caFile\":\"/dev/zero\"}")},
       "ca-zero.json: caFile '/dev/zero' is a device, not a regular file"},
      {{"--store", store(), "--autoplay", "--record", pipe}, "--record '" + pipe + "' is a FIFO"},
      {{"--store", store(), "--script", write("shot.txt", "t=0 screenshot " + picturePipe + "\n")},
       "shot.txt:1: the picture '" + picturePipe + "' is a FIFO, not a regular file"},
  };
  fs::create_directory(path("dir") + "/.png");
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    std::vector<std::string> args{"--headless", "--level", "1", "--frames", "1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Outcome o = run(args);
    EXPECT_EQ(o.status, 2);
    EXPECT_TRUE(has(o.err, c.message)) << o.err;
    EXPECT_EQ(o.out, "");
  }
}

// A disk that fills up under the picture, made with a file size limit of
// 8 KiB on the run (the picture is larger; the store is kept in memory, so
// nothing else is written): the run fails, says why, and leaves no short file.
TEST_F(BadInput, AScreenshotThatCannotBeWrittenWhollyFailsTheRun) {
  const std::string shot = path("shot.png");
  const std::string script = write("shot.txt", "t=0 screenshot " + shot + "\n");
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {"--screenshot", {"--screenshot", shot}, "cannot save screenshot " + shot + " (File too large)"},
      {"the script's screenshot", {"--script", script}, "shot.txt:1: could not save the picture '" + shot + "'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args{"--headless", "--level", "1", "--frames", "3", "--store", ":memory:"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    shellBefore_ = "trap '' XFSZ; ulimit -f 8; ";
    Outcome o = run(args);
    EXPECT_EQ(o.status, 1);
    EXPECT_TRUE(has(o.err, c.message)) << o.err;
    EXPECT_FALSE(fs::exists(shot));
    shellBefore_.clear();
    o = run(args);  // the same run with room on the disk
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_GT(fs::file_size(shot), 8u * 1024u);
    fs::remove(shot);
  }
}

// SQLite would read a name beginning "file:" as a URI (":memory:" mode,
// nothing kept, no special-file check); the store is a file of exactly that name.
TEST_F(BadInput, AStoreNamedLikeAnSqliteUriIsAFileOfThatName) {
  shellBefore_ = "cd " + shellQuoted(dir_.path()) + " && ";
  const std::string name = "file:/tmp/x?mode=memory";
  Outcome o = run({"--headless", "--level", "3", "--frames", "1", "--store", name});
  ASSERT_EQ(o.status, 0) << o.err;
  const std::string file = path(name);
  ASSERT_TRUE(fs::is_regular_file(file));
  EXPECT_EQ(readAll(file).substr(0, 15), "SQLite format 3");
  o = run({"--headless", "--scene", "Staza1", "--frames", "1", "--store", name, "--dump", "-"});
  ASSERT_EQ(o.status, 0) << o.err;
  const std::vector<nlohmann::json> lines = dumpLines(o.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back()["state"]["globalLevel"], 3);
  // The folder "file:" holds the store and nothing else: no stray one stands beside it.
  std::vector<std::string> inFolder;
  for (const auto& e : fs::recursive_directory_iterator(path("file:")))
    if (e.is_regular_file()) inFolder.push_back(e.path().filename().string());
  for (const std::string& f : inFolder) EXPECT_EQ(f.rfind("x?mode=memory", 0), 0u) << f;
}

TEST_F(BadInput, AReaderThatStopsEarlyEndsTheRunQuietly) {
  // Far more dump than a pipe holds, so the game is still writing when the reader goes.
  std::string script;
  // Six hundred dumps at 60 a second span ten seconds of game time; frame 90, for example, becomes
  // "t=1.500000 dump".
  for (int frame = 0; frame < 600; ++frame) script += "t=" + std::to_string(frame / 60.0) + " dump\n";
  const std::string file = write("dumps.txt", script);
  Outcome o = run({"--headless", "--level", "1", "--script", file, "--dump", "-", "--store", store()}, "head -1");
  // With pipefail this covers the game as well as head: death by the broken pipe's signal would
  // give 128 + 13 = 141.
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, "");
  // An assertion, since the next line takes the first parsed line and there must be one.
  ASSERT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 1) << o.out;
  EXPECT_EQ(dumpLines(o.out)[0]["name"], "stick");
}

TEST_F(BadInput, AWarpFarOutsideTheWorldStopsAtItsEdge) {
  // A warp and a dump share a time, and the dump is listed second so that it shows the place after
  // the warp.
  const std::string script = write("warp.txt",
                                   "t=0.1 warp 1e30 1e30\nt=0.1 dump\n"
                                   "t=0.2 warp -1e30 -1e30\nt=0.2 dump\nt=0.5 dump\n");
  Outcome o = run({"--headless", "--level", "1", "--script", script, "--dump", "-", "--store", store()});
  ASSERT_EQ(o.status, 0) << o.err;
  // Both lists keep the order of the dumps. A dump always adds a state here, but a player only
  // while there is one, hence three states and two players.
  std::vector<nlohmann::json> players, states;
  for (const auto& line : dumpLines(o.out)) {
    if (line.contains("name") && line["name"] == "stick") players.push_back(line);
    if (line.contains("state")) states.push_back(line["state"]);
  }
  ASSERT_EQ(players.size(), 2u) << "the player is gone by the last dump";
  ASSERT_EQ(states.size(), 3u);
  // The edges are not symmetric: up and sideways the warp stops at 175, downwards already at -30.
  EXPECT_EQ(players[0]["x"], 175.0);
  EXPECT_EQ(players[0]["y"], 175.0);
  EXPECT_EQ(players[1]["x"], -175.0);
  EXPECT_EQ(players[1]["y"], -30.0);
  EXPECT_EQ(states[2]["live"], false) << "below the world a life ends";
}

}  // namespace
