// The screen at every window shape: no two pieces of the UI overlap, all
// lie on the picture, and every text fits its place at a readable size.
// The check walks the UI tree, the same rectangles the dump reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/Art.h"
#include "menu/UiSettings.h"
#include "platform/Fonts.h"
#include "platform/Ui.h"
#include "tests/support/GameFixture.h"
#include "tests/support/Slots.h"
#include "world/HudLayout.h"
#include "world/HudPlan.h"

namespace {

using engine::GameObject;
using engine::Rect;
using engine::Vec2;
using testsupport::GameWorld;

constexpr float kMinTextPixels = 12;
constexpr float kSlack = 0.5f;  // rounding of rects in pixels

// Overlaps by design: the selection frame on its slot, the drag indicator
// at the pointer, the health bar filling its track, a caption's shadow.
constexpr std::string_view kOverlays[] = {"invSelect", "movingIndicator", "healthBar"};
// Panels drawn behind the pieces they hold (a frame, a box, a backdrop).
constexpr std::string_view kBackdropEndings[] = {"Frame", "Bg", "Box"};
// A box that opens over the menu without a veil; it is its own layer.
constexpr std::string_view kModalPanels[] = {"settingsPanel"};

template <size_t N>
bool among(const GameObject& o, const std::string_view (&names)[N]) {
  return std::find(std::begin(names), std::end(names), o.name()) != std::end(names);
}
bool endsWith(const std::string& s, std::string_view end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}
bool isOverlay(const GameObject& o) { return among(o, kOverlays) || endsWith(o.name(), "Shadow"); }
bool isBackdrop(const GameObject& o) {
  return std::any_of(std::begin(kBackdropEndings), std::end(kBackdropEndings),
                     [&](std::string_view e) { return endsWith(o.name(), e); });
}

bool visibleImage(const GameObject& o) {
  auto* img = o.get<engine::Image>();
  return img && img->enabled && img->color.a > 0;
}

bool visibleText(const GameObject& o) {
  auto* t = o.get<engine::Text>();
  return t && t->enabled && !t->text.empty() && t->color.a > 0;
}

bool isGroup(const GameObject& o) {
  auto* rt = o.get<engine::RectTransform>();
  return rt && rt->stretch;
}

struct Piece {
  const GameObject* obj;
  Rect rect;
};

// The inside of a panel frame drawn with the panel picture: what it holds
// keeps off its painted border (a light line round it, a second row along
// the top), however the picture is stretched or sliced.
std::optional<Rect> insideFrame(const GameObject& o, Rect r, Vec2 screen) {
  const auto* img = o.get<engine::Image>();
  const engine::Sprite* panel = art::pictures().panel.get();
  if (!img || !img->enabled || img->sprite.get() != panel) return std::nullopt;
  const float unit = engine::uiUnit(o, screen);
  const float px = panel->slice > 0 ? panel->sliceScale * unit : r.w / float(panel->width);
  const float py = panel->slice > 0 ? panel->sliceScale * unit : r.h / float(panel->height);
  return Rect{r.x + px, r.y + 2 * py, r.w - 2 * px, r.h - 3 * py};
}

std::string describe(const Piece& p) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%s [%.0f %.0f %.0f %.0f]", p.obj->name().c_str(), p.rect.x, p.rect.y, p.rect.w,
                p.rect.h);
  return buf;
}

class LayoutCheck {
 public:
  LayoutCheck(engine::Scene& scene, Vec2 screen, bool textSizes = true)
      : scene_(scene), screen_(screen), textSizes_(textSizes) {}

