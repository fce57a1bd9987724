/*
 * Feeds script text to parseScript, and files to loadScript, and checks that each gives either a
 * list of commands or an error that names the file, the line where there is one, and the reason. A
 * result holds `script` only when the whole text is good, so the tests look at that before they
 * touch the commands. Single lines come first, then rules that span lines, such as numbering and
 * the order of times, and last the reading of files and the help text. No game is started; the
 * parser is tested alone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/Script.h"

namespace game {
namespace {

// Parses one line that must give exactly one command. ASSERT macros cannot be used in a function
// that returns a value, so a failure is recorded and a default command returned; the caller's own
// checks then run on that.
ScriptCommand onlyCommand(const std::string& line) {
  ScriptResult r = parseScript(line, "s.txt");
  EXPECT_TRUE(r.script) << r.error;
  if (!r.script || r.script->commands.size() != 1) {
    ADD_FAILURE() << "expected one command from: " << line;
    return {};
  }
  return r.script->commands[0];
}

TEST(Script, EachCommandReadsItsArguments) {
  struct Case {
    const char* line;
    ScriptAction action;
    double time;
    float x, y;
    const char* name;
    const char* name2;
    const char* text;
  };
  // Fields a command does not use must keep their defaults, zero or "". The text of `key` keeps
  // its inner spaces, as in "my world  2", but loses those at its ends and the comment. The last
  // line shows that leading blanks, a tab and a carriage return are no part of the command.
  const Case cases[] = {
      {"t=0 tapworld 1.6 -3.2", ScriptAction::TapWorld, 0, 1.6f, -3.2f, "", "", ""},
      {"t=0.5 tapscreen 640 360", ScriptAction::TapScreen, 0.5, 640, 360, "", "", ""},
      {"t=1 press invButton1", ScriptAction::Press, 1, 0, 0, "invButton1", "", ""},
      {"t=1 down jumpButton", ScriptAction::Down, 1, 0, 0, "jumpButton", "", ""},
      {"t=1 up jumpButton", ScriptAction::Up, 1, 0, 0, "jumpButton", "", ""},
      {"t=2 drag invButton1 invButton2", ScriptAction::Drag, 2, 0, 0, "invButton1", "invButton2", ""},
      {"t=2 joy -1 0.5", ScriptAction::Joy, 2, -1, 0.5f, "", "", ""},
      {"t=3 key my world  2", ScriptAction::Key, 3, 0, 0, "", "", "my world  2"},
      {"t=3 key  spaced out   # typed", ScriptAction::Key, 3, 0, 0, "", "", "spaced out"},
      {"t=4 warp 8 4.8", ScriptAction::Warp, 4, 8, 4.8f, "", "", ""},
      {"t=4 spawn block 34 -3.2 1.6", ScriptAction::Spawn, 4, -3.2f, 1.6f, "block", "", ""},
      {"t=4 spawn item 29 0 5", ScriptAction::Spawn, 4, 0, 5, "item", "", ""},
      {"t=5 dump", ScriptAction::Dump, 5, 0, 0, "", "", ""},
      {"t=5 screenshot out/a.png", ScriptAction::Screenshot, 5, 0, 0, "", "", "out/a.png"},
      {"  t=6\tquit  # the end\r", ScriptAction::Quit, 6, 0, 0, "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ScriptCommand cmd = onlyCommand(c.line);
    EXPECT_EQ(cmd.action, c.action);
    EXPECT_EQ(cmd.time, c.time);
    // Compared exactly, not nearly: 1.6 in the script must give the same float as the literal
    // 1.6f.
    EXPECT_EQ(cmd.x, c.x);
    EXPECT_EQ(cmd.y, c.y);
    EXPECT_EQ(cmd.name, c.name);
    EXPECT_EQ(cmd.name2, c.name2);
    EXPECT_EQ(cmd.text, c.text);
    EXPECT_EQ(cmd.line, 1);
  }
}

// Index and count have no column in the table above, so they are checked here. 100000 and 60 are
// the largest values accepted; the next test refuses 100001 and 61.
TEST(Script, GiveAndSpawnReadTheirIndexAndCount) {
  ScriptCommand give = onlyCommand("t=1 give 29 3");
  EXPECT_EQ(give.action, ScriptAction::Give);
  EXPECT_EQ(give.index, 29);
  EXPECT_EQ(give.count, 3);
  EXPECT_EQ(onlyCommand("t=0 give 0 100000").count, 100000);
  EXPECT_EQ(onlyCommand("t=0 spawn block 34 1 2").index, 34);
  EXPECT_EQ(onlyCommand("t=0 spawn item 60 1 2").index, 60);
}

TEST(Script, BadLinesNameFileLineAndReason) {
  // An index can be in range and still be refused for its use: 25 lies in 0..60 but is never an
  // item, and 34 can be spawned as a block but not as an item. "nan" and "inf" are refused
  // although common number parsers read them.
  const std::pair<const char*, const char*> cases[] = {
      {"t=0 jump", "script s.txt:1: unknown command 'jump'"},
      {"tapworld 1 2", "script s.txt:1: expected t=SECONDS"},
      {"t= tapworld 1 2", "script s.txt:1: bad time"},
      {"t=-1 quit", "script s.txt:1: bad time"},
      {"t=abc quit", "script s.txt:1: bad time"},
      {"t=100000000 quit", "script s.txt:1: time 100000000 is beyond the longest run (86400 seconds)"},
      {"t=86400.001 quit", "script s.txt:1: time 86400.001 is beyond the longest run"},
      {"t=1", "script s.txt:1: a command must follow"},
      {"t=0 tapworld 1", "script s.txt:1: tapworld takes 2 arguments"},
      {"t=0 tapworld 1 2 3", "script s.txt:1: tapworld takes 2 arguments"},
      {"t=0 tapworld 1 x", "script s.txt:1: bad number 'x'"},
      {"t=0 warp 1 nan", "script s.txt:1: bad number 'nan'"},
      {"t=0 joy 1.5 0", "script s.txt:1: joy values must be in -1..1"},
      {"t=0 joy 0 -1.01", "script s.txt:1: joy values must be in -1..1"},
      {"t=0 press", "script s.txt:1: press takes 1 argument"},
      {"t=0 press a b", "script s.txt:1: press takes 1 argument"},
      {"t=0 drag a", "script s.txt:1: drag takes 2 arguments"},
      {"t=0 key", "script s.txt:1: key needs the text"},
      {"t=0 key   # only a comment", "script s.txt:1: key needs the text"},
      {"t=0 dump now", "script s.txt:1: dump takes 0 arguments"},
      {"t=0 screenshot a.jpg", "script s.txt:1: the picture file must end in .png"},
      {"t=0 screenshot", "script s.txt:1: screenshot takes 1 argument"},
      {"t=0 give 3", "script s.txt:1: give takes 2 arguments"},
      {"t=0 give 61 1", "script s.txt:1: bad item index '61' (a whole number 0..60)"},
      {"t=0 give -1 1", "script s.txt:1: bad item index '-1'"},
      {"t=0 give 3.5 1", "script s.txt:1: bad item index '3.5'"},
      {"t=0 give 25 1", "script s.txt:1: kind 25 is never an item"},
      {"t=0 give 3 0", "script s.txt:1: bad count '0' (a whole number 1..100000)"},
      {"t=0 give 3 100001", "script s.txt:1: bad count '100001'"},
      {"t=0 spawn block 3 1", "script s.txt:1: spawn takes 4 arguments"},
      {"t=0 spawn tree 3 1 2", "script s.txt:1: spawn makes a block or an item, not 'tree'"},
      {"t=0 spawn block 11 1 2", "script s.txt:1: kind 11 has no block"},
      {"t=0 spawn item 34 1 2", "script s.txt:1: kind 34 is never an item"},
      {"t=0 spawn item 4 1 inf", "script s.txt:1: bad number 'inf'"},
  };
  for (const auto& [line, message] : cases) {
    SCOPED_TRACE(line);
    ScriptResult r = parseScript(line, "s.txt");
    EXPECT_FALSE(r.script);
    // rfind from position 0 gives 0 only if the error starts with the message, so a case may leave
    // out the end of a long one, as the 86400.001 case does.
    EXPECT_EQ(r.error.rfind(message, 0), 0u) << r.error;
  }
}

TEST(Script, CommentsAndBlankLinesKeepLineNumbers) {
  ScriptResult r = parseScript("# a test\n\nt=0 joy 1 0 # run\n   \nt=0 press jumpButton\nt=0.25 bogus\n", "s.txt");
  EXPECT_FALSE(r.script);
  EXPECT_EQ(r.error, "script s.txt:6: unknown command 'bogus'");

  r = parseScript("# a test\n\nt=0 joy 1 0 # run\n\nt=0 press jumpButton\n", "s.txt");
  ASSERT_TRUE(r.script) << r.error;
  ASSERT_EQ(r.script->commands.size(), 2u);
  EXPECT_EQ(r.script->commands[0].line, 3);
  EXPECT_EQ(r.script->commands[1].line, 5);
  // `uses` answers for the script as a whole: joy occurs in it, dump does not.
  EXPECT_TRUE(r.script->uses(ScriptAction::Joy));
  EXPECT_FALSE(r.script->uses(ScriptAction::Dump));
}

TEST(Script, TimesMayRepeatButNeverGoBack) {
  ScriptResult ok = parseScript("t=0 joy 1 0\nt=0 joy 0 0\nt=1.5 dump\nt=1.5 quit\n", "s.txt");
  ASSERT_TRUE(ok.script) << ok.error;
  EXPECT_EQ(ok.script->commands.size(), 4u);

  // 1.9 is later than the first command but earlier than the one before it, and it is the latter
  // that counts.
  ScriptResult back = parseScript("t=1 joy 1 0\nt=2 dump\nt=1.9 quit\n", "s.txt");
  EXPECT_FALSE(back.script);
  EXPECT_EQ(back.error.rfind("script s.txt:3: time 1.9 is before", 0), 0u) << back.error;
}

TEST(Script, TimesReachTheLongestRunAndNoFurther) {
  ScriptResult r = parseScript("t=0 joy 1 0\n# a day later\nt=86400 quit\nt=86400.5 quit\n", "s.txt");
  EXPECT_FALSE(r.script);
  EXPECT_EQ(r.error.rfind("script s.txt:4: time 86400.5 is beyond", 0), 0u) << r.error;
  EXPECT_TRUE(parseScript("t=86400 quit\n", "s.txt").script);
}

// An empty script is a success: `script` is set and its list is empty, unlike a refusal, where
// `script` is not set.
TEST(Script, EmptyScriptHasNoCommands) {
  for (const char* text : {"", "\n\n", "# nothing\n"}) {
    ScriptResult r = parseScript(text, "s.txt");
    ASSERT_TRUE(r.script) << r.error;
    EXPECT_TRUE(r.script->commands.empty());
  }
}

TEST(Script, LoadReadsAFileAndReportsOneThatCannotBeRead) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // files.
  const auto dir = std::filesystem::temp_directory_path() / ("lucky_script_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "run.txt").string();
  // The temporary stream is closed at the end of this statement, so the text is on file before
  // loadScript opens it. The lines end in \r\n, which must not become part of a name or command.
  std::ofstream(path) << "t=0 press newGame\r\nt=0.5 quit\r\n";
  ScriptResult r = loadScript(path);
  ASSERT_TRUE(r.script) << r.error;
  EXPECT_EQ(r.script->file, path);
  EXPECT_EQ(r.script->commands.size(), 2u);

  const std::string fifo = (dir / "fifo.txt").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);  // read, it would wait for a writer for ever
  // Three ways to fail: no such file, a directory, and a pipe that nobody writes to. The error
  // names the path without a line, as no line was read.
  for (const std::string& unreadable : {(dir / "missing.txt").string(), dir.string(), fifo}) {
    ScriptResult bad = loadScript(unreadable);
    EXPECT_FALSE(bad.script);
    EXPECT_EQ(bad.error.rfind("script " + unreadable + ":", 0), 0u) << bad.error;
  }
  std::filesystem::remove_all(dir);
}

TEST(Script, HelpListsEverySyntax) {
  const std::string help = scriptCommandHelp();
  // The same commands as the tests above parse, each looked for with its arguments, so a help text
  // that gives only the names would fail.
  for (const char* syntax : {"tapworld X Y", "tapscreen PX PY", "press NAME", "down NAME", "up NAME",
                             "drag NAME1 NAME2", "joy H V", "key TEXT", "warp X Y", "give INDEX COUNT",
                             "spawn block|item INDEX X Y", "dump", "screenshot FILE.png", "quit"})
    EXPECT_NE(help.find(syntax), std::string::npos) << syntax;
}

}  // namespace
}  // namespace game
