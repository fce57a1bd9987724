#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/RenderBackend.h"

namespace engine {

class Engine;
class Input;
class Scene;

// Screen-space layout. Units are reference pixels: the shorter side of the
// picture is 720 of them (1280x720 landscape, 720x1280 portrait), times the
// scale of the root canvas. The element's pivot sits at `anchor` (fraction
// of the parent rect, origin top-left) plus `offset`.
class RectTransform : public Copyable<RectTransform> {
 public:
  static constexpr float kReferenceHeight = 720;  // reference pixels along the shorter side
  Vec2 anchor{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 offset{0, 0};
  Vec2 size{100, 100};
  bool stretch = false;  // fill the parent rect (a canvas or a full-screen cover)
  // On a root canvas: grows or shrinks everything it holds (the UI size setting).
  float canvasScale = 1;
};

class Image : public Copyable<Image> {
 public:
  SpritePtr sprite;  // none: a flat panel of `color`
  Color color{};
  bool raycastTarget = true;
  bool preserveAspect = false;
};

class Text : public Copyable<Text> {
 public:
  std::string text;
  float fontSize = 28;  // reference pixels
  Color color{};
  TextAlign align = TextAlign::Center;
  bool raycastTarget = false;
  Color outline{0, 0, 0, 0};  // a dark rim keeps text readable on any background; alpha 0: none
};

// Makes its object a pointer target: the topmost raycast target under a
// pointer passes events up to the nearest Button.
class Button : public Copyable<Button> {
 public:
  std::vector<std::function<void()>> onClick, onDown, onUp, onEnter, onExit;
  bool interactable = true;
  // A key or pad button that clicks it while it is shown (Count: none).
  VirtualButton shortcut = VirtualButton::Count;
  bool over = false;     // a pointer is over it
  bool pressed = false;  // a pointer went down on it and is still held
};

// Routes pointer events to UI elements: hit testing is topmost-first in
// draw order (later siblings on top), and a touch that lands on the UI
// is claimed so the world never sees it.
class UiSystem {
 public:
  void process(Scene& scene, Input& input, Vec2 screen);
  // Element-level pointer actions (used by scripts and by process()).
  void pointerDown(GameObject& target);
  void pointerUp(GameObject& target, bool click);
  void pointerEnter(GameObject& target);
  void pointerExit(GameObject& target);
  GameObject* hitTest(Scene& scene, Vec2 point, Vec2 screen) const;
  // Moves the primary pointer's hover to `target` (exit old, enter new).
  void hoverTo(GameObject* target);
  // The finger holding `target` since it went down on it, if any.
  bool capturingFinger(const GameObject& target, int& finger) const;
  void reset();

 private:
  // Clicks every shown button whose shortcut went down this frame.
  void clickShortcuts(Scene& scene, const Input& input);

  struct Capture {
    int finger;
    ObjectRef target;
  };
  ObjectRef hover_;
  std::vector<Capture> captures_;
};

// Screen pixels per reference pixel on a `screen`-sized picture.
float uiUnit(Vec2 screen, float canvasScale = 1);
// The same for one UI object: its root canvas's scale applies.
float uiUnit(const GameObject& obj, Vec2 screen);
// The size of the canvas in reference pixels.
Vec2 uiCanvasSize(Vec2 screen, float canvasScale = 1);

// Screen rect of a UI object, walking up its RectTransform parents.
Rect uiRect(const GameObject& obj, Vec2 screen);
// The same when the parent's rect is already known (tree walks use this,
// so a pass over the UI stays linear in its size).
Rect uiRectIn(const GameObject& obj, Rect parent, Vec2 screen);
// And with the unit of its root canvas known too (uiUnit(obj, screen)).
Rect uiRectIn(const GameObject& obj, Rect parent, float unit);
bool isUiObject(const GameObject& obj);
// Puts a UI object (null: nothing) at `r`: its top-left corner and size in
// reference pixels of its parent's rect.
void placeInParent(GameObject* obj, const Rect& r);
// The same, and its picture (child 0, unless that is a button) square at
// `iconShare` of its height.
void placeWithIcon(GameObject* obj, const Rect& r, float iconShare);
// The nearest ancestor-or-self carrying a Button.
GameObject* buttonOf(GameObject* obj);

}  // namespace engine
