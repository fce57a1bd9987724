#ifdef __EMSCRIPTEN__
#include "platform/BrowserPage.h"

#include <emscripten.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/Engine.h"
#include "platform/Keyboard.h"
#include "platform/Ui.h"

namespace engine::browser {

namespace {

EM_JS(char*, luckyPageQuery, (), {
  const query = location.search.substring(1);
  const length = lengthBytesUTF8(query) + 1;
  const text = _malloc(length);
  stringToUTF8(query, text, length);
  return text;
});

// The page (app/web/pre.js) defines these; a page without them is fine.
EM_JS(void, luckyPageEvent, (const char* name, int value), {
  const handler = Module['luckyPage'] && Module['luckyPage'][UTF8ToString(name)];
  if (handler) handler(value);
});

// Open: the field shows `text` unless the player is typing in it; closed
// (text null): the field goes away.
EM_JS(void, luckyPageKeyboard, (const char* text, int limit), {
  const handler = Module['luckyPage'] && Module['luckyPage']['keyboard'];
  if (handler) handler(text ? UTF8ToString(text) : null, limit);
});

EM_JS(int, luckyPageCovered, (), {
  const handler = Module['luckyPage'] && Module['luckyPage']['covered'];
  return handler && handler() ? 1 : 0;
});

}  // namespace

bool pageCovered() { return luckyPageCovered() != 0; }

void followKeyboard(const ScreenKeyboard& keyboard) {
  if (const KeyboardHandle s = keyboard.active())
    luckyPageKeyboard(s->text().c_str(), s->options().characterLimit);
  else
    luckyPageKeyboard(nullptr, 0);
}

std::string pageQuery() {
  std::unique_ptr<char, decltype(&std::free)> text(luckyPageQuery(), &std::free);
  return text ? std::string(text.get()) : std::string();
}

void saveFilesSoon() { luckyPageEvent("saveFiles", 0); }

void reportFirstFrame() { luckyPageEvent("firstFrame", 0); }

void reportExit(int status) { luckyPageEvent("exit", status); }

}  // namespace engine::browser

// Page automation (the browser test drives the game by touch and must know
// where to touch): one coordinate of a live UI object's rectangle (part 0-3:
// x, y, w, h) or of a world point on the screen (axis 0-1), in the canvas's
// own pixels; NaN when there is no such object or no game yet.
extern "C" {

EMSCRIPTEN_KEEPALIVE double luckyUiRectPart(const char* name, int part) {
  engine::Engine* e = engine::Engine::current();
  engine::GameObject* obj = e && e->hasActiveScene() ? e->scene().find(name) : nullptr;
  if (!obj || !engine::isUiObject(*obj) || part < 0 || part > 3) return std::nan("");
  const engine::Rect r = engine::uiRect(*obj, e->screenSize());
  const float parts[] = {r.x, r.y, r.w, r.h};
  return parts[part];
}

// The page's text field: its whole text after each change, and Enter (done)
// or Escape (cancelled).
EMSCRIPTEN_KEEPALIVE void luckyKeyboardText(const char* text) {
  engine::Engine* e = engine::Engine::current();
  if (const engine::KeyboardHandle s = e ? e->keyboard().active() : nullptr) s->replaceText(text);
}

EMSCRIPTEN_KEEPALIVE void luckyKeyboardFinish(int cancelled) {
  engine::Engine* e = engine::Engine::current();
  if (const engine::KeyboardHandle s = e ? e->keyboard().active() : nullptr)
    s->finish(cancelled ? engine::KeyboardStatus::Canceled : engine::KeyboardStatus::Done);
}

EMSCRIPTEN_KEEPALIVE double luckyWorldToScreenPart(double x, double y, int axis) {
  engine::Engine* e = engine::Engine::current();
  if (!e || !e->hasActiveScene() || axis < 0 || axis > 1) return std::nan("");
  const engine::Vec2 at = e->worldToScreen({float(x), float(y)});
  return axis == 0 ? at.x : at.y;
}

}  // extern "C"

#endif  // __EMSCRIPTEN__
