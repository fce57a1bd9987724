// The cross-promotion marker lists come from the network: any bytes must
// read as a list or as nothing, and every value must be a piece of the text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ads/PromoList.h"

namespace {

void require(bool holds) {
  if (!holds) __builtin_trap();
}

void check(std::string_view text, int games, bool weighted) {
  const auto list = game::readPromoList(text, games, weighted);
  if (!list) return;
  require(list->size() == size_t(games));
  for (const game::PromoGame& g : *list) {
    require(text.find(g.link) != std::string_view::npos);
    require(text.find(g.picture) != std::string_view::npos);
    require(weighted || g.weight == 0);
  }
  for (int r : {0, 1, 50, 99}) {
    const auto pick = game::pickWeightedGame(*list, (*list)[0].link, r);
    require(!pick || (*pick >= 0 && size_t(*pick) < list->size()));
  }
  const int simple = game::pickSimpleGame(*list, (*list)[0].link);
  require(simple >= 0 && size_t(simple) < list->size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  check(text, game::kWeightedGames, true);
  check(text, game::kSimpleGames, false);
  return 0;
}