  std::vector<std::string> problems() {
    const Rect whole{0, 0, screen_.x, screen_.y};
    std::vector<Piece> top;
    for (GameObject* o : scene_.objects())
      if (!o->parent() && o->alive() && engine::isUiObject(*o)) collect(*o, whole, top);
    checkSide(top, whole);
    // A modal panel lies over everything: its pieces only meet each other.
    for (size_t i = 0; i < layers_.size(); ++i) {
      const Piece layer = layers_[i];
      std::vector<Piece> pieces;
      for (const GameObject* c : layer.obj->children()) collect(*c, layer.rect, pieces);
      checkSide(pieces, layer.rect);
      checkNothingPokesOut(top, boxesOf(layer, pieces));
    }
    return problems_;
  }

 private:
  // The pieces shown side by side at one level: full-screen groups are
  // opened up; a veiled one, or a modal box, is a layer of its own.
  void collect(const GameObject& o, Rect parent, std::vector<Piece>& out) {
    if (!o.activeSelf() || !o.alive()) return;
    const Rect r = engine::uiRectIn(o, parent, screen_);
    if ((isGroup(o) && visibleImage(o)) || among(o, kModalPanels)) {
      if (!insideOf(r, parent)) problems_.push_back(describe({&o, r}) + " leaves its place");
      layers_.push_back({&o, r});
      return;
    }
    if (isGroup(o)) {
      for (const GameObject* c : o.children()) collect(*c, r, out);
      return;
    }
    if (visibleImage(o) || visibleText(o) || o.get<engine::Button>() || !o.children().empty()) out.push_back({&o, r});
  }

  // What a layer draws over the screen: a modal panel itself, or the
  // panels a veil holds.
  static std::vector<Piece> boxesOf(const Piece& layer, const std::vector<Piece>& pieces) {
    if (!isGroup(*layer.obj)) return {layer};
    std::vector<Piece> boxes;
    for (const Piece& p : pieces)
      if (visibleImage(*p.obj) && !p.obj->children().empty() && !p.obj->get<engine::Button>()) boxes.push_back(p);
    return boxes;
  }

  // A piece of the screen below either lies wholly under a panel or clear of it.
  void checkNothingPokesOut(const std::vector<Piece>& below, const std::vector<Piece>& boxes) {
    for (const Piece& box : boxes)
      for (const Piece& p : below)
        if (shareArea(p.rect, box.rect) && !insideOf(p.rect, box.rect))
          problems_.push_back(describe(p) + " pokes out from behind " + describe(box));
  }

  // Overlapping is fine where one piece is a backdrop wholly behind the other.
  static bool clash(const Piece& a, const Piece& b) {
    if (isOverlay(*a.obj) || isOverlay(*b.obj) || !shareArea(a.rect, b.rect)) return false;
    if (isBackdrop(*a.obj) && insideOf(b.rect, a.rect)) return false;
    return !(isBackdrop(*b.obj) && insideOf(a.rect, b.rect));
  }

  void checkSide(const std::vector<Piece>& pieces, Rect within) {
    for (size_t i = 0; i < pieces.size(); ++i) {
      const Piece& a = pieces[i];
      if (!insideOf(a.rect, within)) problems_.push_back(describe(a) + " leaves its place");
      if (auto inner = isBackdrop(*a.obj) ? insideFrame(*a.obj, a.rect, screen_) : std::nullopt)
        for (const Piece& b : pieces)
          if (&b != &a && !isOverlay(*b.obj) && insideOf(b.rect, a.rect) && !insideOf(b.rect, *inner))
            problems_.push_back(describe(b) + " lies on the frame of " + describe(a));
      checkText(a);
      for (size_t j = i + 1; j < pieces.size(); ++j)
        if (clash(a, pieces[j])) problems_.push_back(describe(a) + " overlaps " + describe(pieces[j]));
      checkInside(a);
    }
  }

