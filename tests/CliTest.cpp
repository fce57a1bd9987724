// Runs the real program the way a player's tools and CI do.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/HttpsTestServer.h"
#include "tests/support/TestImages.h"

namespace {

namespace fs = std::filesystem;

// Just enough JSON to check that every dump line is one well-formed object.
struct Json {
  // Tells which of the fields below mean anything; a new Json is Null until a reader sets it.
  enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
  std::string text;  // a string's value, or a number's or literal's spelling
  // Kept as a list beside the values, not as a map, so that tests can compare the order in which
  // keys were written.
  std::vector<std::string> keys;  // an object's keys in order, with their values
  std::vector<Json> values;       // an object's values, or an array's items

  // Returns null for an absent key, and for an array or plain value, which have no keys. With a
  // duplicate key the first one wins. The pointer leads into this object and is good only as long
  // as it lives and is not changed.
  const Json* find(const std::string& key) const {
    for (size_t i = 0; i < keys.size(); ++i)
      if (keys[i] == key) return &values[i];
    return nullptr;
  }
};

// A recursive reader: value() looks at the next character and hands over to the method for that
// kind, and object() and array() call value() again for what they hold. Each method moves i_ past
// what it took, and a nullopt from any depth is passed up and ends the whole parse.
class JsonReader {
 public:
  static std::optional<Json> parse(std::string_view s) {
    JsonReader r(s);
    std::optional<Json> v = r.value();
    r.skipSpace();
    // The whole text must be used up: "{} x" reads a good object but stops at the x, so it is
    // refused.
    if (!v || r.i_ != s.size()) return std::nullopt;
    return v;
  }

 private:
  explicit JsonReader(std::string_view s) : s_(s) {}

  void skipSpace() {
    while (i_ < s_.size() && std::string_view(" \t\r\n").find(s_[i_]) != std::string_view::npos) ++i_;
  }
  // Skips white space even when the character then does not match, so after a false the position
  // is at the next character that counts.
  bool eat(char c) {
    skipSpace();
    if (i_ < s_.size() && s_[i_] == c) return ++i_, true;
    return false;
  }
  // Matches only the beginning of what is left. In "truex" it takes "true", and the x then fails
  // in the caller, which expects a comma, a closing bracket or the end.
  bool word(std::string_view w) {
    if (s_.substr(i_, w.size()) != w) return false;
    i_ += w.size();
    return true;
  }

  std::optional<Json> value() {
    skipSpace();
    if (i_ >= s_.size()) return std::nullopt;
    Json j;
    char c = s_[i_];
    if (c == '{') return object();
    if (c == '[') return array();
    if (c == '"') {
      auto str = string();
      if (!str) return std::nullopt;
      j.kind = Json::String;
      j.text = *str;
      return j;
    }
    for (std::string_view lit : {"true", "false", "null"})
      if (word(lit)) {
        // The spelling is kept as text, so a test compares a Bool with "true" rather than with a
        // C++ bool.
        j.kind = lit == "null" ? Json::Null : Json::Bool;
        j.text = std::string(lit);
        return j;
      }
    return number();
  }

  // Checks the number's form but never converts it: the spelling is kept, so "1.0" and "1" stay
  // different to the tests.
  std::optional<Json> number() {
    size_t start = i_;
    // Returns how many digits it passed, so zero means a required digit was missing.
    auto digits = [&] {
      size_t from = i_;
      while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
      return i_ - from;
    };
    if (i_ < s_.size() && s_[i_] == '-') ++i_;
    // A leading zero stands alone: "01" is read as 0 and the 1 left over makes the caller fail.
    if (i_ < s_.size() && s_[i_] == '0') {
      ++i_;
    } else if (!digits()) {
      return std::nullopt;
    }
    // The comma steps over the dot first and then asks for digits, so "1." is refused while "1"
    // and "1.5" pass.
    if (i_ < s_.size() && s_[i_] == '.' && (++i_, !digits())) return std::nullopt;
    if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
      ++i_;
      if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
      if (!digits()) return std::nullopt;
    }
    Json j;
    j.kind = Json::Number;
    j.text = std::string(s_.substr(start, i_ - start));
    return j;
  }

