#pragma once
#include <array>

#include "platform/Audio.h"

// The game's sound effects, all synthesized in code at start-up.
namespace sounds {

inline constexpr int kClipCount = 17;

// What each numbered clip is.
enum ClipId : int {
  kChestOpen,
  kChestClose,
  kBlockPlace,
  kBlockBreak,
  kEat,
  kDoor,
  kFootsteps,  // one loopable pass of steps
  kSizzle,     // water meets lava
  kHurtA,
  kHurtB,
  kChickenCall,
  kChickenHurt,
  kPickup,
  kGroan,  // zombie or creeper hurt, zombie groan
  kHit,    // player hits a creature
  kPigHurt,
  kPigGrunt,
};

struct Sounds {
  std::array<engine::ClipPtr, kClipCount> clips;
  engine::ClipPtr explosion;  // TNT and creeper explosion
};

// Built once on first use.
const Sounds& all();
// A fresh set, the same sample for sample every time.
Sounds build();

}  // namespace sounds
