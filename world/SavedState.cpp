// The inventory text and the save/restore of inventory and health.
#include "world/SavedState.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "player/stick.h"
#include "world/display.h"

namespace game {

namespace {

constexpr const char* kNoName = "null";
constexpr int kLowestIndex = -1;  // a slot used up during play
constexpr int kHighestIndex = 60;
constexpr double kAutoSaveSeconds = 10;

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

std::optional<SlotEntry> parseEntry(std::string_view entry) {
  auto fields = split(entry, '|');
  if (fields.size() != 3 || fields[0].empty()) return std::nullopt;
  auto count = plainInt(fields[1]);
  auto index = plainInt(fields[2]);
  if (!count || !index || *count < 0 || *index < kLowestIndex || *index > kHighestIndex) return std::nullopt;
  SlotEntry e{std::nullopt, *count, *index};
  if (fields[0] != kNoName) e.name = std::string(fields[0]);
  return e;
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
  auto entries = split(text, '/');
  if (entries.size() != size_t(Inventory::kSlots)) return std::nullopt;
  Inventory inv;
  for (size_t i = 0; i < entries.size(); ++i) {
    auto e = parseEntry(entries[i]);
    if (!e) return std::nullopt;
    if (!e->name) continue;  // a nameless slot stays as a fresh inventory has it
    inv.itemName[i] = e->name;
    inv.itemValue[i] = e->count;
    inv.itemIndex[i] = e->index;
  }
  return inv;
}

void display::encodeData() {
  stick* s = playerStick();
  if (!s) return;
  engine::Store& store = engine().store();
  store.deleteKey(keys::saveInventory);
  store.setFloat(keys::playerHealth, s->health);
  store.setString(keys::saveInventory, encodeInventory(s->inventory));
}

void display::decodeData() {
  engine::Store& store = engine().store();
  const std::string saved = store.getString(keys::saveInventory, "");
  stick* s = playerStick();
  if (saved.empty() || !s) return;
  // A value the game never wrote restores nothing at all and stays stored.
  std::optional<Inventory> inv = decodeInventory(saved);
  if (!inv) return;
  s->health = store.getFloat(keys::playerHealth, 0);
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
