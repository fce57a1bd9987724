#pragma once
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {
class GameObject;
}

namespace game {

class display;

// What tells one explosion from the other.
struct BlastSpec {
  float radius;
  const char* sparedName;  // its own kind, itself included
  float damage;            // to the player
  float bounce;            // knock-back given to the player
};

// The shared part of both explosions: the effect, the sound, the player hurt
// once, and every other object in the circle removed except the spared kind
// and the inventory bar buttons. Nothing it removes explodes in turn.
void blast(display& world, engine::GameObject& self, engine::AudioSource* sound, const BlastSpec& spec);

// A TNT block: its fuse starts the moment it exists.
class Tnt : public engine::Behaviour<Tnt> {
 public:
  engine::AudioSource* aSource = nullptr;

  void awake() override;
  void onDestroy() override;
  engine::Routine WaitAndExplode();

 private:
  bool counted = false;  // ended as a lucky target already
};

}  // namespace game
