/*
 * Turns a slot's record into what its button shows, skipping any child or component the button
 * lacks.
 */
#include "inventory/SlotButtons.h"

#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Ui.h"
#include "world/display.h"

namespace game {

engine::SpritePtr itemPicture(const display& d, int index) {
  // An emptied slot has index -1, which must be caught before the cast to size_t would turn it
  // into a huge number.
  if (index < 0 || size_t(index) >= d.items.size() || !d.items[size_t(index)]) return d.blankTrans;
  auto* sr = d.items[size_t(index)]->get<engine::SpriteRenderer>();
  return sr ? sr->sprite : d.blankTrans;
}

void showStack(const display& d, engine::GameObject& button, const std::optional<std::string>& name, int count,
               int index) {
  if (engine::GameObject* pic = button.child(0))
    if (auto* img = pic->get<engine::Image>()) img->sprite = name ? itemPicture(d, index) : d.blankTrans;
  if (engine::GameObject* label = button.child(1))
    if (auto* text = label->get<engine::Text>()) text->text = name ? std::to_string(count) : "";
}

}  // namespace game
