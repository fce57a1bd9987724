// Any text as a saved inventory. Reading never crashes or stalls, the
// slots it keeps (all, or those of a partly readable text) are catalogue
// items, and they encode back to a text that decodes to the same slots.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "world/Catalogue.h"
#include "world/SavedState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const game::ReadInventory read = game::readInventory(text);
  fuzz::require(read.wholeRead == game::decodeInventory(text).has_value(), "a text read whole is one decoded");
  fuzz::require(read.shaped || !read.wholeRead, "a text of another shape is never read whole");
  const game::Inventory* inv = &read.inv;
  for (int i = 0; i < game::Inventory::kSlots; ++i) {
    const auto& name = inv->itemName[size_t(i)];
    if (!name) continue;
    fuzz::require(inv->itemValue[size_t(i)] >= 0, "a restored count is never negative");
    fuzz::require(inv->itemValue[size_t(i)] <= game::Inventory::kMaxStack, "a restored count is within a stack's cap");
    const char* catalogueName = game::kind(inv->itemIndex[size_t(i)]).inventoryName;
    fuzz::require(catalogueName && *name == catalogueName, "a restored name is the catalogue's for its index");
  }
  const std::string again = game::encodeInventory(*inv);
  const auto back = game::decodeInventory(again);
  fuzz::require(back && game::encodeInventory(*back) == again, "what is accepted survives a round trip");
  return 0;
}
