/*
 * Builds the templates that blocks, items and the explosion are copied from, together with the
 * loose sprites and clips the game needs. For each kind in the catalogue it makes a block
 * template, an item template, both or neither, depending on which names the kind has. The content
 * object owns the templates, and its tables point to them by kind index. A block gets its sprite
 * and body first, then its sound source, then whatever the equip functions add, and last its
 * animal poses.
 */
#include <cmath>

#include "app/Art.h"
#include "app/Content.h"
#include "app/Equip.h"
#include "app/Scenes.h"
#include "app/Sounds.h"
#include "nature/AnimalLook.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "player/PlayerTuning.h"
#include "world/Catalogue.h"
#include "world/LevelLayouts.h"

namespace game {

using engine::Collider;
using engine::GameObject;
using engine::Vec2;

namespace {

constexpr float kCell = kGrid;

void addSprite(GameObject& o, const engine::SpritePtr& sprite, Vec2 size, int order = 0) {
  auto& sr = o.add<engine::SpriteRenderer>();
  sr.sprite = sprite;
  sr.drawSize = size;
  sr.order = order;
}

// Creatures stand about as tall as the player; animals are smaller.
Vec2 creatureSize(int index) {
  switch (index) {
    case kinds::chicken: return {0.8f, 0.8f};
    case kinds::pig: return {1.4f, 1.0f};
    default: return {0.9f, 2.3f};
  }
}

float footFriction(int index) {
  const bool farmAnimal = index == kinds::pig || index == kinds::chicken;
  return farmAnimal ? tuning::kAnimalFootFriction : tuning::kCreatureFootFriction;
}

void addBody(GameObject& o, const Kind& k) {
  switch (k.form) {
    case Form::Solid:
      o.add<Collider>(Collider::box({kCell, kCell}));
      break;
    case Form::Stairs:
      // A full lower half and the upper half on the left: the picture's step.
      o.add<Collider>(Collider::box({kCell, kCell / 2}, {0, -kCell / 4}));
      // This is the upper left quarter, centred a quarter cell left and up. With the lower half it
      // fills three quarters of the cell and leaves the upper right open to step into.
      o.add<Collider>(Collider::box({kCell / 2, kCell / 2}, {-kCell / 4, kCell / 4}));
      break;
    case Form::Passable:
    case Form::Carried:
      o.add<Collider>(Collider::box({kCell, kCell}, {}, true));
      break;
    case Form::Creature: {
      auto& rb = o.add<engine::Rigidbody>();
      rb.mass = tuning::kCreatureMass;
      Vec2 s = creatureSize(k.index);
      // A box stands on a round foot of the same width. At 0.9 by 2.3 the box is 0.8 by 1.85, from
      // -0.7 to 1.15, and the foot is a circle of radius 0.4 centred at -0.7. The box's bottom
      // edge always lies at the circle's centre, so only the foot meets flat ground.
      auto& c = o.add<Collider>(Collider::box({s.x - 0.1f, s.y - s.x / 2}, {0, s.x / 4}));
      // Without friction on its sides a creature pressed against a wall slides down it and does
      // not hang there. Its grip comes from the foot alone.
      c.friction = 0;
      auto& foot = o.add<Collider>(Collider::circle(s.x / 2 - 0.05f, {0, -s.y / 2 + s.x / 2}));
      foot.friction = footFriction(k.index);
      o.add<engine::AudioSource>();
      break;
    }
    case Form::None: break;
  }
}

// Pigs and chickens step their legs and lower their heads.
void giveAnimalPoses(GameObject& o, int index, const art::Pictures& pics) {
  // The look can only have come from the equip functions, so this must run after them. A block
  // without one is left as it is.
  auto* look = o.get<AnimalLook>();
  if (!look) return;
  if (index == kinds::pig) look->poses = pics.pigPoses;
  if (index == kinds::chicken) look->poses = pics.chickenPoses;
}

engine::SpritePtr mirrored(const engine::SpritePtr& s) {
  if (!s) return s;
  auto m = engine::Sprite::make(s->name + "Mirrored", s->width, s->height);
  m->pixelsPerUnit = s->pixelsPerUnit;
  // The pixels go into a new sprite because the source belongs to the shared pictures. In a row 4
  // wide, column 0 takes pixel 3 and column 3 takes pixel 0.
  for (int y = 0; y < s->height; ++y)
    for (int x = 0; x < s->width; ++x) m->at(x, y) = s->pixels[size_t(y) * s->width + (s->width - 1 - x)];
  return m;
}

std::unique_ptr<GameObject> makeBlock(const Kind& k, const art::Pictures& pics, const sounds::Sounds& snd) {
  auto o = std::make_unique<GameObject>(k.blockName);
  o->setTag(k.tag);
  engine::SpritePtr sprite = pics.blocks[size_t(k.index)];
  // The stairs picture climbs to the right; the block's step is on the left.
  if (k.form == Form::Stairs) sprite = mirrored(sprite);
  Vec2 size = k.form == Form::Creature ? creatureSize(k.index) : Vec2{kCell, kCell};
  // Blocks draw at order 0, items at 5 and creatures at 10, which keeps creatures apart from the
  // blocks and items they overlap.
  addSprite(*o, sprite, size, k.form == Form::Creature ? 10 : 0);
  addBody(*o, k);
  if (k.index == kinds::tnt || k.index == kinds::creeper) {
    // A creature's body already brought a sound source, which is reused so that the object does
    // not end up with two. Other forms get one here.
    auto* src = o->get<engine::AudioSource>();
    if (!src) src = &o->add<engine::AudioSource>();
    src->clip = snd.explosion;
  }
  if (k.index == kinds::water) o->add<engine::AudioSource>();
  equipWorldTemplate(k.index, *o);
  equipHazardTemplate(k.index, *o);
  equipNatureTemplate(k.index, *o);
  equipInventoryTemplate(k.index, *o);
  giveAnimalPoses(*o, k.index, pics);
  return o;
}

std::unique_ptr<GameObject> makeItem(const Kind& k, const art::Pictures& pics) {
  auto o = std::make_unique<GameObject>(itemTemplateName(k));
  auto& rb = o->add<engine::Rigidbody>();
  rb.mass = tuning::kItemMass;
  auto& c = o->add<Collider>(Collider::box({tuning::kItemSize, tuning::kItemSize}));
  c.friction = 0.6f;
  // The picture has the size of the collider, so an item touches things where it seems to.
  addSprite(*o, pics.items[size_t(k.index)], {tuning::kItemSize, tuning::kItemSize}, 5);
  equipNatureItem(k.index, *o);
  return o;
}

std::unique_ptr<GameObject> makeExplosion(const art::Pictures& pics) {
  auto o = std::make_unique<GameObject>("explosion");
  auto& smoke = o->add<engine::ParticleEffect>();
  smoke.sprite = pics.smoke;
  smoke.color = {1, 0.85f, 0.6f, 1};
  smoke.burstCount = 40;
  smoke.lifetime = 1.2f;
  smoke.speed = 5;
  smoke.size = 0.7f;
  smoke.gravity = {0, 1.5f};
  auto& child = o->addTemplateChild("sparks");
  auto& sparks = child.add<engine::ParticleEffect>();
  sparks.sprite = pics.spark;
  sparks.color = {1, 0.9f, 0.3f, 1};
  sparks.burstCount = 30;
  sparks.lifetime = 0.6f;
  sparks.speed = 9;
  sparks.size = 0.25f;
  // The sparks fall fast and last half as long as the smoke, which drifts upward. They sit on a
  // child so that each object carries one effect.
  sparks.gravity = {0, -12};
  sparks.rng = 987654;
  return o;
}

}  // namespace

std::shared_ptr<const Content> makeContent() {
  auto c = std::make_shared<Content>();
  const art::Pictures& pics = art::pictures();
  const sounds::Sounds& snd = sounds::all();
  // The tables cover every kind and start out null, so an index without a block or item template
  // reads as null and the kind index needs no translation.
  c->blocks.assign(kKindCount, nullptr);
  c->items.assign(kKindCount, nullptr);
  for (const Kind& k : catalogue()) {
    if (k.blockName) {
      c->owned.push_back(makeBlock(k, pics, snd));
      // The table keeps a plain pointer to an object that owned holds through a smart pointer. The
      // object itself stays put when owned grows, so earlier entries remain valid.
      c->blocks[size_t(k.index)] = c->owned.back().get();
    }
    if (k.inventoryName) {
      c->owned.push_back(makeItem(k, pics));
      c->items[size_t(k.index)] = c->owned.back().get();
    }
  }
  c->owned.push_back(makeExplosion(pics));
  c->effects.push_back(c->owned.back().get());
  // In each of these pairs the earlier state comes first: closed before open, and young before
  // grown for both plants.
  c->doorSprite = {pics.doorClosed, pics.doorOpen};
  c->carrotSprite = {pics.carrotYoung, pics.carrotGrown};
  c->psenicaSprite = {pics.wheatYoung, pics.wheatGrown};
  c->soundClips.assign(snd.clips.begin(), snd.clips.end());
  c->explosionClip = snd.explosion;
  return c;
}

}  // namespace game
