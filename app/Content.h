#pragma once
#include <memory>
#include <vector>

#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/RenderBackend.h"

namespace game {

// Every template of the game, built once at start-up and never live.
struct Content {
  std::vector<std::unique_ptr<engine::GameObject>> owned;
  std::vector<const engine::GameObject*> blocks;   // by item index (null: none)
  std::vector<const engine::GameObject*> items;    // by item index (null: none)
  std::vector<const engine::GameObject*> effects;  // 0: explosion
  std::vector<engine::SpritePtr> doorSprite, carrotSprite, psenicaSprite;
  std::vector<engine::ClipPtr> soundClips;
  engine::ClipPtr explosionClip;
};

}  // namespace game