  std::optional<std::string> string() {
    if (!eat('"')) return std::nullopt;
    std::string out;
    while (i_ < s_.size() && s_[i_] != '"') {
      unsigned char c = s_[i_++];
      // JSON wants control characters escaped inside a string, so a raw line break in a dump's
      // text is an error.
      if (c < 0x20) return std::nullopt;
      if (c != '\\') {
        out += char(c);
        continue;
      }
      if (i_ >= s_.size()) return std::nullopt;
      char e = s_[i_++];
      // The four hex digits are checked but not decoded: whatever the character, one '?' stands
      // for it in the result.
      if (e == 'u') {
        if (i_ + 4 > s_.size()) return std::nullopt;
        for (size_t k = 0; k < 4; ++k)
          if (!std::isxdigit(static_cast<unsigned char>(s_[i_ + k]))) return std::nullopt;
        i_ += 4;
        out += '?';
        continue;
      }
      // The two strings run in step: 'n' is at index 5 of the first, and index 5 of the second is
      // the line feed.
      const std::string_view from = "\"\\/bfnrt", to = "\"\\/\b\f\n\r\t";
      size_t k = from.find(e);
      if (k == std::string_view::npos) return std::nullopt;
      out += to[k];
    }
    // The loop also ends when the text runs out; without a closing quote the string is not
    // accepted.
    if (i_ >= s_.size()) return std::nullopt;
    ++i_;
    return out;
  }

  std::optional<Json> object() {
    Json j;
    j.kind = Json::Object;
    // value() has already seen the brace, so the result needs no check here.
    eat('{');
    // An empty object has to leave here, because the loop below insists on a member. That is also
    // why a comma before the closing brace is refused: the next round finds no key.
    if (eat('}')) return j;
    do {
      skipSpace();
      auto key = string();
      if (!key || !eat(':')) return std::nullopt;
      auto v = value();
      if (!v) return std::nullopt;
      j.keys.push_back(*key);
      j.values.push_back(*v);
    } while (eat(','));
    if (!eat('}')) return std::nullopt;
    return j;
  }

  std::optional<Json> array() {
    Json j;
    j.kind = Json::Array;
    eat('[');
    if (eat(']')) return j;
    do {
      // In "[1,]" this call meets the closing bracket, which starts no value, so the array is
      // refused.
      auto v = value();
      if (!v) return std::nullopt;
      j.values.push_back(*v);
    } while (eat(','));
    if (!eat(']')) return std::nullopt;
    return j;
  }

  // Only a view, so the text must outlive the reader. The Json handed back holds its own copies
  // and does not depend on it.
  std::string_view s_;
  size_t i_ = 0;
};

struct RunResult {
  // Stays -1 when there is no normal exit status, so it cannot be mistaken for one of the
  // program's own codes.
  int status = -1;
  std::string out, err;
};

