#include "app/Scenes.h"

#include <array>

#include "app/Art.h"
#include "app/Content.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Joystick.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/Ui.h"
#include "hazards/deleteArea.h"
#include "inventory/inventoryUI.h"
#include "menu/menuButtonUI.h"
#include "player/JumpButton.h"
#include "player/PlayerTuning.h"
#include "player/StickLook.h"
#include "player/cameraFollow.h"
#include "player/stick.h"
#include "world/LevelLayouts.h"
#include "world/Loading.h"
#include "world/SavedState.h"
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

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kPanel{0.12f, 0.13f, 0.16f, 0.88f};
constexpr Color kDim{0, 0, 0, 0.55f};

// The player colours the menu offers, by stored index 1..4.
constexpr std::array<Color, 4> kStickColors{{{0.8980392f, 0, 0.2039216f, 1},
                                             {0.9150943f, 0.9086604f, 0, 1},
                                             {0, 0.5851579f, 0.8962264f, 1},
                                             {0, 0.754717f, 0.02088997f, 1}}};

// --- small builders for screen-space objects ---
GameObject& uiObject(Scene& s, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size,
                     Vec2 pivot = {0.5f, 0.5f}) {
  GameObject& o = s.create(name, parent);
  auto& rt = o.add<RectTransform>();
  rt.anchor = anchor;
  rt.offset = offset;
  rt.size = size;
  rt.pivot = pivot;
  return o;
}

Image& image(GameObject& o, engine::SpritePtr sprite, Color c = kWhite, bool raycast = true) {
  auto& img = o.add<Image>();
  img.sprite = std::move(sprite);
  img.color = c;
  img.raycastTarget = raycast;
  return img;
}

Text& text(GameObject& o, const std::string& t, float size, Color c = kWhite,
           engine::TextAlign align = engine::TextAlign::Center) {
  auto& tx = o.add<Text>();
  tx.text = t;
  tx.fontSize = size;
  tx.color = c;
  tx.align = align;
  return tx;
}

GameObject& button(Scene& s, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size,
                   engine::SpritePtr icon) {
  const auto& pics = art::pictures();
  GameObject& b = uiObject(s, parent, name, anchor, offset, size);
  image(b, pics.button);
  b.add<Button>();
  if (icon) {
    GameObject& ic = uiObject(s, &b, name + "Icon", {0.5f, 0.5f}, {0, 0}, {size.y * 0.6f, size.y * 0.6f});
    image(ic, icon, kWhite, false);
  }
  return b;
}

GameObject& labelButton(Scene& s, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size,
                        const std::string& label) {
  GameObject& b = button(s, parent, name, anchor, offset, size, nullptr);
  GameObject& t = uiObject(s, &b, name + "Label", {0.5f, 0.5f}, {0, 0}, size);
  text(t, label, size.y * 0.45f);
  return b;
}

// A slot button: child 0 the picture, child 1 the count text.
GameObject& slotButton(Scene& s, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 offset) {
  const auto& pics = art::pictures();
  GameObject& b = uiObject(s, parent, name, anchor, offset, {76, 76});
  image(b, pics.slotFrame);
  b.add<Button>();
  GameObject& pic = uiObject(s, &b, "picture", {0.5f, 0.5f}, {0, 0}, {54, 54});
  image(pic, pics.blank, kWhite, false);
  GameObject& count = uiObject(s, &b, "count", {1, 1}, {-6, -4}, {60, 28}, {1, 1});
  text(count, "", 22, kWhite, engine::TextAlign::Right);
  return b;
}

struct Level {
  Scene& scene;
  const Content& content;
  display* world = nullptr;
  GameObject* camera = nullptr;
  GameObject* player = nullptr;
  GameObject* canvas = nullptr;
  GameObject* controls = nullptr;
};

void buildPlayer(Level& L) {
  const auto& pics = art::pictures();
  Scene& s = L.scene;
  engine::Engine& e = s.engine();
  int level = storedLevel(e.store());
  GameObject& p = s.create("stick");
  const float k = tuning::kPlayerScale;
  p.setLocalPosition({cellCoord(startColumn(level)), 0.8f + tuning::kPlayerHeight / 2 + 0.05f, 0});
  p.setLocalScale({k, k});
  auto& sr = p.add<engine::SpriteRenderer>();
  sr.sprite = pics.stickPoses[0];
  sr.drawSize = {1.2f / k, tuning::kPlayerHeight / k};
  sr.order = 20;
  int color = e.store().getInt(keys::stickColor, 1);
  sr.color = kStickColors[size_t(color >= 1 && color <= 4 ? color - 1 : 0)];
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
  p.add<StickLook>().poses = pics.stickPoses;
  L.player = &p;
}

