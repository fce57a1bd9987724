#include "world/Loading.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace game {

namespace {
constexpr double kCoverSeconds = 1.5;
}  // namespace

void Loading::awake() { gameObject().scene()->destroy(gameObject(), kCoverSeconds); }

}  // namespace game
