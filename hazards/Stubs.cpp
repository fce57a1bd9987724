// Placeholder bodies until the hazards land.
#include "hazards/Creeper.h"
#include "hazards/Spawner.h"
#include "hazards/Tnt.h"
#include "hazards/Zombi.h"
#include "hazards/deleteArea.h"

namespace game {
// These empty bodies let the hazard classes link while doing nothing: no health is lost, nothing
// is spawned and no zone removes anything.
void Zombi::awake() {}
void Zombi::update() {}
void Zombi::onDestroy() {}
void Zombi::minusHealthWithBounce(int, engine::Collider&, float) {}
void Zombi::Destroyed() {}
void Creeper::awake() {}
void Creeper::update() {}
void Creeper::onDestroy() {}
void Creeper::minusHealthWithBounce(int, engine::Collider&, float) {}
void Creeper::Destroyed() {}
// The bare co_return is what makes this body a coroutine, so it hands back a Routine that finishes
// without waiting or exploding.
engine::Routine Creeper::WaitAndExplode() { co_return; }
void Tnt::awake() {}
void Tnt::onDestroy() {}
engine::Routine Tnt::WaitAndExplode() { co_return; }
void Spawner::awake() {}
engine::Routine Spawner::WaitAndCreateZombie() { co_return; }
void deleteArea::onCollisionEnter(engine::Collider&) {}
void deleteArea::onTriggerEnter(engine::Collider&) {}
}  // namespace game
