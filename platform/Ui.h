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

// Screen-space layout. Units are pixels of a 1280x720 reference canvas
// that scales with the window's height. The element's pivot sits at
// `anchor` (fraction of the parent rect, origin top-left) plus `offset`.
class RectTransform : public Copyable<RectTransform> {
 public:
  static constexpr float kReferenceHeight = 720;
  Vec2 anchor{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 offset{0, 0};
  Vec2 size{100, 100};
  bool stretch = false;  // fill the parent rect (a canvas or a full-screen cover)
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

// Screen rect of a UI object, walking up its RectTransform parents.
Rect uiRect(const GameObject& obj, Vec2 screen);
// The same when the parent's rect is already known (tree walks use this,
// so a pass over the UI stays linear in its size).
Rect uiRectIn(const GameObject& obj, Rect parent, Vec2 screen);
bool isUiObject(const GameObject& obj);
// The nearest ancestor-or-self carrying a Button.
GameObject* buttonOf(GameObject* obj);

}  // namespace engine
