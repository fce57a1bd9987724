/*
 * Computes where the main menu's pieces go for a screen size and applies the result to the scene
 * objects. planMenu() is the calculating half: it chooses a wide or a tall arrangement, limits the
 * scale so that it fits, then sets the rects in canvas units. The scale is settled before the
 * rects, since they are measured on the canvas it gives. layOut() is the applying half, run when
 * the settings are reloaded and when update() sees a new screen size.
 */
#include "menu/MenuLayout.h"

#include <algorithm>

#include "menu/ControlsPanel.h"
#include "menu/UiSettings.h"
#include "platform/Engine.h"
#include "platform/Ui.h"
#include "world/HudPlan.h"

namespace game {

using engine::GameObject;
using engine::Rect;
using engine::Vec2;

namespace {

constexpr float kMargin = 16;
constexpr float kQuit = 84, kSettings = 100, kBlock = 84, kSun = 108;
constexpr Vec2 kButton{380, 100}, kChooser{340, 300}, kPromoWeighted{300, 230}, kPromoSimple{300, 170};
constexpr Vec2 kSettingsPanel{620, 640};
constexpr Vec2 kControlsWide{1160, 640}, kControlsTall{620, 1000};
// The least canvas each arrangement needs (modal panels included).
constexpr Vec2 kNeedWide{1192, 680}, kNeedTall{720, 1212};

Rect at(float x, float y, Vec2 size) { return {x, y, size.x, size.y}; }
Rect centredIn(Vec2 canvas, Vec2 size) { return at((canvas.x - size.x) / 2, (canvas.y - size.y) / 2, size); }

// Title row at the top, then chooser | buttons | promotions.
void planWide(MenuPlan& p) {
  const float cx = p.canvas.x / 2, titleTop = 40, titleW = 700, titleH = 120;
  p.titleFont = 104;
  p.title = {cx - titleW / 2, titleTop, titleW, titleH};
  p.blockLeft = {cx - titleW / 2 - 24 - kBlock, titleTop + (titleH - kBlock) / 2, kBlock, kBlock};
  p.blockRight = {cx + titleW / 2 + 24, titleTop + (titleH - kBlock) / 2, kBlock, kBlock};
  // The three columns span 1100 units about the middle: 340 of chooser, a gap of 40, 380 of
  // buttons, another 40, and 300 of promotions.
  const float top = titleTop + titleH + 36, left = cx - 550;
  p.chooser = at(left, top, kChooser);
  p.newGame = at(left + kChooser.x + 40, top + 40, kButton);
  p.loadGame = at(left + kChooser.x + 40, top + 160, kButton);
  p.promoWeighted = at(left + 800, top, kPromoWeighted);
  p.promoSimple = at(left + 800, top + kPromoWeighted.y + 16, kPromoSimple);
  p.controlsPanel = centredIn(p.canvas, kControlsWide);
}

// Title, buttons, chooser, then the two promotions side by side.
void planTall(MenuPlan& p) {
  // titleTop is 16 + 84 + 24 = 124, below the quit button. The rows underneath have fixed tops, so
  // a title taller than 130 would run into the first button at 254.
  const float cx = p.canvas.x / 2, titleTop = kMargin + kQuit + 24, titleW = 480, titleH = 90, block = 64;
  p.portrait = true;
  p.titleFont = 72;
  p.title = {cx - titleW / 2, titleTop, titleW, titleH};
  p.blockLeft = {cx - titleW / 2 - 12 - block, titleTop + (titleH - block) / 2, block, block};
  p.blockRight = {cx + titleW / 2 + 12, titleTop + (titleH - block) / 2, block, block};
  p.newGame = at(cx - kButton.x / 2, 254, kButton);
  p.loadGame = at(cx - kButton.x / 2, 374, kButton);
  p.chooser = at(cx - kChooser.x / 2, 514, kChooser);
  // The promotions end at 854 + 230 = 1084. On the least canvas height, 1212, the settings button
  // starts at 1212 - 116 = 1096, so moving them down by more than 12 means raising kNeedTall too.
  p.promoWeighted = at(cx - 312, 854, kPromoWeighted);
  p.promoSimple = at(cx + 12, 854, kPromoSimple);
  p.controlsPanel = centredIn(p.canvas, kControlsTall);
}

void place(GameObject* o, const Rect& r) { engine::placeInParent(o, r); }

void setFont(GameObject* o, float size) {
  if (auto* t = o ? o->get<engine::Text>() : nullptr) t->fontSize = size;
}

}  // namespace

std::vector<Rect> MenuPlan::screenRects() const {
  return {sun,     quit,     settingsButton, title,         blockLeft,  blockRight,
          newGame, loadGame, chooser,        promoWeighted, promoSimple};
}

MenuPlan planMenu(Vec2 screen, float wantedScale) {
  MenuPlan p;
  // A square screen counts as wide.
  const bool tall = screen.y > screen.x;
  const Vec2 need = tall ? kNeedTall : kNeedWide;
  const Vec2 full = engine::uiCanvasSize(screen, 1);
  // The wanted scale is an upper bound. With a full canvas of 1280 x 720 the wide arrangement
  // allows min(1280 / 1192, 720 / 680), about 1.059, so a wish of 1.25 is cut to that and a wish
  // of 1 is kept.
  p.canvasScale = std::min({wantedScale, full.x / need.x, full.y / need.y});
  p.canvas = engine::uiCanvasSize(screen, p.canvasScale);
  p.quit = {p.canvas.x - kMargin - kQuit, kMargin, kQuit, kQuit};
  p.settingsButton = {kMargin, p.canvas.y - kMargin - kSettings, kSettings, kSettings};
  p.settingsPanel = centredIn(p.canvas, kSettingsPanel);
  p.sun = {kMargin, kMargin, kSun, kSun};  // the corner left of the title, free at any shape
  if (tall)
    planTall(p);
  else
    planWide(p);
  return p;
}

void MenuLayout::awake() { reloadSettings(); }

// Needed after the stored UI scale changes: update() watches the screen size alone, and layOut()
// works from the cached uiScale_.
void MenuLayout::reloadSettings() {
  uiScale_ = storedUiScale(engine().store());
  layOut();
}

void MenuLayout::update() {
  if (engine().screenSize() != laidOutFor_) layOut();
}

void MenuLayout::layOut() {
  laidOutFor_ = engine().screenSize();
  plan_ = planMenu(laidOutFor_, uiScaleFactor(uiScale_));
  if (auto* rt = gameObject().get<engine::RectTransform>()) rt->canvasScale = plan_.canvasScale;
  place(sun.get(), plan_.sun);
  place(title.get(), plan_.title);
  // Grows with the font: 72 / 18 gives 4 units in the tall arrangement, 104 / 18 about 5.8 in the
  // wide one.
  const float drop = plan_.titleFont / 18;  // the shadow sits just below and right
  place(titleShadow.get(), {plan_.title.x + drop, plan_.title.y + drop, plan_.title.w, plan_.title.h});
  setFont(title.get(), plan_.titleFont);
  setFont(titleShadow.get(), plan_.titleFont);
  place(blockLeft.get(), plan_.blockLeft);
  place(blockRight.get(), plan_.blockRight);
  place(newGame.get(), plan_.newGame);
  place(loadGame.get(), plan_.loadGame);
  place(chooser.get(), plan_.chooser);
  place(settingsButton.get(), plan_.settingsButton);
  place(quit.get(), plan_.quit);
  place(promoWeighted.get(), plan_.promoWeighted);
  place(promoSimple.get(), plan_.promoSimple);
  place(settingsPanel.get(), plan_.settingsPanel);
  place(controlsPanel.get(), plan_.controlsPanel);
  // Comes after the panel is placed, because arrange() centres its rows by the panel's own width.
  if (GameObject* c = controlsPanel.get())
    if (auto* panel = c->get<ControlsPanel>()) panel->arrange(plan_.portrait ? 1 : 2);
}

}  // namespace game
