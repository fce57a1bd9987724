/*
 * Fades a cover out when there is a window, or hides it at once when there is none; a delayed
 * destroy requested in awake removes it.
 */
#include "world/Loading.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Ui.h"

namespace game {

namespace {
constexpr double kCoverSeconds = 1.5;
constexpr double kFadeSeconds = 0.3;
}  // namespace

void Loading::awake() {
  gameObject().scene()->destroy(gameObject(), kCoverSeconds);
  shownAt_ = engine().time().unscaledTime;
  if (!engine().windowed()) fade(0);
}

void Loading::update() {
  if (!engine().windowed()) return;
  const double age = engine().time().unscaledTime - shownAt_;
  // Full at age 0, half at 0.15 s, and held at 0 from 0.3 s until the object goes.
  fade(float(std::clamp(1 - age / kFadeSeconds, 0.0, 1.0)));
}

// Scales the alpha of the veil and its text; their built alpha is full.
void Loading::fade(float visible) {
  for (engine::GameObject* o : {&gameObject(), gameObject().child(0)}) {
    if (!o) continue;
    if (auto* img = o->get<engine::Image>()) {
      // Read before the first write, as scaling an already scaled alpha would compound.
      if (builtVeil_ < 0) builtVeil_ = img->color.a;
      img->color.a = builtVeil_ * visible;
    }
    if (auto* t = o->get<engine::Text>()) t->color.a = visible;
  }
}

}  // namespace game
