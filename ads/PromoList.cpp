/*
 * Turns the text of a cross-promotion list into games by searching for marker pairs, and chooses
 * which game to show. Reading is all or nothing: one bad value rejects the list, so the pickers
 * get complete entries. No state is kept between calls.
 */
#include "ads/PromoList.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>

namespace game {

namespace {

struct Markers {
  const char* start;
  const char* end;
};

// Per game: its link, then its picture.
constexpr std::array<Markers, 2 * kWeightedGames> kGameMarkers{{
    {"POCETAK!!!", "KRAJ!!!"},
    {"POCETAK2!!!", "KRAJ2!!!"},
    {"POCETAK3!!!", "KRAJ3!!!"},
    {"POCETAK4!!!", "KRAJ4!!!"},
    {"POCETAK5!!!", "KRAJ5!!!"},
    {"POCETAK6!!!", "KRAJ6!!!"},
    {"POCETAK7!!!", "KRAJ7!!!"},
    {"POCETAK8!!!", "KRAJ8!!!"},
    {"POCETAK9!!!", "KRAJ9!!!"},
    {"POCETAK10!!!", "KRAJ10!!!"},
}};

constexpr std::array<Markers, kWeightedGames> kWeightMarkers{{
    {"START1!!!", "END1!!!"},
    {"START2!!!", "END2!!!"},
    {"START3!!!", "END3!!!"},
    {"START4!!!", "END4!!!"},
    {"START5!!!", "END5!!!"},
}};

// Both searches start at the beginning of the text. The last test keeps the unsigned length below
// from wrapping; equality is allowed and gives an empty value. For "POCETAK!!!abcKRAJ!!!" the
// start is at 0, the end at 13, and 13 - 0 - 10 leaves three characters.
std::optional<std::string_view> enclosed(std::string_view text, const Markers& m) {
  const std::string_view start = m.start;
  const size_t from = text.find(start);
  const size_t to = text.find(m.end);
  if (from == std::string_view::npos || to == std::string_view::npos || to < from + start.size()) return std::nullopt;
  return text.substr(from + start.size(), to - from - start.size());
}

bool isWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::optional<int> parseWeight(std::string_view v) {
  while (!v.empty() && isWhiteSpace(v.front())) v.remove_prefix(1);
  while (!v.empty() && isWhiteSpace(v.back())) v.remove_suffix(1);
  // from_chars accepts a minus but no plus, so the plus is dropped by hand. " +25 " gives 25,
  // while "+-5" gives nothing.
  const bool plus = !v.empty() && v.front() == '+';
  if (plus) v.remove_prefix(1);
  if (v.empty() || v.front() == '+' || (plus && v.front() == '-')) return std::nullopt;
  int n = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  // Refuses overflow through ec and trailing characters through end, so "25%" is no weight.
  if (ec != std::errc() || end != v.data() + v.size()) return std::nullopt;
  return n;
}

}  // namespace

std::optional<std::vector<PromoGame>> readPromoList(std::string_view text, int games, bool weighted) {
  if (games < 1 || games > kWeightedGames) return std::nullopt;
  std::vector<PromoGame> out(static_cast<size_t>(games));
  for (size_t i = 0; i < out.size(); ++i) {
    // Game 3 has i = 2 and reads marker rows 4 and 5, POCETAK5 and POCETAK6.
    const auto link = enclosed(text, kGameMarkers[2 * i]);
    const auto picture = enclosed(text, kGameMarkers[2 * i + 1]);
    if (!link || !picture) return std::nullopt;
    out[i].link = *link;
    out[i].picture = *picture;
    if (!weighted) continue;
    const auto weightText = enclosed(text, kWeightMarkers[i]);
    const auto weight = weightText ? parseWeight(*weightText) : std::nullopt;
    if (!weight) return std::nullopt;
    out[i].weight = *weight;
  }
  return out;
}

std::optional<int> pickWeightedGame(const std::vector<PromoGame>& games, const std::string& ownLink, int r) {
  int64_t total = 0;  // 64 bits: five extreme weights must not wrap around
  for (size_t i = 0; i < games.size(); ++i) {
    total += games[i].weight;
    // Weights 50, 30, 20 and a draw of 79: 50 is passed, 80 exceeds it, so index 1 wins.
    if (r >= total) continue;
    const size_t fallback = i == 0 ? 1 : 0;
    return games[i].link == ownLink && fallback < games.size() ? int(fallback) : int(i);
  }
  return std::nullopt;
}

int pickSimpleGame(const std::vector<PromoGame>& games, const std::string& ownLink) {
  return !games.empty() && games[0].link == ownLink && games.size() > 1 ? 1 : 0;
}

}  // namespace game