  // A button's own pieces (picture, count, icon, label) sit on it by
  // design; other pieces lay out their children side by side.
  void checkInside(const Piece& p) {
    std::vector<Piece> children;
    for (const GameObject* c : p.obj->children()) collect(*c, p.rect, children);
    if (!p.obj->get<engine::Button>()) {
      if (auto inner = insideFrame(*p.obj, p.rect, screen_))
        for (const Piece& c : children)
          if (!isOverlay(*c.obj) && !insideOf(c.rect, *inner))
            problems_.push_back(describe(c) + " lies on the frame of " + describe(p));
      return checkSide(children, p.rect);
    }
    if (p.obj->findChild("cost")) checkRecipeTile(children);
    for (const Piece& c : children) {
      checkText(c);
      checkInside(c);
    }
  }

  // A recipe's cost, product and count each read on their own: no two of
  // them (a text by the width it is drawn) share a pixel.
  void checkRecipeTile(const std::vector<Piece>& pieces) {
    std::vector<Piece> drawn;
    for (const Piece& c : pieces) drawn.push_back({c.obj, drawnBox(c)});
    for (size_t i = 0; i < drawn.size(); ++i)
      for (size_t j = i + 1; j < drawn.size(); ++j)
        if (shareArea(drawn[i].rect, drawn[j].rect))
          problems_.push_back("recipe tile: " + describe(drawn[i]) + " overlaps " + describe(drawn[j]));
  }

  // Where a text's letters go in its place: its width by its alignment.
  Rect drawnBox(const Piece& p) {
    const auto* t = p.obj->get<engine::Text>();
    if (!visibleText(*p.obj)) return p.rect;
    const float w = std::min(p.rect.w, meter_.width(t->text, t->fontSize * engine::uiUnit(*p.obj, screen_)));
    const float x = t->align == engine::TextAlign::Left    ? p.rect.x
                    : t->align == engine::TextAlign::Right ? p.rect.x + p.rect.w - w
                                                           : p.rect.x + (p.rect.w - w) / 2;
    return {x, p.rect.y, w, p.rect.h};
  }

  void checkText(const Piece& p) {
    if (!visibleText(*p.obj)) return;
    const auto* t = p.obj->get<engine::Text>();
    const float px = t->fontSize * engine::uiUnit(*p.obj, screen_);
    if (textSizes_ && px < kMinTextPixels) problems_.push_back(describe(p) + " '" + t->text + "' is too small to read");
    const float w = meter_.width(t->text, px);
    if (w > p.rect.w + kSlack)
      problems_.push_back(describe(p) + " '" + t->text + "' is " + std::to_string(int(w)) + " px wide");
  }

  static bool insideOf(const Rect& r, const Rect& outer) {
    return r.x >= outer.x - kSlack && r.y >= outer.y - kSlack && r.x + r.w <= outer.x + outer.w + kSlack &&
           r.y + r.h <= outer.y + outer.h + kSlack;
  }
  static bool shareArea(const Rect& a, const Rect& b) {
    return a.x + kSlack < b.x + b.w && b.x + kSlack < a.x + a.w && a.y + kSlack < b.y + b.h && b.y + kSlack < a.y + a.h;
  }

  engine::Scene& scene_;
  Vec2 screen_;
  bool textSizes_;
  engine::TextMeter meter_;
  std::vector<Piece> layers_;
  std::vector<std::string> problems_;
};

enum class Moment { Playing, InventoryAndChest, InventoryAndCrafting, Paused, Completed, Failed };

const char* nameOf(Moment m) {
  constexpr const char* kNames[] = {"playing", "inventory+chest", "inventory+crafting",
                                    "paused",  "completed",       "failed"};
  return kNames[int(m)];
}

void show(GameWorld& g, const char* name) {
  if (GameObject* o = g.scene().findAny(name)) o->setActive(true);
}

