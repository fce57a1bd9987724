/*
 * Turns RectTransforms into screen rects, and touches and shortcut keys into calls on Buttons.
 * process() is the per-frame path: new touches are hit-tested, claimed and captured, ended ones
 * are released to the button that captured them, then hover moves and shortcuts click. Hit testing
 * carries rects down the tree, while events climb from the hit object to its nearest Button.
 * hover_ and captures_ last from one call to the next, and hold ObjectRefs because handlers may
 * destroy objects.
 */
#include "platform/Ui.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Scene.h"

namespace engine {

bool isUiObject(const GameObject& obj) { return obj.get<RectTransform>() != nullptr; }

// Zero anchor and pivot make `offset` the top-left corner itself. `stretch` is left alone, and
// while it is set uiRectIn ignores these four values.
void placeInParent(GameObject* obj, const Rect& r) {
  RectTransform* rt = obj ? obj->get<RectTransform>() : nullptr;
  if (!rt) return;
  rt->anchor = {0, 0};
  rt->pivot = {0, 0};
  rt->offset = {r.x, r.y};
  rt->size = {r.w, r.h};
}

// Only the icon's size changes; its anchor, pivot and offset stay. A height of 40 with a share of
// 0.5 gives a 20 by 20 icon.
void placeWithIcon(GameObject* obj, const Rect& r, float iconShare) {
  placeInParent(obj, r);
  GameObject* icon = obj ? obj->child(0) : nullptr;
  if (!icon || icon->get<Button>()) return;
  if (RectTransform* rt = icon->get<RectTransform>()) rt->size = {r.h * iconShare, r.h * iconShare};
}

Rect uiRect(const GameObject& obj, Vec2 screen) {
  GameObject* p = obj.parent();
  Rect parent = p && isUiObject(*p) ? uiRect(*p, screen) : Rect{0, 0, screen.x, screen.y};
  return uiRectIn(obj, parent, screen);
}

// 1920x1080 at scale 1 gives 1080 / 720 = 1.5, and so does 1080x1920.
float uiUnit(Vec2 screen, float canvasScale) {
  return std::min(screen.x, screen.y) / RectTransform::kReferenceHeight * canvasScale;
}

// Only the topmost UI ancestor's canvasScale counts; one set on a nested object has no effect
// here.
float uiUnit(const GameObject& obj, Vec2 screen) {
  const GameObject* root = &obj;
  while (root->parent() && isUiObject(*root->parent())) root = root->parent();
  const RectTransform* rt = root->get<RectTransform>();
  return uiUnit(screen, rt ? rt->canvasScale : 1);
}

Vec2 uiCanvasSize(Vec2 screen, float canvasScale) {
  const float k = uiUnit(screen, canvasScale);
  return k > 0 ? Vec2{screen.x / k, screen.y / k} : Vec2{};
}

Rect uiRectIn(const GameObject& obj, Rect parent, Vec2 screen) {
  const RectTransform* rt = obj.get<RectTransform>();
  if (!rt || rt->stretch) return parent;
  return uiRectIn(obj, parent, uiUnit(obj, screen));
}

// With k = 1, a centred 100x100 object in a 1280x720 parent has its pivot at (640, 360) and its
// corner at (590, 310). Only the object's own scale is applied to its size: a scaled parent moves
// its children's anchor points but does not resize them.
Rect uiRectIn(const GameObject& obj, Rect parent, float k) {
  const RectTransform* rt = obj.get<RectTransform>();
  if (!rt || rt->stretch) return parent;
  // The object's own scale shrinks the rect towards its pivot (health bars).
  Vec2 sc = obj.localScale();
  float w = rt->size.x * k * sc.x, h = rt->size.y * k * sc.y;
  float px = parent.x + rt->anchor.x * parent.w + rt->offset.x * k;
  float py = parent.y + rt->anchor.y * parent.h + rt->offset.y * k;
  return {px - rt->pivot.x * w, py - rt->pivot.y * h, w, h};
}

GameObject* buttonOf(GameObject* obj) {
  for (GameObject* o = obj; o; o = o->parent())
    if (o->get<Button>()) return o;
  return nullptr;
}

namespace {
bool isRaycastTarget(const GameObject& o) {
  if (auto* img = o.get<Image>(); img && img->enabled && img->raycastTarget) return true;
  if (auto* txt = o.get<Text>(); txt && txt->enabled && txt->raycastTarget) return true;
  return false;
}
void collectShortcutButtons(GameObject& o, const Input& input, std::vector<ObjectRef>& out) {
  if (!o.activeSelf() || !o.alive()) return;
  // Count marks "no shortcut", so it is ruled out before buttonDown is asked.
  if (auto* b = o.get<Button>(); b && b->interactable && b->shortcut != VirtualButton::Count &&
                                 input.buttonDown(b->shortcut))
    out.push_back(o.ref());
  for (auto* c : o.children()) collectShortcutButtons(*c, input, out);
}
bool anyShortcutDown(const Input& input) {
  for (int b = 0; b < int(VirtualButton::Count); ++b)
    if (input.buttonDown(VirtualButton(b))) return true;
  return false;
}
void collectHits(GameObject& o, Rect parent, Vec2 p, Vec2 screen, GameObject*& top) {
  if (!o.activeSelf() || !o.alive()) return;
  Rect r = uiRectIn(o, parent, screen);
  // Each later match replaces `top`, so a child beats its parent and a later sibling an earlier
  // one. Children are tested even when the point is outside their parent's rect.
  if (isRaycastTarget(o) && r.contains(p)) top = &o;
  for (auto* c : o.children()) collectHits(*c, r, p, screen, top);
}
template <class F>
void eachHandler(GameObject& target, F&& f) {
  auto behaviours = target.behaviours();
  for (auto* b : behaviours)
    if (b->enabled && b->awoken()) f(*b);
}
void callAll(const std::vector<std::function<void()>>& fns) {
  auto copy = fns;  // a handler may change the list
  for (auto& f : copy) f();
}
}  // namespace

GameObject* UiSystem::hitTest(Scene& scene, Vec2 p, Vec2 screen) const {
  GameObject* top = nullptr;
  scene.uiRoots().forEach([&](const PassList<GameObject>::Entry& e) {
    GameObject& o = *e.object;
    if (!o.parent() && o.alive()) collectHits(o, {0, 0, screen.x, screen.y}, p, screen, top);
  });
  return top;
}

// The target must carry the Button itself, as no parent is searched. The ref is taken before the
// callbacks, since one of them may destroy the object and its behaviours must then not be called.
void UiSystem::pointerDown(GameObject& t) {
  auto* b = t.get<Button>();
  if (!b || !b->interactable) return;
  b->pressed = true;
  ObjectRef ref = t.ref();
  callAll(b->onDown);
  if (ref.get()) eachHandler(t, [](BehaviourBase& h) { h.onPointerDown(); });
}

// A button that stopped being interactable while held still has `pressed` cleared and its up
// handlers run; only the click is withheld.
void UiSystem::pointerUp(GameObject& t, bool click) {
  auto* b = t.get<Button>();
  if (!b) return;
  b->pressed = false;
  ObjectRef ref = t.ref();
  callAll(b->onUp);
  if (ref.get()) eachHandler(t, [](BehaviourBase& h) { h.onPointerUp(); });
  if (!click || !b->interactable || !ref.get()) return;
  callAll(b->onClick);
  if (ref.get()) eachHandler(t, [](BehaviourBase& h) { h.onClick(); });
}

// Unlike a press, hover is tracked on non-interactable buttons too.
void UiSystem::pointerEnter(GameObject& t) {
  auto* b = t.get<Button>();
  if (!b) return;
  b->over = true;
  ObjectRef ref = t.ref();
  callAll(b->onEnter);
  if (ref.get()) eachHandler(t, [](BehaviourBase& h) { h.onPointerEnter(); });
}

void UiSystem::pointerExit(GameObject& t) {
  auto* b = t.get<Button>();
  if (!b) return;
  b->over = false;
  ObjectRef ref = t.ref();
  callAll(b->onExit);
  if (ref.get()) eachHandler(t, [](BehaviourBase& h) { h.onPointerExit(); });
}

bool UiSystem::capturingFinger(const GameObject& target, int& finger) const {
  for (const auto& c : captures_)
    if (c.target.get() == &target) {
      finger = c.finger;
      return true;
    }
  return false;
}

// Staying on the same button raises nothing. Exit handlers run while hover_ still names the old
// button, enter handlers once it names the new one.
void UiSystem::hoverTo(GameObject* target) {
  GameObject* old = hover_.get();
  if (old == target) return;
  if (old) pointerExit(*old);
  hover_ = target ? target->ref() : ObjectRef{};
  if (target) pointerEnter(*target);
}

// Runs no exit or up handlers, and leaves the buttons' `over` and `pressed` flags as they are.
void UiSystem::reset() {
  hover_ = {};
  captures_.clear();
}

void UiSystem::process(Scene& scene, Input& input, Vec2 screen) {
  auto touches = input.allTouches();
  for (const auto& t : touches) {
    if (t.phase == TouchPhase::Began) {
      GameObject* hit = hitTest(scene, t.position, screen);
      if (!hit) continue;
      // Claimed even when no Button is found, so a plain panel also keeps the touch from the
      // world.
      input.claimForUi(t.fingerId);
      if (GameObject* target = buttonOf(hit)) {
        captures_.push_back({t.fingerId, target->ref()});
        // Entering here, not at the end of the frame, lets a button get its enter before its down.
        if (t.fingerId == input.pointerFinger() && hover_.get() != target) {
          if (GameObject* old = hover_.get()) pointerExit(*old);
          hover_ = target->ref();
          pointerEnter(*target);
        }
        if (target->alive()) pointerDown(*target);
      }
    }
  }
  for (const auto& t : touches) {
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) continue;
    auto it = std::find_if(captures_.begin(), captures_.end(), [&](const Capture& c) { return c.finger == t.fingerId; });
    if (it == captures_.end()) continue;
    GameObject* target = it->target.get();
    // Erased before the handlers run, so capturingFinger no longer reports this finger to them.
    captures_.erase(it);
    if (!target) continue;
    // Pressing A, sliding to B and releasing gives A an up without a click, and B neither. A
    // cancelled touch never clicks.
    bool click = t.phase == TouchPhase::Ended && buttonOf(hitTest(scene, t.position, screen)) == target;
    pointerUp(*target, click);
  }
  // Hover follows the primary pointer.
  hoverTo(buttonOf(hitTest(scene, input.pointerPosition(), screen)));
  clickShortcuts(scene, input);
}

void UiSystem::clickShortcuts(Scene& scene, const Input& input) {
  if (!anyShortcutDown(input)) return;  // most frames: no walk at all
  // Collected first: a click may show or hide other buttons.
  std::vector<ObjectRef> hit;
  for (auto* o : scene.objects())
    if (!o->parent() && isUiObject(*o) && o->alive()) collectShortcutButtons(*o, input, hit);
  // A button destroyed by an earlier click is skipped. Shortcuts send the click alone: no down or
  // up, and `pressed` is untouched.
  for (const ObjectRef& ref : hit) {
    GameObject* b = ref.get();
    if (!b) continue;
    callAll(b->get<Button>()->onClick);
    if (ref.get()) eachHandler(*b, [](BehaviourBase& h) { h.onClick(); });
  }
}

}  // namespace engine
