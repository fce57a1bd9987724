// The player's health and its bar, knock-back, the damage cooldown, the
// attack's end and the death sequence.
#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "player/cameraFollow.h"
#include "player/stick.h"
#include "world/SavedState.h"
#include "world/display.h"

namespace game {

namespace {

constexpr int kHurtClipA = 8, kHurtClipB = 9;  // one of the two, even odds
constexpr double kCooldown = 0.3;
constexpr float kFullBar = 100;

void hide(engine::GameObject* obj) {
  if (obj) obj->setActive(false);
}

engine::GameObject* parentOf(const engine::ObjectRef& ref) {
  engine::GameObject* o = ref.get();
  return o ? o->parent() : nullptr;
}

// The next play of the level scene starts one level earlier (never below 1)
// with an empty inventory and full health.
void forgetProgressOnDeath(engine::Store& store) {
  store.writeTogether([&] {
    const int level = storedLevel(store);
    if (level > 1) store.setInt(keys::globalLevel, level - 1);
    store.deleteKey(keys::saveInventory);
    store.deleteKey(keys::playerHealth);
  });
}

}  // namespace

void stick::minusHealthWithBounce(float hlt, engine::Collider& col, float bounce) {
  engine::Vec3 away = gameObject().position() - col.gameObject().position();
  away.z = 0;  // in the plane of play
  if (engine::Rigidbody* rb = body()) rb->addForce(away.normalized().xy() * bounce);
  display* d = display::find();
  if (d && d->globalSound && aSource.size() > 1) {
    const int clip = engine().random().range(kHurtClipA, kHurtClipB + 1);
    if (size_t(clip) < d->soundClips.size()) {
      aSource[1]->clip = d->soundClips[size_t(clip)];
      aSource[1]->play();
    }
  }
  if (health - hlt > 0) {
    health -= hlt;
    refreshHealthBar();
  } else {
    playerDied();
  }
}

void stick::addHealth(float amount) {
  health = std::min(healthMax, health + amount);
  refreshHealthBar();
}

void stick::playerDied() {
  display* d = display::find();
  if ((d && (d->levelFinished || d->levelWon)) || !live) return;
  if (!d || !d->fileLevel()) forgetProgressOnDeath(engine().store());
  live = false;
  if (engine::GameObject* cam = gameObject().scene()->mainCamera())
    if (auto* follow = cam->get<cameraFollow>()) follow->follow = false;
  if (d && !d->inventoryShortButtons.empty()) hide(parentOf(d->inventoryShortButtons[0]));
  hide(parentOf(healthBar));
  if (d) d->hideTouchControls();
  if (d) d->closeInventoryScreens();
  if (d)
    if (engine::GameObject* failed = d->levelFailedUI.get()) failed->setActive(true);
  gameObject().scene()->destroy(gameObject());
}

void stick::endAnimation(const std::string& message) {
  if (message == "attackEnd") attack = false;
}

void stick::onAnimationEvent(const std::string& message) { endAnimation(message); }

// Ends the damage cooldown; despite the name it has nothing to do with attacking.
engine::Routine stick::CanAttackSetTrue() {
  co_await engine::wait(kCooldown);
  canMinusHealth = true;
}

void stick::refreshHealthBar() {
  engine::GameObject* bar = healthBar.get();
  if (!bar) return;
  bar->setLocalScale({health / kFullBar, bar->localScale().y});
}

}  // namespace game
