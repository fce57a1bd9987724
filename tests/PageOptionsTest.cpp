// The browser build's options come from its page address; they must reach
// the ordinary command-line parser as the same arguments a shell would give.
#include "app/PageOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"

namespace {

using Args = std::vector<std::string>;

struct QueryCase {
  const char* query;
  Args args;
};

// Pairs are split at "&" and empty pieces vanish, so "&&level=2&" leaves one pair. A key without
// "=" becomes a bare flag, while "store=" still yields an empty argument after its flag. Escapes
// are decoded after splitting, and malformed ones such as "%zz" and "%4" pass through unchanged.
const QueryCase kQueries[] = {
    {"", {}},
    {"level=7&dump=console&script=FILE", {"--level", "7", "--dump", "-", "--script", "FILE"}},
    {"headless&seed=3", {"--headless", "--seed", "3"}},
    {"scene=Staza1", {"--scene", "Staza1"}},
    {"dump=page.jsonl", {"--dump", "page.jsonl"}},  // only "console" means the console
    {"script=tests%2Fwalk%20right.txt", {"--script", "tests/walk right.txt"}},
    {"script=a+b.txt", {"--script", "a b.txt"}},
    {"script=100%25.txt&x=%zz%4", {"--script", "100%.txt", "--x", "%zz%4"}},
    {"&&level=2&", {"--level", "2"}},
    {"size=844x390&fps=30", {"--size", "844x390", "--fps", "30"}},
    {"store=", {"--store", ""}},
};

}  // namespace

TEST(PageOptions, QueriesBecomeTheSameArgumentsAsACommandLine) {
  // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the printed query
  // tells which row failed.
  for (const QueryCase& c : kQueries) EXPECT_EQ(game::pageArguments(c.query), c.args) << c.query;
}

TEST(PageOptions, ThePageAddressOfTheArchitectureParsesLikeTheShell) {
  const game::Environment env{"", "/home/web_user"};
  const auto page = game::parseOptions(game::pageArguments("level=7&headless&dump=console"), env);
  const auto shell = game::parseOptions({"--level", "7", "--headless", "--dump", "-"}, env);
  // Fatal checks, because the optionals are dereferenced below; a refused page prints the parser's
  // own message.
  ASSERT_TRUE(page.options) << page.error;
  ASSERT_TRUE(shell.options);
  EXPECT_EQ(page.options->level, 7);
  EXPECT_EQ(page.options->scene, shell.options->scene);
  EXPECT_TRUE(page.options->headless);
  EXPECT_EQ(page.options->dumpTarget, std::optional<std::string>("-"));
  EXPECT_EQ(page.options->storePath, "/home/web_user/.local/share/luckystick/store.sqlite");
}

TEST(PageOptions, AnUnknownPageOptionIsRefusedByName) {
  // The translation step does not check names: "levle=3" becomes "--levle", "3", and it is the
  // parser that refuses it.
  const auto parsed = game::parseOptions(game::pageArguments("levle=3"), game::Environment{});
  EXPECT_FALSE(parsed.options);
  EXPECT_NE(parsed.error.find("--levle"), std::string::npos) << parsed.error;
}
