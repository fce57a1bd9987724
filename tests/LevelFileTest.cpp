// Level files: what the reader accepts and refuses, the writer's round trip,
// and the program playing a file exactly as it plays the built-in level.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Store.h"
#include "support/Program.h"
#include "world/Catalogue.h"
#include "world/LevelFile.h"
#include "world/LevelLink.h"
#include "world/SavedState.h"

namespace {

using game::LevelFile;
using game::parseLevelFile;

// Checks level files from the parser up to the whole program. The direct tests parse a text, write
// it back or pack it into a link, and compare the result with what went in. The Cli tests export a
// level, play it from a file or a link, and hold dumps, recorded inputs, exit codes and stores
// against those of the built-in level or of the time before the run. The function level() supplies
// the small valid text that most of the bad cases spoil in one place.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A small level that the reader takes, for the bad cases to spoil one part of.
std::string level(const std::string& replace = "", const std::string& with = "") {
  std::string text =
      R"({"format":"luckystick-level","version":1,"name":"Two steps","look":"night","player":[0.0,2.05],)"
      R"("blocks":[["dirt",-2,0],["dirt",-1,0],["dirt",0,0],["dirt",1,0],["dirt",2,0],["dirt",3,0],["dirt",4,0],)"
      R"(["dirt",5,0],["dirt",6,0],["grass",0,-1],["wood",7,1]],)"
      R"("lucky":[[1,2,1,[7,2]],[2,4,1,[3,2]]]})";
  // Replaces the first match only. The text to replace must occur: otherwise find gives npos and
  // std::string::replace throws, so a mistyped case stops with an exception instead of passing the
  // valid level on.
  if (!replace.empty()) text.replace(text.find(replace), replace.size(), with);
  return text;
}

TEST(LevelFile, ASmallLevelReadsAsWritten) {
  const game::LevelFileResult r = parseLevelFile(level());
  ASSERT_TRUE(r.level) << r.error;
  const LevelFile& l = *r.level;
  EXPECT_EQ(l.name, "Two steps");
  EXPECT_EQ(l.look, game::Look::Night);
  EXPECT_FLOAT_EQ(l.player.y, 2.05f);
  // Nine dirt blocks in columns -2 to 6, one grass and one wood make 11, kept in the file's order,
  // so the grass is entry 9. Of these, the nine dirt in row 0 and the grass in row -1 come before
  // the lucky blocks, which makes 10, and the wood in row 1 comes after.
  ASSERT_EQ(l.blocks.size(), 11u);
  EXPECT_EQ(l.blocks[0].tmpl, game::kinds::dirt);
  EXPECT_EQ(l.blocks[9].tmpl, game::kinds::grass);
  ASSERT_EQ(l.lucky.size(), 2u);
  EXPECT_EQ(l.lucky[0].outcomeLevel, 7);
  EXPECT_EQ(l.lucky[0].outcomeNumber, 2);
  EXPECT_FALSE(l.proof);
  // The ground (rows 0 and below) first, the lucky blocks, then what stands on it.
  EXPECT_EQ(game::blocksBeforeLucky(l), 10u);
  // The result is a level's number when the outcomes all belong to that level, as with an exported
  // level, and 0 for a mixture such as this one.
  EXPECT_EQ(game::outcomeSourceLevel(l), 0);  // outcomes of levels 7 and 3
}

TEST(LevelFile, EveryBuiltInLevelExportsAndReadsBackUnchanged) {
  for (int n = 1; n <= game::kLevelCount; ++n) {
    const std::optional<LevelFile> exported = game::exportBuiltInLevel(n);
    ASSERT_TRUE(exported) << n;
    const std::string text = game::writeLevelFile(*exported);
    const game::LevelFileResult back = parseLevelFile(text);
    ASSERT_TRUE(back.level) << "level " << n << ": " << back.error;
    // Writing the parsed level again and comparing the texts covers every field that the writer
    // puts out, without naming them one by one.
    EXPECT_EQ(game::writeLevelFile(*back.level), text) << n;
    EXPECT_EQ(game::outcomeSourceLevel(*back.level), n);
    EXPECT_EQ(back.level->name, "LEVEL " + std::to_string(n));
  }
  // Numbers on either side of the built-in levels give an empty result.
  EXPECT_FALSE(game::exportBuiltInLevel(0));
  EXPECT_FALSE(game::exportBuiltInLevel(31));
}

TEST(LevelFile, AProofReadsBackWithItsSeedAndLines) {
  LevelFile l = *parseLevelFile(level()).level;
  // The seed is the largest unsigned 64-bit number, which a signed integer or a double could not
  // hold exactly. The quotes in the last line must be escaped on writing and restored on reading.
  l.proof = game::LevelProof{18446744073709551615u, {"# inputs", "t=0.0166 joy 1 0", "t=0.5 press \"x\""}};
  const game::LevelFileResult back = parseLevelFile(game::writeLevelFile(l));
  ASSERT_TRUE(back.level && back.level->proof) << back.error;
  EXPECT_EQ(back.level->proof->seed, 18446744073709551615u);
  EXPECT_EQ(back.level->proof->script, l.proof->script);
}

// One spoiled text and a part of the message it must cause. The text is a std::string because most
// cases build theirs with level().
struct BadCase {
  const char* what;
  std::string text;
  const char* says;
};

TEST(LevelFile, ATableOfBadFilesIsRefusedSayingWhy) {
  // One byte over the limit of 80.
  const std::string bigName(81, 'a');
  // 4095 added blocks and the 11 already in the text make 4106, over the limit of 4096. They all
  // share one cell, and the expected message is still the one about the number. The comma goes in
  // front of each entry but the first; the case adds the last comma, which joins them to the
  // original blocks.
  std::string manyBlocks = R"("blocks":[)";
  for (int i = 0; i < 4095; ++i) manyBlocks += std::string(i ? "," : "") + R"(["dirt",0,0])";
  const std::vector<BadCase> cases{
      {"not JSON", "{\"format\":", "not valid JSON"},
      {"not an object", "[1,2]", "one JSON object"},
      {"another format", level("luckystick-level", "other-level"), "not a level file"},
      {"no format", level(R"("format":"luckystick-level",)", ""), "'format' is missing"},
      {"a newer version", level(R"("version":1)", R"("version":2)"), "version 2 is not one this game reads"},
      {"a version as text", level(R"("version":1)", R"("version":"1")"), "is not one this game reads"},
      {"an unknown key", level(R"("look":"night")", R"("look":"night","extra":1)"), "unknown key 'extra'"},
      {"no name", level(R"("name":"Two steps",)", ""), "'name' is missing"},
      {"an empty name", level(R"("Two steps")", R"("")"), "'name' must be 1..80 bytes"},
      {"a long name", level(R"("Two steps")", "\"" + bigName + "\""), "'name' must be 1..80 bytes"},
      {"a control character in the name", level(R"("Two steps")", R"("Two\nsteps")"), "control characters"},
      {"an unknown look", level(R"("night")", R"("dusk")"), "'look' must be"},
      {"a player outside the world", level("[0.0,2.05]", "[0.0,900]"), "'player' y must lie inside the world"},
      {"a player as one number", level("[0.0,2.05]", "3"), "'player' must be [X, Y]"},
      {"an unknown template", level(R"(["wood",7,1])", R"(["woood",7,1])"), "'woood' is not a block template"},
      {"a lucky block among the blocks", level(R"(["wood",7,1])", R"(["luckyBlock",3,1])"), "goes in \"lucky\""},
      {"a TNT block placed", level(R"(["wood",7,1])", R"(["tnt",3,1])"), "is a lucky target"},
      {"food placed", level(R"(["wood",7,1])", R"(["apple",3,1])"), "is never placed"},
      {"a cell outside the world", level(R"(["wood",7,1])", R"(["wood",500,1])"), "lies outside the world"},
      {"a fractional column", level(R"(["wood",7,1])", R"(["wood",3.5,1])"), "column must be a whole number"},
      {"a huge row", level(R"(["wood",7,1])", R"(["wood",3,99999999999])"), "row is out of range"},
      {"a short block", level(R"(["wood",7,1])", R"(["wood",3])"), "[TEMPLATE_NAME, COLUMN, ROW]"},
      {"lucky numbers out of order", level("[2,4,1,[3,2]]", "[3,4,1,[3,2]]"), "numbered 1, 2, 3"},
      {"an outcome the table lacks", level("[2,4,1,[3,2]]", "[2,4,1,[3,3]]"), "no lucky block 3 of level 3"},
      {"an outcome of level 31", level("[2,4,1,[3,2]]", "[2,4,1,[31,1]]"), "no lucky block 1 of level 31"},
      {"no lucky block", level(R"([[1,2,1,[7,2]],[2,4,1,[3,2]]])", "[]"), "could never be won"},
      {"too many blocks", level(R"("blocks":[)", manyBlocks + ","), "a level holds at most 4096"},
      {"a proof without a seed", level("]]}", R"(]],"proof":{"script":[]}})"), "'seed' is missing"},
      {"a proof with a negative seed", level("]]}", R"(]],"proof":{"seed":-1,"script":[]}})"),
       "'proof.seed' must be a whole number"},
      {"a proof line that is no text", level("]]}", R"(]],"proof":{"seed":1,"script":[3]}})"),
       "proof.script[0] must be a string"},
      {"a proof with an unknown key", level("]]}", R"(]],"proof":{"seed":1,"script":[],"x":1}})"),
       "unknown key 'proof.x'"},
  };
  for (const BadCase& c : cases) {
    const game::LevelFileResult r = parseLevelFile(c.text);
    EXPECT_FALSE(r.level) << c.what;
    // A refusal alone is not enough: the message has to hold the expected words, or a text refused
    // for some other reason would pass.
    EXPECT_NE(r.error.find(c.says), std::string::npos) << c.what << ": " << r.error;
  }
}

TEST(LevelFile, AFileOverOneMebibyteIsRefusedUnread) {
  testsupport::TempDir dir;
  const std::string path = dir.file("big.json");
  // A valid level followed by as many spaces as the limit allows is too long by the length of the
  // level. Trailing spaces are legal in JSON, so the size alone can be the reason for the refusal.
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // it is read.
  std::ofstream(path) << level() << std::string(game::kMaxLevelFileBytes, ' ');
  const game::LevelFileResult r = game::loadLevelFile(path);
  EXPECT_FALSE(r.level);
  EXPECT_EQ(r.error, "level file " + path + ": larger than 1 MiB");
  // A file that cannot be opened is reported with its path as well.
  const game::LevelFileResult missing = game::loadLevelFile(dir.file("none.json"));
  EXPECT_NE(missing.error.find("level file " + dir.file("none.json")), std::string::npos) << missing.error;
}

TEST(LevelLink, EveryBuiltInLevelPacksIntoAShorterAddressSafeTextAndBack) {
  for (int n = 1; n <= game::kLevelCount; ++n) {
    const std::string text = game::writeLevelFile(*game::exportBuiltInLevel(n));
    const std::string packed = game::packLevelText(text);
    EXPECT_LT(packed.size(), text.size()) << n;
    // Letters, digits, minus and underscore need no escaping in a web address; the padding sign of
    // ordinary base64 is not allowed either.
    EXPECT_EQ(packed.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
    EXPECT_EQ(game::unpackLevelText(packed), text) << n;
  }
  // An empty text comes back as an empty text, which is not the same as the empty result given for
  // bad data.
  EXPECT_EQ(game::unpackLevelText(game::packLevelText("")), "");
}

TEST(LevelLink, DataThatIsNoPackedTextGivesNothing) {
  // The cut case starts from a text that does unpack, so the missing half is what makes it fail.
  const std::string good = game::packLevelText(level());
  const std::vector<std::string> bad{
      "A",                              // not whole base64
      "ab+c",                           // not the address-safe alphabet
      good.substr(0, good.size() / 2),  // cut short
      "gAAA",                           // a copy from before the start
      std::string(4, '_'),              // a copy with nothing to copy from
  };
  // Bad data gives no value at all, not the part that could be unpacked so far.
  for (const std::string& data : bad) EXPECT_FALSE(game::unpackLevelText(data)) << data;
}

// A little of everything a player does: run, stop, jump, run back, break the
// first lucky block's neighbourhood; a snapshot on the way and at the end.
constexpr const char* kShortPlay =
    "t=0 joy 1 0\n"
    "t=0.5 dump\n"
    "t=0.7 joy 0 0\n"
    "t=0.8 press jumpButton\n"
    "t=1.2 joy -1 0\n"
    "t=1.6 dump\n"
    "t=1.7 tapworld 3.2 1.6\n"
    "t=2.4 dump\n";

TEST(LevelFileCli, EveryBuiltInLevelPlaysBackFromItsFileWithTheSameDump) {
  testsupport::Program game;
  const std::string script = game.write("play.txt", kShortPlay);
  for (int n = 1; n <= game::kLevelCount; ++n) {
    const std::string file = game.path("level" + std::to_string(n) + ".json");
    ASSERT_EQ(game.run({"--export-level", std::to_string(n), file}).status, 0) << n;
    // Each run gets a store of its own, so nothing saved by the first can change the second.
    const std::string builtIn = game.path("a" + std::to_string(n) + ".sqlite");
    const std::string fromFile = game.path("b" + std::to_string(n) + ".sqlite");
    // The two runs share the seed and the script and differ in where the level comes from and in
    // their store, so a difference in the output points to the level.
    const testsupport::ProgramRun a = game.run({"--headless", "--level", std::to_string(n), "--seed", "5", "--store",
                                                builtIn, "--script", script, "--dump", "-"});
    const testsupport::ProgramRun b = game.run(
        {"--headless", "--level-file", file, "--seed", "5", "--store", fromFile, "--script", script, "--dump", "-"});
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    // The output holds the script's dumps at 0.5, 1.6 and 2.4, so the runs are compared on the way
    // and not just at the end.
    EXPECT_EQ(a.out, b.out) << "level " << n;
  }
}

// A whole bot run, trees touched and all: a tree's leaves stand on their
// cells' centres, as a file's blocks do, so nothing parts the two (level 20
// once did: its trees' leaves stood a few millionths off).
TEST(LevelFileCli, TheBotPlaysAnExportedLevelExactlyAsTheBuiltInOne) {
  testsupport::Program game;
  for (int n : {6, 20, 27}) {
    const std::string file = game.path("level" + std::to_string(n) + ".json");
    ASSERT_EQ(game.run({"--export-level", std::to_string(n), file}).status, 0);
    std::string records[2], dumps[2];
    // Pass 0 plays the built-in level, pass 1 the exported file; the tag keeps their stores and
    // records apart.
    for (int fromFile = 0; fromFile < 2; ++fromFile) {
      const std::string tag = std::to_string(n) + (fromFile ? "b" : "a");
      std::vector<std::string> args{"--headless",
                                    "--seed",
                                    "1",
                                    "--store",
                                    game.path(tag + ".sqlite"),
                                    "--autoplay",
                                    "--record",
                                    game.path(tag + ".txt"),
                                    "--dump",
                                    "-"};
      // Put in right after --headless; the other arguments are the same in both passes.
      args.insert(args.begin() + 1, {fromFile ? "--level-file" : "--level", fromFile ? file : std::to_string(n)});
      const testsupport::ProgramRun r = game.run(args);
      ASSERT_EQ(r.status, 0) << r.err;
      records[fromFile] = readAll(game.path(tag + ".txt"));
      dumps[fromFile] = r.out;
    }
    // The bot's recorded inputs are compared as well as the final state: had the two worlds
    // differed along the way, its moves could part even if the dumps happened to agree.
    EXPECT_EQ(records[0], records[1]) << "level " << n;
    EXPECT_EQ(dumps[0], dumps[1]) << "level " << n;
  }
}

TEST(LevelFileCli, ABadFileExitsTwoNamingTheFileAndTheProblemAndStoresNothing) {
  testsupport::Program game;
  // Level 3 has an outcome 2 but no outcome 9. The message says lucky[1] because it counts list
  // entries from 0, although the block's own number is 2.
  const std::string file = game.write("bad.json", level("[2,4,1,[3,2]]", "[2,4,1,[3,9]]"));
  const std::string store = game.path("store.sqlite");
  const testsupport::ProgramRun r = game.run({"--headless", "--level-file", file, "--store", store});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("level file " + file + ": lucky[1]: the outcome table has no lucky block 9 of level 3"),
            std::string::npos)
      << r.err;
  // The level file is checked before the store is opened, so a refused file does not even leave an
  // empty store behind.
  EXPECT_FALSE(std::filesystem::exists(store));
  const testsupport::ProgramRun both = game.run({"--level", "2", "--level-file", file});
  EXPECT_EQ(both.status, 2);
  EXPECT_NE(both.err.find("--level and --level-file cannot be used together"), std::string::npos) << both.err;
  // A level number out of range and a missing file name both count as wrong usage and give exit
  // code 2.
  EXPECT_EQ(game.run({"--export-level", "31", game.path("x.json")}).status, 2);
  EXPECT_EQ(game.run({"--export-level", "3"}).status, 2);
}

TEST(LevelFileCli, ALevelLinkPlaysAsItsFileDoes) {
  testsupport::Program game;
  const std::string file = game.path("level17.json");
  ASSERT_EQ(game.run({"--export-level", "17", file}).status, 0);
  const testsupport::ProgramRun link = game.run({"--level-link", file});
  ASSERT_EQ(link.status, 0) << link.err;
  ASSERT_EQ(link.out.rfind("levelData=", 0), 0u);
  // Drops the 10 characters of "levelData=" in front and the newline at the end, 11 in all: an
  // output of 111 characters leaves 100 of data.
  const std::string data = link.out.substr(10, link.out.size() - 11);
  const std::string script = game.write("play.txt", kShortPlay);
  // The data goes in as an argument by itself, without the file, so all of the level has to be in
  // it.
  const testsupport::ProgramRun a = game.run({"--headless", "--levelData", data, "--seed", "2", "--store",
                                              game.path("a.sqlite"), "--script", script, "--dump", "-"});
  const testsupport::ProgramRun b = game.run({"--headless", "--level-file", file, "--seed", "2", "--store",
                                              game.path("b.sqlite"), "--script", script, "--dump", "-"});
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(a.out, b.out);
  const testsupport::ProgramRun bad =
      game.run({"--headless", "--levelData", data.substr(0, 40), "--store", game.path("c.sqlite")});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("levelData: "), std::string::npos) << bad.err;
  EXPECT_FALSE(std::filesystem::exists(game.path("c.sqlite")));
}

