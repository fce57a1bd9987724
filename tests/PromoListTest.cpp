// The cross-promotion marker lists and the two panels' picks, as tables.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "ads/PromoList.h"

namespace {

using game::PromoGame;
using game::readPromoList;

// A weighted list with every value; `weights` are written as given.
std::string weightedList(const std::vector<std::string>& weights = {"20", "20", "20", "20", "20"}) {
  // Game i takes an odd-numbered pair for its link and the next even one for its picture, except
  // that the first link's markers carry no number. For i = 2 that gives POCETAK5 with KRAJ5 for
  // the link and POCETAK6 with KRAJ6 for the picture, while its weight sits between START3 and
  // END3.
  std::string text;
  for (int i = 0; i < 5; ++i) {
    const std::string n = std::to_string(i + 1);
    const std::string link = i == 0 ? "" : std::to_string(2 * i + 1);
    const std::string pic = std::to_string(2 * i + 2);
    text += "POCETAK" + link + "!!!https://store/" + n + "KRAJ" + link + "!!!\n";
    text += "POCETAK" + pic + "!!!https://pics/" + n + ".png" + "KRAJ" + pic + "!!!\n";
    // Indexes without a check, so a caller must pass at least five weights.
    text += "START" + n + "!!!" + weights[size_t(i)] + "END" + n + "!!!\n";
  }
  return text;
}

// Removes only the first occurrence and returns the text unchanged when there is none. Because the
// marker includes its "!!!", removing "POCETAK!!!" can't hit "POCETAK3!!!" by mistake.
std::string without(std::string text, const std::string& marker) {
  const size_t at = text.find(marker);
  return at == std::string::npos ? text : text.erase(at, marker.size());
}

// Links and pictures come back exactly as written, while a weight may have whitespace around it
// and a sign in front: "\t45\r\n" reads as 45 and "+30" as 30.
TEST(PromoList, AWholeListReadsEveryValueVerbatim) {
  const auto games = readPromoList(weightedList({"10", " 20 ", "+30", "-5", "\t45\r\n"}), 5, true);
  ASSERT_TRUE(games);
  // Stops the test here on a wrong size, because the loop below indexes five entries.
  ASSERT_EQ(games->size(), 5u);
  const int weights[] = {10, 20, 30, -5, 45};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ((*games)[i].link, "https://store/" + std::to_string(i + 1));
    EXPECT_EQ((*games)[i].picture, "https://pics/" + std::to_string(i + 1) + ".png");
    EXPECT_EQ((*games)[i].weight, weights[i]);
  }
}

