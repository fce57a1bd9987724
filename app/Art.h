#pragma once
#include <array>

#include "platform/RenderBackend.h"

// Every picture of the game, drawn in code as small pixel-art sprites.
// World sprites use 10 pixels per world unit, so a 16 px block is 1.6 units.
namespace art {

inline constexpr int kKinds = 61;
inline constexpr int kBlockPixels = 16;
inline constexpr float kPixelsPerUnit = 10;

struct Pictures {
  // Picture of block template N; null for 11 and 36. Creature kinds (25, 34,
  // 40, 44) are the creature sprites below, all others are 16x16.
  std::array<engine::SpritePtr, kKinds> blocks;
  // Dropped item / inventory icon of kind N, 16x16; null where the kind has no item.
  std::array<engine::SpritePtr, kKinds> items;
  // Plants and the door fill one 16x16 block cell.
  engine::SpritePtr doorClosed, doorOpen, carrotYoung, carrotGrown, wheatYoung, wheatGrown, saplingGrown;
  engine::SpritePtr blank;  // fully transparent 16x16: an empty inventory slot
  // background: 4x256 vertical day-sky gradient; sun, moon 16x16; cloud 32x16;
  // snowflake 5x5; smoke 8x8; spark 5x5.
  engine::SpritePtr background, sun, moon, cloud, snowflake, smoke, spark;
  // stand, run A, run B, attack: 12x24, light grey so the draw tint colours
  // it, facing right.
  std::array<engine::SpritePtr, 4> stickPoses;
  // Facing left at positive x scale. Zombie and creeper 12x24, pig 16x12,
  // chicken 12x12.
  engine::SpritePtr zombieStand, zombieWalk, creeperStand, creeperWalk, pigSprite, chickenSprite;
  // stand (pigSprite, chickenSprite), step A, step B, head down; same sizes.
  std::array<engine::SpritePtr, 4> pigPoses, chickenPoses;
  // Screen pieces, meant to be stretched: panel 24x24, buttons 32x12, frames
  // 20x20, joystick base 48x48 and knob 24x24, health bars 16x4.
  engine::SpritePtr panel, button, buttonPressed, slotFrame, selectFrame, joystickBase, joystickKnob, healthBar,
      healthBarBack;
  // 16x16, white on transparent.
  engine::SpritePtr iconJump, iconPause, iconEat, iconAttack, iconInventory, iconThrow, iconCraft;
  engine::SpritePtr heart;  // 16x16, red: beside the health bar
  engine::SpritePtr cellOutline;  // 32x32, a light square edge: the cell a click would act on
};

// Built on first use; the content never changes afterwards.
const Pictures& pictures();

// The menu's icons, 16x16, white on transparent like the other icons.
struct MenuPictures {
  engine::SpritePtr soundOn, soundOff, settings, quit, close, arrowLeft, arrowRight, play, resume;
};
const MenuPictures& menuPictures();

}  // namespace art
