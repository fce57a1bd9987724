#pragma once
#include <array>

#include "platform/Audio.h"

// The game's sound effects, all synthesized in code.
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

// The game's set, built once on first use; each clip's samples are made
// the first time something plays it, so a silent run makes none.
const Sounds& all();
// A fresh set with every clip made now, the same sample for sample every time.
Sounds build();
// Makes the samples of every clip of all() that is not made yet (any thread).
void makeAheadOfPlay();

}  // namespace sounds
