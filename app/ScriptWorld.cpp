/*
 * Carries out the script commands that change a running level directly: adding items to the
 * player's inventory and placing copies of templates. Both entry points first look up the current
 * level and return an empty string on success or the reason nothing was done. Spawned blocks that
 * count as lucky targets also raise the level's lucky total.
 */
#include "app/ScriptWorld.h"

#include "hazards/Outcomes.h"
#include "platform/Engine.h"
#include "player/stick.h"
#include "world/Catalogue.h"
#include "world/LevelFile.h"
#include "world/LevelLayouts.h"
#include "world/LuckyBlock.h"
#include "world/display.h"

namespace game {

namespace {

// Null both when no display exists and when the one found belongs to the menu, so callers need a
// single test.
display* levelWorld() {
  display* d = display::find();
  return d && !d->isMenuScene() ? d : nullptr;
}

// After the level's own blocks, never a number given before.
void numberSpawnedLuckyBlock(display& d, engine::GameObject& block) {
  auto* lucky = block.get<LuckyBlock>();
  if (!lucky) return;
  // Starts from the number of lucky blocks the level was defined with, then rises past any higher
  // number in the scene. With 3 defined and a spawned one already numbered 4, the new block gets
  // 5.
  int highest = 0;
  if (const LevelFile* file = d.fileLevel()) highest = int(file->lucky.size());
  else if (const Layout* layout = layoutFor(d.globalLevel)) highest = int(layout->lucky.size());
  for (const engine::GameObject* o : d.gameObject().scene()->objects())
    if (auto* other = o->get<LuckyBlock>(); other && other != lucky && other->luckyNumber > highest)
      highest = other->luckyNumber;
  lucky->luckyNumber = highest + 1;
  ++d.luckyCountLevel;
}

}  // namespace

// The index must already be in range, since kind() is called before any check. Having no level and
// having no player give the same answer.
std::string giveItems(int index, int count) {
  display* d = levelWorld();
  stick* player = d ? d->playerStick() : nullptr;
  const Kind& k = kind(index);
  if (!player) return "there is no player to give to";
  if (!k.inventoryName) return "kind " + std::to_string(index) + " is never an item";
  // Added one at a time, so the inventory's own rule applies to each item.
  for (int i = 0; i < count; ++i) player->inputItemInInventory(k.inventoryName, index);
  return "";
}

std::string spawnTemplate(bool block, int index, float x, float y) {
  display* d = levelWorld();
  if (!d) return "there is no level to spawn into";
  const engine::Vec3 at{x, y, 0};
  engine::GameObject* made = block ? d->createBlock(index, at) : d->createItem(index, at);
  // Returning here keeps the lucky total unchanged when nothing was made.
  if (!made) return std::string("there is no ") + (block ? "block" : "item") + " template " + std::to_string(index);
  if (block && index == kinds::luckyBlock) numberSpawnedLuckyBlock(*d, *made);
  // A zombie, creeper or TNT is a lucky target, as when an outcome makes it.
  if (block && isCountedTemplate(index)) ++d->luckyCountLevel;
  return "";
}

}  // namespace game