// Makes one shell word of any text. Inside single quotes the shell changes nothing, so only the
// quote itself needs care: it's becomes 'it'\''s', which closes the quotes, adds an escaped quote
// and opens them again.
std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Reads in binary so that a PNG's bytes come through unchanged. A file that cannot be opened gives
// an empty string.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A line break at the end of the text adds no empty last line: "a\nb\n" gives two lines, so back()
// is the last line really written.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Gives each test its own folder for scripts, dumps and stores, and runs the program through the
// shell with its output caught in files there.
class Cli : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders. Anything left under the same name is cleared first.
    dir_ = fs::temp_directory_path() / ("lucky_cli_" + std::to_string(::getpid()) + "_" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  // Makes up a new path on every call, store1, store2 and so on, but creates nothing. Runs given
  // different paths share no saved progress.
  std::string freshStore() { return path("store" + std::to_string(++stores_) + "/store.sqlite"); }
  std::string writeFile(const std::string& name, const std::string& text) {
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // path is handed to the program.
    std::ofstream(path(name), std::ios::binary) << text;
    return path(name);
  }

  // `env`: a prefix such as "env -u DISPLAY" that changes the run's environment.
  RunResult run(const std::vector<std::string>& args, const std::string& env = "") {
    // The prefix goes in unquoted because the shell must split it into words; the program's path
    // and the arguments are quoted so that it does not split them.
    std::string cmd = env + (env.empty() ? "" : " ") + quoted(LUCKY_BINARY);
    for (const auto& a : args) cmd.append(" ").append(quoted(a));
    // Input comes from /dev/null so that a run cannot wait for a key. Both output files are
    // overwritten by the next run, which is why their text is copied into the result below.
    cmd.append(" </dev/null >").append(quoted(path("out.txt"))).append(" 2>").append(quoted(path("err.txt")));
    int rc = std::system(cmd.c_str());
    RunResult r;
    // system() returns a wait status, not an exit code, so it has to be unpacked.
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.out = readFile(path("out.txt"));
    r.err = readFile(path("err.txt"));
    return r;
  }

  fs::path dir_;
  int stores_ = 0;
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(Cli, HelpExitsZeroAndListsOptionsCommandsAndNames) {
  RunResult r = run({"--help"});
  EXPECT_EQ(r.status, 0);
  for (const char* word : {"--headless", "--level", "--scene", "--frames", "--seconds", "--seed", "--store",
                           "--script", "--dump", "--screenshot", "--size", "--fps", "tapworld X Y", "drag NAME1 NAME2",
                           "key TEXT", "invButton1", "pauseButton", "newGame", "top-left", "--config", "--platform",
                           "--ads", "--realtime", "promoWeighted", "max.interstitial.show ID", "ownStoreLink"})
    EXPECT_TRUE(contains(r.out, word)) << word;
  // Help that was asked for goes to standard output; the usage shown after a mistake goes to
  // standard error.
  EXPECT_EQ(r.err, "");
}

// What a new user sees: -h as --help, a synopsis help2man reads, lines that
// fit a terminal and a man page, and the controls the game starts with.
TEST_F(Cli, HelpAnswersToHFitsOneHundredColumnsAndListsTheDefaultKeys) {
  RunResult help = run({"--help"});
  ASSERT_EQ(help.status, 0);
  RunResult shortHelp = run({"-h"});
  EXPECT_EQ(shortHelp.status, 0) << shortHelp.err;
  EXPECT_EQ(shortHelp.out, help.out);
  EXPECT_TRUE(contains(help.out, "\nUsage: luckystick [--headless]")) << help.out;
  EXPECT_TRUE(contains(help.out, "  -h, --help  ")) << help.out;
  for (const std::string& line : lines(help.out)) {
    EXPECT_LE(line.size(), 100u) << line;
    // help2man tells an option from its text by two spaces.
    if (line.starts_with("  --")) {
      // The indentation is cut off first, as its own two spaces would satisfy the search on every
      // line.
      EXPECT_TRUE(contains(line.substr(2), "  ")) << line;
    }
  }
  for (const char* control : {"Run left        A, Left, D-pad left", "Jump            Space, Pad A",
                              "Pause           Esc, Pad Start", "Slot 7          7", "right mouse button"})
    EXPECT_TRUE(contains(help.out, control)) << control;
}

// Options are checked before the display is looked for, and the libraries'
// complaints about a missing display or sound device stay off stderr.
TEST_F(Cli, WithoutADisplayABadOptionStillGetsTheUsageAndStderrHoldsOnlyTheGamesLines) {
  const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR";
  RunResult bad = run({"--bogus-option"}, noDisplay);
  // Status 2 marks a mistake in the command and 1 a window that could not be opened, so a 2 here
  // shows that the option was judged first.
  EXPECT_EQ(bad.status, 2);
  EXPECT_TRUE(contains(bad.err, "unknown option '--bogus-option'\nUsage: luckystick")) << bad.err;

  RunResult window = run({"--level", "1", "--frames", "1", "--store", freshStore()}, noDisplay);
  EXPECT_EQ(window.status, 1);
  // Compared as a whole, not searched, so one extra line from a library fails the test.
  EXPECT_EQ(window.err,
            "luckystick: cannot open a window: no display was found (DISPLAY and WAYLAND_DISPLAY are not set).\n"
            "Play needs a display; use --headless to run without one.\n");

  // A window on the dummy driver opens the sound device, if there is one.
  RunResult played = run({"--level", "1", "--frames", "2", "--store", freshStore()},
                         "env -u SDL_AUDIODRIVER -u XDG_RUNTIME_DIR SDL_VIDEODRIVER=dummy");
  EXPECT_EQ(played.status, 0) << played.err;
  // Holds with and without a sound device: there may be no lines at all, but those there are must
  // be the game's own.
  for (const std::string& line : lines(played.err)) EXPECT_TRUE(line.starts_with("Sound is off: ")) << played.err;
}

TEST_F(Cli, UnknownOptionOrBadValueExitsTwoWithUsage) {
  // A name that does not exist, a rate of zero, a size too small, two lengths of run that exclude
  // each other, and a picture type that is not written.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--bogus"}, {"--headless", "--fps", "0"}, {"--size", "10x10"},
        {"--frames", "3", "--seconds", "1"}, {"--screenshot", "x.jpg"}}) {
    SCOPED_TRACE(::testing::PrintToString(args));
    RunResult r = run(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(contains(r.err, "Usage: luckystick")) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

TEST_F(Cli, BadScriptLineExitsTwoNamingTheLineAndRunsNothing) {
  std::string script = writeFile("bad.txt", "# walk\nt=0 joy 1 0\nt=0.5 jump\n");
  RunResult r = run({"--headless", "--level", "1", "--script", script, "--dump", "-", "--store", freshStore()});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(contains(r.err, "script " + script + ":3: unknown command 'jump'")) << r.err;
  EXPECT_EQ(r.out, "");
}

TEST_F(Cli, ScriptThatCannotBeCarriedOutExitsTwo) {
  // This script is well formed; that the button does not exist shows only against the running
  // scene. The exit status is still 2 and the line is still named.
  std::string script = writeFile("missing.txt", "t=0 joy 1 0\nt=0.1 press noSuchButton\n");
  RunResult r = run({"--headless", "--level", "1", "--script", script, "--store", freshStore()});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(contains(r.err, "script " + script + ":2: ")) << r.err;
}

TEST_F(Cli, LevelOneDumpIsJsonLinesEndingInTheState) {
  RunResult r = run({"--headless", "--level", "1", "--frames", "1", "--dump", "-", "--store", freshStore()});
  ASSERT_EQ(r.status, 0) << r.err;
  auto all = lines(r.out);
  ASSERT_GE(all.size(), 2u);
  bool uiLines = false;  // object lines first, then the UI lines, then the state
  // Stops one short of the end, because the last line is the state and is checked separately.
  for (size_t i = 0; i + 1 < all.size(); ++i) {
    auto obj = JsonReader::parse(all[i]);
    ASSERT_TRUE(obj && obj->kind == Json::Object) << all[i];
    const auto& keys = obj->keys;
    // Once true it stays true, so an object line after the first UI line is held to the UI keys
    // and fails.
    uiLines = uiLines || (!keys.empty() && keys[0] == "ui");
    const std::vector<std::string> lead =
        uiLines ? std::vector<std::string>{"ui", "active", "rect"}
                : std::vector<std::string>{"name", "tag", "x", "y", "scaleX", "active", "folder"};
    ASSERT_GE(keys.size(), lead.size()) << all[i];
    // Only the leading keys and their order are fixed; a line may carry more after them. The size
    // check above keeps the end of this range inside the list.
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + long(lead.size())), lead) << all[i];
    if (uiLines) {
      EXPECT_EQ(obj->find("rect")->values.size(), 4u) << all[i];
    }
  }
  EXPECT_TRUE(uiLines);
  EXPECT_TRUE(contains(r.out, "{\"ui\":\"invButton1\",\"active\":true,"));
  EXPECT_TRUE(contains(r.out, "{\"ui\":\"LongInventory\",\"active\":false,"));
  auto state = JsonReader::parse(all.back());
  ASSERT_TRUE(state && state->find("state")) << all.back();
  const Json& s = *state->find("state");
  // The complete list in its order, so a field added to, taken from or moved within the state line
  // has to be changed here too.
  EXPECT_EQ(s.keys, (std::vector<std::string>{"scene", "globalLevel", "levelText", "luckyCountLevel",
                                                "luckyDestroyed", "levelFinished", "levelFailed", "scoreTimer",
                                                "timeScale", "live", "health", "globalItemSelected", "inventory",
                                                "night", "snow", "sound", "camera", "view", "sounds", "platform", "ads",
                                                "opened"}));
  EXPECT_EQ(s.find("scene")->text, "Staza1");
  EXPECT_EQ(s.find("globalLevel")->text, "1");
  EXPECT_EQ(s.find("levelText")->text, "LEVEL 1");
  EXPECT_EQ(s.find("luckyCountLevel")->text, "1");
  EXPECT_EQ(s.find("timeScale")->text, "1.0");
  EXPECT_TRUE(contains(r.out, "{\"name\":\"stick\","));
}

