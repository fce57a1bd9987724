#pragma once
#include <array>
#include <string_view>

namespace game {

// What each recipe button of the crafting screen makes, by the button's
// name: one product for the button's cost (set in the scene) of an
// ingredient. Only a recipe made by hand works with no crafting table near.
struct Recipe {
  std::string_view button;
  std::string_view ingredient;
  std::string_view product;
  int productIndex;
  bool byHand = false;
};
inline constexpr std::array<Recipe, 10> kRecipes{{
    {"invBut1", "wood", "door", 17},
    {"invBut2", "wood", "chest", 1},
    {"invBut3", "wood", "craftingTable", 10, true},
    {"invBut4", "wood", "torch", 9},
    {"invBut5", "wood", "wood2", 16},
    {"invBut6", "psenica", "bread", 20},
    {"invBut7", "wood", "merdevine", 21},
    {"invBut8", "wood", "stepenice", 22},
    {"invBut9", "wood", "bookshelf", 23},
    {"invBut10", "wood", "sign", 24},
}};

inline const Recipe* recipeFor(std::string_view buttonName) {
  for (const Recipe& r : kRecipes)
    if (r.button == buttonName) return &r;
  return nullptr;
}

}  // namespace game
