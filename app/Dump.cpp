/*
 * Writes the state of the running scene as text, one JSON object per line. A snapshot walks the
 * scene's objects twice, first for template copies and the player, then for the addressed UI, and
 * closes with one state line. The line builders gather fields in a small JSON writer that keeps
 * the order of the calls, while the number and string formatters make each value valid JSON.
 * Outside the menu, a snapshot also takes the list of started sounds from the engine, so taking an
 * extra one changes what the next one reports.
 */
#include "app/Dump.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "inventory/chest.h"
#include "inventory/craftInventoryUI.h"
#include "inventory/inventoryUI.h"
#include "nature/Animal.h"
#include "nature/Crop.h"
#include "nature/egg.h"
#include "platform/Engine.h"
#include "platform/NumberText.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/Ui.h"
#include "player/stick.h"
#include "world/LuckyBlock.h"
#include "world/SavedState.h"
#include "world/display.h"

namespace game {

namespace {

constexpr double kDecimals = 10000;   // four decimal places
constexpr double kExactAbove = 1e15;  // doubles there have no fraction left to round
// stateLine chooses the menu's form of the line by this name, so it must equal the name the menu
// scene is created with.
constexpr const char* kMenuSceneName = "Menu";

// "[a,b,c]" from items that are JSON already.
std::string jsonList(const std::vector<std::string>& items) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) {
    // The comma goes before each item but the first, so an empty list comes out as "[]".
    if (i) out += ',';
    out += items[i];
  }
  out += ']';
  return out;
}

// Builds one JSON object, keys in the order they are added.
class JsonFields {
 public:
  JsonFields& text(const char* key, std::string_view v) { return raw(key, jsonString(v)); }
  JsonFields& number(const char* key, double v) { return raw(key, formatNumber(v)); }
  JsonFields& integer(const char* key, long long v) { return raw(key, std::to_string(v)); }
  JsonFields& flag(const char* key, bool v) { return raw(key, v ? "true" : "false"); }
  JsonFields& numbers(const char* key, std::initializer_list<double> vs) {
    std::vector<std::string> items;
    for (double v : vs) items.push_back(formatNumber(v));
    return raw(key, jsonList(items));
  }
  // The other adders end here. The key is not escaped and the value is not checked, so pass a
  // plain key and finished JSON. A key added twice would appear twice.
  JsonFields& raw(const char* key, const std::string& json) {
    body_ += (body_.empty() ? "\"" : ",\"") + std::string(key) + "\":" + json;
    return *this;
  }
  std::string str() const { return "{" + body_ + "}"; }

 private:
  std::string body_;
};

