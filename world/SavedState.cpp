// The inventory text and the save/restore of inventory and health.
#include "world/SavedState.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "player/stick.h"
#include "world/Catalogue.h"
#include "world/LevelLayouts.h"
#include "world/display.h"

namespace game {

namespace {

constexpr const char* kNoName = "null";
constexpr int kLowestIndex = -1;  // a slot used up during play
constexpr int kHighestIndex = 60;
constexpr double kAutoSaveSeconds = 10;
constexpr float kNoHealth = 0, kFullHealth = 100;

std::vector<std::string_view> split(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  size_t from = 0;
  for (size_t at = text.find(sep); at != std::string_view::npos; at = text.find(sep, from)) {
    parts.push_back(text.substr(from, at - from));
    from = at + 1;
  }
  parts.push_back(text.substr(from));
  return parts;
}

// Digits with an optional leading '-', nothing else, within int range.
std::optional<int> plainInt(std::string_view s) {
  std::string_view digits = !s.empty() && s.front() == '-' ? s.substr(1) : s;
  if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

struct SlotEntry {
  std::optional<std::string> name;
  int count;
  int index;
};

// A named slot always bears the catalogue's inventory name for its index.
bool nameFitsIndex(std::string_view name, int index) {
  const char* expected = kind(index).inventoryName;
  return expected && name == expected;
}

std::optional<SlotEntry> parseEntry(std::string_view entry) {
  auto fields = split(entry, '|');
  if (fields.size() != 3 || fields[0].empty()) return std::nullopt;
  auto count = plainInt(fields[1]);
  auto index = plainInt(fields[2]);
  if (!count || !index || *count < 0 || *index < kLowestIndex || *index > kHighestIndex) return std::nullopt;
  // A count no stack reaches in play reads as the cap, not as a flood of items.
  SlotEntry e{std::nullopt, std::min(*count, Inventory::kMaxStack), *index};
  if (fields[0] == kNoName) return e;
  if (!nameFitsIndex(fields[0], *index)) return std::nullopt;
  e.name = std::string(fields[0]);
  return e;
}

// The longest text encodeInventory can write: every slot with the longest
// name, the largest count and a two-character index.
size_t longestEncoding() {
  size_t name = std::string_view(kNoName).size();
  for (const Kind& k : catalogue())
    if (k.inventoryName) name = std::max(name, std::string_view(k.inventoryName).size());
  const size_t count = std::to_string(std::numeric_limits<int>::max()).size();
  const size_t index = std::max(std::to_string(kLowestIndex).size(), std::to_string(kHighestIndex).size());
  const size_t entry = name + 1 + count + 1 + index;
  return entry * Inventory::kSlots + (Inventory::kSlots - 1);
}

// The stored health when it is one the game can have had: a float in
// 0..100. Missing reads as 0, as the key's default says.
std::optional<float> savedHealth(const engine::Store& store) {
  if (!store.hasKey(keys::playerHealth)) return 0.f;
  const float h = store.getFloat(keys::playerHealth, std::numeric_limits<float>::quiet_NaN());
  if (!(h >= kNoHealth && h <= kFullHealth)) return std::nullopt;  // NaN fails both
  return h;
}

}  // namespace

std::string encodeInventory(const Inventory& inv) { return encodeSlots(inv.itemName, inv.itemValue, inv.itemIndex); }

std::string encodeSlots(std::span<const std::optional<std::string>> names, std::span<const int> counts,
                        std::span<const int> indices) {
  std::string out;
  for (size_t i = 0; i < names.size() && i < counts.size() && i < indices.size(); ++i) {
    if (i) out += '/';
    out += names[i].value_or(kNoName);
    out += '|' + std::to_string(counts[i]) + '|' + std::to_string(indices[i]);
  }
  return out;
}

std::optional<Inventory> decodeInventory(const std::string& text) {
  ReadInventory read = readInventory(text);
  if (!read.wholeRead) return std::nullopt;
  return read.inv;
}

ReadInventory readInventory(const std::string& text) {
  static const size_t kLongest = longestEncoding();
  ReadInventory read;
  if (text.size() > kLongest) return read;  // before any splitting: a huge value costs nothing
  auto entries = split(text, '/');
  if (entries.size() != size_t(Inventory::kSlots)) return read;
  read.shaped = read.wholeRead = true;
  for (size_t i = 0; i < entries.size(); ++i) {
    auto e = parseEntry(entries[i]);
    if (!e) {
      read.wholeRead = false;  // one bad slot stays empty; the others still count
      continue;
    }
    if (!e->name) continue;  // a nameless slot stays as a fresh inventory has it
    read.inv.itemName[i] = e->name;
    read.inv.itemValue[i] = e->count;
    read.inv.itemIndex[i] = e->index;
  }
  return read;
}

int storedLevel(const engine::Store& store) {
  // A key of another kind reads as the fallback, so each read sees only its
  // own kind. An integer key holding INT_MIN itself ends at 1 either way.
  const int whole = store.getInt(keys::globalLevel, INT_MIN);
  if (whole != INT_MIN) return std::clamp(whole, 1, kLevelCount);
  const float real = store.getFloat(keys::globalLevel, std::numeric_limits<float>::quiet_NaN());
  if (std::isnan(real)) return 1;  // missing, NaN, or a string
  return int(std::lround(std::clamp(real, 1.f, float(kLevelCount))));
}

void display::encodeData() {
  stick* s = playerStick();
  if (!s || fileLevel()) return;  // a file level leaves the saved game alone
  engine::Store& store = engine().store();
  // One commit: a crash keeps this save whole or the previous one, never a mix.
  store.writeTogether([&] {
    store.deleteKey(keys::saveInventory);
    store.setFloat(keys::playerHealth, s->health);
    store.setString(keys::saveInventory, encodeInventory(s->inventory));
  });
}

void display::decodeData() {
  engine::Store& store = engine().store();
  const std::string saved = store.getString(keys::saveInventory, "");
  stick* s = playerStick();
  if (saved.empty() || !s || fileLevel()) return;
  const ReadInventory read = readInventory(saved);
  // What could not be read is kept under a key of our own, never lost.
  if (!read.wholeRead) store.setString(keys::unreadInventory, saved);
  // A text of another shape, or a health the game cannot have had,
  // restores nothing at all; the value stays stored.
  std::optional<float> health = savedHealth(store);
  if (!read.shaped || !health) return;
  const Inventory* inv = &read.inv;
  s->health = *health;
  if (engine::GameObject* bar = s->healthBar.get()) bar->setLocalScale({s->health / 100, bar->localScale().y});
  for (int i = 0; i < Inventory::kSlots; ++i) {
    if (!inv->itemName[size_t(i)]) continue;
    s->inventory.itemName[size_t(i)] = inv->itemName[size_t(i)];
    s->inventory.itemValue[size_t(i)] = inv->itemValue[size_t(i)];
    s->inventory.itemIndex[size_t(i)] = inv->itemIndex[size_t(i)];
    s->refreshSlot(i);
  }
}

// Nothing in the game starts it: saving happens on pause and on completion.
engine::Routine display::autoSave() {
  for (;;) {  // one run after another, for as long as the world manager lives
    co_await engine::wait(kAutoSaveSeconds);
    encodeData();
  }
}

}  // namespace game