// Won from a file, the level goes back to the menu on Next; the stored
// level, inventory and health are as they were before.
TEST(LevelFileCli, AFileLevelWonLeavesTheSavedGameAsItWas) {
  testsupport::Program game;
  const std::string store = game.path("store.sqlite");
  // A single frame of level 5 creates the store with a saved game that the file level could
  // disturb.
  ASSERT_EQ(game.run({"--headless", "--level", "5", "--frames", "1", "--store", store}).status, 0);
  std::string savedBefore;
  {
    // The inner block closes the store before the program opens the same file.
    auto s = engine::Store::open(store);
    // A health of 40 is set by hand so that a run that saved its own health would show.
    s->setFloat(game::keys::playerHealth, 40);
    savedBefore = s->getString(game::keys::saveInventory, "");
  }
  const std::string file = game.write("mine.json", level());
  const std::string record = game.path("won.txt");
  // The bot wins once and its inputs are recorded. As the same seed gives the same play, the
  // record can be replayed with more steps added.
  const testsupport::ProgramRun won =
      game.run({"--headless", "--level-file", file, "--seed", "1", "--store", store, "--autoplay", "--record", record});
  ASSERT_EQ(won.status, 0) << won.err;
  std::string script = readAll(record);
  // At 30 the recorded win is expected to be over and the completed panel open; the dump a second
  // later shows which scene Next led to.
  script += "t=30 press nextButton\nt=31 dump\n";
  const testsupport::ProgramRun next = game.run({"--headless", "--level-file", file, "--seed", "1", "--store", store,
                                                 "--script", game.write("next.txt", script), "--dump", "-"});
  ASSERT_EQ(next.status, 0) << next.err;
  EXPECT_NE(next.out.find(R"({"state":{"scene":"Menu")"), std::string::npos) << next.out.substr(next.out.size() - 300);
  // Opened after the program has ended, so these are the values that both file runs left behind.
  auto s = engine::Store::open(store);
  EXPECT_EQ(s->getInt(game::keys::globalLevel, 0), 5);
  // The fallback differs from the "" used when reading before, so a key that had gone missing
  // could not pass as an unchanged empty inventory.
  EXPECT_EQ(s->getString(game::keys::saveInventory, "none"), savedBefore);
  EXPECT_EQ(s->getFloat(game::keys::playerHealth, 0), 40);
}

}  // namespace
