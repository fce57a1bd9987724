#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// One game of a cross-promotion list: its store link, its picture's address
// and (weighted lists only) its weight in percent.
struct PromoGame {
  std::string link;
  std::string picture;
  int weight = 0;
};

inline constexpr int kWeightedGames = 5;
inline constexpr int kSimpleGames = 2;

// Reads the first `games` games of a marker list (1..5), with their weights
// when `weighted`. Each value is the text between the first occurrence of
// its start marker and the first occurrence of its end marker, verbatim;
// markers may stand in any order with anything between them. Nothing comes
// back when a marker is missing, an end marker stands before its start, or
// a weight is not a decimal integer (a sign and surrounding white space are
// fine).
std::optional<std::vector<PromoGame>> readPromoList(std::string_view text, int games, bool weighted);

// The weighted panel's pick for a draw r in 0..99: the first game whose
// running total of weights exceeds r, or the fallback when its link is this
// game's own (game 2 for game 1, game 1 for the others). Nothing when r is
// beyond the total. Indices count from 0.
std::optional<int> pickWeightedGame(const std::vector<PromoGame>& games, const std::string& ownLink, int r);

// The simple panel shows, and opens, game 1 unless its link is this game's own.
int pickSimpleGame(const std::vector<PromoGame>& games, const std::string& ownLink);

}  // namespace game
