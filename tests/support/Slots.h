#pragma once
// Filling and reading slots of the player and of chests, and checking that
// a slot button shows what its slot holds.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "inventory/SlotButtons.h"
#include "inventory/chest.h"
#include "platform/Render.h"
#include "platform/Ui.h"
#include "player/stick.h"
#include "world/display.h"

namespace testsupport {

// One slot's content; an empty name means an empty slot.
struct Stack {
  int slot;
  std::string name;
  int count;
  int index;
};

template <class Side>
void put(Side& side, const Stack& s) {
  side.itemName[size_t(s.slot)] = s.name.empty() ? std::nullopt : std::optional<std::string>(s.name);
  side.itemValue[size_t(s.slot)] = s.count;
  side.itemIndex[size_t(s.slot)] = s.index;
}

// Into the player's slots, shown on their buttons at once.
inline void give(game::stick& player, const std::vector<Stack>& stacks) {
  for (const Stack& s : stacks) {
    put(player.inventory, s);
    player.refreshSlot(s.slot);
  }
}

template <class Side>
void expectSlots(const Side& side, const std::vector<Stack>& stacks, const char* what) {
  for (const Stack& s : stacks) {
    SCOPED_TRACE(testing::Message() << what << " slot " << s.slot);
    const auto want = s.name.empty() ? std::nullopt : std::optional<std::string>(s.name);
    EXPECT_EQ(side.itemName[size_t(s.slot)], want);
    EXPECT_EQ(side.itemValue[size_t(s.slot)], s.count);
    EXPECT_EQ(side.itemIndex[size_t(s.slot)], s.index);
  }
}

// The button's picture and count text are those of the stack.
inline void expectShows(const game::display& d, const engine::GameObject& button,
                        const std::optional<std::string>& name, int count, int index) {
  SCOPED_TRACE(button.name());
  const auto* picture = button.child(0)->get<engine::Image>();
  const auto* text = button.child(1)->get<engine::Text>();
  EXPECT_EQ(picture->sprite, name ? game::itemPicture(d, index) : d.blankTrans);
  EXPECT_EQ(text->text, name ? std::to_string(count) : "");
}

// Every one of a side's buttons shows its slot.
template <class Side, class Buttons>
void expectButtonsShow(const game::display& d, const Side& side, const Buttons& buttons) {
  for (size_t i = 0; i < buttons.size(); ++i)
    if (const engine::GameObject* b = buttons[i].get())
      expectShows(d, *b, side.itemName[i], side.itemValue[i], side.itemIndex[i]);
}

}  // namespace testsupport
