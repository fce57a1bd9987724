#include "world/display.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Ui.h"
#include "player/cameraFollow.h"
#include "player/stick.h"
#include "world/Catalogue.h"
#include "hazards/Outcomes.h"
#include "world/LevelChoice.h"
#include "world/LevelLayouts.h"
#include "world/LuckyBlock.h"
#include "world/SavedState.h"

namespace game {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float kStep = kGrid;
const char* kMenuScene = "Menu";
}  // namespace

display* display::find() {
  // Without an engine, an active scene, a main camera or a display on that camera the result is
  // nullptr, so callers must test it.
  engine::Engine* e = engine::Engine::current();
  if (!e || !e->hasActiveScene()) return nullptr;
  GameObject* cam = e->scene().mainCamera();
  return cam ? cam->get<display>() : nullptr;
}

bool display::isMenuScene() const { return gameObject().scene()->name() == kMenuScene; }

const LevelFile* display::fileLevel() const {
  return levelChoice && levelChoice->file ? &*levelChoice->file : nullptr;
}

stick* display::playerStick() const {
  GameObject* p = player.get();
  return p ? p->get<stick>() : nullptr;
}

// Scene set-up: runs when the scene's objects are created, after the
// player's own set-up, so a restored health replaces the initial one.
void display::awake() {
  engine::Engine& e = engine();
  e.setTargetFrameRate(60);
  e.store().stage({});  // what the last scene staged is not this one's to keep
  if (isMenuScene()) {
    globalGame = ownStoreLink.on(e.platform());
    return;
  }
  engine::Store& store = e.store();
  const LevelFile* file = fileLevel();
  if (!file && !store.getString(keys::saveInventory, "").empty()) decodeData();
  globalSound = store.getInt(keys::sound, 1) == 1;
  scoreTimer = 0;
  luckyCountLevel = 0;
  luckyDestroyed = 0;
  // A file level is no level of the table; it names the one its outcomes
  // come from, if one, so a chest they make holds that level's preset.
  globalLevel = file ? outcomeSourceLevel(*file) : storedLevel(store);
  if (GameObject* t = levelText.get())
    if (auto* text = t->get<engine::Text>()) text->text = file ? file->name : "LEVEL " + std::to_string(globalLevel);
  aSource = gameObject().getAll<engine::AudioSource>();
}

void display::start() {
  if (isMenuScene()) return;
  buildLevel();
  globalItemSelected = 0;
}

void display::update() {
  stageExitSave();
  if (isMenuScene()) return;
  engine::Engine& e = engine();
  if (!levelFinished) scoreTimer += e.time().deltaTime;
  // The drag indicator is drawn over the screens, so it lives on the canvas:
  // its reference-pixel offset from the top-left corner is the pointer's.
  if (GameObject* ind = movingIndicator.get(); ind && ind->activeSelf())
    if (auto* rt = ind->get<engine::RectTransform>())
      rt->offset = e.input().pointerPosition() * (1 / engine::uiUnit(*ind, e.screenSize()));
  handleTouches();
}

bool display::playing() const {
  const stick* st = playerStick();
  return !isMenuScene() && !levelFinished && st && st->live;
}

void display::onApplicationQuit() {
  // Quitting from the menu, after the level is finished or when the player is no longer live
  // writes nothing here.
  if (playing()) encodeData();
}

void display::stageExitSave() {
  engine::Store& store = engine().store();
  const stick* s = playing() ? playerStick() : nullptr;
  std::string text = s ? encodeInventory(s->inventory) : "";
  const float health = s ? s->health : -1;
  if (text == stagedSave_ && health == stagedHealth_) return;
  stagedSave_ = std::move(text);
  stagedHealth_ = health;
  if (!s) return store.stage({});
  store.stage({{keys::playerHealth, health}, {keys::saveInventory, stagedSave_}});
}

void display::buildLevel() {
  if (const LevelFile* file = fileLevel()) return buildFileLevel(*file);
  const Layout* layout = layoutFor(globalLevel);
  if (!layout) return;  // a number outside 1..30 builds nothing
  for (const Run& run : layout->ground)
    for (int col = run.from; col <= run.to; ++col) createBlock(run.tmpl, {cellCoord(col), cellCoord(run.row), 0});
  int number = 0;
  for (const Cell& c : layout->lucky) {
    GameObject* lucky = createBlock(kinds::luckyBlock, {cellCoord(c.column), cellCoord(c.row), 0});
    if (!lucky) continue;
    if (auto* lb = lucky->get<LuckyBlock>()) lb->luckyNumber = ++number;
    ++luckyCountLevel;
  }
  for (const TreeSpot& t : layout->trees) createTree({cellCoord(t.column), cellCoord(1)}, t.type);
  if (layout->look == Look::Night) SetNight();
  if (layout->look == Look::Snow) SetSnow();
}

