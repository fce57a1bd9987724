#include "app/Scenes.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "ads/AppLovin.h"
#include "ads/LoadCustomAd.h"
#include "ads/admob.h"
#include "ads/loadPicture.h"
#include "app/Art.h"
#include "app/Content.h"
#include "app/EditorScene.h"
#include "app/SettingsScreens.h"
#include "app/UiBuild.h"
#include "hazards/deleteArea.h"
#include "inventory/Recipes.h"
#include "inventory/buttonUI.h"
#include "inventory/craftInventoryUI.h"
#include "inventory/inventoryUI.h"
#include "menu/HideWhileShown.h"
#include "menu/MenuLayout.h"
#include "menu/SavedGame.h"
#include "menu/StartHidden.h"
#include "menu/StickColors.h"
#include "menu/leftRightUI.h"
#include "menu/menuButtonUI.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Joystick.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/Ui.h"
#include "player/JumpButton.h"
#include "player/PlayerTuning.h"
#include "player/StickLook.h"
#include "player/cameraFollow.h"
#include "player/stick.h"
#include "world/Catalogue.h"
#include "world/LevelChoice.h"
#include "world/HudLayout.h"
#include "world/HudPlan.h"
#include "world/LevelLayouts.h"
#include "world/Loading.h"
#include "world/LuckyTally.h"
#include "world/PauseHint.h"
#include "world/ReachOutline.h"
#include "world/RetryLabel.h"
#include "world/SavedState.h"
#include "world/SignBox.h"
#include "world/WorldBounds.h"
#include "world/display.h"
#include "world/menuUI.h"
#include "world/pauseButton.h"