TEST_F(Cli, SameSeedAndScriptGiveTheSameDumpByteForByte) {
  std::string script = writeFile("walk.txt",
                                 "t=0 joy 1 0\n"
                                 "t=0.5 press jumpButton\n"
                                 "t=0.75 dump\n"
                                 "t=1.0 joy 0 0   # stand still\n"
                                 "t=1.2 tapworld 6.4 1.6\n"
                                 "t=1.5 warp 3.2 4\n"
                                 "t=1.9 dump\n");
  auto once = [&] {
    // The seed is fixed and each run gets a new store, so nothing the first run saved can change
    // the second.
    return run({"--headless", "--level", "1", "--seed", "12345", "--frames", "120", "--script", script, "--dump",
                "-", "--store", freshStore()});
  };
  RunResult a = once(), b = once();
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  EXPECT_EQ(a.out, b.out);
  int states = 0;
  // The comparison adds 1 or 0, which counts the state lines; each snapshot has one.
  for (const auto& line : lines(a.out)) states += line.starts_with("{\"state\":");
  EXPECT_EQ(states, 2);  // the script's dumps replace the final one
}

TEST_F(Cli, WithoutDumpLinesOneSnapshotIsWrittenAtTheEnd) {
  std::string script = writeFile("quiet.txt", "t=0 joy -1 0\nt=0.2 joy 0 0\n");
  std::string dump = path("dump.jsonl");
  RunResult r = run({"--headless", "--level", "1", "--script", script, "--dump", dump, "--store", freshStore()});
  ASSERT_EQ(r.status, 0) << r.err;
  // With a file named for the dump, standard output stays empty.
  EXPECT_EQ(r.out, "");
  auto all = lines(readFile(dump));
  ASSERT_FALSE(all.empty());
  int states = 0;
  for (const auto& line : all) states += line.starts_with("{\"state\":");
  EXPECT_EQ(states, 1);
  EXPECT_TRUE(all.back().starts_with("{\"state\":"));
}

