#include "player/cameraFollow.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "world/display.h"

namespace game {

using engine::GameObject;
using engine::Vec3;

namespace {
constexpr float kHorizontalDivisor = 20;
constexpr float kVerticalFactor = 0.125f;
constexpr float kCameraDepth = -10;
constexpr float kCloudDepth = 405;
constexpr float kSunHeight = 5;
constexpr float kSkyMargin = 2;  // the camera trails the player by a little
}  // namespace

void cameraFollow::awake() { follow = true; }

// A tall window shows more height than the sky was drawn for.
void cameraFollow::coverView(GameObject& bg) {
  auto* sky = bg.get<engine::SpriteRenderer>();
  auto* lens = gameObject().get<engine::Camera>();
  if (!sky || !lens) return;
  const float need = 2 * lens->halfHeight(engine().screenSize()) + kSkyMargin;
  if (skyHeight_ == 0) skyHeight_ = sky->drawSize.y;
  sky->drawSize.y = std::max(skyHeight_, need);
}

void cameraFollow::lateUpdate() {
  GameObject& cam = gameObject();
  // The sky goes where the camera stood at the start of the frame.
  const Vec3 c = cam.position();
  if (GameObject* clouds = oblaciGroup.get()) clouds->setPosition({c.x, c.y, kCloudDepth});
  if (display* d = display::find())
    if (GameObject* bg = d->bg.get()) {
      bg->setPosition({c.x, c.y, 0});
      coverView(*bg);
    }
  if (GameObject* s = sun.get()) s->setPosition({c.x, c.y + kSunHeight, 0});

  GameObject* target = player.get();
  if (!follow || !target) return;
  // A per-frame share of the gap: an exponential approach at the 60 fps target.
  const Vec3 own = cam.localPosition();
  const Vec3 p = target->localPosition();
  difX = (own.x - p.x) / kHorizontalDivisor;
  difY = (own.y - p.y) * kVerticalFactor;
  cam.setLocalPosition({own.x - difX, own.y - difY, kCameraDepth});
}

}  // namespace game