void display::buildFileLevel(const LevelFile& level) {
  auto place = [this](const FileBlock& b) { createBlock(b.tmpl, {cellCoord(b.column), cellCoord(b.row), 0}); };
  const size_t ground = blocksBeforeLucky(level);
  for (size_t i = 0; i < ground; ++i) place(level.blocks[i]);
  for (const FileLucky& l : level.lucky) {
    GameObject* lucky = createBlock(kinds::luckyBlock, {cellCoord(l.column), cellCoord(l.row), 0});
    if (!lucky) continue;
    if (auto* lb = lucky->get<LuckyBlock>()) lb->luckyNumber = l.number;
    ++luckyCountLevel;
  }
  for (size_t i = ground; i < level.blocks.size(); ++i) place(level.blocks[i]);
  if (level.look == Look::Night) SetNight();
  if (level.look == Look::Snow) SetSnow();
}

const Outcome* display::outcomeOf(int luckyNumber) const {
  const LevelFile* file = fileLevel();
  if (!file) return outcomeFor(globalLevel, luckyNumber);
  for (const FileLucky& l : file->lucky)
    if (l.number == luckyNumber) return outcomeFor(l.outcomeLevel, l.outcomeNumber);
  return nullptr;
}

namespace {
// `steps` cells on from a coordinate. From a cell's centre it lands on the
// other cell's centre exactly, where every other block of that cell stands
// (adding 1.6 in float drifts a few millionths off it).
float cellsOn(float from, int steps) {
  const long k = std::lround(from / kStep);
  if (cellCoord(int(k)) == from) return cellCoord(int(k) + steps);
  return from + float(steps) * kStep;
}
}  // namespace

void display::createTree(Vec2 pos, int type) {
  const int trunk = type == 0 ? kinds::wood : kinds::wood3;
  createBlock(trunk, {pos.x, pos.y, 0});
  createBlock(trunk, {pos.x, cellsOn(pos.y, 1), 0});
  // The crown, column by column from the left, lower cell before upper.
  for (int i = -2; i <= 2; ++i) {
    float x = cellsOn(pos.x, i);
    createBlock(kinds::leaves, {x, cellsOn(pos.y, 2), 0});
    if (i >= -1 && i <= 1) createBlock(kinds::leaves, {x, cellsOn(pos.y, 3), 0});
  }
}

void display::CreateBunar(Vec2 pos, bool withLava) {
  createBlock(kinds::stone, {pos.x - kStep, pos.y, 0});
  createBlock(kinds::stone, {pos.x - kStep, pos.y + kStep, 0});
  createBlock(kinds::stone, {pos.x + kStep, pos.y, 0});
  createBlock(kinds::stone, {pos.x + kStep, pos.y + kStep, 0});
  // The liquid fills the lower cell between two walls two cells high; the cell above it is left
  // empty.
  createBlock(withLava ? kinds::lava : kinds::water, {pos.x, pos.y, 0});
}

void display::SetNight() {
  if (GameObject* b = bg.get())
    if (auto* sr = b->get<engine::SpriteRenderer>()) sr->color = {0.1686275f, 0.2117647f, 0.254902f, 1};
  if (GameObject* s = sun.get()) s->setActive(false);
  // The moon rises as the sun goes: never both, never neither.
  if (auto* sky = gameObject().get<cameraFollow>())
    if (GameObject* m = sky->moon.get()) m->setActive(true);
}

void display::SetSnow() {
  if (GameObject* s = snowParticle.get()) s->setActive(true);
}

GameObject* display::createBlock(int index, Vec3 pos) {
  if (index < 0 || size_t(index) >= blocks.size() || !blocks[size_t(index)]) return nullptr;
  GameObject& obj = gameObject().scene()->instantiate(*blocks[size_t(index)], pos);
  obj.setParent(blocksFolder.get());
  obj.setActive(true);
  // Tested after activation, so the caller gets nullptr rather than a pointer to an object that is
  // already gone.
  return obj.alive() ? &obj : nullptr;
}

GameObject* display::createItem(int index, Vec3 pos) {
  if (index < 0 || size_t(index) >= items.size() || !items[size_t(index)]) return nullptr;
  GameObject& obj = gameObject().scene()->instantiate(*items[size_t(index)], pos);
  obj.setActive(true);
  return obj.alive() ? &obj : nullptr;
}

void display::hideTouchControls() {
  stick* st = playerStick();
  GameObject* joy = st ? st->joy.get() : nullptr;
  // Hides the joystick's parent, and with it whatever else is grouped there.
  if (GameObject* group = joy ? joy->parent() : nullptr) group->setActive(false);
}

void display::closeInventoryScreens() {
  for (const engine::ObjectRef* screen : {&longInventory, &chestInventory, &craftingInventory})
    if (GameObject* o = screen->get()) o->setActive(false);
}

void display::playClip(int clip) {
  if (!globalSound || aSource.empty() || clip < 0 || size_t(clip) >= soundClips.size()) return;
  // Clips share the first emitter, so a new one replaces the clip set before it.
  aSource[0]->clip = soundClips[size_t(clip)];
  aSource[0]->play();
}

}  // namespace game