TEST_F(Cli, HeadlessScreenshotWritesAPng) {
  std::string png = path("out.png");
  RunResult r = run({"--headless", "--level", "1", "--frames", "2", "--size", "320x180", "--screenshot", png,
                     "--store", freshStore()});
  ASSERT_EQ(r.status, 0) << r.err;
  std::string bytes = readFile(png);
  ASSERT_GE(bytes.size(), 8u);
  // Every PNG file begins with these eight bytes. The picture itself is not examined here.
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

TEST_F(Cli, AMalformedSettingsFileExitsTwoNamingTheFileAndTheProblem) {
  // One value of the wrong type, one text that is not JSON and one key that is not known.
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {"{\"weightedList\": {\"android\": 7}}", "'weightedList.android' must be a string"},
      {"{nope", "not valid JSON"},
      {"{\"colour\": \"red\"}", "unknown key 'colour'"},
  };
  for (const auto& c : cases) {
    const std::string file = writeFile("settings.json", c.text);
    RunResult r = run({"--headless", "--frames", "1", "--config", file, "--dump", "-", "--store", freshStore()});
    EXPECT_EQ(r.status, 2) << c.text;
    // Checked as one piece, so the message must name the file and then the problem directly after
    // it.
    EXPECT_TRUE(contains(r.err, "config " + file + ": " + c.says)) << r.err;
    EXPECT_EQ(r.out, "");
  }
  RunResult missing = run({"--headless", "--frames", "1", "--config", path("absent.json"), "--store", freshStore()});
  EXPECT_EQ(missing.status, 2);
  EXPECT_TRUE(contains(missing.err, "config " + path("absent.json") + ": cannot read")) << missing.err;
  for (const std::vector<std::string>& bad : {std::vector<std::string>{"--platform", "windows"}, {"--ads", "some"}}) {
    RunResult r = run(bad);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(contains(r.err, "Usage: luckystick")) << r.err;
  }
}

