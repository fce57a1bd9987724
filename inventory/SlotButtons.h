#pragma once
#include <optional>
#include <string>

#include "platform/RenderBackend.h"

namespace engine {
class GameObject;
}

namespace game {

class display;

// The sprite of item template N, or the blank picture when there is none.
engine::SpritePtr itemPicture(const display& d, int index);
// A slot button shows a stack: child 0 its picture, child 1 its count
// ("" and the blank picture when the slot is empty).
void showStack(const display& d, engine::GameObject& button, const std::optional<std::string>& name, int count,
               int index);

}  // namespace game