// Length of the well-formed UTF-8 sequence starting at s[i], or 0.
size_t utf8SequenceLength(std::string_view s, size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  // The lead byte gives the length: 0xE2 announces 3 bytes. Continuation bytes, 0x80 to 0xBF,
  // cannot start a sequence and give 0.
  const size_t len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  // The length test also keeps the loop below from reading past the end when the text stops inside
  // a sequence.
  if (len == 0 || lead >= 0xF5 || i + len > s.size()) return 0;
  // The shift keeps just the payload bits of the lead byte: for 3 bytes the mask is 0x0F, so 0xE2
  // leaves 2.
  uint32_t cp = lead & (0x7Fu >> len);
  for (size_t k = 1; k < len; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    // Each further byte adds six bits. For E2 82 AC the value goes from 0x2 to 0x82 to 0x20AC, the
    // euro sign.
    cp = cp << 6 | (c & 0x3Fu);
  }
  static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};  // shorter forms are overlong
  // C0 AF decodes to 0x2F, below the 0x80 that two bytes must reach, and is refused. Values from
  // 0xD800 to 0xDFFF are surrogates, which UTF-8 may not carry.
  if (cp < kSmallest[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

bool endsWith(const std::string& s, std::string_view tail) { return s.ends_with(tail); }

// Null when there is no main camera or it carries no display, so callers must test the result.
display* worldManager(const engine::Scene& scene) {
  engine::GameObject* cam = scene.mainCamera();
  return cam ? cam->get<display>() : nullptr;
}

// Animals, crops and eggs: whether they walk and where, ripe, armed.
void addNatureFields(JsonFields& f, const engine::GameObject& o) {
  // A missing component adds no key at all, so the keys on a line also tell what kind of object it
  // is.
  if (auto* animal = o.get<Animal>()) f.flag("go", animal->go).integer("dir", animal->dir);
  if (auto* crop = o.get<Crop>()) f.flag("grow", crop->grow);
  if (auto* e = o.get<egg>()) f.flag("armed", e->razbijanje);
}

std::string objectLine(const engine::GameObject& o, const engine::GameObject* blocksFolder) {
  JsonFields f;
  engine::Vec3 p = o.position();
  f.text("name", o.name()).text("tag", o.tag()).number("x", p.x).number("y", p.y);
  f.number("scaleX", o.lossyScale().x).flag("active", o.activeInHierarchy());
  // True only for a direct child of the folder; without a folder it is false rather than left out.
  f.flag("folder", blocksFolder && o.parent() == blocksFolder);
  if (auto* lucky = o.get<LuckyBlock>()) f.integer("lucky", lucky->luckyNumber);
  if (engine::GameObject* first = o.child(0))
    if (auto* sign = first->get<engine::TextMesh>()) f.text("text", sign->text);
  if (auto* box = o.get<chest>()) f.text("slots", encodeSlots(box->itemName, box->itemValue, box->itemIndex));
  addNatureFields(f, o);
  if (auto* player = o.get<stick>()) {
    const auto* look = o.get<engine::SpriteRenderer>();
    const engine::Color tint = look ? look->color : engine::Color{};
    f.flag("attack", player->attack).numbers("color", {tint.r, tint.g, tint.b});
  }
  // Only dynamic bodies get vx and vy, so a missing speed is not the same as a speed of zero.
  if (auto* body = o.get<engine::Rigidbody>(); body && body->type == engine::BodyType::Dynamic)
    f.number("vx", body->velocity().x).number("vy", body->velocity().y);
  return f.str();
}

// UI objects a script or a test addresses: everything pressable, plus the
// screens and the pieces of the HUD that show the game's state.
constexpr std::string_view kNamedUi[] = {
    "LongInventory", "ChestInventory", "CraftingInventory", "inventoryBar", "invSelect",     "movingIndicator",
    "healthBar",     "levelText",      "levelCompletedUI",  "timeText",     "levelFailedUI", "Loading",
    "settingsPanel", "colorSwatch",    "controlsScreen",    "layoutEditor", "newGameSure",   "readOnlyNotice",
    "editorStatus",  "progressText",    "toolName",          "outcomePanel", "outcomeText",   "levelsPanel",
};

// A button counts whatever it is called, so a new one shows up by itself; other UI needs its exact
// name in the list above.
bool isNamedUi(const engine::GameObject& o) {
  if (o.get<engine::Button>()) return true;
  for (std::string_view name : kNamedUi)
    if (o.name() == name) return true;
  return false;
}

// The item index whose picture a slot or recipe button shows (-1: blank).
int pictureIndex(const display& d, const engine::SpritePtr& sprite) {
  // Tested before the search so that a blank slot reads -1 even if some item were drawn with the
  // blank picture.
  if (!sprite || sprite == d.blankTrans) return -1;
  for (size_t i = 0; i < d.items.size(); ++i)
    if (const engine::GameObject* item = d.items[i])
      if (auto* sr = item->get<engine::SpriteRenderer>(); sr && sr->sprite == sprite) return int(i);
  return -1;
}

// A craftInventoryUI is enough by itself, while an inventoryUI counts only on a chest slot or on
// one of the display's short buttons.
bool isStackButton(const display* d, const engine::GameObject& o) {
  if (o.get<craftInventoryUI>()) return true;
  if (!o.get<inventoryUI>() || !d) return false;
  if (isChestSlotButton(o)) return true;
  for (const engine::ObjectRef& b : d->inventoryShortButtons)
    if (b.get() == &o) return true;
  return false;
}

// Its own text, or for a button the label it carries.
const engine::Text* textOf(const engine::GameObject& o) {
  if (auto* t = o.get<engine::Text>()) return t;
  // Stops a panel without text of its own from reporting the text of a child as if it were its
  // own.
  if (!o.get<engine::Button>()) return nullptr;
  for (const engine::GameObject* c : o.children())
    if (auto* t = c->get<engine::Text>()) return t;
  return nullptr;
}

std::string uiLine(const engine::GameObject& o, const display* d, engine::Vec2 screen) {
  JsonFields f;
  const engine::Rect r = engine::uiRect(o, screen);
  f.text("ui", o.name()).flag("active", o.activeInHierarchy()).numbers("rect", {r.x, r.y, r.w, r.h});
  // Relies on the order of the children: 0 is the picture, 1 the count. These lines end early and
  // carry picture and alpha but no color.
  if (isStackButton(d, o)) {
    const engine::GameObject* pic = o.child(0);
    const engine::GameObject* count = o.child(1);
    const engine::Image* img = pic ? pic->get<engine::Image>() : nullptr;
    const engine::Text* label = count ? count->get<engine::Text>() : nullptr;
    f.integer("picture", img ? pictureIndex(*d, img->sprite) : -1);
    f.text("text", label ? label->text : "").number("alpha", img ? img->color.a : 0);
    return f.str();
  }
  if (const engine::Text* t = textOf(o)) f.text("text", t->text);
  if (auto* img = o.get<engine::Image>())
    f.number("alpha", img->color.a).numbers("color", {img->color.r, img->color.g, img->color.b});
  return f.str();
}

// Without a display the same keys are written with zero, false or empty text, so a reader finds
// them in either case.
void addWorldState(JsonFields& f, const display* d) {
  const engine::GameObject* textObj = d ? d->levelText.get() : nullptr;
  const engine::Text* levelText = textObj ? textObj->get<engine::Text>() : nullptr;
  const engine::GameObject* failed = d ? d->levelFailedUI.get() : nullptr;
  f.integer("globalLevel", d ? d->globalLevel : 0);
  f.text("levelText", levelText ? levelText->text : "");
  f.integer("luckyCountLevel", d ? d->luckyCountLevel : 0);
  f.integer("luckyDestroyed", d ? d->luckyDestroyed : 0);
  f.flag("levelFinished", d && d->levelFinished);
  // The failure is read from the panel's own switch, not from a field of the display.
  f.flag("levelFailed", failed && failed->activeSelf());
  f.number("scoreTimer", d ? d->scoreTimer : 0);
}

// Where the main camera is and the world rectangle the screen shows.
void addView(JsonFields& f, engine::Engine& engine) {
  const engine::GameObject* cam = engine.hasActiveScene() ? engine.scene().mainCamera() : nullptr;
  const engine::Camera* lens = cam ? cam->get<engine::Camera>() : nullptr;
  const engine::Vec2 c = cam ? cam->position().xy() : engine::Vec2{};
  const engine::Vec2 screen = engine.screenSize();
  // With a half height of 5 on a 1200 by 600 screen, h is 10 and w is 20; a camera at (3, 1) then
  // gives the view [-7, -4, 20, 10], corner first. A screen of zero height gives w = 0 instead of
  // a division by zero.
  const double h = lens ? 2.0 * lens->halfHeight(screen) : 0, w = screen.y > 0 ? h * screen.x / screen.y : 0;
  f.numbers("camera", {c.x, c.y}).numbers("view", {c.x - w / 2, c.y - h / 2, w, h});
}

// The numbers of the clips started since the previous snapshot, in order.
void addSounds(JsonFields& f, engine::Engine& engine, const display* d) {
  std::vector<std::string> numbers;
  // The clips are taken even when there is no display; the list then comes out empty. A clip that
  // is not in soundClips is left out.
  for (const engine::ClipPtr& clip : engine.takeStartedClips())
    for (size_t i = 0; d && i < d->soundClips.size(); ++i)
      if (d->soundClips[i] == clip) {
        numbers.push_back(std::to_string(i));
        // One number per started clip: if a clip is listed twice, the lower index stands for it.
        break;
      }
  f.raw("sounds", jsonList(numbers));
}

std::string jsonStringList(const std::vector<std::string>& items) {
  std::vector<std::string> quoted;
  for (const std::string& item : items) quoted.push_back(jsonString(item));
  return jsonList(quoted);
}

// What the game asked of the platform's services since the process started.
void addServiceState(JsonFields& f, engine::Engine& engine) {
  f.text("platform", engine::platformName(engine.platform()));
  f.raw("ads", jsonStringList(engine.ads().calls()));
  f.raw("opened", jsonStringList(engine.links().opened()));
}

// The menu has no level: its line holds the stored settings it shows.
std::string menuStateLine(engine::Engine& engine) {
  // Read straight from the store with 1 as the fallback, so a player who never changed a setting
  // is shown sound on and stick colour 1.
  const engine::Store& store = engine.store();
  JsonFields f;
  f.text("scene", engine.scene().name());
  f.number("timeScale", engine.timeScale());
  f.flag("sound", store.getInt(keys::sound, 1) != 0);
  addServiceState(f, engine);
  f.integer("stickColor", store.getInt(keys::stickColor, 1));
  return JsonFields().raw("state", f.str()).str();
}

std::string stateLine(engine::Engine& engine) {
  const engine::Scene* scene = engine.hasActiveScene() ? &engine.scene() : nullptr;
  // Returns before addSounds, so clips started in the menu are not taken here.
  if (scene && scene->name() == kMenuSceneName) return menuStateLine(engine);
  const display* d = scene ? worldManager(*scene) : nullptr;
  const engine::GameObject* playerObj = scene ? findPlayer(*scene) : nullptr;
  const stick* player = playerObj ? playerObj->get<stick>() : nullptr;
  // Night and snow are read from these two objects: night means a sun that exists but is switched
  // off, so a scene without one reports false.
  const engine::GameObject* sun = d ? d->sun.get() : nullptr;
  const engine::GameObject* snow = d ? d->snowParticle.get() : nullptr;

  JsonFields f;
  f.text("scene", scene ? scene->name() : "");
  addWorldState(f, d);
  f.number("timeScale", engine.timeScale());
  f.flag("live", player && player->live);
  f.number("health", player ? player->health : 0);
  f.integer("globalItemSelected", d ? d->globalItemSelected : 0);
  // Without a player an empty inventory is encoded, which keeps the key and its format in place.
  f.text("inventory", encodeInventory(player ? player->inventory : Inventory{}));
  f.flag("night", sun && !sun->activeSelf());
  f.flag("snow", snow && snow->activeSelf());
  f.flag("sound", d && d->globalSound);
  addView(f, engine);
  addSounds(f, engine, d);
  addServiceState(f, engine);
  return JsonFields().raw("state", f.str()).str();
}

}  // namespace

std::string formatNumber(double value) {
  if (!std::isfinite(value)) return "null";  // JSON has no infinities; never expected in play
  // For -0.00003 the product is -0.3, which rounds to -0, and the test below turns that into
  // "0.0".
  double r = std::fabs(value) < kExactAbove ? std::round(value * kDecimals) / kDecimals : value;
  if (r == 0) return "0.0";  // also turns -0.0 and tiny negatives into plain zero
  // Large enough for the longest case: the greatest double has 309 digits before the point, plus a
  // sign.
  char buf[400];
  auto [end, ec] = engine::toCharsFixed(buf, buf + sizeof buf, r);
  std::string out(buf, ec == std::errc() ? end : buf);
  // Whole numbers come without a point, so 5 becomes "5.0".
  if (out.find('.') == std::string::npos) out += ".0";
  return out;
}

std::string jsonString(std::string_view text) {
  std::string out = "\"";
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c < 0x20 || c == 0x7F) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", unsigned(c));
      out += esc;
    } else if (c >= 0x80) {
      const size_t len = utf8SequenceLength(text, i);
      out += len ? std::string(text.substr(i, len)) : "\\ufffd";
      // A broken sequence costs a single byte, so the next one is judged afresh: E2 followed by
      // the letter a gives U+FFFD and then a. The continue below skips the usual step, as i has
      // already moved.
      i += len ? len : 1;
      continue;
    } else {
      out += char(c);
    }
    ++i;
  }
  return out + "\"";
}

