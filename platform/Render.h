#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/RenderBackend.h"

namespace engine {

// A picture in the world, centred on its object, sized by the sprite
// (pixels / pixelsPerUnit) times the object's scale; negative x mirrors.
class SpriteRenderer : public Copyable<SpriteRenderer> {
 public:
  SpritePtr sprite;
  Color color{};
  int order = 0;          // higher draws later (on top)
  Vec2 drawSize{0, 0};    // world units before scale; 0: from the sprite
  bool visible() const { return enabled; }
  void setVisible(bool v) { enabled = v; }
};

// Text shown in the world (a sign's writing).
class TextMesh : public Copyable<TextMesh> {
 public:
  std::string text;
  Color color{0.1f, 0.08f, 0.05f, 1};
  float height = 0.35f;  // world units per line
  int order = 5;
};

// A short-lived or continuous particle effect, drawn only (no physics).
class ParticleEffect : public Copyable<ParticleEffect> {
 public:
  SpritePtr sprite;
  Color color{};
  int burstCount = 0;        // particles emitted at once when the effect starts
  float ratePerSecond = 0;   // continuous emission while active
  float lifetime = 1;
  float speed = 3;
  float size = 0.3f;         // world units
  Vec2 gravity{0, 0};
  Vec2 area{0, 0};           // emission box around the object (full size)
  Vec2 baseVelocity{0, 0};
  bool screenSpaceArea = false;  // area follows the camera (snow)
  int order = 50;

  struct Particle {
    Vec2 pos, vel;
    float age, life;
  };
  std::vector<Particle> particles;
  float emitCarry = 0;
  bool burstDone = false;
  uint32_t rng = 12345;
};

class Camera : public Copyable<Camera> {
 public:
  float orthoSize = 6.4f;  // half the view height in world units
  // At least this much shows either side of the centre: a tall picture
  // shows more height instead of less width.
  float minHalfWidth = 0;
  // Half the height the view shows on a picture of this size.
  float halfHeight(Vec2 screen) const {
    return screen.x > 0 && minHalfWidth * screen.y > orthoSize * screen.x ? minHalfWidth * screen.y / screen.x
                                                                          : orthoSize;
  }
  Color clear = Color::rgb8(120, 180, 235);
};

}  // namespace engine