TEST_F(Cli, TheMenuStateLineHoldsItsSettingsAndTheAdCallsInOrder) {
  const std::string settings = writeFile("ids.json", R"({"admob":{"interstitial":{"android":"AI"},"banner":{"android":"AB"}},
      "max":{"sdkKey":"KEY","interstitial":{"android":"MI"}}})");
  // The press leaves the menu and the dump is taken in the level, so the list below holds the
  // calls of both scenes.
  const std::string script = writeFile("play.txt", "t=0.6 press newGame\nt=0.9 dump\n");
  RunResult r = run({"--headless", "--platform", "android", "--config", settings, "--script", script, "--dump", "-",
                     "--store", freshStore()});
  ASSERT_EQ(r.status, 0) << r.err;
  // One unbroken piece of text, so a call that is missing, added in between or out of order fails,
  // and so does a link opened on the way.
  EXPECT_TRUE(contains(r.out, "\"platform\":\"android\",\"ads\":[\"admob.interstitial.create AI\","
                              "\"admob.banner.create AB top\",\"admob.banner.load\",\"max.init KEY USER_ID\","
                              "\"max.interstitial.load MI\",\"max.interstitial.show MI\",\"admob.banner.hide\","
                              "\"admob.interstitial.create AI\",\"admob.interstitial.load\"],\"opened\":[]}}"))
      << r.out;

  // Run again without a platform or a settings file, to see the menu's own state line and its
  // defaults.
  RunResult menu = run({"--headless", "--frames", "1", "--dump", "-", "--store", freshStore()});
  ASSERT_EQ(menu.status, 0) << menu.err;
  auto state = JsonReader::parse(lines(menu.out).back());
  ASSERT_TRUE(state && state->find("state")) << menu.out;
  const Json& s = *state->find("state");
  EXPECT_EQ(s.keys,
            (std::vector<std::string>{"scene", "timeScale", "sound", "platform", "ads", "opened", "stickColor"}));
  EXPECT_EQ(s.find("scene")->text, "Menu");
  ASSERT_NE(s.find("timeScale"), nullptr);
  EXPECT_EQ(s.find("timeScale")->text, "1.0");
  EXPECT_EQ(s.find("sound")->text, "true");
  EXPECT_EQ(s.find("platform")->text, "other");
  ASSERT_EQ(s.find("ads")->values.size(), 1u);
  EXPECT_TRUE(s.find("ads")->values[0].text.starts_with("max.init ")) << menu.out;
  EXPECT_EQ(s.find("stickColor")->text, "1");
}

TEST_F(Cli, AReachableListShowsAPanelWhoseTapHandsItsStorePageOver) {
  // The program inherits this environment through the shell. The setting keeps a proxy on the
  // machine from standing between it and the local test server.
  setenv("no_proxy", "127.0.0.1,localhost", 1);
  // Declared before the server that is built on it, so it is also destroyed after it.
  testsupport::TestAuthority authority;
  testsupport::HttpsTestServer server(authority);
  // Markers with the same number enclose one field. The first holds the store link that the tap
  // must hand over, the second the picture's address on this same server.
  server.serve("/simple.txt", {200, "POCETAK!!!market://details?id=org.example.otherKRAJ!!!POCETAK2!!!" +
                                        server.url("/pic.png") +
                                        "KRAJ2!!!POCETAK3!!!https://b.example/KRAJ3!!!POCETAK4!!!https://b/KRAJ4!!!"});
  server.serve("/pic.png", {200, testsupport::solidPng(8, 8)});
  const std::string settings =
      writeFile("promo.json", "{\"simpleList\":{\"android\":\"" + server.url("/simple.txt") + "\"},\"caFile\":\"" +
                                  authority.caFile() + "\"}");
  // The press comes a full second in, because the panel depends on a list that must first be
  // fetched. Pressing a button that is not there would end the run with status 2, so the status
  // check also shows that the panel appeared.
  const std::string script = writeFile("tap.txt", "t=1 press promoSimple\nt=1.1 dump\n");
  RunResult r = run({"--headless", "--realtime", "--config", settings, "--script", script, "--dump", "-", "--store",
                     freshStore()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(contains(r.out, "\"opened\":[\"market://details?id=org.example.other\"]")) << r.out;
}

}  // namespace