// Brings the level to the moment, through the game's own paths where
// a player would take them.
void bringAbout(GameWorld& g, Moment m) {
  g.frame();
  // Full stacks: the widest counts the bar shows.
  testsupport::give(*g.player(), {{0, "wood", 64, 3}, {6, "apple", 64, 4}});
  switch (m) {
    case Moment::Playing:
      break;
    case Moment::InventoryAndChest:
      ASSERT_TRUE(g.press("inventoryButton"));
      show(g, "ChestInventory");  // as at a chest, where the crafting screen stays shut
      if (GameObject* craft = g.scene().findAny("CraftingInventory")) craft->setActive(false);
      break;
    case Moment::InventoryAndCrafting:
      ASSERT_TRUE(g.press("inventoryButton"));
      show(g, "CraftingInventory");  // as at a crafting table
      break;
    case Moment::Paused:
      ASSERT_TRUE(g.press("pauseButton"));
      break;
    case Moment::Completed:
      g.world().luckyDestroyed = g.world().luckyCountLevel;
      g.world().CheckIfLevelIsFinished();
      g.seconds(3.1);
      ASSERT_TRUE(g.world().levelFinished);
      break;
    case Moment::Failed:
      g.player()->playerDied();
      g.frame();
      break;
  }
  g.frame();
}

struct Shape {
  int w, h;
  // The phone page's fonts are the phone's own business (its text sizes
  // are checked on the page); here it is held to the overlaps only.
  bool textSizes = true;
};

testsupport::WorldSetup sized(const Shape& s) {
  testsupport::WorldSetup setup;
  setup.screen = {float(s.w), float(s.h)};
  return setup;
}

std::string label(const Shape& s, int level, Moment m) {
  return std::to_string(s.w) + "x" + std::to_string(s.h) + " level " + std::to_string(level) + " " + nameOf(m);
}

void expectClean(GameWorld& g, const Shape& s, const std::string& what) {
  LayoutCheck check(g.scene(), {float(s.w), float(s.h)}, s.textSizes);
  for (const std::string& p : check.problems()) ADD_FAILURE() << what << ": " << p;
}

// The phone page's 844x390 too: the page's canvas is laid out the same way.
constexpr Shape kShapes[] = {{1280, 720}, {1920, 1080}, {800, 600},       {2560, 1080},
                             {720, 1280}, {1024, 768},  {844, 390, false}};
constexpr int kLevels[] = {1, 7, 20};
constexpr Moment kMoments[] = {Moment::Playing, Moment::InventoryAndChest, Moment::InventoryAndCrafting,
                               Moment::Paused,  Moment::Completed,         Moment::Failed};

class EveryShape : public ::testing::TestWithParam<Shape> {};

// Where a world picture lands on the screen.
Rect onScreen(GameWorld& g, const GameObject& o) {
  const auto* sr = o.get<engine::SpriteRenderer>();
  const Vec2 scale = o.lossyScale(), pivot = sr->sprite->pivot;
  const float w = sr->drawSize.x * std::fabs(scale.x), h = sr->drawSize.y * std::fabs(scale.y);
  const Vec2 p = o.position().xy();
  const Vec2 topLeft = g.engine().worldToScreen({p.x - w * pivot.x, p.y + h * (1 - pivot.y)});
  const Vec2 bottomRight = g.engine().worldToScreen({p.x + w * (1 - pivot.x), p.y - h * pivot.y});
  return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
}

// The paused level leaves the stick in sight: its words and its button
// keep off the player, who stands in the middle.
void expectStickInSight(GameWorld& g, const std::string& what) {
  const GameObject& stick = g.player()->gameObject();
  const Rect body = onScreen(g, stick);
  for (const char* piece : {"pausedTitle", "pauseHint", "backButton"})
    EXPECT_FALSE(game::overlaps(body, engine::uiRect(*g.scene().findAny(piece), g.engine().screenSize())))
        << what << ": " << piece << " lies over the stick";
}

TEST_P(EveryShape, NoTwoPiecesOverlapAndEveryTextFitsOnLevelsOneSevenAndTwentyAtEveryMoment) {
  const Shape s = GetParam();
  for (int level : kLevels)
    for (Moment m : kMoments) {
      GameWorld g(level, {}, 1, "Staza1", sized(s));
      bringAbout(g, m);
      expectClean(g, s, label(s, level, m));
      if (m == Moment::Paused) expectStickInSight(g, label(s, level, m));
    }
}

