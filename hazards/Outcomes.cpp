// The lucky outcome table: what breaking lucky block N of level L releases.
#include "hazards/Outcomes.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Render.h"
#include "world/Catalogue.h"
#include "world/display.h"

namespace game {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using K = OutcomeKind;
namespace k = kinds;

namespace {

// Offsets are written as decimal literals (float of the double), never as
// multiples of a float step, so positions print as the grid values they are.
using At = std::vector<Offset>;

// Builder behind the short helpers below. tmpl stays -1 for steps that name no template: the two
// clears, the well and the snow. at holds offsets from the position given to performOutcome, not
// world positions, and touches is a set of bits that applyTouches tests one by one.
OutcomeStep step(K kind, int tmpl = -1, At at = {}, unsigned touches = kNoTouch) {
  OutcomeStep s;
  s.kind = kind;
  s.tmpl = tmpl;
  s.at = std::move(at);
  s.touches = touches;
  return s;
}
OutcomeStep item(int tmpl, At at, unsigned touches = kNoTouch) { return step(K::Item, tmpl, std::move(at), touches); }
OutcomeStep block(int tmpl, At at, unsigned touches = kNoTouch) { return step(K::Block, tmpl, std::move(at), touches); }
OutcomeStep sign(std::string text) {
  // The single zero offset makes one sign at the outcome's position; placeEach loops over the
  // offsets, so an empty list would place nothing.
  OutcomeStep s = step(K::Block, k::sign, {{0, 0}});
  s.signText = std::move(text);
  return s;
}
// at stays empty here: runStep takes the cells from kCageCells and would ignore offsets in the
// step.
OutcomeStep cage(int tmpl) { return step(K::Cage, tmpl); }
OutcomeStep cageWithChest(int tmpl) { return step(K::CageWithChest, tmpl); }
OutcomeStep ladderTower() { return step(K::LadderTower, k::merdevine); }
OutcomeStep clearByName(Offset a, Offset b, std::vector<std::string> names) {
  // The two offsets are opposite corners of the rectangle to clear, not two places; clearArea does
  // nothing without both.
  OutcomeStep s = step(K::ClearByName, -1, {a, b});
  s.names = std::move(names);
  return s;
}
OutcomeStep clearByTag(Offset a, Offset b) { return step(K::ClearByTag, -1, {a, b}); }
OutcomeStep well(bool withLava) {
  OutcomeStep s = step(K::Well, -1, {{0, 0}});
  s.withLava = withLava;
  return s;
}
OutcomeStep snow() { return step(K::Snow); }

// matchesClearRule compares these with the object's whole name, so the (Clone) ending is part of
// the match.
const std::vector<std::string> kSoil{"grass(Clone)", "dirt(Clone)"};
const std::vector<std::string> kStone2{"stone2(Clone)"};

// Left wall bottom up, the roof left to right, the right wall bottom up.
const At kCageCells{{-3.2, 0}, {-3.2, 1.6}, {-3.2, 3.2}, {-3.2, 4.8}, {-1.6, 4.8}, {0, 4.8},
                    {1.6, 4.8},  {3.2, 0},    {3.2, 1.6},  {3.2, 3.2},  {3.2, 4.8}};
// Six rungs 1.6 apart, the top one at 8.0. Rows using the tower rely on that height: in level 18
// the wood2 at {1.6, 8.0} stands beside the top rung.
const At kLadderCells{{0, 0}, {0, 1.6}, {0, 3.2}, {0, 4.8}, {0, 6.4}, {0, 8.0}};

const std::vector<Outcome>& table() {
  // Built on the first call and kept until the program ends, which lets outcomeFor hand out
  // pointers into it. That call must come after this file's globals are initialised, because the
  // clear rows copy kSoil and kStone2. A row is level, number, then steps in running order; the
  // first row that fits is taken, so a kAnyNumber row hides later rows of its level.
  static const std::vector<Outcome> rows{
      {1, kAnyNumber, {item(k::stoneSword, {{0, 0}}, kPush)}},
      {2, 1, {block(k::spawner, {{0, 0}})}},
      {2, 2, {block(k::water, {{0, 0}})}},
      {3, 1, {block(k::creeper, {{0, 0}})}},
      {3, 2, {item(k::apple, {{0, 0}})}},
      {4, 1, {sign("NOOB")}},
      {4, 2, {block(k::creeper, {{0, 0}})}},
      {5, 1, {block(k::lava, {{0, 0}})}},
      {5, 2, {block(k::chicken, {{0, 0}})}},
      {6, 1, {block(k::tnt, {{0, 0}})}},
      {6, 2, {block(k::cake, {{0, 0}})}},
      {7, 1, {block(k::diamondBlock, {{0, 0}, {0, 1.6}, {0, 3.2}, {0, 4.8}, {0, 6.4}})}},
      {7, 2, {block(k::tnt, {{0, 0}, {0, 1.6}})}},
      {7, 3, {block(k::tnt, {{0, 0}})}},
      {8, 1, {well(true)}},
      {8, 2, {item(k::apple, {{-0.2, 0}, {0.2, 0}})}},
      {8, 3, {block(k::tnt, {{0, 0}})}},
      {9, 1, {block(k::wood2, {{0, 0}})}},
      {9, 2, {item(k::apple, {{-0.2, 0}, {0.2, 0}})}},
      {9, 3, {block(k::goldBlock, {{0, 0}})}},
      {10, 1, {block(k::spawner, {{-1.6, 0}, {1.6, 0}})}},
      {10, 2, {block(k::creeper, {{-0.8, 0}, {0.8, 0}})}},
      {10, 3, {block(k::kaktus, {{-3.2, 0}, {0, 0}, {3.2, 0}})}},
      {11, 1, {block(k::fire, {{0, 0}})}},
      {11, 2, {cageWithChest(k::wood2)}},
      {11, 3, {block(k::tnt, {{0, 0}})}},
      {12, 1, {block(k::tnt, {{0, 0}, {0, 1.6}})}},
      {12, 2, {cage(k::lava)}},
      {12, 3, {block(k::tnt, {{0, 0}})}},
      {13, 1, {item(k::appleGolden, {{-0.2, 0}, {0.2, 0}})}},
      {13, 2, {block(k::tnt, {{-3.2, 0}, {3.2, 0}})}},
      {13, 3, {item(k::bread, {{0, 0}})}},
      {14, 1,
       {block(k::stepenice, {{0, 0}}, kMirrored), block(k::stepenice, {{1.6, 1.6}}, kMirrored),
        block(k::wood2, {{1.6, 0}, {3.2, 1.6}, {3.2, 0}}), block(k::chest, {{3.2, 3.2}})}},
      {14, 2, {block(k::lava, {{-1.6, 0}, {1.6, 0}}), block(k::tnt, {{0, 3.2}})}},
      {14, 3, {block(k::fire, {{-1.6, 0}, {0, 0}, {1.6, 0}})}},
      {15, 1, {snow()}},
      {15, 2, {item(k::egg, {{-0.2, 0}})}},
      {15, 3, {block(k::fire, {{-1.6, 0}, {0, 0}, {1.6, 0}})}},
      {16, 1, {block(k::creeper, {{1.6, 0}, {-4.8, 0}})}},
      {16, 2, {block(k::spawner, {{0, 0}})}},
      {16, 3, {block(k::torch, {{0, 1.6}})}},
      {17, 1, {block(k::lava, {{1.6, 0}, {1.6, 1.6}, {-1.6, 0}, {-1.6, 1.6}})}},
      {17, 2, {block(k::cake, {{1.6, 0}, {-1.6, 0}})}},
      {17, 3, {block(k::spawner, {{-1.6, 0}, {0, 0}, {1.6, 0}})}},
      {18, 1, {ladderTower(), block(k::wood2, {{1.6, 8.0}}), block(k::chest, {{1.6, 9.6}})}},
      {18, 2, {block(k::grana, {{0, 0}})}},
      {18, 3, {block(k::tnt, {{1.6, 0}, {-1.6, 0}})}},
      {19, 1, {ladderTower(), block(k::wood2, {{1.6, 8.0}}), block(k::tnt, {{1.6, 9.6}})}},
      {19, 2, {clearByName({0, 0}, {0, -3.2}, kSoil)}},
      {19, 3, {clearByName({0, 0}, {1.6, -3.2}, kSoil), block(k::tnt, {{-3.2, 0}})}},
      {20, 1,
       {block(k::door, {{-1.6, 0}, {-3.2, 0}, {3.2, 0}, {4.8, 0}}, kClosedDoor), block(k::tnt, {{0, 3.2}})}},
      {20, 2, {block(k::fire, {{-4.8, 0}, {4.8, 0}}), block(k::tnt, {{-1.6, 0}, {1.6, 0}})}},
      {20, 3, {item(k::bread, {{-0.2, 0}})}},
      {20, 4, {block(k::spawner, {{-3.2, 0}, {-4.8, 0}, {3.2, 0}, {4.8, 0}})}},
      {21, 1, {clearByName({0, 0}, {1.6, -3.2}, kStone2)}},
      {21, 2, {block(k::fire, {{0, 0}, {1.6, 0}})}},
      {21, 3, {clearByName({0, 0}, {-1.6, -3.2}, kStone2), item(k::carrot, {{1.6, 0}})}},
      {21, 4, {block(k::creeper, {{-0.8, 0}, {0.8, 0}})}},
      {22, 1, {block(k::tnt, {{0, 0}})}},
      {22, 2, {clearByTag({-1.6, 0}, {4.8, -3.2})}},
      {22, 3, {block(k::tnt, {{0, 0}}), block(k::kaktus, {{-4.8, 0}, {-4.8, 1.6}, {4.8, 0}, {4.8, 1.6}})}},
      {22, 4, {item(k::chickenEat, {{0, 0}})}},
      {23, 1, {block(k::creeper, {{-0.8, 0}, {0.8, 0}})}},
      {23, 2, {block(k::fire, {{-3.2, 0}, {3.2, 0}})}},
      {23, 3, {block(k::tnt, {{3.2, 0}, {-3.2, 0}, {0, 3.2}})}},
      {23, 4, {block(k::lava, {{-3.2, 0}, {3.2, 0}})}},
      {24, 1, {block(k::creeper, {{-0.8, 0}, {0.8, 0}, {0, 0}})}},
      {24, 2, {block(k::pig, {{-3.2, 0}, {3.2, 0}})}},
      {24, 3, {block(k::zombi, {{3.2, 1.6}, {-3.2, 1.6}, {0, 1.6}})}},
      {24, 4, {block(k::fire, {{-3.2, 0}, {3.2, 0}})}},
      {25, 1, {item(k::apple, {{0, 0}})}},
      {25, 2, {block(k::creeper, {{-6.4, 0}, {6.4, 0}, {0, 0}})}},
      {25, 3, {block(k::creeper, {{-1.6, 0}, {1.6, 0}, {0, 0}})}},
      {25, 4, {block(k::fire, {{-3.2, 0}, {3.2, 0}, {1.6, 0}, {-1.6, 0}})}},
      {26, 1, {block(k::grana, {{0, 0}})}},
      {26, 2, {cageWithChest(k::ice)}},
      {26, 3, {block(k::tnt, {{1.6, 0}, {-1.6, 0}})}},
      {26, 4, {cageWithChest(k::fire)}},
      {27, 1, {ladderTower(), block(k::tnt, {{1.6, 8.0}, {1.6, 9.6}, {-1.6, 8.0}, {-1.6, 9.6}})}},
      {27, 2, {clearByTag({-1.6, 0}, {4.8, -3.2})}},
      {27, 3, {block(k::fire, {{3.2, 0}, {1.6, 0}, {-1.6, 0}, {6.4, 0}})}},
      {27, 4, {block(k::tnt, {{1.6, 1.6}, {-1.6, 3.2}})}},
      {28, 1, {block(k::tnt, {{0, 0}})}},
      {28, 2, {clearByTag({-3.2, 0}, {3.2, 0})}},
      {28, 3, {block(k::tnt, {{0, 0}})}},
      {29, 1, {block(k::melon, {{0, 0}})}},
      {29, 2, {block(k::tnt, {{-4.8, 0}, {4.8, 0}})}},
      {29, 3, {clearByTag({-1.6, 0}, {1.6, -3.2})}},
      {30, 1, {block(k::creeper, {{0, 0}})}},
      {30, 2, {block(k::zombi, {{0, 0}})}},
      {30, 3, {block(k::tnt, {{4.8, 0}, {-4.8, 0}, {0, 0}})}},
  };
  return rows;
}

Vec3 offsetFrom(Vec3 pos, Offset o) { return {pos.x + o.dx, pos.y + o.dy, pos.z}; }

// A block copy; a lucky target raises the level's count right after it appears.
GameObject* placeBlock(display& d, int tmpl, Vec3 at) {
  GameObject* obj = d.createBlock(tmpl, at);
  // The count goes up just for a copy that exists: a zombie or creeper later reports its own end
  // through Creature, and a failed copy would have nothing to do that.
  if (obj && isCountedTemplate(tmpl)) ++d.luckyCountLevel;
  return obj;
}

void applyTouches(display& d, const OutcomeStep& s, GameObject& obj) {
  // The sideways part is random between -30 and 30 while the lift stays 180, so repeated drops
  // spread out. An object without a body is left as placed.
  if (s.touches & kPush)
    if (auto* rb = obj.get<engine::Rigidbody>()) rb->addForce({d.engine().random().range(-30.f, 30.f), 180.f});
  if (s.touches & kMirrored) {
    Vec2 sc = obj.localScale();
    obj.setLocalScale({-sc.x, sc.y});
  }
  if (s.touches & kClosedDoor)
    if (auto* sr = obj.get<engine::SpriteRenderer>(); sr && !d.doorSprite.empty()) sr->sprite = d.doorSprite[0];
  // The text sits on the first child, not on the sign itself; a copy without that child or its
  // TextMesh is left unchanged.
  if (!s.signText.empty())
    if (GameObject* first = obj.child(0))
      if (auto* text = first->get<engine::TextMesh>()) text->text = s.signText;
}

// cells comes separately from s.at because cages and towers bring fixed cells, while s still
// supplies the touches. Items go through createItem and so bypass the target count in placeBlock.
void placeEach(display& d, const OutcomeStep& s, const At& cells, int tmpl, Vec3 pos, bool asItem) {
  for (const Offset& o : cells) {
    GameObject* obj = asItem ? d.createItem(tmpl, offsetFrom(pos, o)) : placeBlock(d, tmpl, offsetFrom(pos, o));
    if (obj) applyTouches(d, s, *obj);
  }
}

bool matchesClearRule(const OutcomeStep& s, const engine::Collider& c) {
  if (s.kind == K::ClearByTag) return c.tag() == kTagBlock;
  return std::find(s.names.begin(), s.names.end(), c.gameObject().name()) != s.names.end();
}

void clearArea(display& d, const OutcomeStep& s, Vec3 pos) {
  if (s.at.size() < 2) return;
  engine::Scene& scene = *d.gameObject().scene();
  // For level 19, number 3 at position (8, 4.8), the offsets {0, 0} and {1.6, -3.2} give corners
  // (8, 4.8) and (9.6, 1.6): two columns and three rows, counted by cell centres.
  Vec3 a = offsetFrom(pos, s.at[0]), b = offsetFrom(pos, s.at[1]);
  // The search returns colliders, not objects, so one object can turn up more than once; alive()
  // passes over one that is already gone.
  for (engine::Collider* c : scene.physics().overlapArea(a.xy(), b.xy()))
    if (c->gameObject().alive() && matchesClearRule(s, *c)) scene.destroy(c->gameObject());
}

void runStep(display& d, const OutcomeStep& s, Vec3 pos) {
  switch (s.kind) {
    case K::Item: return placeEach(d, s, s.at, s.tmpl, pos, true);
    case K::Block: return placeEach(d, s, s.at, s.tmpl, pos, false);
    case K::Cage: return placeEach(d, s, kCageCells, s.tmpl, pos, false);
    case K::CageWithChest:
      placeEach(d, s, kCageCells, s.tmpl, pos, false);
      // kCageCells leaves {0, 0} free, so the chest stands at pos between the walls without
      // sharing a cell. It goes straight through placeBlock, so the step's touches apply to the
      // cage alone.
      placeBlock(d, k::chest, pos);
      return;
    case K::LadderTower: return placeEach(d, s, kLadderCells, s.tmpl, pos, false);
    case K::ClearByName:
    case K::ClearByTag: return clearArea(d, s, pos);
    case K::Well: {
      Vec3 at = offsetFrom(pos, s.at.empty() ? Offset{0, 0} : s.at[0]);
      return d.CreateBunar(at.xy(), s.withLava);
    }
    case K::Snow: return d.SetSnow();
  }
}

}  // namespace

const std::vector<Outcome>& outcomeTable() { return table(); }

// The result points into the static table, so it stays valid and the caller must not delete it. A
// level and number without a row give nullptr: level 2 has rows 1 and 2, so number 3 finds none,
// while level 1 matches whatever the number through its kAnyNumber row.
const Outcome* outcomeFor(int level, int number) {
  for (const Outcome& o : table())
    if (o.level == level && (o.number == kAnyNumber || o.number == number)) return &o;
  return nullptr;
}

bool isCountedTemplate(int blockIndex) {
  // A spawner has a behaviour of its own too, yet placing one does not raise the count. A kind
  // added here raises luckyCountLevel with each copy, so its behaviour must also report its end.
  return blockIndex == k::zombi || blockIndex == k::creeper || blockIndex == k::tnt;
}

void performOutcome(display& world, const Outcome& outcome, Vec3 pos) {
  // Level 19, number 3 clears soil before it places its tnt, so the search in clearArea sees the
  // level as it was before the new block.
  for (const OutcomeStep& s : outcome.steps) runStep(world, s, pos);
}

}  // namespace game
