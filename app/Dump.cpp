#include "app/Dump.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/Engine.h"
#include "platform/NumberText.h"
#include "platform/Render.h"
#include "player/stick.h"
#include "world/LuckyBlock.h"
#include "world/SavedState.h"
#include "world/display.h"

namespace game {

namespace {

constexpr double kDecimals = 10000;   // four decimal places
constexpr double kExactAbove = 1e15;  // doubles there have no fraction left to round

// Builds one JSON object, keys in the order they are added.
class JsonFields {
 public:
  JsonFields& text(const char* key, std::string_view v) { return raw(key, jsonString(v)); }
  JsonFields& number(const char* key, double v) { return raw(key, formatNumber(v)); }
  JsonFields& integer(const char* key, long long v) { return raw(key, std::to_string(v)); }
  JsonFields& flag(const char* key, bool v) { return raw(key, v ? "true" : "false"); }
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
  const size_t len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (len == 0 || lead >= 0xF5 || i + len > s.size()) return 0;
  uint32_t cp = lead & (0x7Fu >> len);
  for (size_t k = 1; k < len; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (c & 0x3Fu);
  }
  static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};  // shorter forms are overlong
  if (cp < kSmallest[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

bool endsWith(const std::string& s, std::string_view tail) { return s.ends_with(tail); }

display* worldManager(const engine::Scene& scene) {
  engine::GameObject* cam = scene.mainCamera();
  return cam ? cam->get<display>() : nullptr;
}

std::string objectLine(const engine::GameObject& o, const engine::GameObject* blocksFolder) {
  JsonFields f;
  engine::Vec3 p = o.position();
  f.text("name", o.name()).text("tag", o.tag()).number("x", p.x).number("y", p.y);
  f.number("scaleX", o.lossyScale().x).flag("active", o.activeInHierarchy());
  f.flag("folder", blocksFolder && o.parent() == blocksFolder);
  if (auto* lucky = o.get<LuckyBlock>()) f.integer("lucky", lucky->luckyNumber);
  if (engine::GameObject* first = o.child(0))
    if (auto* sign = first->get<engine::TextMesh>()) f.text("text", sign->text);
  return f.str();
}

void addWorldState(JsonFields& f, const display* d) {
  const engine::GameObject* textObj = d ? d->levelText.get() : nullptr;
  const engine::Text* levelText = textObj ? textObj->get<engine::Text>() : nullptr;
  const engine::GameObject* failed = d ? d->levelFailedUI.get() : nullptr;
  f.integer("globalLevel", d ? d->globalLevel : 0);
  f.text("levelText", levelText ? levelText->text : "");
  f.integer("luckyCountLevel", d ? d->luckyCountLevel : 0);
  f.integer("luckyDestroyed", d ? d->luckyDestroyed : 0);
  f.flag("levelFinished", d && d->levelFinished);
  f.flag("levelFailed", failed && failed->activeSelf());
  f.number("scoreTimer", d ? d->scoreTimer : 0);
}

std::string stateLine(engine::Engine& engine) {
  const engine::Scene* scene = engine.hasActiveScene() ? &engine.scene() : nullptr;
  const display* d = scene ? worldManager(*scene) : nullptr;
  const engine::GameObject* playerObj = scene ? findPlayer(*scene) : nullptr;
  const stick* player = playerObj ? playerObj->get<stick>() : nullptr;
  const engine::GameObject* sun = d ? d->sun.get() : nullptr;
  const engine::GameObject* snow = d ? d->snowParticle.get() : nullptr;

  JsonFields f;
  f.text("scene", scene ? scene->name() : "");
  addWorldState(f, d);
  f.number("timeScale", engine.timeScale());
  f.flag("live", player && player->live);
  f.number("health", player ? player->health : 0);
  f.integer("globalItemSelected", d ? d->globalItemSelected : 0);
  f.text("inventory", encodeInventory(player ? player->inventory : Inventory{}));
  f.flag("night", sun && !sun->activeSelf());
  f.flag("snow", snow && snow->activeSelf());
  return JsonFields().raw("state", f.str()).str();
}

}  // namespace

std::string formatNumber(double value) {
  if (!std::isfinite(value)) return "null";  // JSON has no infinities; never expected in play
  double r = std::fabs(value) < kExactAbove ? std::round(value * kDecimals) / kDecimals : value;
  if (r == 0) return "0.0";  // also turns -0.0 and tiny negatives into plain zero
  char buf[400];
  auto [end, ec] = engine::toCharsFixed(buf, buf + sizeof buf, r);
  std::string out(buf, ec == std::errc() ? end : buf);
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
  return scene.findAny("stick");
}

std::string snapshot(engine::Engine& engine) {
  std::string out;
  if (engine.hasActiveScene()) {
    engine::Scene& scene = engine.scene();
    const display* d = worldManager(scene);
    const engine::GameObject* folder = d ? d->blocksFolder.get() : nullptr;
    const engine::GameObject* player = findPlayer(scene);
    for (const engine::GameObject* o : scene.objects())
      if (o->alive() && (endsWith(o->name(), "(Clone)") || o == player)) out += objectLine(*o, folder) + "\n";
  }
  return out + stateLine(engine) + "\n";
}

}  // namespace game