INSTANTIATE_TEST_SUITE_P(ScreenLayout, EveryShape, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& i) {
                           return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

enum class MenuMoment { Plain, Promotions, Settings, Controls, LayoutEditor, StartOver };

// Everything a promotion panel shows once its picture has come.
void showPromotion(GameWorld& g, const char* panel) {
  std::vector<GameObject*> todo{g.scene().findAny(panel)};
  while (!todo.empty()) {
    GameObject* o = todo.back();
    todo.pop_back();
    o->setActive(true);
    if (auto* img = o->get<engine::Image>()) img->enabled = true;
    if (auto* t = o->get<engine::Text>()) t->enabled = true;
    for (GameObject* c : o->children()) todo.push_back(c);
  }
}

void bringAbout(GameWorld& g, MenuMoment m) {
  g.frames(2);
  switch (m) {
    case MenuMoment::Plain:
      break;
    case MenuMoment::Promotions:
      showPromotion(g, "promoWeightedPanel");
      showPromotion(g, "promoSimplePanel");
      break;
    case MenuMoment::Settings:
      ASSERT_TRUE(g.press("settingsButton"));
      break;
    case MenuMoment::Controls:
      ASSERT_TRUE(g.press("settingsButton"));
      ASSERT_TRUE(g.press("controlsButton"));
      break;
    case MenuMoment::LayoutEditor:
      ASSERT_TRUE(g.press("settingsButton"));
      ASSERT_TRUE(g.press("layoutButton"));
      break;
    case MenuMoment::StartOver:
      show(g, "newGameSure");
      break;
  }
  g.frame();
}

TEST_P(EveryShape, TheMenuNeverOverlapsItselfWithAnyPanelOpen) {
  const Shape s = GetParam();
  for (MenuMoment m : {MenuMoment::Plain, MenuMoment::Promotions, MenuMoment::Settings, MenuMoment::Controls,
                       MenuMoment::LayoutEditor, MenuMoment::StartOver}) {
    GameWorld g(1, {}, 1, "Menu", sized(s));
    bringAbout(g, m);
    expectClean(g, s, std::to_string(s.w) + "x" + std::to_string(s.h) + " menu moment " + std::to_string(int(m)));
    if (m == MenuMoment::Settings) {  // it closes the panel it opened, so it stays free
      EXPECT_FALSE(game::overlaps(engine::uiRect(*g.scene().find("settingsButton"), g.engine().screenSize()),
                                  engine::uiRect(*g.scene().find("settingsPanel"), g.engine().screenSize())));
    }
  }
}

// The sun of the menu's sky shows whole: no piece of the menu covers it.
TEST_P(EveryShape, TheMenuSunShowsWhole) {
  const Shape s = GetParam();
  GameWorld g(1, {}, 1, "Menu", sized(s));
  g.frames(2);
  const Vec2 screen = g.engine().screenSize();
  GameObject* world = g.scene().findAny("sun");
  GameObject* ui = g.scene().findAny("menuSun");
  ASSERT_TRUE(world || ui);
  const Rect sun = ui ? engine::uiRect(*ui, screen) : onScreen(g, *world);
  for (const char* piece : {"colorChooser", "title", "titleShadow", "newGame", "loadGame", "quitButton",
                            "settingsButton", "promoWeightedPanel", "promoSimplePanel"})
    EXPECT_FALSE(game::overlaps(sun, engine::uiRect(*g.scene().findAny(piece), screen))) << piece;
  for (GameObject* o : g.scene().objects())
    if (o->name() == "titleBlock") {
      EXPECT_FALSE(game::overlaps(sun, engine::uiRect(*o, screen))) << "titleBlock";
    }
}

// Each two-row screen says what it is.
TEST(ScreenLayout, TheInventoryChestAndCraftingScreensNameThemselves) {
  for (auto [moment, screen, words] : {std::tuple{Moment::InventoryAndChest, "ChestInventory", "Chest"},
                                       {Moment::InventoryAndCrafting, "CraftingInventory", "Crafting"},
                                       {Moment::InventoryAndChest, "LongInventory", "Inventory"}}) {
    GameWorld g(1);
    bringAbout(g, moment);
    GameObject* panel = g.scene().findAny(screen);
    ASSERT_TRUE(panel && panel->activeInHierarchy()) << screen;
    bool named = false;
    for (const GameObject* c : panel->children())
      if (const auto* t = c->get<engine::Text>(); t && c->activeSelf() && t->enabled && t->text == words) named = true;
    EXPECT_TRUE(named) << screen << " should say " << words;
  }
}

TEST(ScreenLayout, EverySizeSettingFitsTooWithTheScreensOpen) {
  for (const Shape& s : kShapes)
    for (int setting = 0; setting < game::kUiScaleCount; ++setting)
      for (Moment m : {Moment::InventoryAndChest, Moment::Failed}) {
        GameWorld g(
            1, [setting](engine::Store& st) { game::storeUiScale(st, setting); }, 1, "Staza1", sized(s));
        bringAbout(g, m);
        expectClean(g, s, label(s, 1, m) + " size setting " + std::to_string(setting));
      }
}

// The plan alone, over many more shapes: 4:3 to 21:9 both ways, and the
// window that once cut the bar.
TEST(ScreenLayout, ThePlanFitsEveryShapeFromFourByThreeToTwentyOneByNine) {
  std::vector<Vec2> screens{{500, 700}, {700, 500}};
  for (float aspect : {4.f / 3, 3.f / 2, 16.f / 10, 16.f / 9, 2.f, 21.f / 9})
    for (float shorter : {480.f, 600.f, 720.f, 1080.f, 1440.f}) {
      screens.push_back({std::round(shorter * aspect), shorter});
      screens.push_back({shorter, std::round(shorter * aspect)});
    }
  for (Vec2 screen : screens)
    for (int setting = 0; setting < game::kUiScaleCount; ++setting) {
      const game::HudPlan p = game::planHud(screen, game::uiScaleFactor(setting), {});
      const auto rects = p.playRects();
      for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j)
          EXPECT_FALSE(game::overlaps(rects[i], rects[j]))
              << screen.x << "x" << screen.y << " setting " << setting << ": pieces " << i << " and " << j;
      EXPECT_GE(p.pitch, 48) << screen.x << "x" << screen.y;
    }
}

