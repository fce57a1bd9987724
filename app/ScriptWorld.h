#pragma once
#include <string>

namespace game {

// The two script commands that set up a situation rather than play it.
// Each returns "" or why it cannot be done in the running scene.

// COUNT of item INDEX into the player's inventory, one by one by the
// inventory's own add rule, without the pick-up sound.
std::string giveItems(int index, int count);
// A copy of block or item template INDEX at a world point, made as the
// level's own builder makes it: blocks under the blocks folder, a lucky
// block numbered after the level's and counted as a lucky target, and a
// zombie, creeper or TNT counted as a lucky target as an outcome's is.
std::string spawnTemplate(bool block, int index, float x, float y);

}  // namespace game
