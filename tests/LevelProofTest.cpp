// Proofs: the bot wins a level file and its record goes into the file; a
// proof counts only while it replays to a win in this build.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "support/Program.h"
#include "world/LevelFile.h"

namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

game::LevelFile readLevel(const std::string& path) {
  game::LevelFileResult r = game::loadLevelFile(path);
  EXPECT_TRUE(r.level) << r.error;
  return r.level ? *r.level : game::LevelFile{};
}

// scripts/prove over the files, with the suite's own build of the game.
int proveScript(const testsupport::Program& game, const std::string& files) {
  const std::string cmd = std::string("LUCKY_BINARY='") + LUCKY_BINARY + "' '" + LUCKY_SOURCE_DIR + "/scripts/prove' " +
                          files + " >" + game.path("prove-out.txt") + " 2>" + game.path("prove-err.txt");
  const int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(LevelProof, EveryBuiltInLevelExportsAndProves) {
  testsupport::Program game;
  std::string files;
  for (int n = 1; n <= game::kLevelCount; ++n) {
    const std::string file = game.path("level" + std::to_string(n) + ".json");
    ASSERT_EQ(game.run({"--export-level", std::to_string(n), file}).status, 0);
    files += " '" + file + "'";
  }
  ASSERT_EQ(proveScript(game, files), 0) << readAll(game.path("prove-err.txt"));
  for (int n = 1; n <= game::kLevelCount; ++n) {
    const std::string file = game.path("level" + std::to_string(n) + ".json");
    const game::LevelFile level = readLevel(file);
    ASSERT_TRUE(level.proof) << n;
    EXPECT_GE(level.proof->seed, 1u);
    EXPECT_LE(level.proof->seed, 3u);
    EXPECT_GT(level.proof->script.size(), 1u) << n;
  }
  // Played from the file, a proof that holds says nothing.
  const testsupport::ProgramRun played =
      game.run({"--headless", "--level-file", game.path("level12.json"), "--frames", "2"});
  EXPECT_EQ(played.status, 0);
  EXPECT_EQ(played.err, "");
}

TEST(LevelProof, AStaleProofIsDroppedWithANoteAndProvedAfresh) {
  testsupport::Program game;
  const std::string file = game.path("three.json");
  ASSERT_EQ(game.run({"--export-level", "3", file}).status, 0);
  ASSERT_EQ(game.run({"--prove", file}).status, 0);
  game::LevelFile level = readLevel(file);
  ASSERT_TRUE(level.proof);
  const testsupport::ProgramRun again = game.run({"--prove", file});
  EXPECT_EQ(again.status, 0);
  EXPECT_NE(again.err.find("already proven (seed 1)"), std::string::npos) << again.err;
  // Cut short, the record no longer wins: played, it is dropped with a note.
  level.proof->script.resize(3);
  ASSERT_EQ(game::saveLevelFile(level, file), "");
  const testsupport::ProgramRun played = game.run({"--headless", "--level-file", file, "--frames", "2"});
  EXPECT_EQ(played.status, 0);
  EXPECT_NE(played.err.find("level file " + file + ": its proof does not win the level"), std::string::npos)
      << played.err;
  const testsupport::ProgramRun reproved = game.run({"--prove", file});
  EXPECT_EQ(reproved.status, 0) << reproved.err;
  EXPECT_NE(reproved.err.find("is dropped"), std::string::npos) << reproved.err;
  EXPECT_NE(reproved.err.find("proven, seed 1"), std::string::npos) << reproved.err;
  EXPECT_GT(readLevel(file).proof->script.size(), 3u);
}

TEST(LevelProof, ALevelTheBotCannotWinExitsOneNamingWhereItStopped) {
  testsupport::Program game;
  // Nothing under the player's start: every try ends in the fall, early.
  const std::string file =
      game.write("no-ground.json",
                 R"({"format":"luckystick-level","version":1,"name":"No ground","look":"day","player":[0.0,2.05],)"
                 R"("blocks":[["bedrock",20,0]],"lucky":[[1,20,1,[9,1]]]})");
  const std::string before = readAll(file);
  EXPECT_EQ(proveScript(game, "'" + file + "'"), 1);
  const std::string err = readAll(game.path("prove-err.txt"));
  EXPECT_NE(err.find("prove: " + file + ": the bot could not win it; seed 3: autoplay:"), std::string::npos) << err;
  EXPECT_NE(err.find("the player died on level 9 at ("), std::string::npos) << err;
  EXPECT_EQ(readAll(file), before);  // nothing written
}

}  // namespace