engine::GameObject* findPlayer(const engine::Scene& scene) {
  for (engine::GameObject* o : scene.objects())
    if (o->alive() && o->name() == "stick" && o->get<stick>()) return o;
  // This one may lack the stick behaviour, so callers still have to test for it.
  return scene.findAny("stick");
}

std::string snapshot(engine::Engine& engine) {
  std::string out;
  if (engine.hasActiveScene()) {
    engine::Scene& scene = engine.scene();
    const display* d = worldManager(scene);
    const engine::GameObject* folder = d ? d->blocksFolder.get() : nullptr;
    const engine::GameObject* player = findPlayer(scene);
    // The player is matched by identity because its name lacks the "(Clone)" ending; the single
    // condition keeps an object from being written twice.
    for (const engine::GameObject* o : scene.objects())
      if (o->alive() && (endsWith(o->name(), "(Clone)") || o == player)) out += objectLine(*o, folder) + "\n";
    const engine::Vec2 screen = engine.screenSize();
    // A second pass, so that UI lines follow the world lines wherever the objects stand in
    // creation order.
    for (const engine::GameObject* o : scene.objects())
      if (o->alive() && engine::isUiObject(*o) && isNamedUi(*o)) out += uiLine(*o, d, screen) + "\n";
  }
  return out + stateLine(engine) + "\n";
}

}  // namespace game
