/*
 * Checks how command lines become Options, how the default store path is chosen, how strictly
 * numbers are read and what the help text names. Most cases are rows in tables: a row of arguments
 * goes through parseOptions with one fixed environment and yields either options, which the row's
 * own function inspects, or an error that must contain the row's text. The limits are tried from
 * both sides, the last accepted value in the valid table and the first refused one in the bad
 * table, so a changed limit needs both tables changed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "app/Options.h"

namespace game {
namespace {

// The data directory comes first, then the home directory. Being absolute, the first one decides
// the default store path in the rows below.
const Environment kEnv{"/xdg", "/home/u"};

// The check is a function because each row looks at different fields; a row says nothing about the
// fields it leaves out.
struct GoodCase {
  std::vector<std::string> args;
  std::function<void(const Options&)> check;
};

TEST(Options, ValidCommandLinesGiveTheirFields) {
  // Without --scene, a level selects the scene "Staza1"; a scene given explicitly wins, as in the
  // row with "Menu" and level 30. The frame limit is one day at the chosen rate: 86400 x 60 =
  // 5184000 by default, and 86400 x 1000 = 86400000 with --fps 1000.
  const GoodCase cases[] = {
      {{},
       [](const Options& o) {
         EXPECT_FALSE(o.headless);
         EXPECT_EQ(o.scene, "Menu");
         EXPECT_EQ(o.storePath, "/xdg/luckystick/store.sqlite");
         // The rate in use is 60 although fps itself stays empty, so code can still tell whether
         // the option was given.
         EXPECT_EQ(o.framesPerSecond(), 60);
         EXPECT_FALSE(o.fps);
         EXPECT_EQ(o.width, 1280);
         EXPECT_EQ(o.height, 720);
         // Tests that these are unset, not that they are zero: an optional holding 0 would count
         // as true here.
         EXPECT_FALSE(o.seed || o.level || o.frames || o.seconds || o.dumpTarget || o.screenshotPath);
       }},
      {{"--level", "3"},
       [](const Options& o) {
         // Comparing an optional with a plain value fails when it is empty, so this also proves
         // that the level was set.
         EXPECT_EQ(o.level, 3);
         EXPECT_EQ(o.scene, "Staza1");
       }},
      {{"--scene", "Menu", "--level", "30"},
       [](const Options& o) {
         EXPECT_EQ(o.level, 30);
         EXPECT_EQ(o.scene, "Menu");
       }},
      {{"--level", "1"}, [](const Options& o) { EXPECT_EQ(o.level, 1); }},
      {{"--seconds", "86400"}, [](const Options& o) { EXPECT_EQ(o.seconds, 86400.0); }},
      {{"--frames", "5184000"}, [](const Options& o) { EXPECT_EQ(o.frames, 5184000); }},
      {{"--frames", "86400000", "--fps", "1000"}, [](const Options& o) { EXPECT_EQ(o.frames, 86400000); }},
      {{"--scene", "Staza1"}, [](const Options& o) { EXPECT_EQ(o.scene, "Staza1"); }},
      {{"--headless", "--frames", "0"},
       [](const Options& o) {
         EXPECT_TRUE(o.headless);
         // Zero frames is a valid request and differs from leaving the option out, which keeps
         // frames empty.
         EXPECT_EQ(o.frames, 0);
       }},
      {{"--seconds", "2.5"}, [](const Options& o) { EXPECT_EQ(o.seconds, 2.5); }},
      {{"--seconds", "0"}, [](const Options& o) { EXPECT_EQ(o.seconds, 0.0); }},
      {{"--seed", "18446744073709551615"},
       [](const Options& o) { EXPECT_EQ(o.seed, std::numeric_limits<uint64_t>::max()); }},
      {{"--seed", "0"}, [](const Options& o) { EXPECT_EQ(o.seed, 0u); }},
      {{"--size", "64x8192"},
       [](const Options& o) {
         // 64 and 8192 are the two ends of the accepted range; 63 and 8193 are refused below.
         EXPECT_EQ(o.width, 64);
         EXPECT_EQ(o.height, 8192);
       }},
      {{"--fps", "1000"}, [](const Options& o) { EXPECT_EQ(o.framesPerSecond(), 1000); }},
      {{"--fps", "1"}, [](const Options& o) { EXPECT_EQ(o.fps, 1); }},
      {{"--dump", "-"}, [](const Options& o) { EXPECT_EQ(o.dumpTarget, "-"); }},
      {{"--screenshot", "shots/a.png"}, [](const Options& o) { EXPECT_EQ(o.screenshotPath, "shots/a.png"); }},
      {{"--store", "/tmp/s.sqlite"}, [](const Options& o) { EXPECT_EQ(o.storePath, "/tmp/s.sqlite"); }},
      {{"--script", "run.txt"}, [](const Options& o) { EXPECT_EQ(o.scriptPath, "run.txt"); }},
      {{"--frames=5", "--size=100x200"},
       [](const Options& o) {
         // The form with an equals sign must give the same result as two separate arguments.
         EXPECT_EQ(o.frames, 5);
         EXPECT_EQ(o.width, 100);
       }},
      {{"--help"}, [](const Options& o) { EXPECT_TRUE(o.help); }},
      {{"-h"}, [](const Options& o) { EXPECT_TRUE(o.help); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    OptionsResult r = parseOptions(c.args, kEnv);
    // Has to stop the test here, since the next line dereferences the options.
    ASSERT_TRUE(r.options) << r.error;
    c.check(*r.options);
  }
}

TEST(Options, BadCommandLinesSayWhatIsWrong) {
  // The text need only occur somewhere in the error, so short entries such as "--fps" just require
  // the option to be named. Several numbers lie one past a limit: 18446744073709551616 is 2^64,
  // 2147483648 is 2^31, and 86401 frames at 1 frame per second is a second more than a day. An
  // option name is not taken as another option's value, hence the error for "--frames --headless",
  // and -h counts as --help when looking for repeats.
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option '-x'"},
      {{"-h", "--help"}, "--help is given twice"},
      {{"stray"}, "unexpected argument 'stray'"},
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "--headless"}, "--frames needs a value"},
      {{"--store", ""}, "--store needs a value"},
      {{"--frames", "-1"}, "--frames"},
      {{"--frames", "1.5"}, "--frames"},
      {{"--frames", "12abc"}, "--frames"},
      {{"--frames", " 3"}, "--frames"},
      {{"--frames", "1", "--seconds", "1"}, "cannot be used together"},
      {{"--frames", "1", "--frames", "2"}, "given twice"},
      {{"--seconds", "-0.5"}, "--seconds"},
      {{"--seconds", "nan"}, "--seconds"},
      {{"--seconds", "inf"}, "--seconds"},
      {{"--fps", "0"}, "--fps"},
      {{"--fps", "1001"}, "--fps"},
      {{"--size", "63x720"}, "--size"},
      {{"--size", "1280x8193"}, "--size"},
      {{"--size", "1280"}, "--size"},
      {{"--size", "1280x720x2"}, "--size"},
      {{"--size", "x720"}, "--size"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "18446744073709551616"}, "--seed"},
      {{"--level", "2147483648"}, "--level"},
      {{"--level", "1e3"}, "--level"},
      {{"--level", "0"}, "--level expects a level 1..30, not '0'"},
      {{"--level", "-1"}, "--level expects a level 1..30, not '-1'"},
      {{"--level", "31"}, "--level expects a level 1..30, not '31'"},
      {{"--seconds", "1e308"}, "--seconds expects a number of seconds 0..86400"},
      {{"--seconds", "86400.01"}, "--seconds"},
      {{"--frames", "5184001"}, "--frames 5184001 is more than a day of game time at 60 frames per second"},
      {{"--fps", "1", "--frames", "86401"}, "at most 86400"},
      {{"--frames", "9223372036854775807"}, "--frames"},
      {{"--scene", "menu"}, "--scene"},
      {{"--screenshot", "shot.jpg"}, "--screenshot"},
      {{"--screenshot", ".png"}, "--screenshot"},
      {{"--headless=yes"}, "--headless takes no value"},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(::testing::PrintToString(args));
    OptionsResult r = parseOptions(args, kEnv);
    // A refused command line gives no options at all, not a partly filled set.
    EXPECT_FALSE(r.options);
    EXPECT_NE(r.error.find(message), std::string::npos) << r.error;
  }
}

TEST(Options, StoreDefaultFollowsTheDataDirectoryRules) {
  // An absolute data directory is used as it stands. A relative one is passed over, and the path
  // is built from .local/share under the home directory.
  const std::pair<Environment, const char*> cases[] = {
      {{"/data", "/home/u"}, "/data/luckystick/store.sqlite"},
      {{"", "/home/u"}, "/home/u/.local/share/luckystick/store.sqlite"},
      {{"relative/dir", "/home/u"}, "/home/u/.local/share/luckystick/store.sqlite"},
  };
  for (const auto& [env, path] : cases) EXPECT_EQ(defaultStorePath(env), path);
}

// The whole text must be the number: a plus sign or a trailing space is refused. 1e400 is beyond
// the range of a double and gives nothing instead of infinity, hexadecimal is not read, and
// parseUnsigned refuses a minus sign even before 0.
TEST(Options, StrictNumbersRejectAnythingButTheWholeNumber) {
  EXPECT_EQ(parseInteger("-42"), -42);
  EXPECT_FALSE(parseInteger("+42"));
  EXPECT_FALSE(parseInteger("42 "));
  EXPECT_FALSE(parseInteger(""));
  EXPECT_EQ(parseReal("0.25"), 0.25);
  EXPECT_EQ(parseReal("-3"), -3.0);
  EXPECT_FALSE(parseReal("1e400"));
  EXPECT_FALSE(parseReal("0x10"));
  EXPECT_FALSE(parseUnsigned("-0"));
}

TEST(Options, HelpNamesEveryOptionCommandAndPressableObject) {
  // The object names come from the caller, so finding invButton1 and pauseButton below shows that
  // helpText puts the given list into its text.
  const std::string help = helpText("stick, invButton1, pauseButton");
  for (const char* word : {"--headless", "--level", "--scene", "--frames", "--seconds", "--seed", "--store",
                           "--script", "--dump", "--screenshot", "--size", "--fps", "--help", "tapworld X Y",
                           "tapscreen PX PY", "press NAME", "down NAME", "up NAME", "drag NAME1 NAME2", "joy H V",
                           "key TEXT", "warp X Y", "dump", "screenshot FILE.png", "quit", "invButton1",
                           "pauseButton", "top-left"})
    EXPECT_NE(help.find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace game
