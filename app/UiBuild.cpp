/*
 * Assembles screen objects in layers: one function creates a placed object, two add a picture or
 * words to it, and the button builders combine these. Each returns a reference to what it made, so
 * callers can go on adjusting it.
 */
#include "app/UiBuild.h"

#include "app/Art.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace game::ui {

using engine::GameObject;
using engine::Vec2;

GameObject& uiObject(engine::Scene& s, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size,
                     Vec2 pivot) {
  // A null parent makes a root object. Anchor is a fraction of the parent, so {1, 0} with a
  // negative x offset measures inward from the right edge.
  GameObject& o = s.create(name, parent);
  auto& rt = o.add<engine::RectTransform>();
  rt.anchor = anchor;
  rt.offset = offset;
  rt.size = size;
  rt.pivot = pivot;
  return o;
}

engine::Image& image(GameObject& o, engine::SpritePtr sprite, engine::Color c, bool raycast) {
  auto& img = o.add<engine::Image>();
  img.sprite = std::move(sprite);
  img.color = c;
  img.raycastTarget = raycast;
  return img;
}

engine::Text& text(GameObject& o, const std::string& t, float size, engine::Color c, engine::TextAlign align) {
  auto& tx = o.add<engine::Text>();
  tx.text = t;
  tx.fontSize = size;
  tx.color = c;
  tx.align = align;
  return tx;
}

GameObject& button(engine::Scene& s, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size,
                   engine::SpritePtr icon) {
  const auto& pics = art::pictures();
  GameObject& b = uiObject(s, parent, name, anchor, offset, size);
  image(b, pics.button);
  b.add<engine::Button>();
  if (icon) {
    // The icon is a square of 60 percent of the button's height, 60 for a height of 100. It takes
    // no raycast, so a press on it reaches the button.
    GameObject& ic = uiObject(s, &b, name + "Icon", {0.5f, 0.5f}, {0, 0}, {size.y * 0.6f, size.y * 0.6f});
    image(ic, icon, kWhite, false);
  }
  return b;
}

GameObject& labelButton(engine::Scene& s, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 offset,
                        Vec2 size, const std::string& label) {
  // No icon is passed, which is what makes the label child 0.
  GameObject& b = button(s, parent, name, anchor, offset, size, nullptr);
  GameObject& t = uiObject(s, &b, name + "Label", {0.5f, 0.5f}, {0, 0}, size);
  text(t, label, size.y * 0.45f);
  return b;
}

}  // namespace game::ui
