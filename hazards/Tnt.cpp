/*
 * Runs a TNT block from creation to removal: waking starts the fuse, and when it ends the routine
 * calls blast, hides the block and schedules its removal. blast takes the radius, spared name,
 * damage and knock-back from its BlastSpec, so it depends on nothing in Tnt. The counted flag goes
 * to endLuckyTarget from both the routine and onDestroy, since the block can go either way.
 */
#include "hazards/Tnt.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/Engine.h"
#include "platform/Render.h"
#include "player/stick.h"
#include "world/LuckyBlock.h"
#include "world/display.h"

namespace game {

using engine::Collider;
using engine::GameObject;

namespace {

constexpr BlastSpec kTntBlast{3.0f, "tnt(Clone)", 70, 500};
constexpr float kFuseMin = 1.5f, kFuseMax = 2.0f;
constexpr double kEffectLife = 1.5;
constexpr double kRemainsLife = 3;

// The bar buttons carry colliders in the world; a blast must not take them.
constexpr std::array<std::string_view, 7> kBarButtons{"invButton1", "invButton2", "invButton3", "invButton4",
                                                      "invButton5", "invButton6", "invButton7"};

bool isBarButton(std::string_view name) {
  return std::find(kBarButtons.begin(), kBarButtons.end(), name) != kBarButtons.end();
}

void showEffect(display& world, engine::Scene& scene, engine::Vec3 at) {
  if (world.effects.empty() || !world.effects[0]) return;
  GameObject& fx = scene.instantiate(*world.effects[0], at);
  fx.setActive(true);
  scene.destroy(fx, kEffectLife);
}

}  // namespace

void blast(display& world, GameObject& self, engine::AudioSource* sound, const BlastSpec& spec) {
  engine::Scene& scene = *self.scene();
  const engine::Vec3 at = self.position();
  showEffect(world, scene, at);
  if (world.globalSound && sound) sound->play();
  auto found = scene.physics().overlapCircle(at.xy(), spec.radius);
  // The player's hit needs a collider to come from; without one the blast still clears the circle
  // but does not hurt the player.
  Collider* own = self.colliders().empty() ? nullptr : self.colliders().front();
  bool playerHit = false;
  for (Collider* c : found) {
    GameObject& o = c->gameObject();
    const std::string& name = o.name();
    // Skipping the spared name also keeps the exploding block itself alive here, because the
    // routine still uses it after blast returns.
    if (!o.alive() || name == spec.sparedName) continue;
    if (name == "stick") {
      if (!playerHit && own)
        if (auto* st = o.get<stick>()) st->minusHealthWithBounce(spec.damage, *own, spec.bounce);
      // Set on the first player collider found, so a player with several colliders in the circle
      // is hurt once.
      playerHit = true;
    } else if (!isBarButton(name)) {
      scene.destroy(o);
    }
  }
}

void Tnt::awake() {
  aSource = gameObject().get<engine::AudioSource>();
  startRoutine(WaitAndExplode());
}

// Blown away or dropped out of the world before its fuse ended: it still ends.
void Tnt::onDestroy() { endLuckyTarget(counted); }

engine::Routine Tnt::WaitAndExplode() {
  // The world manager lives as long as the scene, which outlives this routine.
  display* world = display::find();
  co_await engine::wait(engine().random().range(kFuseMin, kFuseMax));
  if (!world) co_return;
  GameObject& self = gameObject();
  blast(*world, self, aSource, kTntBlast);
  // The block is hidden and stops colliding at once, but the object stays for kRemainsLife because
  // its audio source may still be playing the explosion.
  if (auto* picture = self.get<engine::SpriteRenderer>()) picture->setVisible(false);
  if (auto* col = self.get<Collider>()) col->setEnabled(false);
  endLuckyTarget(counted);
  self.scene()->destroy(self, kRemainsLife);
}

}  // namespace game
