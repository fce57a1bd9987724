/*
 * Holds a fixed table of item kinds and finds rows by index, block template name or inventory
 * name. The table is a compile-time constant, and a static check ties each row's position to its
 * index, so kind() can subscript it directly while the two name lookups scan from the top. The
 * rows handed out live in static storage, so a reference or pointer to one stays valid and needs
 * no release.
 */
#include "world/Catalogue.h"

#include <string>

namespace game {

namespace {
constexpr const char* B = kTagBlock;
constexpr const char* U = kTagUntagged;
constexpr const char* H = kTagFood;
constexpr const char* W = kTagWeapon;
using F = Form;

// Index, inventory name, block template name, tag, form.
constexpr std::array<Kind, kKindCount> kCatalogue{{
    {0, "grass", "grass", B, F::Solid},
    {1, "chest", "chest", U, F::Solid},  // not "block": standing at it must reach the chest rule
    {2, "leaves", "leaves", B, F::Solid},
    {3, "wood", "wood", B, F::Solid},
    {4, "apple", "apple", H, F::Carried},
    {5, "appleGolden", "appleGolden", H, F::Carried},
    {6, "stone", "stone", B, F::Solid},
    {7, "lava", "lava", U, F::Solid},
    {8, "water", "water", U, F::Passable},
    {9, "torch", "torch", U, F::Passable},
    {10, "craftingTable", "craftingTable", B, F::Solid},
    {11, nullptr, nullptr, U, F::None},
    {12, nullptr, "dirt", B, F::Solid},
    {13, "grana", "grana", U, F::Passable},
    {14, "sand", "sand", B, F::Solid},
    {15, "egg", "egg", H, F::Carried},
    {16, "wood2", "wood2", B, F::Solid},
    {17, "door", "door", B, F::Solid},
    {18, "carrot", "carrot", U, F::Passable},
    {19, "psenica", "psenica", U, F::Passable},
    {20, "bread", "bread", H, F::Carried},
    {21, "merdevine", "merdevine", U, F::Passable},
    {22, "stepenice", "stepenice", B, F::Stairs},
    {23, "bookshelf", "bookshelf", B, F::Solid},
    {24, "sign", "sign", U, F::Passable},
    {25, nullptr, "chicken", U, F::Creature},
    {26, "chickenEat", "chickenEat", H, F::Carried},
    {27, nullptr, "luckyBlock", B, F::Solid},
    {28, "diamondBlock", "diamondBlock", B, F::Solid},
    {29, "stoneSword", "stoneSword", W, F::Carried},
    {30, "goldBlock", "goldBlock", B, F::Solid},
    {31, "brick", "brick", B, F::Solid},
    {32, "spawner", "spawner", B, F::Solid},
    {33, "seno", "seno", B, F::Solid},
    {34, nullptr, "zombi", U, F::Creature},
    {35, "kaktus", "kaktus", B, F::Solid},
    {36, nullptr, nullptr, U, F::None},
    {37, "vunaPlava", "vunaPlava", B, F::Solid},
    {38, "vunaCrvena", "vunaCrvena", B, F::Solid},
    {39, "cake", "cake", B, F::Solid},
    {40, nullptr, "creeper", U, F::Creature},
    {41, nullptr, "tnt", B, F::Solid},
    {42, "pumpkin", "pumpkin", B, F::Solid},
    {43, "musicBlock", "musicBlock", B, F::Solid},
    {44, nullptr, "pig", U, F::Creature},
    {45, "pigEat", "pigEat", H, F::Carried},
    {46, nullptr, "fire", U, F::Passable},
    {47, "ice", "ice", B, F::Solid},
    {48, "glass", "glass", B, F::Solid},
    {49, "wood3", "wood3", B, F::Solid},
    // The ores follow the parallel rule (the block bears the kind's name);
    // no touch rule names them, so they cannot be broken by touch.
    {50, "gold", "gold", B, F::Solid},
    {51, "diamond", "diamond", B, F::Solid},
    {52, "bedrock", "bedrock", B, F::Solid},
    {53, "stone2", "stone2", B, F::Solid},
    {54, "redstone", "redstone", B, F::Solid},
    {55, nullptr, "trava", U, F::Passable},
    {56, "melon", "melon", B, F::Solid},
    {57, "snow", "snow", B, F::Solid},
    {58, "stoneBlock", "stoneBlock", B, F::Solid},
    {59, "vunaZuta", "vunaZuta", B, F::Solid},
    {60, "vunaCyan", "vunaCyan", B, F::Solid},
}};

// kind() relies on this: a row inserted or swapped out of place would make an index return another
// kind. A row left out is caught too, because the array's last element would then be zeroed and
// carry index 0 instead of 60.
constexpr bool indicesInOrder() {
  for (int i = 0; i < kKindCount; ++i)
    if (kCatalogue[size_t(i)].index != i) return false;
  return true;
}
static_assert(indicesInOrder(), "catalogue rows must stand at their own index");
}  // namespace

const std::array<Kind, kKindCount>& catalogue() { return kCatalogue; }

const Kind& kind(int index) {
  // Stands in for an index outside 0 to 60, so callers get a valid reference without a null check.
  // Its index is -1, whereas the empty rows 11 and 36 keep their own index and share only the form
  // None.
  static constexpr Kind none{-1, nullptr, nullptr, U, F::None};
  return index >= 0 && index < kKindCount ? kCatalogue[size_t(index)] : none;
}

const Kind* kindByBlockName(std::string_view name) {
  // The null test must come first, since comparing a string_view with a null pointer is undefined.
  // Rows 11 and 36 are skipped this way.
  for (const auto& k : kCatalogue)
    if (k.blockName && name == k.blockName) return &k;
  return nullptr;
}

// Kinds without an item are not found here even when they have a block: "dirt" gives nullptr,
// though kindByBlockName finds row 12.
const Kind* kindByInventoryName(std::string_view name) {
  for (const auto& k : kCatalogue)
    if (k.inventoryName && name == k.inventoryName) return &k;
  return nullptr;
}

// Row 0 gives "grassItem"; a row without an inventory name, such as 12, gives an empty string.
std::string itemTemplateName(const Kind& k) { return k.inventoryName ? std::string(k.inventoryName) + "Item" : ""; }

}  // namespace game
