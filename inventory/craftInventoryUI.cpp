// Crafting: the recipe buttons and the world manager's refresh of them.
#include "inventory/craftInventoryUI.h"

#include <string>
#include <string_view>

#include "inventory/Recipes.h"
#include "platform/GameObject.h"
#include "platform/Ui.h"
#include "player/stick.h"
#include "world/display.h"

namespace game {

namespace {

constexpr int kScreenButtons = 14;
constexpr engine::Color kCraftable{1, 1, 1, 1};
constexpr engine::Color kGreyedOut{1, 1, 1, 0.3f};

// The counter of the last refresh for an ingredient, or nullptr.
const int* counterFor(const display& d, std::string_view ingredient) {
  if (ingredient == "wood") return &d.woodCountInInventory;
  if (ingredient == "psenica") return &d.psenicaCountInInventory;
  return nullptr;
}

void showCraftable(engine::GameObject& button, engine::Color tint, const std::string& label) {
  if (engine::GameObject* pic = button.child(0))
    if (auto* img = pic->get<engine::Image>()) img->color = tint;
  if (engine::GameObject* text = button.child(1))
    if (auto* t = text->get<engine::Text>()) t->text = label;
}

// Without a table near, only what is made by hand can be made.
bool makeableHere(const display& d, const Recipe* recipe) { return recipe && (recipe->byHand || !d.craftingByHand); }

// "x3": how many times the recipe can be made. (Appended rather than
// concatenated: g++ 12 warns falsely about "x" + std::string.)
std::string timesLabel(int times) {
  std::string label = "x";
  label += std::to_string(times);
  return label;
}

}  // namespace

void display::loadCraftingItems() {
  stick* s = playerStick();
  woodCountInInventory = s ? totalOf(s->inventory, "wood") : 0;
  psenicaCountInInventory = s ? totalOf(s->inventory, "psenica") : 0;
  engine::GameObject* screen = craftingInventory.get();
  if (!screen) return;
  for (size_t i = 0; i < kScreenButtons; ++i) {
    engine::GameObject* button = screen->child(i);
    auto* ui = button ? button->get<craftInventoryUI>() : nullptr;
    const int* total = ui ? counterFor(*this, ui->needItem) : nullptr;
    if (!total || ui->needValue == 0) continue;
    if (*total < ui->needValue || !makeableHere(*this, recipeFor(button->name())))
      showCraftable(*button, kGreyedOut, "");
    else
      showCraftable(*button, kCraftable, timesLabel(*total / ui->needValue));
  }
}

void craftInventoryUI::onClickCraftItem() {
  const Recipe* recipe = recipeFor(gameObject().name());
  display* d = display::find();
  stick* s = d ? d->playerStick() : nullptr;
  const int* counter = d ? counterFor(*d, recipe ? recipe->ingredient : "") : nullptr;
  if (!s || !counter || !makeableHere(*d, recipe) || *counter < needValue) return;
  const std::string ingredient(recipe->ingredient), product(recipe->product);
  // No room for the product once the cost is paid: keep the ingredients.
  Inventory after = s->inventory;
  takeByName(after, ingredient, needValue);
  if (!hasRoomFor(after, product)) return;
  s->minusItemInInventory(ingredient, needValue);
  s->inputItemInInventory(product, recipe->productIndex);
  d->loadCraftingItems();
}

}  // namespace game
