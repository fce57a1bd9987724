#pragma once
#include "platform/GameObject.h"

namespace game {

struct Content;

// Each gameplay folder adds the behaviours of the block templates it owns;
// the catalogue itself only says how a kind stands in the world.
void equipWorldTemplate(int kind, engine::GameObject& block);
void equipHazardTemplate(int kind, engine::GameObject& block);
void equipNatureTemplate(int kind, engine::GameObject& block);
void equipInventoryTemplate(int kind, engine::GameObject& block);
// Item templates that act by themselves (the egg).
void equipNatureItem(int kind, engine::GameObject& item);

}  // namespace game