namespace game {

using engine::Button;
using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Scene;
using engine::Text;
using engine::Vec2;

namespace {

using ui::button;
using ui::image;
using ui::kDim;
using ui::kSoftText;
using ui::kSolidPanel;
using ui::kTextRim;
using ui::kWhite;
using ui::labelButton;
using ui::text;
using ui::uiObject;

// Shared by the completed and failed panels; the alpha of 0.88 lets a little of the level show
// through.
constexpr Color kPanel{0.12f, 0.13f, 0.16f, 0.88f};

// What one craft of each recipe button costs, invBut1 first; the four
// buttons after them carry no recipe.
constexpr std::array<int, 10> kRecipeCosts{6, 8, 4, 1, 1, 3, 3, 2, 6, 2};
// Two rows of seven, as gridCell lays them out. The long inventory, the chest and the recipe
// screen each hold this many, and screenPanel's fixed size fits exactly two such rows.
constexpr int kScreenSlots = 14;

// A store the run cannot write is played from, and each screen says so in
// one small line, so a player does not count on progress being kept.
void buildReadOnlyNotice(Scene& s, GameObject& canvas) {
  const engine::StoreAccess access = s.engine().store().access();
  if (access == engine::StoreAccess::Writable) return;
  const std::string why =
      access == engine::StoreAccess::InUse ? "the game is already open elsewhere" : "the save file cannot be written";
  GameObject& notice = uiObject(s, &canvas, "readOnlyNotice", {0.5f, 1}, {0, -16}, {720, 28});
  text(notice, "Progress will not be saved: " + why, 22, {1, 0.86f, 0.55f, 1}).outline = kTextRim;
}

// A pointer event list of `b` calls one operation of its behaviour T.
template <class T>
void callOn(std::vector<std::function<void()>>& handlers, GameObject& b, void (T::*op)()) {
  // The handler keeps a reference to the object, not a pointer to it or to the behaviour. If the
  // object is gone, or carries no T, when the event fires, the call is skipped. That also lets the
  // handler be hooked up before or after T is added.
  handlers.push_back([ref = b.ref(), op] {
    if (GameObject* o = ref.get())
      if (auto* t = o->get<T>()) (t->*op)();
  });
}

// A slot button: child 0 the picture, child 1 the count text.
GameObject& slotButton(Scene& s, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 offset) {
  // Callers rely on the order in which the children are made: recipeButton puts the product on
  // child(0), so the picture has to come before the count. The final false on the picture keeps it
  // from catching the pointer, so a press on it reaches the button underneath.
  const auto& pics = art::pictures();
  GameObject& b = uiObject(s, parent, name, anchor, offset, {76, 76});
  image(b, pics.slotFrame);
  b.add<Button>();
  GameObject& pic = uiObject(s, &b, "picture", {0.5f, 0.5f}, {0, 0}, {54, 54});
  image(pic, pics.blank, kWhite, false);
  // White digits with a dark rim, over a third of the slot's height: the
  // HUD layout sizes them with the slot.
  GameObject& count = uiObject(s, &b, "count", {1, 1}, {-5, -2}, {68, 30}, {1, 1});
  text(count, "", 27, kWhite, engine::TextAlign::Right).outline = kTextRim;
  return b;
}

struct Level {
  Scene& scene;
  const Content& content;
  std::shared_ptr<LevelChoice> choice;
  display* world = nullptr;
  GameObject* camera = nullptr;
  GameObject* player = nullptr;
  GameObject* canvas = nullptr;
  GameObject* controls = nullptr;
};

// Where slot i of a two-row screen sits.
Vec2 gridCell(int i) { return {48.f + 84 * float(i % 7), 48.f + 84 * float(i / 7)}; }

// A hidden two-row screen, its top edge `top` below the top of the picture.
GameObject& screenPanel(Scene& s, GameObject* canvas, const std::string& name, float top, Color tint) {
  GameObject& panel =
      uiObject(s, canvas, name, {0.5f, 0}, {-40, top}, {7 * 84 + 12, 180 + kScreenLabelHeight}, {0.5f, 0});
  image(panel, art::pictures().panel, tint);
  panel.setActive(false);
  return panel;
}

// A screen's name, after its slots (the layout puts it in the strip on top).
void screenLabel(Scene& s, GameObject& panel, const std::string& words) {
  text(uiObject(s, &panel, panel.name() + "Label", {0, 0}, {14, 6}, {300, kScreenLabelHeight - 6}, {0, 0}), words, 22,
       kWhite, engine::TextAlign::Left)
      .outline = kTextRim;
}

// A player or chest slot button: a press begins a drag from it.
GameObject& dragSlot(Scene& s, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 offset, int number) {
  // The number counts within the slot's own container, from 0. Player slots use 0 to 20 and chest
  // slots 0 to 13, so the number alone does not tell which container a slot belongs to.
  GameObject& slot = slotButton(s, parent, name, anchor, offset);
  slot.add<inventoryUI>().invNumber = number;
  callOn<inventoryUI>(slot.get<Button>()->onDown, slot, &inventoryUI::OnButtonPressed);
  return slot;
}

// Recipe button N ("invButN") shows its product, and at the top left what
// one craft costs; the label (child 1) says how many can be made.
GameObject& recipeButton(Scene& s, GameObject* parent, int number) {
  // The number counts from 1 and gives the name, the cell and the cost. For number 3 the name is
  // "invBut3", the cell is gridCell(2) = {216, 48} and the cost is kRecipeCosts[2] = 4. The name
  // is also the key by which the recipe is found, so it must match the recipe table.
  const auto& pics = art::pictures();
  const std::string name = "invBut" + std::to_string(number);
  GameObject& b = slotButton(s, parent, name, {0, 0}, gridCell(number - 1));
  auto& ui = b.add<craftInventoryUI>();
  callOn<craftInventoryUI>(b.get<Button>()->onClick, b, &craftInventoryUI::onClickCraftItem);
  const Recipe* recipe = recipeFor(name);
  const Kind* ingredient = recipe ? kindByInventoryName(recipe->ingredient) : nullptr;
  // The range check guards the cost lookup below, since there are fourteen buttons but ten costs.
  // A button that leaves here keeps its frame, its behaviour and its click handler, but shows a
  // blank picture and no cost.
  if (!recipe || !ingredient || number > int(kRecipeCosts.size())) return b;  // no recipe: cost 0
  ui.needItem = std::string(recipe->ingredient);
  ui.needValue = kRecipeCosts[size_t(number - 1)];
  b.child(0)->get<Image>()->sprite = pics.items[size_t(recipe->productIndex)];
  image(uiObject(s, &b, "costPicture", {0, 0}, {5, 5}, {20, 20}, {0, 0}), pics.items[size_t(ingredient->index)], kWhite,
        false);
  text(uiObject(s, &b, "cost", {0, 0}, {27, 3}, {40, 24}, {0, 0}), std::to_string(ui.needValue), 20, kWhite,
       engine::TextAlign::Left);
  return b;
}

// An item action button at the bottom right: a click, or its key, calls
// one handler of buttonUI.
GameObject& actionButton(Scene& s, GameObject* parent, const std::string& name, Vec2 offset, float side,
                         engine::SpritePtr icon, void (buttonUI::*op)(), engine::VirtualButton key) {
  // The behaviour goes on the button's own object because callOn looks for it on the object it is
  // given.
  GameObject& b = button(s, parent, name, {1, 1}, offset, {side, side}, std::move(icon));
  b.add<buttonUI>();
  auto* pointer = b.get<Button>();
  // The key is bound to the same Button as the click, so both end in the one handler hooked up
  // below.
  pointer->shortcut = key;
  callOn<buttonUI>(pointer->onClick, b, op);
  return b;
}

// Drawn over every screen: the stack being dragged, at the pointer.
void buildDragIndicator(Level& L) {
  // Call this after the panels: objects made later on the canvas are drawn over earlier ones. The
  // picture does not catch the pointer, so the slot beneath it can still receive the release of a
  // drag. It needs both the canvas and the world manager to exist.
  GameObject& indicator = uiObject(L.scene, L.canvas, "movingIndicator", {0, 0}, {0, 0}, {60, 60});
  image(indicator, art::pictures().blank, kWhite, false);
  indicator.setActive(false);
  L.world->movingIndicator = &indicator;
}

void buildPlayer(Level& L) {
  const auto& pics = art::pictures();
  Scene& s = L.scene;
  engine::Engine& e = s.engine();
  GameObject& p = s.create("stick");
  const float k = tuning::kPlayerScale;
  if (L.choice->file)
    p.setLocalPosition({L.choice->file->player.x, L.choice->file->player.y, 0});
  else
    p.setLocalPosition({cellCoord(startColumn(storedLevel(e.store()))), tuning::kPlayerStartY, 0});
  p.setLocalScale({k, k});
  auto& sr = p.add<engine::SpriteRenderer>();
  sr.sprite = pics.stickPoses[0];
  sr.drawSize = {1.2f / k, tuning::kPlayerHeight / k};
  sr.order = 20;
  // The colour chosen in the menu; a stored value it never writes reads as the default.
  sr.color = stickColor(e.store().getInt(keys::stickColor, 1)).value_or(kStickColors[0]);
  auto& rb = p.add<engine::Rigidbody>();
  rb.mass = tuning::kPlayerMass;
  // Local sizes are divided by the scale so the world sizes read plainly.
  const float w = tuning::kPlayerWidth, h = tuning::kPlayerHeight, r = w / 2;
  auto& bodyBox = p.add<engine::Collider>(engine::Collider::box({tuning::kPlayerBodyWidth / k, (h - r) / k}, {0, r / 2 / k}));
  bodyBox.friction = 0;
  auto& foot = p.add<engine::Collider>(engine::Collider::circle((r - 0.02f) / k, {0, (-h / 2 + r) / k}));
  foot.friction = tuning::kPlayerFriction;
  // The trigger: narrower than the body, from just below the feet to the
  // waist, so it meets the ground and ladders but never a wall beside us.
  p.add<engine::Collider>(engine::Collider::box({(w - 0.3f) / k, (h / 2 + 0.15f) / k}, {0, (-h / 4 - 0.075f) / k}, true));
  auto& anim = p.add<engine::Animator>();
  anim.clips = {{"stickRun", "run", 0, "", ""},
                {"stickStay", "stand", 0, "", ""},
                {"stickAttackSword1", "attackSword", 0.35f, "attackEnd", "stand"},
                {"stickAttackHand1", "attackHand", 0.3f, "attackEnd", "stand"}};
  anim.state = "stand";
  p.add<engine::AudioSource>();
  p.add<engine::AudioSource>();
  p.add<stick>();
  auto& look = p.add<StickLook>();
  look.poses = pics.stickPoses;
  // The swing pose's hand is 0.55 ahead and 0.15 up; the sword's hilt sits
  // in it with the blade rising forward.
  GameObject& sword = s.create("sword", &p);
  sword.setLocalPosition({0.83f / k, 0.43f / k, 0});
  auto& swordPicture = sword.add<engine::SpriteRenderer>();
  swordPicture.sprite = pics.items[size_t(kinds::stoneSword)];
  swordPicture.drawSize = {1.0f / k, 1.0f / k};
  swordPicture.order = 21;
  sword.setActive(false);
  look.sword = &sword;
  L.player = &p;
}

void buildCamera(Level& L) {
  Scene& s = L.scene;
  GameObject& cam = s.create("Main Camera");
  cam.setTag("MainCamera");
  Vec2 start = L.player->position().xy();
  cam.setLocalPosition({start.x, start.y + 1.5f, -10});
  // Reach and one block more on either side of the player however tall the
  // window, and a block again for the way the camera trails a walk.
  cam.add<engine::Camera>().minHalfWidth = kReach + 2 * kGrid;
  cam.add<engine::AudioSource>();
  cam.add<engine::AudioSource>();
  s.setMainCamera(cam);
  display& d = cam.add<display>();
  d.items = L.content.items;
  d.blocks = L.content.blocks;
  d.effects = L.content.effects;
  d.doorSprite = L.content.doorSprite;
  d.carrotSprite = L.content.carrotSprite;
  d.psenicaSprite = L.content.psenicaSprite;
  d.soundClips = L.content.soundClips;
  d.blankTrans = art::pictures().blank;
  d.player = L.player;
  d.levelChoice = L.choice;
  // The sky it carries along is built later; buildHud hands it over.
  cam.add<cameraFollow>().player = L.player;
  L.world = &d;
  L.camera = &cam;
  GameObject& folder = s.create("blocksFolder");
  d.blocksFolder = &folder;
}

// Places the scenery around the camera's starting point. Draw orders run from back to front:
// background -100, moon -95, sun -90, clouds -80, all behind the player at 20, while the snow at
// 60 falls in front of the player.
void buildSky(Level& L) {
  const auto& pics = art::pictures();
  Scene& s = L.scene;
  Vec2 c = L.camera->position().xy();
  GameObject& bg = s.create("bg");
  bg.setLocalPosition({c.x, c.y, 0});
  auto& sky = bg.add<engine::SpriteRenderer>();
  sky.sprite = pics.background;
  sky.drawSize = {60, 16};
  sky.order = -100;
  // The moon is a child of the background, so its position is an offset from it and it moves along
  // with it. The sun below is a separate object and is placed in world coordinates.
  GameObject& moon = s.create("moon", &bg);
  moon.setLocalPosition({7.5f, 4.2f, 0});
  auto& msr = moon.add<engine::SpriteRenderer>();
  msr.sprite = pics.moon;
  msr.drawSize = {1.6f, 1.6f};
  msr.order = -95;
  moon.setActive(false);  // up only at night
  GameObject& sun = s.create("sun");
  sun.setLocalPosition({c.x, c.y + 5, 0});
  auto& ssr = sun.add<engine::SpriteRenderer>();
  ssr.sprite = pics.sun;
  ssr.drawSize = {2.2f, 2.2f};
  ssr.order = -90;
  GameObject& clouds = s.create("oblaciGroup");
  clouds.setLocalPosition({c.x, c.y, 405});
  const std::array<Vec2, 4> spots{{{-9, 3.5f}, {-2, 4.6f}, {5, 3.8f}, {11, 4.8f}}};
  // The spots are offsets from the group, so moving the group moves the four clouds together.
  for (size_t i = 0; i < spots.size(); ++i) {
    GameObject& cl = s.create("cloud" + std::to_string(i + 1), &clouds);
    cl.setLocalPosition({spots[i].x, spots[i].y, 0});
    auto& csr = cl.add<engine::SpriteRenderer>();
    csr.sprite = pics.cloud;
    csr.drawSize = {4.8f, 2.4f};
    csr.order = -80;
  }
  GameObject& snow = s.create("snowParticle");
  auto& fx = snow.add<engine::ParticleEffect>();
  fx.sprite = pics.snowflake;
  // At 45 flakes a second, each living 6 seconds, about 270 are in the air once the fall is
  // steady. At 2.2 units a second downwards a flake drops about 13 units in its life, so a shorter
  // lifetime would make flakes vanish higher up.
  fx.ratePerSecond = 45;
  fx.lifetime = 6;
  fx.speed = 0.4f;
  fx.size = 0.22f;
  fx.area = {30, 2};
  fx.baseVelocity = {0.3f, -2.2f};
  fx.screenSpaceArea = true;
  fx.order = 60;
  snow.setActive(false);
  // The moon and the cloud group are not handed over here; buildHud finds them by the names given
  // above.
  L.world->bg = &bg;
  L.world->sun = &sun;
  L.world->snowParticle = &snow;
}

void buildHud(Level& L) {
  const auto& pics = art::pictures();
  Scene& s = L.scene;
  display& d = *L.world;
  GameObject& canvas = uiObject(s, nullptr, "Canvas", {0.5f, 0.5f}, {0, 0}, {0, 0});
  canvas.get<RectTransform>()->stretch = true;
  L.canvas = &canvas;
  GameObject& controls = uiObject(s, &canvas, "controls", {0, 0}, {0, 0}, {0, 0}, {0, 0});
  controls.get<RectTransform>()->stretch = true;
  L.controls = &controls;
  // Joystick bottom-left, actions bottom-right.
  GameObject& joy = uiObject(s, &controls, "joystick", {0, 1}, {170, -160}, {220, 220});
  image(joy, pics.joystickBase, {1, 1, 1, 0.8f});
  joy.add<Button>();
  auto& stickCtl = joy.add<engine::Joystick>();
  stickCtl.handleRange = 80;
  GameObject& knob = uiObject(s, &joy, "knob", {0.5f, 0.5f}, {0, 0}, {100, 100});
  image(knob, pics.joystickKnob, kWhite, false);
  button(s, &controls, "jumpButton", {1, 1}, {-120, -130}, {150, 150}, pics.iconJump).add<JumpButton>();
  GameObject& attack = actionButton(s, &controls, "attackButton", {-290, -110}, 120, pics.iconAttack,
                                    &buttonUI::OnClickAttack, engine::VirtualButton::Attack);
  GameObject& eat = actionButton(s, &controls, "eatButton", {-290, -250}, 110, pics.iconEat, &buttonUI::onClickEat,
                                 engine::VirtualButton::Eat);
  actionButton(s, &controls, "throwButton", {-130, -300}, 100, pics.iconThrow, &buttonUI::onClickThrow,
               engine::VirtualButton::Throw);
  eat.setActive(false);
  d.uiButtons = {&eat, &attack};
  button(s, &controls, "pauseButton", {1, 0}, {-60, 60}, {80, 80}, pics.iconPause);
  // The inventory bar: the parent of slot button 0.
  GameObject& bar = uiObject(s, &canvas, "inventoryBar", {0.5f, 0}, {-40, 52}, {7 * 84 + 12, 92});
  image(bar, pics.panel, {1, 1, 1, 0.75f});
  for (int i = 0; i < 7; ++i) {
    GameObject& slot = dragSlot(s, &bar, "invButton" + std::to_string(i + 1), {0, 0.5f}, {48.f + 84 * i, 0}, i);
    callOn<inventoryUI>(slot.get<Button>()->onClick, slot, &inventoryUI::onClickShortInventory);
    d.inventoryShortButtons.push_back(&slot);
  }
  GameObject& select = uiObject(s, &bar, "invSelect", {0, 0.5f}, {48, 0}, {84, 84});
  image(select, pics.selectFrame, kWhite, false);
  d.invSelect = &select;
  GameObject& openInventory = button(s, &controls, "inventoryButton", {0.5f, 0}, {290, 52}, {80, 80}, pics.iconInventory);
  openInventory.add<inventoryUI>();
  openInventory.get<Button>()->shortcut = engine::VirtualButton::Inventory;
  callOn<inventoryUI>(openInventory.get<Button>()->onClick, openInventory, &inventoryUI::onClickLongActive);
  // The long inventory: fourteen more slots on a hidden panel.
  GameObject& longInv = screenPanel(s, &canvas, "LongInventory", 150, {1, 1, 1, 0.9f});
  for (int i = 0; i < kScreenSlots; ++i) {
    GameObject& slot = dragSlot(s, &longInv, "invButton" + std::to_string(i + 8), {0, 0}, gridCell(i), 7 + i);
    callOn<inventoryUI>(slot.get<Button>()->onClick, slot, &inventoryUI::onClickLongInventory);
    d.inventoryShortButtons.push_back(&slot);
  }
  screenLabel(s, longInv, "Inventory");
  d.longInventory = &longInv;
  // Above it, the chest the player stands at, or the recipes near a crafting table.
  GameObject& chestInv = screenPanel(s, &canvas, "ChestInventory", 340, {0.85f, 0.7f, 0.5f, 0.95f});
  for (int i = 0; i < kScreenSlots; ++i)
    dragSlot(s, &chestInv, "chestSlot" + std::to_string(i + 1), {0, 0}, gridCell(i), i);
  screenLabel(s, chestInv, "Chest");
  d.chestInventory = &chestInv;
  GameObject& craft = screenPanel(s, &canvas, "CraftingInventory", 340, {0.6f, 0.75f, 0.55f, 0.95f});
  for (int i = 0; i < kScreenSlots; ++i) recipeButton(s, &craft, i + 1);
  screenLabel(s, craft, "Crafting");
  d.craftingInventory = &craft;
  // Health top-left: a heart, then the bar, which shrinks towards its left
  // pivot. All three share the bar's parent, which a death hides.
  GameObject& healthGroup = uiObject(s, &canvas, "healthBarGroup", {0, 0}, {16, 16}, {282, 36}, {0, 0});
  image(uiObject(s, &healthGroup, "heart", {0, 0.5f}, {0, 0}, {36, 36}, {0, 0.5f}), pics.heart, kWhite, false);
  image(uiObject(s, &healthGroup, "healthBack", {0, 0.5f}, {42, 0}, {240, 28}, {0, 0.5f}), pics.healthBarBack,
        kWhite, false);
  GameObject& health = uiObject(s, &healthGroup, "healthBar", {0, 0.5f}, {46, 0}, {232, 20}, {0, 0.5f});
  image(health, pics.healthBar, kWhite, false);
  if (auto* st = L.player->get<stick>()) {
    st->healthBar = &health;
    st->joy = &joy;
  }
  if (auto* follow = L.camera->get<cameraFollow>()) {
    follow->sun = d.sun;
    follow->moon = s.findAny("moon");
    follow->oblaciGroup = s.findAny("oblaciGroup");
  }
  GameObject& caption = uiObject(s, &canvas, "levelText", {0, 0}, {16, 58}, {220, 40}, {0, 0});
  text(caption, "LEVEL", 30, kWhite, engine::TextAlign::Left).outline = kTextRim;
  d.levelText = &caption;
  auto& layout = canvas.add<HudLayout>();
  layout.health = &healthGroup;
  layout.levelText = &caption;
  layout.bar = &bar;
  layout.inventoryButton = &openInventory;
  layout.longInventory = &longInv;
  layout.chestInventory = &chestInv;
  layout.craftingInventory = &craft;
  layout.joystick = &joy;
  layout.jump = s.findAny("jumpButton");
  layout.attack = &attack;
  layout.eat = &eat;
  layout.throwButton = s.findAny("throwButton");
  layout.pause = s.findAny("pauseButton");
}

// A click calls one operation of the behaviour on the clicked object.
template <class Op>
void onClick(GameObject& b, Op op) {
  // Unlike callOn, this passes the object to op, and the operations given to it below use the
  // result of get directly. The behaviour they name must therefore be on the button.
  b.get<Button>()->onClick.push_back([ref = b.ref(), op] {
    if (GameObject* o = ref.get()) op(*o);
  });
}

// The HUD layout places and sizes the end panels with everything else.
HudLayout& hudLayout(Level& L) { return *L.canvas->get<HudLayout>(); }

void buildCompletedPanel(Level& L) {
  Scene& s = L.scene;
  GameObject& done = uiObject(s, L.canvas, "levelCompletedUI", {0.5f, 0.5f}, {0, 0}, {560, 380});
  image(done, nullptr, kPanel);
  text(uiObject(s, &done, "completedTitle", {0.5f, 0}, {0, 44}, {520, 56}), "LEVEL COMPLETED", 44);
  GameObject& next = labelButton(s, &done, "nextButton", {0.5f, 1}, {0, -50}, {240, 84}, "Next");
  next.add<menuUI>();
  onClick(next, [](GameObject& o) { o.get<menuUI>()->OnClickNext(); });
  // One lucky-block picture per lucky target the level had, filled in when shown.
  GameObject& icons = uiObject(s, &done, "luckyIcons", {0.5f, 0}, {0, 148}, {520, 56});
  auto& tally = done.add<LuckyTally>();
  tally.icons = &icons;
  tally.picture = art::pictures().blocks[size_t(kinds::luckyBlock)];
  tally.label = &text(uiObject(s, &done, "luckyLabel", {0.5f, 0}, {0, 196}, {520, 28}), "", 22, kSoftText).gameObject();
  tally.levelLine = &text(uiObject(s, &done, "completedLevel", {0.5f, 0}, {0, 92}, {520, 32}), "", 26, kSoftText)
                         .gameObject();
  text(uiObject(s, &done, "keptNote", {0.5f, 0}, {0, 272}, {520, 24}), "Your inventory goes with you", 20, kSoftText);
  text(uiObject(s, &done, "timeText", {0.5f, 0}, {0, 236}, {520, 40}), "", 30);  // child 6
  done.setActive(false);
  L.world->levelCompletedUI = &done;
  hudLayout(L).levelCompleted = &done;
}

void buildFailedPanel(Level& L) {
  Scene& s = L.scene;
  GameObject& failed = uiObject(s, L.canvas, "levelFailedUI", {0.5f, 0.5f}, {0, 0}, {560, 380});
  image(failed, nullptr, kPanel);
  text(uiObject(s, &failed, "failedTitle", {0.5f, 0}, {0, 64}, {520, 60}), "YOU DIED", 48, {1, 0.45f, 0.4f, 1});
  text(uiObject(s, &failed, "lostNote", {0.5f, 0}, {0, 140}, {520, 36}), "Your inventory is lost", 26, kSoftText);
  // "Retry level N": the level the stored number now names, filled in when shown.
  GameObject& retry = labelButton(s, &failed, "retryButton", {0.5f, 1}, {-85, -80}, {300, 84}, "Retry");
  retry.child(0)->get<Text>()->fontSize = 30;
  retry.add<menuUI>();
  retry.add<RetryLabel>();
  onClick(retry, [](GameObject& o) { o.get<menuUI>()->OnClickRetry(); });
  GameObject& menu = labelButton(s, &failed, "failedMenuButton", {0.5f, 1}, {165, -80}, {180, 84}, "Menu");
  menu.add<menuButtonUI>();
  onClick(menu, [](GameObject& o) { o.get<menuButtonUI>()->onClickBackPause(); });
  failed.setActive(false);
  L.world->levelFailedUI = &failed;
  hudLayout(L).levelFailed = &failed;
}

void buildPausePanel(Level& L) {
  Scene& s = L.scene;
  GameObject& pause = uiObject(s, L.canvas, "PauseUI", {0.5f, 0.5f}, {0, 0}, {0, 0});
  pause.get<RectTransform>()->stretch = true;
  image(pause, nullptr, kDim);
  pause.add<Button>();  // a tap anywhere on the panel resumes; scripts press it by name
  // Words and the back button, placed clear of the bar by the HUD layout.
  GameObject& box = uiObject(s, &pause, "pauseBox", {0.5f, 0.5f}, {0, 0}, {560, 270});
  text(uiObject(s, &box, "pausedTitle", {0.5f, 0}, {0, 35}, {540, 70}), "PAUSED", 56).outline = kTextRim;
  // How to resume, in the words of the device: click or Esc, or a tap.
  text(uiObject(s, &box, "pauseHint", {0.5f, 0}, {0, 100}, {540, 44}), "", 30).gameObject().add<PauseHint>();
  GameObject& back = labelButton(s, &box, "backButton", {0.5f, 1}, {0, -44}, {260, 84}, "Menu");
  back.add<menuButtonUI>();
  onClick(back, [](GameObject& o) { o.get<menuButtonUI>()->onClickBackPause(); });
  GameObject* pauseObj = s.findAny("pauseButton");
  for (GameObject* holder : {pauseObj, &pause}) {
    if (!holder) continue;
    auto& pb = holder->add<pauseButton>();
    pb.pauseButton2 = pauseObj;
    pb.backButton = &back;
  }
  if (pauseObj) onClick(*pauseObj, [](GameObject& o) { o.get<pauseButton>()->onClickPause(); });
  pause.setActive(false);
  L.world->pauseUI = &pause;
  hudLayout(L).pauseBox = &box;
}

// The one panel left active when the scene is built, since it has to be visible from the first
// frame. Loading, added last, takes it from there.
void buildLoadingCover(Level& L) {
  Scene& s = L.scene;
  // Drawn over everything for a moment after the load; taps pass through.
  GameObject& cover = uiObject(s, L.canvas, "Loading", {0.5f, 0.5f}, {0, 0}, {0, 0});
  cover.get<RectTransform>()->stretch = true;
  // A veil, not a wall: the freshly built level already shows through it,
  // and it fades within a fraction of a second.
  image(cover, nullptr, {0.08f, 0.09f, 0.11f, 0.45f}, false);
  text(uiObject(s, &cover, "loadingText", {0.5f, 0.5f}, {0, 0}, {600, 80}), "Loading...", 44);
  cover.add<Loading>();
}

// Over the HUD and under the panels, which hide it while they show. Near
// the top: a phone's own keyboard comes up over the lower half.
void buildSignBox(Level& L) {
  Scene& s = L.scene;
  GameObject& cover = uiObject(s, L.canvas, "signBox", {0.5f, 0.5f}, {0, 0}, {0, 0});
  cover.get<RectTransform>()->stretch = true;
  image(cover, nullptr, kDim);
  cover.add<Button>();  // a tap outside the box cancels
  GameObject& box = uiObject(s, &cover, "signPanel", {0.5f, 0}, {0, 24}, {660, 270}, {0.5f, 0});
  image(box, nullptr, kSolidPanel);
  box.add<Button>();  // a tap on the box itself is no tap outside it
  Text& typed = text(uiObject(s, &box, "signText", {0.5f, 0}, {0, 70}, {620, 90}), "_", 48);
  auto& behaviour = L.canvas->add<SignBox>();
  behaviour.box = &cover;
  behaviour.typed = &typed.gameObject();
  GameObject& ok = labelButton(s, &box, "signOk", {0.5f, 1}, {-150, -64}, {260, 96}, "OK");
  GameObject& cancel = labelButton(s, &box, "signCancel", {0.5f, 1}, {150, -64}, {260, 96}, "Cancel");
  auto calls = [canvas = L.canvas->ref()](GameObject& b, void (SignBox::*op)()) {
    b.get<Button>()->onClick.push_back([canvas, op] {
      if (GameObject* c = canvas.get())
        if (auto* sb = c->get<SignBox>()) (sb->*op)();
    });
  };
  calls(ok, &SignBox::confirm);
  calls(cancel, &SignBox::cancel);
  calls(cover, &SignBox::cancel);
  cover.setActive(false);
}

void buildPanels(Level& L) {
  buildSignBox(L);
  buildCompletedPanel(L);
  buildFailedPanel(L);
  buildPausePanel(L);
  buildLoadingCover(L);
}

// Sets two wide strips under the level, each 1000 across and so reaching 500 to either side of x =
// 0. A level that grows beyond that range needs wider ones.
void buildBelowLevel(Level& L) {
  Scene& s = L.scene;
  // Whatever falls off the level meets these: the player's end first,
  // then the kill zone that clears everything else away.
  GameObject& checker = s.create("DeleteChecker");
  checker.setLocalPosition({0, kWorldBottom, 0});
  checker.add<engine::Collider>(engine::Collider::box({1000, 4}, {}, true));
  GameObject& zone = s.create("deleteArea");
  zone.setLocalPosition({0, -40, 0});
  // A solid floor from -42 to -38, which stops whatever gets past the trigger.
  zone.add<engine::Collider>(engine::Collider::box({1000, 4}));
  // The trigger is centred 5 higher, at -35, and covers -39 to -31. A falling object therefore
  // enters it 7 units before it reaches the top of the floor, and the overlap of 1 keeps an object
  // resting on the floor inside it.
  zone.add<engine::Collider>(engine::Collider::box({1000, 8}, {0, 5}, true));
  zone.add<deleteArea>();
}

// Over the blocks and creatures, under the snow: the cell a click would act on.
void buildReachOutline(Level& L) {
  GameObject& o = L.scene.create("reachOutline");
  auto& picture = o.add<engine::SpriteRenderer>();
  picture.sprite = art::pictures().cellOutline;
  picture.drawSize = {kGrid, kGrid};
  picture.order = 50;
  picture.enabled = false;
  o.add<ReachOutline>();
}

void buildLevelScene(Scene& s, const Content& content, const AdSettings& settings,
                     std::shared_ptr<LevelChoice> choice) {
  Level L{s, content, std::move(choice)};
  buildPlayer(L);  // first: the player's set-up runs before the world manager's
  buildCamera(L);
  L.camera->add<admob>().ids = settings.admob;
  buildSky(L);
  buildHud(L);
  buildPanels(L);
  buildDragIndicator(L);
  buildBelowLevel(L);
  buildReadOnlyNotice(s, *L.canvas);
  buildReachOutline(L);
}

// --- the menu scene ---


// A click calls one operation of behaviour B on the clicked object.
template <class B>
void clickCalls(GameObject& b, void (B::*op)()) {
  // As in callOn, the object is looked up again at each click, so a click on a destroyed object or
  // one without B does nothing.
  b.get<Button>()->onClick.push_back([ref = b.ref(), op] {
    if (GameObject* o = ref.get())
      if (B* behaviour = o->get<B>()) (behaviour->*op)();
  });
}

// Adds the behaviour, hooks up one operation and returns the behaviour so that a caller can set
// more of its fields, as the sound button does. Its links to the panels stay unset until the end
// of buildMenuScene.
menuButtonUI& menuButton(GameObject& b, void (menuButtonUI::*op)()) {
  auto& behaviour = b.add<menuButtonUI>();
  clickCalls(b, op);
  return behaviour;
}

// A full-width caption with a dark copy just below it, so it reads on the sky.
void shadowedText(Scene& s, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size,
                  const std::string& words, float fontSize, Color c) {
  // The shift grows with the letters: a size of 104 gives 104 / 18, about 5.8, to the right and
  // down.
  const float drop = fontSize / 18;
  // The shadow is made first so that it lies under the caption. The suffix matters, because
  // layOutMenu looks for "titleShadow" when it places the two together.
  text(uiObject(s, parent, name + "Shadow", anchor, {offset.x + drop, offset.y + drop}, size), words, fontSize,
       {0.1f, 0.08f, 0.06f, 0.8f});
  text(uiObject(s, parent, name, anchor, offset, size), words, fontSize, c);
}

// The world behind the menu: sky, clouds and a strip of grassy ground (the
// sun is laid out with the menu, in a corner nothing else takes).
void buildMenuBackdrop(Scene& s) {
  const auto& pics = art::pictures();
  auto picture = [&s](const std::string& name, engine::SpritePtr sprite, Vec2 at, Vec2 size, int order) {
    GameObject& o = s.create(name);
    o.setLocalPosition({at.x, at.y, 0});
    auto& sr = o.add<engine::SpriteRenderer>();
    sr.sprite = std::move(sprite);
    sr.drawSize = size;
    sr.order = order;
  };
  picture("bg", pics.background, {0, 2}, {60, 16}, -100);
  const std::array<Vec2, 3> clouds{{{-3, 6.6f}, {5.5f, 5.8f}, {10.5f, 7}}};
  for (size_t i = 0; i < clouds.size(); ++i)
    picture("cloud" + std::to_string(i + 1), pics.cloud, clouds[i], {4.8f, 2.4f}, -80);
  for (int col = -13; col <= 13; ++col) {  // wide enough for a 21:9 picture
    picture("ground", pics.blocks[size_t(kinds::dirt)], {cellCoord(col), -2.4f}, {kGrid, kGrid}, 0);
    picture("ground", pics.blocks[size_t(kinds::grass)], {cellCoord(col), -4.0f}, {kGrid, kGrid}, 0);
  }
  for (int col : {-1, 3, 4}) picture("trava", pics.blocks[size_t(kinds::trava)], {cellCoord(col), -0.8f}, {kGrid, kGrid}, 1);
}

void buildMenuTitle(Scene& s, GameObject& canvas) {
  const auto& pics = art::pictures();
  image(uiObject(s, &canvas, "menuSun", {0, 0}, {0, 0}, {108, 108}, {0, 0}), pics.sun, kWhite, false);
  shadowedText(s, &canvas, "title", {0.5f, 0}, {0, 150}, {900, 120}, "LUCKY STICK", 104, {1, 0.84f, 0.22f, 1});
  for (float x : {-450.f, 450.f})
    image(uiObject(s, &canvas, "titleBlock", {0.5f, 0}, {x, 150}, {84, 84}), pics.blocks[size_t(kinds::luckyBlock)],
          kWhite, false);
}

// Play and continue in the middle; continue names the stored level.
void buildMenuButtons(Scene& s, GameObject& canvas) {
  const auto& icons = art::menuPictures();
  const engine::Store& store = s.engine().store();
  GameObject& play = labelButton(s, &canvas, "newGame", {0.5f, 0.5f}, {0, -10}, {380, 100}, "NEW GAME");
  play.findChild("newGameLabel")->get<RectTransform>()->offset = {24, 0};
  image(uiObject(s, &play, "newGameIcon", {0, 0.5f}, {50, 0}, {52, 52}), icons.play, kWhite, false);
  menuButton(play, &menuButtonUI::newGame);
  GameObject& load = button(s, &canvas, "loadGame", {0.5f, 0.5f}, {0, 110}, {380, 100}, nullptr);
  text(uiObject(s, &load, "loadGameLabel", {0.5f, 0.5f}, {20, -14}, {300, 50}), "CONTINUE", 44);
  const bool saved = hasSavedGame(store);
  const std::string where = saved ? "LEVEL " + std::to_string(storedLevel(store)) : "no saved game";
  text(uiObject(s, &load, "loadGameLevel", {0.5f, 0.5f}, {20, 24}, {300, 30}), where, 26, {1, 0.9f, 0.5f, 1});
  image(uiObject(s, &load, "loadGameIcon", {0, 0.5f}, {50, 0}, {52, 52}), icons.resume, kWhite, false);
  menuButton(load, &menuButtonUI::loadGame);
  menuButton(button(s, &canvas, "settingsButton", {0, 1}, {70, -70}, {100, 100}, icons.settings),
             &menuButtonUI::onClickSettings);
  menuButton(button(s, &canvas, "quitButton", {1, 0}, {-60, 60}, {84, 84}, icons.quit), &menuButtonUI::exitGame);
  // Make a level of your own: the editor.
  menuButton(labelButton(s, &canvas, "createButton", {1, 1}, {-130, -62}, {220, 88}, "CREATE"),
             &menuButtonUI::onClickCreate);
}

// The stick figure between two arrows, in the chosen colour: the swatch.
void buildColorChooser(Scene& s, GameObject& canvas) {
  const auto& pics = art::pictures();
  const auto& icons = art::menuPictures();
  GameObject& box = uiObject(s, &canvas, "colorChooser", {0.5f, 0.5f}, {-400, 60}, {340, 300});
  image(box, pics.panel, {1, 1, 1, 0.85f}, false);
  text(uiObject(s, &box, "colorTitle", {0.5f, 0}, {0, 32}, {300, 40}), "YOUR STICK", 30);
  GameObject& swatch = uiObject(s, &box, "colorSwatch", {0.5f, 0.5f}, {0, 20}, {96, 192});
  image(swatch, pics.stickPoses[0], kStickColors[0], false);
  GameObject& left = button(s, &box, "Left", {0, 0.5f}, {56, 20}, {84, 84}, icons.arrowLeft);
  GameObject& right = button(s, &box, "Right", {1, 0.5f}, {-56, 20}, {84, 84}, icons.arrowRight);
  for (GameObject* arrow : {&left, &right}) {
    auto& chooser = arrow->add<leftRightUI>();
    chooser.color = &swatch;
    chooser.leftButton = &left;
  }
  clickCalls(left, &leftRightUI::onClickLeft);
  clickCalls(right, &leftRightUI::onClickRight);
}

// Rows from the top: sound, reset; later settings take the rows below.
GameObject& buildSettingsPanel(Scene& s, GameObject& canvas) {
  const auto& pics = art::pictures();
  const auto& icons = art::menuPictures();
  GameObject& panel = uiObject(s, &canvas, "settingsPanel", {0.5f, 0.5f}, {0, 30}, {620, 640});
  image(panel, nullptr, kSolidPanel);
  image(uiObject(s, &panel, "settingsFrame", {0.5f, 0.5f}, {0, 0}, {620, 640}), pics.panel, kWhite, false)
      .gameObject()
      .get<RectTransform>()
      ->stretch = true;
  text(uiObject(s, &panel, "settingsTitle", {0.5f, 0}, {0, 50}, {400, 60}), "SETTINGS", 50);  // clear of the close button
  menuButton(button(s, &panel, "closeSettings", {1, 0}, {-52, 47}, {84, 84}, icons.close),
             &menuButtonUI::onClickExitSettings)
      .gameObject()
      .get<Button>()
      ->shortcut = engine::VirtualButton::Pause;  // Esc closes it
  text(uiObject(s, &panel, "soundCaption", {0, 0}, {60, 140}, {250, 60}, {0, 0.5f}), "Sound", 36, kWhite,
       engine::TextAlign::Left);
  image(uiObject(s, &panel, "soundFrame", {1, 0}, {-110, 140}, {100, 100}), pics.slotFrame, kWhite, false);
  GameObject& sound = uiObject(s, &panel, "sound", {1, 0}, {-110, 140}, {84, 84});
  image(sound, icons.soundOn);
  sound.add<Button>();
  menuButton(sound, &menuButtonUI::onClickSound).soundSprites = {icons.soundOff, icons.soundOn};
  text(uiObject(s, &panel, "resetCaption", {0, 0}, {60, 240}, {250, 60}, {0, 0.5f}), "Progress", 36, kWhite,
       engine::TextAlign::Left);
  menuButton(labelButton(s, &panel, "resetButton", {1, 0}, {-170, 240}, {250, 84}, "RESET"),
             &menuButtonUI::onClickReset);
  buildMoreSettings(s, canvas, panel, 340, 100);
  return panel;
}

// Over everything, so nothing behind it takes a tap while it asks.
GameObject& buildNewGameSure(Scene& s, GameObject& canvas) {
  // A dim sheet over the whole canvas that catches taps, with a decorative box on top of it.
  // Because No hides its parent, the buttons hang on the sheet; on the box, No would hide the box
  // and leave the sheet blocking the menu.
  const auto& pics = art::pictures();
  GameObject& sure = uiObject(s, &canvas, "newGameSure", {0.5f, 0.5f}, {0, 0}, {0, 0});
  sure.get<RectTransform>()->stretch = true;
  image(sure, nullptr, kDim);
  // The box and the buttons are both measured from the middle of the sheet, so they line up
  // without being parent and child: the buttons reach 90 + 42 = 132 down, inside the box's 165.
  GameObject& box = uiObject(s, &sure, "newGameSureBox", {0.5f, 0.5f}, {0, 0}, {620, 330});
  image(box, nullptr, kSolidPanel, false);
  image(uiObject(s, &box, "newGameSureFrame", {0.5f, 0.5f}, {0, 0}, {620, 330}), pics.panel, kWhite, false);
  text(uiObject(s, &box, "newGameSureTitle", {0.5f, 0}, {0, 70}, {560, 60}), "Start a new game?", 46);
  text(uiObject(s, &box, "newGameSureText", {0.5f, 0}, {0, 130}, {560, 40}), "Your saved progress will be lost.", 28,
       {1, 0.8f, 0.7f, 1});
  // Direct children of the panel: No hides its parent.
  menuButton(labelButton(s, &sure, "yesButton", {0.5f, 0.5f}, {-130, 90}, {220, 84}, "YES"), &menuButtonUI::onClickYes);
  menuButton(labelButton(s, &sure, "noButton", {0.5f, 0.5f}, {130, 90}, {220, 84}, "NO"), &menuButtonUI::onClickNo);
  return sure;
}

// One cross-promotion panel: hidden parts revealed with the picture, and
// the tap target "promo…" active only while the panel shows.
template <class Panel>
void buildPromoPanel(Scene& s, GameObject& canvas, const std::string& target, Vec2 offset, Vec2 size,
                     const PerPlatform& lists, const char* caption) {
  const auto& pics = art::pictures();
  GameObject& root = uiObject(s, &canvas, target + "Panel", {1, 0.5f}, offset, size);
  auto& panel = root.add<Panel>();
  GameObject& bg = uiObject(s, &root, target + "Bg", {0.5f, 0.5f}, {0, 0}, size);
  image(bg, pics.panel, kWhite, false);
  GameObject& frame = uiObject(s, &root, target + "Frame", {0.5f, 0.5f}, {0, 4}, {size.x - 32, size.y - 72});
  image(frame, nullptr, {1, 0.84f, 0.22f, 1}, false);
  GameObject& picture = uiObject(s, &root, target, {0.5f, 0.5f}, {0, 4}, {size.x - 40, size.y - 80});
  image(picture, nullptr, kWhite).enabled = false;
  picture.add<Button>();
  GameObject& title = uiObject(s, &root, target + "Text", {0.5f, 0}, {0, 22}, {size.x - 128, 30});  // clear of "AD"
  text(title, caption, 24).enabled = false;
  GameObject& tapHint =
      uiObject(s, &root, target + "Text2", {0.5f, 1}, {0, -18}, {size.x - 32, 26});  // below the frame
  text(tapHint, "tap to play", 20, {1, 0.9f, 0.5f, 1}).enabled = false;
  GameObject& label = uiObject(s, &root, target + "AdLabel", {0, 0}, {32, 20}, {40, 22});
  image(label, nullptr, {0.95f, 0.75f, 0.1f, 1}, false);
  text(uiObject(s, &label, target + "AdLabelText", {0.5f, 0.5f}, {0, 0}, {40, 22}), "AD", 20, {0, 0, 0, 1});
  for (GameObject* hidden : {&bg, &picture, &frame, &label}) hidden->setActive(false);
  panel.imageToDisplay = &picture;
  panel.text = &title;
  panel.text2 = &tapHint;
  panel.adLabel = &label;
  panel.okvir = &frame;
  panel.bg = &bg;
  panel.url2 = lists.android;
  panel.iosUrl = lists.ios;
  picture.get<Button>()->onClick.push_back([ref = root.ref()] {
    if (GameObject* o = ref.get())
      if (Panel* p = o->get<Panel>()) p->onPictureUrlClick();
  });
}

// The menu's layout places its pieces from the picture's shape and size.
void layOutMenu(Scene& s, GameObject& canvas) {
  auto& layout = canvas.add<MenuLayout>();
  std::vector<GameObject*> blocks;
  for (GameObject* c : canvas.children())
    if (c->name() == "titleBlock") blocks.push_back(c);
  if (blocks.size() == 2) {
    layout.blockLeft = blocks[0];
    layout.blockRight = blocks[1];
  }
  layout.sun = canvas.findChild("menuSun");
  layout.title = canvas.findChild("title");
  layout.titleShadow = canvas.findChild("titleShadow");
  layout.newGame = canvas.findChild("newGame");
  layout.loadGame = canvas.findChild("loadGame");
  layout.chooser = canvas.findChild("colorChooser");
  layout.settingsButton = canvas.findChild("settingsButton");
  layout.quit = canvas.findChild("quitButton");
  layout.promoWeighted = canvas.findChild("promoWeightedPanel");
  layout.promoSimple = canvas.findChild("promoSimplePanel");
  layout.settingsPanel = canvas.findChild("settingsPanel");
  layout.controlsPanel = s.findAny("controlsPanel");
}

bool among(const std::string& name, std::initializer_list<const char*> names) {
  return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

// The settings panel stands alone over the sky: the menu's pieces step
// aside while it is open, all but the two corner buttons; the keys screen,
// wider, and the start-over question put those away too.
void putAwayBehind(Scene& s, GameObject& canvas, GameObject& settingsPanel) {
  std::vector<engine::ObjectRef> behind;
  for (GameObject* c : canvas.children())
    if (c != &settingsPanel && !among(c->name(), {"quitButton", "settingsButton", "newGameSure", "controlsScreen"}))
      behind.push_back(c);
  settingsPanel.add<HideWhileShown>().behind = behind;
  behind.push_back(canvas.findChild("quitButton"));
  behind.push_back(canvas.findChild("settingsButton"));
  if (GameObject* keys = s.findAny("controlsScreen")) keys->add<HideWhileShown>().behind = behind;
  if (GameObject* sure = canvas.findChild("newGameSure")) sure->add<HideWhileShown>().behind = behind;
}

void buildMenuScene(Scene& s, const AdSettings& settings) {
  GameObject& cam = s.create("Main Camera");
  cam.setTag("MainCamera");
  cam.setLocalPosition({0, 2, -10});
  cam.add<engine::Camera>();
  cam.add<engine::AudioSource>();
  s.setMainCamera(cam);
  cam.add<display>().ownStoreLink = settings.promo.ownStoreLink;
  cam.add<admob>().ids = settings.admob;
  cam.add<AppLovin>().ids = settings.max;
  buildMenuBackdrop(s);
  GameObject& canvas = uiObject(s, nullptr, "Canvas", {0.5f, 0.5f}, {0, 0}, {0, 0});
  canvas.get<RectTransform>()->stretch = true;
  buildMenuTitle(s, canvas);
  buildMenuButtons(s, canvas);
  buildColorChooser(s, canvas);
  buildPromoPanel<LoadCustomAd>(s, canvas, "promoWeighted", {-190, -30}, {300, 230}, settings.promo.weightedList,
                                "MORE GAMES");
  buildPromoPanel<loadPicture>(s, canvas, "promoSimple", {-190, 190}, {300, 170}, settings.promo.simpleList,
                               "TRY THIS");
  GameObject& settingsPanel = buildSettingsPanel(s, canvas);
  GameObject& sure = buildNewGameSure(s, canvas);
  layOutMenu(s, canvas);
  buildReadOnlyNotice(s, canvas);
  putAwayBehind(s, canvas, settingsPanel);
  s.create("menuPanels").add<StartHidden>().panels = {&settingsPanel, &sure};
  GameObject* left = s.findAny("Left");
  for (GameObject* o : s.objects())
    if (auto* b = o->get<menuButtonUI>()) {
      b->newGameSure = &sure;
      b->settingsUI = &settingsPanel;
      b->leftColorButton = left;
    }
}

}  // namespace

void registerScenes(engine::Engine& engine, std::shared_ptr<const Content> content, AdSettings settings,
                    std::shared_ptr<LevelChoice> choice) {
  if (!choice) choice = std::make_shared<LevelChoice>();
  engine.registerScene("Menu", 0, [settings, choice](Scene& s) {
    choice->file.reset();  // the menu's level scene plays the stored level
    buildMenuScene(s, settings);
  });
  engine.registerScene("Staza1", 1, [content, settings, choice](Scene& s) {
    buildLevelScene(s, *content, settings, choice);
  });
  engine.registerScene("Editor", 2, [choice](Scene& s) { buildEditorScene(s, choice); });
}

std::string pressableObjectNames() {
  return std::string("in the level: invButton1..invButton21 (slots 0..20; 1..7 form the bar), chestSlot1..chestSlot14 "
         "(children of ChestInventory), invBut1..invBut14 (recipes, children of CraftingInventory), joystick, "
         "jumpButton, attackButton, eatButton, throwButton, pauseButton, inventoryButton (opens and closes "
         "LongInventory), PauseUI, backButton, nextButton, retryButton, failedMenuButton (on the failed panel), "
         "signOk and signCancel (while a sign's box is up; a tap outside it, on signBox, cancels too); "
         "in the menu: newGame, loadGame, quitButton, settingsButton, closeSettings, sound, resetButton, Left, "
         "Right, yesButton, noButton, createButton (opens the editor), and promoWeighted and promoSimple while their panel shows; in its settings "
         "uiSmall, uiNormal, uiLarge, controlsButton (the keys screen: bindJump1, bindJump2, bindJumpPad and so on "
         "for MoveLeft, MoveRight, MoveUp, MoveDown, Jump, Attack, Eat, Throw, Inventory, Pause, Slot1..Slot7; "
         "controlsDefaults, closeControls) and layoutButton (the layout editor: layoutJoystick, layoutJump, "
         "layoutAttack, layoutSmaller, layoutBigger, layoutReset, layoutDone). Other named objects: stick (warp "
         "moves it), LongInventory, ChestInventory, CraftingInventory, DeleteChecker; in the menu settingsPanel, "
         "newGameSure, colorSwatch, controlsScreen, layoutEditor; in both scenes readOnlyNotice, shown while the store "
         "cannot be written (progress is not being saved); ") +
         editorObjectNames();
}

}  // namespace game