// Each value is the text between the first start marker and the first end marker of its pair, with
// nothing trimmed. In the first row the link keeps its trailing space and the picture its leading
// line break; in the third row "one" wins over the later "two". A value may also be empty, as long
// as both markers are present.
TEST(PromoList, ValuesAreTakenBetweenFirstOccurrencesWhateverTheOrder) {
  const struct {
    const char* name;
    std::string text;
    std::string link1, picture1;
  } cases[] = {
      {"line break kept", "POCETAK!!!a KRAJ!!!POCETAK2!!!\nhttps://p.png KRAJ2!!!POCETAK3!!!bKRAJ3!!!POCETAK4!!!cKRAJ4!!!",
       "a ", "\nhttps://p.png "},
      {"pictures before links, text around", "x POCETAK4!!!dKRAJ4!!! y POCETAK2!!!cKRAJ2!!!POCETAK3!!!bKRAJ3!!! z "
                                             "POCETAK!!!aKRAJ!!! w",
       "a", "c"},
      {"the first of two occurrences", "POCETAK!!!oneKRAJ!!!POCETAK!!!twoKRAJ!!!POCETAK2!!!pKRAJ2!!!POCETAK3!!!"
                                       "KRAJ3!!!POCETAK4!!!KRAJ4!!!",
       "one", "p"},
      {"an empty value", "POCETAK!!!KRAJ!!!POCETAK2!!!KRAJ2!!!POCETAK3!!!KRAJ3!!!POCETAK4!!!KRAJ4!!!", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto games = readPromoList(c.text, game::kSimpleGames, false);
    ASSERT_TRUE(games);
    EXPECT_EQ((*games)[0].link, c.link1);
    EXPECT_EQ((*games)[0].picture, c.picture1);
  }
}

// Tries the list with each of its thirty markers missing in turn: twenty around links and
// pictures, ten around weights. One missing marker rejects the whole list, not just the game it
// belongs to.
TEST(PromoList, AMissingOrMisorderedMarkerRejectsTheList) {
  std::vector<std::string> markers;
  for (const char* kind : {"POCETAK", "KRAJ"})
    for (const char* n : {"", "2", "3", "4", "5", "6", "7", "8", "9", "10"}) markers.push_back(std::string(kind) + n + "!!!");
  for (const char* kind : {"START", "END"})
    for (int n = 1; n <= 5; ++n) markers.push_back(kind + std::to_string(n) + "!!!");
  for (const std::string& m : markers)
    EXPECT_FALSE(readPromoList(without(weightedList(), m), 5, true)) << "without " << m;
  // The proper KRAJ!!! still follows later in the text, but the first occurrence counts and it
  // stands before POCETAK!!!, so the pair is out of order.
  EXPECT_FALSE(readPromoList("KRAJ!!!" + weightedList(), 5, true)) << "an end before its start";
  EXPECT_FALSE(readPromoList("END3!!!" + weightedList(), 5, true)) << "a weight's end before its start";
  EXPECT_FALSE(readPromoList("", 5, true));
  EXPECT_FALSE(readPromoList("", 2, false));
}

// An empty optional marks a text that has to reject the whole list. The accepted range is exactly
// that of int: 2147483647 passes and 2147483648 doesn't. Only one sign is allowed, and it must
// touch the digits.
TEST(PromoList, WeightsMustBeIntegers) {
  const struct {
    const char* text;
    std::optional<int> weight;
  } cases[] = {
      {"0", 0},         {"100", 100},     {" 7 ", 7},    {"+7", 7},           {"-7", -7},    {"\n\t 12\r\n", 12},
      {"007", 7},       {"2147483647", INT_MAX},         {"-2147483648", INT_MIN},
      {"", {}},         {" ", {}},        {"4 2", {}},   {"1.5", {}},         {"0x10", {}},  {"+-1", {}},
      {"--1", {}},      {"++1", {}},      {"+", {}},     {"-", {}},           {"abc", {}},   {"12abc", {}},
      {"2147483648", {}},                 {"- 1", {}},   {"1e2", {}},
  };
  for (const auto& c : cases) {
    const auto games = readPromoList(weightedList({c.text, "0", "0", "0", "0"}), 5, true);
    EXPECT_EQ(games.has_value(), c.weight.has_value()) << "'" << c.text << "'";
    // The check above records a mismatch without stopping the test, so both sides are tested again
    // before they are dereferenced.
    if (games && c.weight) {
      EXPECT_EQ((*games)[0].weight, *c.weight) << "'" << c.text << "'";
    }
  }
}

TEST(PromoList, TheSimpleListReadsOnlyItsFourValues) {
  const std::string simple = "POCETAK!!!aKRAJ!!!POCETAK2!!!bKRAJ2!!!POCETAK3!!!cKRAJ3!!!POCETAK4!!!dKRAJ4!!!";
  // The additions hold a weight that isn't a number, a reversed pair 5 and even a second copy of
  // the four markers. None of it may matter, since the simple list looks at pairs 1 to 4 only and
  // takes their first occurrences.
  for (const std::string& extra : {std::string(), std::string("START1!!!not a numberEND1!!!KRAJ5!!!POCETAK5!!!"),
                                   weightedList({"x", "y", "z", "1.5", ""})}) {
    const auto games = readPromoList(simple + extra, game::kSimpleGames, false);
    ASSERT_TRUE(games) << extra;
    ASSERT_EQ(games->size(), 2u);
    EXPECT_EQ((*games)[1].link, "c");
    EXPECT_EQ((*games)[1].picture, "d");
  }
}

// Needs a link for each weight, so a test with two weights has to pass at least two links or keep
// the default five.
std::vector<PromoGame> weighted(std::vector<int> weights, const std::vector<std::string>& links = {"g1", "g2", "g3", "g4", "g5"}) {
  std::vector<PromoGame> games;
  for (size_t i = 0; i < weights.size(); ++i) games.push_back({links[i], "pic", weights[i]});
  return games;
}

// The draw picks the first game whose running total exceeds r. With five weights of 20 the totals
// are 20, 40, 60, 80 and 100, so 19 gives index 0 and 20 gives index 1. If the pick is this game's
// own link, index 1 replaces index 0, and index 0 replaces any other. An r that no total exceeds
// picks nothing: weights -10 and 50 total 40, so 39 still hits and 40 misses.
TEST(PromoPick, TheWeightedDrawFollowsTheRunningTotals) {
  const struct {
    const char* name;
    std::vector<int> weights;
    std::string own;
    int r;
    std::optional<int> shown;  // 0-based
  } cases[] = {
      {"even weights, first share", {20, 20, 20, 20, 20}, "", 19, 0},
      {"even weights, second share", {20, 20, 20, 20, 20}, "", 20, 1},
      {"even weights, last", {20, 20, 20, 20, 20}, "", 99, 4},
      {"own game 1 gives game 2", {100, 0, 0, 0, 0}, "g1", 0, 1},
      {"own game 1 gives game 2 at 99", {100, 0, 0, 0, 0}, "g1", 99, 1},
      {"own game 2 gives game 1", {0, 100, 0, 0, 0}, "g2", 50, 0},
      {"own game 4 gives game 1", {0, 0, 0, 100, 0}, "g4", 50, 0},
      {"own game 5 gives game 1", {0, 0, 0, 0, 100}, "g5", 5, 0},
      {"all zero", {0, 0, 0, 0, 0}, "", 0, {}},
      {"beyond a total under 100", {30, 20, 0, 0, 0}, "", 50, {}},
      {"inside a total under 100", {30, 20, 0, 0, 0}, "", 49, 1},
      {"a total over 100 starves the last", {60, 60, 60, 0, 0}, "", 99, 1},
      {"a negative weight lowers the total", {-10, 50, 0, 0, 0}, "", 39, 1},
      {"a negative weight lowers the total, beyond", {-10, 50, 0, 0, 0}, "", 40, {}},
      {"huge weights do not wrap", {INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX}, "", 99, 0},
      {"huge negative weights do not wrap", {INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MAX}, "", 0, {}},
  };
  // The last row shows why the totals must be wider than int: wrapped to 32 bits, four times
  // INT_MIN comes to 0, and adding INT_MAX would then wrongly pick the fifth game.
  for (const auto& c : cases) EXPECT_EQ(game::pickWeightedGame(weighted(c.weights), c.own, c.r), c.shown) << c.name;
}

TEST(PromoPick, TheReplacementIsNotTestedAgainAndEmptyLinksCompareToo) {
  // The draw lands on index 0, which is the own link, and moves to index 1. That link is "g" as
  // well, but the replacement is kept and not compared a second time.
  EXPECT_EQ(game::pickWeightedGame(weighted({100, 0, 0, 0, 0}, {"g", "g", "g", "g", "g"}), "g", 3), 1);
  // On a desktop this game has no store page: an empty link counts as its own.
  EXPECT_EQ(game::pickWeightedGame(weighted({100, 0, 0, 0, 0}, {"", "g2", "", "", ""}), "", 3), 1);
  // The simple pick ignores weights: it takes the first game unless that is this game's own, then
  // the second. An empty own link equals neither "a" nor "b", so the first stays.
  EXPECT_EQ(game::pickSimpleGame(weighted({0, 0}, {"mine", "other"}), "mine"), 1);
  EXPECT_EQ(game::pickSimpleGame(weighted({0, 0}, {"other", "mine"}), "mine"), 0);
  EXPECT_EQ(game::pickSimpleGame(weighted({0, 0}, {"a", "b"}), ""), 0);
}

}  // namespace
