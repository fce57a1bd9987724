#pragma once
#include "platform/Engine.h"

namespace engine {

// The component T on the running scene's main camera, or nullptr: how
// behaviours find the scene's services without keeping them across scenes.
template <class T>
T* onMainCamera() {
  Engine* e = Engine::current();
  GameObject* cam = e && e->hasActiveScene() ? e->scene().mainCamera() : nullptr;
  return cam ? cam->get<T>() : nullptr;
}

}  // namespace engine
