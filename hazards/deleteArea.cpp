/*
 * Destroys what touches or enters the zone, except the object named "stick", which both handlers
 * leave alone.
 */
#include "hazards/deleteArea.h"

#include "hazards/Zombi.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace game {

namespace {
bool isPlayer(const engine::GameObject& o) { return o.name() == "stick"; }
}  // namespace

void deleteArea::onCollisionEnter(engine::Collider& other) {
  engine::GameObject& o = other.gameObject();
  if (!isPlayer(o)) o.scene()->destroy(o);
}

void deleteArea::onTriggerEnter(engine::Collider& other) {
  engine::GameObject& o = other.gameObject();
  if (isPlayer(o)) return;
  // A zombie's own Destroyed runs first, while the object and its component can still be used.
  if (o.name() == "zombi(Clone)")
    if (auto* z = o.get<Zombi>()) z->Destroyed();
  o.scene()->destroy(o);
}

}  // namespace game