void buildCamera(Level& L) {
  Scene& s = L.scene;
  GameObject& cam = s.create("Main Camera");
  cam.setTag("MainCamera");
  Vec2 start = L.player->position().xy();
  cam.setLocalPosition({start.x, start.y + 1.5f, -10});
  cam.add<engine::Camera>();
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
  // The sky it carries along is built later; buildHud hands it over.
  cam.add<cameraFollow>().player = L.player;
  L.world = &d;
  L.camera = &cam;
  GameObject& folder = s.create("blocksFolder");
  d.blocksFolder = &folder;
}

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
  GameObject& moon = s.create("moon", &bg);
  moon.setLocalPosition({7.5f, 4.2f, 0});
  auto& msr = moon.add<engine::SpriteRenderer>();
  msr.sprite = pics.moon;
  msr.drawSize = {1.6f, 1.6f};
  msr.order = -95;
  GameObject& sun = s.create("sun");
  sun.setLocalPosition({c.x, c.y + 5, 0});
  auto& ssr = sun.add<engine::SpriteRenderer>();
  ssr.sprite = pics.sun;
  ssr.drawSize = {2.2f, 2.2f};
  ssr.order = -90;
  GameObject& clouds = s.create("oblaciGroup");
  clouds.setLocalPosition({c.x, c.y, 405});
  const std::array<Vec2, 4> spots{{{-9, 3.5f}, {-2, 4.6f}, {5, 3.8f}, {11, 4.8f}}};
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
  fx.ratePerSecond = 45;
  fx.lifetime = 6;
  fx.speed = 0.4f;
  fx.size = 0.22f;
  fx.area = {30, 2};
  fx.baseVelocity = {0.3f, -2.2f};
  fx.screenSpaceArea = true;
  fx.order = 60;
  snow.setActive(false);
  L.world->bg = &bg;
  L.world->sun = &sun;
  L.world->snowParticle = &snow;
  GameObject& indicator = s.create("movingIndicator");
  auto& isr = indicator.add<engine::SpriteRenderer>();
  isr.sprite = pics.blank;
  isr.drawSize = {1.2f, 1.2f};
  isr.order = 100;
  indicator.setActive(false);
  L.world->movingIndicator = &indicator;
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
  GameObject& attack = button(s, &controls, "attackButton", {1, 1}, {-290, -110}, {120, 120}, pics.iconAttack);
  GameObject& eat = button(s, &controls, "eatButton", {1, 1}, {-290, -250}, {110, 110}, pics.iconEat);
  button(s, &controls, "throwButton", {1, 1}, {-130, -300}, {100, 100}, pics.iconThrow);
  eat.setActive(false);
  d.uiButtons = {&eat, &attack};
  button(s, &controls, "pauseButton", {1, 0}, {-60, 60}, {80, 80}, pics.iconPause);
  // The inventory bar: the parent of slot button 0.
  GameObject& bar = uiObject(s, &canvas, "inventoryBar", {0.5f, 0}, {-40, 52}, {7 * 84 + 12, 92});
  image(bar, pics.panel, {1, 1, 1, 0.75f});
  for (int i = 0; i < 7; ++i) {
    GameObject& slot = slotButton(s, &bar, "invButton" + std::to_string(i + 1), {0, 0.5f}, {48.f + 84 * i, 0});
    slot.add<inventoryUI>().invNumber = i;
    slot.get<Button>()->onClick.push_back([ref = slot.ref()] {
      if (GameObject* b = ref.get())
        if (auto* ui = b->get<inventoryUI>()) ui->onClickShortInventory();
    });
    d.inventoryShortButtons.push_back(&slot);
  }
  GameObject& select = uiObject(s, &bar, "invSelect", {0, 0.5f}, {48, 0}, {84, 84});
  image(select, pics.selectFrame, kWhite, false);
  d.invSelect = &select;
  button(s, &controls, "inventoryButton", {0.5f, 0}, {290, 52}, {80, 80}, pics.iconInventory);
  // The long inventory: fourteen more slots on a hidden panel.
  GameObject& longInv = uiObject(s, &canvas, "longInventory", {0.5f, 0}, {-40, 150}, {7 * 84 + 12, 180}, {0.5f, 0});
  image(longInv, pics.panel, {1, 1, 1, 0.9f});
  for (int i = 0; i < 14; ++i) {
    GameObject& slot = slotButton(s, &longInv, "invButton" + std::to_string(i + 8), {0, 0},
                                  {48.f + 84 * (i % 7), 48.f + 84 * (i / 7)});
    slot.add<inventoryUI>().invNumber = 7 + i;
    d.inventoryShortButtons.push_back(&slot);
  }
  longInv.setActive(false);
  d.longInventory = &longInv;
  GameObject& chestInv = uiObject(s, &canvas, "ChestInventory", {0.5f, 0}, {-40, 340}, {7 * 84 + 12, 180}, {0.5f, 0});
  image(chestInv, pics.panel, {0.85f, 0.7f, 0.5f, 0.95f});
  for (int i = 0; i < 14; ++i)
    slotButton(s, &chestInv, "chestSlot" + std::to_string(i + 1), {0, 0}, {48.f + 84 * (i % 7), 48.f + 84 * (i / 7)});
  chestInv.setActive(false);
  d.chestInventory = &chestInv;
  GameObject& craft = uiObject(s, &canvas, "craftingInventory", {0.5f, 0}, {-40, 340}, {7 * 84 + 12, 180}, {0.5f, 0});
  image(craft, pics.panel, {0.6f, 0.75f, 0.55f, 0.95f});
  for (int i = 0; i < 14; ++i)
    slotButton(s, &craft, "craftButton" + std::to_string(i + 1), {0, 0}, {48.f + 84 * (i % 7), 48.f + 84 * (i / 7)});
  craft.setActive(false);
  d.craftingInventory = &craft;
  // Health bar top-left; it shrinks towards its left pivot.
  GameObject& healthGroup = uiObject(s, &canvas, "healthBarGroup", {0, 0}, {30, 30}, {300, 34}, {0, 0});
  image(healthGroup, pics.healthBarBack);
  GameObject& health = uiObject(s, &healthGroup, "healthBar", {0, 0.5f}, {4, 0}, {292, 26}, {0, 0.5f});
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
  GameObject& caption = uiObject(s, &canvas, "levelText", {0, 0}, {32, 80}, {300, 40}, {0, 0});
  text(caption, "LEVEL", 30, kWhite, engine::TextAlign::Left);
  d.levelText = &caption;
}

