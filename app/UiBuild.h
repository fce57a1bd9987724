#pragma once
#include <string>

#include "platform/Math.h"
#include "platform/RenderBackend.h"
#include "platform/Ui.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

// Small builders for screen-space objects, shared by the scenes' content.
namespace game::ui {

inline constexpr engine::Color kWhite{1, 1, 1, 1};
inline constexpr engine::Color kDim{0, 0, 0, 0.55f};                 // a veil over what a modal panel covers
inline constexpr engine::Color kSolidPanel{0.15f, 0.16f, 0.19f, 1};  // a modal box hides what is behind it
inline constexpr engine::Color kTextRim{0.05f, 0.05f, 0.07f, 0.9f};
inline constexpr engine::Color kSoftText{0.85f, 0.87f, 0.9f, 1};

engine::GameObject& uiObject(engine::Scene& s, engine::GameObject* parent, const std::string& name, engine::Vec2 anchor,
                             engine::Vec2 offset, engine::Vec2 size, engine::Vec2 pivot = {0.5f, 0.5f});
engine::Image& image(engine::GameObject& o, engine::SpritePtr sprite, engine::Color c = kWhite, bool raycast = true);
engine::Text& text(engine::GameObject& o, const std::string& t, float size, engine::Color c = kWhite,
                   engine::TextAlign align = engine::TextAlign::Center);
// A button picture with an icon (child 0) when one is given.
engine::GameObject& button(engine::Scene& s, engine::GameObject* parent, const std::string& name, engine::Vec2 anchor,
                           engine::Vec2 offset, engine::Vec2 size, engine::SpritePtr icon);
// A button with a text label (child 0, named name + "Label").
engine::GameObject& labelButton(engine::Scene& s, engine::GameObject* parent, const std::string& name,
                                engine::Vec2 anchor, engine::Vec2 offset, engine::Vec2 size, const std::string& label);

}  // namespace game::ui