// The UI grows with the shorter side of the window, so a portrait phone
// and a landscape monitor of the same width class show the same sizes.
TEST(ScreenLayout, TheHudScalesWithTheShorterSide) {
  GameWorld landscape(1, {}, 1, "Staza1", sized({1280, 720}));
  GameWorld portrait(1, {}, 1, "Staza1", sized({720, 1280}));
  GameWorld big(1, {}, 1, "Staza1", sized({2560, 1440}));
  auto jumpSide = [](GameWorld& g) { return engine::uiRect(*g.scene().find("jumpButton"), g.engine().screenSize()).w; };
  EXPECT_FLOAT_EQ(jumpSide(landscape), jumpSide(portrait));
  EXPECT_FLOAT_EQ(jumpSide(big), 2 * jumpSide(landscape));
}

TEST(ScreenLayout, TheUiSizeSettingGrowsAndShrinksTheHud) {
  auto jumpSide = [](int setting) {
    GameWorld g(1, [setting](engine::Store& s) { game::storeUiScale(s, setting); });
    return engine::uiRect(*g.scene().find("jumpButton"), g.engine().screenSize()).w;
  };
  EXPECT_LT(jumpSide(0), jumpSide(1));
  EXPECT_LT(jumpSide(1), jumpSide(2));
}

}  // namespace