void buildPanels(Level& L) {
  Scene& s = L.scene;
  display& d = *L.world;
  // A click calls one operation of the behaviour on the clicked object.
  auto onClick = [](GameObject& b, auto op) {
    b.get<Button>()->onClick.push_back([ref = b.ref(), op] {
      if (GameObject* o = ref.get()) op(*o);
    });
  };
  GameObject& done = uiObject(s, L.canvas, "levelCompletedUI", {0.5f, 0.5f}, {0, 0}, {560, 380});
  image(done, nullptr, kPanel);
  text(uiObject(s, &done, "completedTitle", {0.5f, 0}, {0, 60}, {520, 60}), "LEVEL COMPLETED", 44);
  GameObject& next = labelButton(s, &done, "nextButton", {0.5f, 1}, {0, -70}, {240, 80}, "Next");
  next.add<menuUI>();
  onClick(next, [](GameObject& o) { o.get<menuUI>()->OnClickNext(); });
  for (int i = 0; i < 4; ++i)  // four lucky-block pictures between title and time
    image(uiObject(s, &done, "luckyIcon" + std::to_string(i + 1), {0.5f, 0.5f}, {-120.f + 80 * i, -40}, {56, 56}),
          art::pictures().blocks[27], kWhite, false);
  text(uiObject(s, &done, "timeText", {0.5f, 0.5f}, {0, 40}, {520, 44}), "", 30);  // child 6
  done.setActive(false);
  d.levelCompletedUI = &done;
  GameObject& failed = uiObject(s, L.canvas, "levelFailedUI", {0.5f, 0.5f}, {0, 0}, {560, 320});
  image(failed, nullptr, kPanel);
  text(uiObject(s, &failed, "failedTitle", {0.5f, 0}, {0, 70}, {520, 60}), "YOU DIED", 48, {1, 0.45f, 0.4f, 1});
  GameObject& retry = labelButton(s, &failed, "retryButton", {0.5f, 1}, {0, -80}, {240, 80}, "Retry");
  retry.add<menuUI>();
  onClick(retry, [](GameObject& o) { o.get<menuUI>()->OnClickRetry(); });
  failed.setActive(false);
  d.levelFailedUI = &failed;
  GameObject& pause = uiObject(s, L.canvas, "PauseUI", {0.5f, 0.5f}, {0, 0}, {0, 0});
  pause.get<RectTransform>()->stretch = true;
  image(pause, nullptr, kDim);
  text(uiObject(s, &pause, "pausedTitle", {0.5f, 0.5f}, {0, -80}, {600, 80}), "PAUSED - tap to resume", 40);
  pause.add<Button>();  // a tap anywhere on the panel resumes; scripts press it by name
  GameObject& back = labelButton(s, &pause, "backButton", {0.5f, 0.5f}, {0, 60}, {260, 80}, "Menu");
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
  d.pauseUI = &pause;
  // Drawn over everything for a moment after the load; taps pass through.
  GameObject& cover = uiObject(s, L.canvas, "Loading", {0.5f, 0.5f}, {0, 0}, {0, 0});
  cover.get<RectTransform>()->stretch = true;
  // A veil, not a wall: the freshly built level already shows through it.
  image(cover, nullptr, {0.08f, 0.09f, 0.11f, 0.45f}, false);
  text(uiObject(s, &cover, "loadingText", {0.5f, 0.5f}, {0, 0}, {600, 80}), "Loading...", 44);
  cover.add<Loading>();
}

