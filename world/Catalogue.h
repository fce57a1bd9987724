#pragma once
#include <array>
#include <string_view>

namespace game {

// How a block template stands in the world.
enum class Form {
  None,      // no template (11, 36)
  Solid,     // fills its cell and stops the player
  Stairs,    // solid, shaped as a step rising away from the player
  Passable,  // fills its cell as a trigger: ladders, plants, fire, water, signs
  Creature,  // walks or wanders on a dynamic body
  Carried,   // food and the sword: only ever an item, never placed
};

// One row of the catalogue: item index N names a kind of thing.
struct Kind {
  int index;
  const char* inventoryName;  // nullptr: no item and no pick-up
  const char* blockName;      // template name of block N; nullptr: none
  const char* tag;            // tag of block template N
  Form form;
};

inline constexpr int kKindCount = 61;
const std::array<Kind, kKindCount>& catalogue();
const Kind& kind(int index);
// The kind whose block template bears this name, or nullptr.
const Kind* kindByBlockName(std::string_view name);
// The kind with this inventory name, or nullptr.
const Kind* kindByInventoryName(std::string_view name);

// Template names of the item (pick-up) form: "<inventoryName>Item".
std::string itemTemplateName(const Kind& k);

// The game's tags.
inline constexpr const char* kTagBlock = "block";
inline constexpr const char* kTagUntagged = "Untagged";
inline constexpr const char* kTagFood = "hrana";
inline constexpr const char* kTagWeapon = "weapon";

// Block template indices the game refers to by number.
namespace kinds {
inline constexpr int grass = 0, chest = 1, leaves = 2, wood = 3, apple = 4, appleGolden = 5, stone = 6, lava = 7,
                     water = 8, torch = 9, craftingTable = 10, dirt = 12, grana = 13, egg = 15, wood2 = 16, door = 17,
                     carrot = 18, psenica = 19, bread = 20, merdevine = 21, stepenice = 22, sign = 24,
                     chicken = 25, chickenEat = 26, luckyBlock = 27, diamondBlock = 28, stoneSword = 29,
                     goldBlock = 30, spawner = 32, zombi = 34, kaktus = 35, cake = 39, creeper = 40, tnt = 41,
                     pig = 44, fire = 46, ice = 47, wood3 = 49, trava = 55, melon = 56;
}

}  // namespace game
