/*
 * Builds three rows of the settings panel and the two screens that open from them, one for key and
 * pad bindings and one for the touch layout. buildMoreSettings lays out the rows, has each screen
 * built with its behaviour on one of its own objects, then joins them by switches that hide one
 * panel and show another. Buttons inside a screen reach that behaviour through click handlers that
 * look it up at the moment of the click. The screens must exist before the switches are wired,
 * because the closing buttons are looked up by name across the scene.
 */
#include "app/SettingsScreens.h"

#include <string>

#include "app/Art.h"
#include "app/UiBuild.h"
#include "menu/ControlsPanel.h"
#include "menu/LayoutEditor.h"
#include "menu/PanelSwitch.h"
#include "menu/StartHidden.h"
#include "menu/UiSizeButton.h"
#include "platform/Scene.h"

namespace game {

using engine::Action;
using engine::GameObject;
using engine::Scene;
using engine::Vec2;
using namespace ui;

namespace {

constexpr engine::Color kCaption{1, 1, 1, 1};
constexpr engine::Color kOutline{1, 1, 1, 0.16f};  // what the editor shows but cannot move
constexpr float kCaptionWidth = 250;
constexpr float kRowHeight = 40;
// A binding row is the label and then three cells, each with its gap: 170 + 3 * (112 + 8) = 530
// wide.
constexpr float kCell = 112, kCellGap = 8, kLabelWidth = 170;

// The pivot is at the middle of the left edge, so `y` is the row's centre line and every caption
// starts 60 from the panel's left, whatever its length.
void caption(Scene& s, GameObject& panel, const std::string& name, float y, const std::string& words) {
  text(uiObject(s, &panel, name, {0, 0}, {60, y}, {kCaptionWidth, 60}, {0, 0.5f}), words, 36, kCaption,
       engine::TextAlign::Left);
}

// The owner of a handler is found on an ancestor: the screen's behaviour.
template <class B, class... Args>
void clickCallsOn(GameObject& b, GameObject& owner, void (B::*op)(Args...), Args... args) {
  // The handler keeps a reference that can come back null and looks the behaviour up on each
  // click, so a click after the owner is gone does nothing. The arguments are copied now. Their
  // types must match the method's parameters exactly, since Args is deduced from both: a float
  // parameter needs 1.15f, not 1.15.
  b.get<engine::Button>()->onClick.push_back([ref = owner.ref(), op, args...] {
    if (GameObject* o = ref.get())
      if (B* behaviour = o->get<B>()) (behaviour->*op)(args...);
  });
}

void switchTo(GameObject& button, GameObject& from, GameObject& to) {
  auto& sw = button.add<PanelSwitch>();
  sw.hide = &from;
  sw.show = &to;
}

void buildUiSizeRow(Scene& s, GameObject& panel, float y) {
  caption(s, panel, "uiSizeCaption", y, "UI size");
  GameObject& row = uiObject(s, &panel, "uiSizeRow", {1, 0}, {-40, y}, {268, 84}, {1, 0.5f});
  const char* names[] = {"uiSmall", "uiNormal", "uiLarge"};
  const char* labels[] = {"S", "M", "L"};
  for (int i = 0; i < 3; ++i) {
    // Centres fall at 42, 134 and 226, so three buttons 84 wide with gaps of 8 fill the row's 268
    // exactly. The index is also the stored setting, so the order of the names and labels matters.
    GameObject& b = labelButton(s, &row, names[i], {0, 0.5f}, {42.f + 92 * float(i), 0}, {84, 84}, labels[i]);
    b.add<UiSizeButton>().setting = i;
  }
}

// One action's row: its name, two key boxes and a pad box.
GameObject& bindingRow(Scene& s, GameObject& box, GameObject& owner, Action a) {
  const engine::ActionInfo& info = engine::actionInfo(a);
  GameObject& row = uiObject(s, &box, std::string("bindRow") + info.id, {0, 0}, {0, 0},
                             {kLabelWidth + 3 * (kCell + kCellGap), kRowHeight}, {0, 0});
  text(uiObject(s, &row, std::string("bindLabel") + info.id, {0, 0.5f}, {0, 0}, {kLabelWidth, kRowHeight}, {0, 0.5f}),
       info.label, 22, kCaption, engine::TextAlign::Left);
  const char* suffix[] = {"1", "2", "Pad"};
  // The pad slot is the last one and is included; `suffix` needs an entry for each slot up to it.
  for (int slot = 0; slot <= ControlsPanel::kPadSlot; ++slot) {
    // The offset is to the cell's centre: 170 + 8 + 56 = 234 for slot 0, then 354 and 474, the
    // last cell ending at the row's 530.
    GameObject& cell = labelButton(s, &row, std::string("bind") + info.id + suffix[slot], {0, 0.5f},
                                   {kLabelWidth + kCellGap + kCell / 2 + (kCell + kCellGap) * float(slot), 0},
                                   {kCell, kRowHeight}, "-");
    clickCallsOn(cell, owner, &ControlsPanel::pick, a, slot);
  }
  return row;
}

GameObject& buildControlsScreen(Scene& s, GameObject& canvas) {
  const auto& pics = art::pictures();
  const auto& icons = art::menuPictures();
  GameObject& screen = uiObject(s, &canvas, "controlsScreen", {0.5f, 0.5f}, {0, 0}, {0, 0});
  screen.get<engine::RectTransform>()->stretch = true;
  image(screen, nullptr, kDim);  // nothing behind it takes a tap
  GameObject& box = uiObject(s, &screen, "controlsPanel", {0.5f, 0.5f}, {0, 0}, {1160, 640});
  image(box, nullptr, kSolidPanel, false);
  image(uiObject(s, &box, "controlsFrame", {0, 0}, {0, 0}, {0, 0}), pics.panel, kWhite, false)
      .gameObject()
      .get<engine::RectTransform>()
      ->stretch = true;
  auto& panel = box.add<ControlsPanel>();
  text(uiObject(s, &box, "controlsTitle", {0.5f, 0}, {0, 34}, {400, 44}), "KEYS AND PAD", 36);
  panel.hint = &text(uiObject(s, &box, "controlsHint", {0.5f, 0}, {0, 72}, {560, 26}), "", 20, kSoftText).gameObject();
  // Rows go in by action number, so rows[i] belongs to Action(i). The box is passed twice, as the
  // parent and as the owner whose ControlsPanel the cells call.
  for (int i = 0; i < engine::kActionCount; ++i) panel.rows.push_back(&bindingRow(s, box, box, Action(i)));
  GameObject& defaults = labelButton(s, &box, "controlsDefaults", {0.5f, 1}, {-130, -40}, {240, 56}, "DEFAULTS");
  clickCallsOn(defaults, box, &ControlsPanel::resetDefaults);
  button(s, &box, "closeControls", {0.5f, 1}, {130, -40}, {240, 56}, icons.close);
  // Every row was made at {0, 0}, so this has to come after the loop has filled `rows`.
  panel.arrange(2);
  return screen;
}

// Takes no taps, so an outline cannot catch a press meant for a control. The position and the 10
// by 10 size are only starting values.
GameObject& outline(Scene& s, GameObject& editor, const std::string& name) {
  GameObject& o = uiObject(s, &editor, name, {0, 0}, {0, 0}, {10, 10}, {0, 0});
  image(o, art::pictures().panel, kOutline, false);
  return o;
}

GameObject& control(Scene& s, GameObject& editor, const std::string& name, engine::SpritePtr picture,
                    engine::SpritePtr icon) {
  GameObject& c = button(s, &editor, name, {0, 0}, {0, 0}, {100, 100}, std::move(icon));
  // A null picture leaves the button with the sprite it was built with, as for jump and attack;
  // the joystick passes its base here and no icon.
  if (picture) c.get<engine::Image>()->sprite = std::move(picture);
  return c;
}

// A root canvas of its own: it is laid out at the HUD's scale, not the menu's.
GameObject& buildLayoutEditor(Scene& s) {
  const auto& pics = art::pictures();
  GameObject& editor = uiObject(s, nullptr, "layoutEditor", {0.5f, 0.5f}, {0, 0}, {0, 0});
  editor.get<engine::RectTransform>()->stretch = true;
  image(editor, nullptr, {0.08f, 0.1f, 0.14f, 0.92f});
  auto& e = editor.add<LayoutEditor>();
  e.health = &outline(s, editor, "layoutHealth");
  e.levelText = &outline(s, editor, "layoutLevelText");
  e.bar = &outline(s, editor, "layoutBar");
  e.inventoryButton = &outline(s, editor, "layoutInventoryButton");
  e.pause = &outline(s, editor, "layoutPause");
  GameObject& joy = control(s, editor, "layoutJoystick", pics.joystickBase, nullptr);
  // The knob ignores taps, so a press in the middle of the joystick still reaches the joystick's
  // own button.
  image(uiObject(s, &joy, "layoutKnob", {0.5f, 0.5f}, {0, 0}, {45, 45}), pics.joystickKnob, kWhite, false);
  GameObject& jump = control(s, editor, "layoutJump", nullptr, pics.iconJump);
  GameObject& attack = control(s, editor, "layoutAttack", nullptr, pics.iconAttack);
  using Part = LayoutEditor::Part;
  // Hooked to the press rather than the click, so a part is grabbed as soon as the finger goes
  // down and can be dragged in the same touch.
  for (auto [c, which] : {std::pair{&joy, Part::Joystick}, {&jump, Part::Jump}, {&attack, Part::Attack}})
    c->get<engine::Button>()->onDown.push_back([ref = editor.ref(), part = which] {
      if (GameObject* o = ref.get()) o->get<LayoutEditor>()->grab(part);
    });
  e.joystick = &joy;
  e.jump = &jump;
  e.attack = &attack;
  e.eat = &outline(s, editor, "layoutEat");
  e.throwButton = &outline(s, editor, "layoutThrow");
  GameObject& toolbar = uiObject(s, &editor, "layoutToolbar", {0, 0}, {0, 0}, {348, 108}, {0, 0});
  const char* names[] = {"layoutSmaller", "layoutBigger", "layoutReset", "layoutDone"};
  const char* labels[] = {"-", "+", "RESET", "DONE"};
  // Each button is centred in its quarter of the toolbar: 348 / 4 = 87, which leaves 3 between
  // buttons 84 wide.
  for (int i = 0; i < 4; ++i)
    labelButton(s, &toolbar, names[i], {0.125f + 0.25f * float(i), 0.5f}, {0, 0}, {84, 84}, labels[i]);
  // Children are numbered in the order of `names`. The two factors are reciprocals, so one step
  // down matches one step up. Child 3, DONE, gets its action in buildMoreSettings, which knows the
  // panel to return to.
  clickCallsOn(*toolbar.child(0), editor, &LayoutEditor::resize, 1 / 1.15f);
  clickCallsOn(*toolbar.child(1), editor, &LayoutEditor::resize, 1.15f);
  clickCallsOn(*toolbar.child(2), editor, &LayoutEditor::resetLayout);
  // Child 0 of a label button is its text; the two words need a smaller size than the single signs
  // to fit the same width.
  for (int i = 2; i < 4; ++i) toolbar.child(size_t(i))->child(0)->get<engine::Text>()->fontSize = 20;
  e.toolbar = &toolbar;
  e.hint = &text(uiObject(s, &editor, "layoutHint", {0, 0}, {0, 0}, {348, 108}, {0, 0}),
                 "Drag to move, - and + to resize", 20, kSoftText)
                .gameObject();
  return editor;
}

}  // namespace

void buildMoreSettings(Scene& s, GameObject& canvas, GameObject& box, float firstRowY, float rowPitch) {
  buildUiSizeRow(s, box, firstRowY);
  caption(s, box, "controlsCaption", firstRowY + rowPitch, "Keys and pad");
  GameObject& change =
      labelButton(s, &box, "controlsButton", {1, 0}, {-170, firstRowY + rowPitch}, {250, 84}, "CHANGE");
  caption(s, box, "layoutCaption", firstRowY + 2 * rowPitch, "Touch layout");
  GameObject& edit = labelButton(s, &box, "layoutButton", {1, 0}, {-170, firstRowY + 2 * rowPitch}, {250, 84}, "EDIT");
  GameObject& controls = buildControlsScreen(s, canvas);
  GameObject& editor = buildLayoutEditor(s);
  switchTo(change, box, controls);
  // The lookup is dereferenced unchecked, so this name must stay the same as the one given in
  // buildControlsScreen, and likewise "layoutDone" in buildLayoutEditor.
  switchTo(*s.findAny("closeControls"), controls, box);
  // Esc (the pause key) goes back from either screen; a box waiting for a key takes Esc first.
  for (const char* back : {"closeControls", "layoutDone"})
    s.findAny(back)->get<engine::Button>()->shortcut = engine::VirtualButton::Pause;
  switchTo(edit, box, editor);
  switchTo(*s.findAny("layoutDone"), editor, box);
  s.create("boxs").add<StartHidden>().panels = {&controls, &editor};
}

}  // namespace game
