/*
 * Routes solid and trigger contacts through one test, so an armed egg breaks on a block whichever
 * way they touch.
 */
#include "nature/egg.h"

#include "platform/Engine.h"
#include "platform/Physics.h"
#include "world/Catalogue.h"
#include "world/display.h"

namespace game {

void egg::onCollisionEnter(engine::Collider& other) { meet(other); }
void egg::onTriggerEnter(engine::Collider& other) { meet(other); }

// Anything but a block leaves a thrown egg flying, still armed.
void egg::meet(const engine::Collider& other) {
  if (razbijanje && other.tag() == kTagBlock) RazbijJaje();
}

void egg::RazbijJaje() {
  engine::GameObject& self = gameObject();
  // Several contacts can reach the same egg; one already destroyed must not hatch again.
  if (!self.alive()) return;
  if (engine().random().range(0, 2) == 1)
    if (display* world = display::find()) world->createBlock(kinds::chicken, self.position());
  razbijanje = false;
  self.scene()->destroy(self);
}

}  // namespace game