void buildBelowLevel(Level& L) {
  Scene& s = L.scene;
  // Whatever falls off the level meets these: the player's end first,
  // then the kill zone that clears everything else away.
  GameObject& checker = s.create("DeleteChecker");
  checker.setLocalPosition({0, kWorldBottom, 0});
  checker.add<engine::Collider>(engine::Collider::box({1000, 4}, {}, true));
  GameObject& zone = s.create("deleteArea");
  zone.setLocalPosition({0, -40, 0});
  zone.add<engine::Collider>(engine::Collider::box({1000, 4}));
  zone.add<engine::Collider>(engine::Collider::box({1000, 8}, {0, 5}, true));
  zone.add<deleteArea>();
}

void buildLevelScene(Scene& s, const Content& content) {
  Level L{s, content};
  buildPlayer(L);  // first: the player's set-up runs before the world manager's
  buildCamera(L);
  buildSky(L);
  buildHud(L);
  buildPanels(L);
  buildBelowLevel(L);
}

void buildMenuScene(Scene& s, const Content&) {
  const auto& pics = art::pictures();
  GameObject& cam = s.create("Main Camera");
  cam.setTag("MainCamera");
  cam.setLocalPosition({0, 2, -10});
  cam.add<engine::Camera>();
  cam.add<engine::AudioSource>();
  s.setMainCamera(cam);
  cam.add<display>();
  GameObject& bg = s.create("bg");
  auto& sky = bg.add<engine::SpriteRenderer>();
  sky.sprite = pics.background;
  sky.drawSize = {60, 16};
  sky.order = -100;
  GameObject& canvas = uiObject(s, nullptr, "Canvas", {0.5f, 0.5f}, {0, 0}, {0, 0});
  canvas.get<RectTransform>()->stretch = true;
  text(uiObject(s, &canvas, "title", {0.5f, 0}, {0, 150}, {900, 110}), "LUCKY STICK", 96);
  GameObject& play = labelButton(s, &canvas, "newGame", {0.5f, 0.5f}, {0, 40}, {320, 90}, "Play");
  play.add<menuButtonUI>();
  play.get<Button>()->onClick.push_back([ref = play.ref()] {
    if (GameObject* o = ref.get()) o->get<menuButtonUI>()->newGame();
  });
}

}  // namespace

void registerScenes(engine::Engine& engine, std::shared_ptr<const Content> content) {
  engine.registerScene("Menu", 0, [content](Scene& s) { buildMenuScene(s, *content); });
  engine.registerScene("Staza1", 1, [content](Scene& s) { buildLevelScene(s, *content); });
}

const char* pressableObjectNames() {
  return "in the level: invButton1..invButton21, chestSlot1..chestSlot14, craftButton1..craftButton14, joystick, "
         "jumpButton, attackButton, eatButton, throwButton, pauseButton, inventoryButton, PauseUI, backButton, "
         "nextButton, retryButton; in the menu: newGame. Other named objects: stick (warp moves it), "
         "ChestInventory, DeleteChecker";
}

}  // namespace game
