/*
 * Adds egg laying to the shared wandering, as a second routine that runs beside it and restarts
 * itself after each egg.
 */
#include "nature/chicken.h"

#include "platform/Engine.h"
#include "world/Catalogue.h"
#include "world/display.h"

namespace game {

namespace {
constexpr float kLayMin = 80, kLayMax = 200;
}  // namespace

void chicken::awake() {
  // Fetches the components and starts the wandering; without this call the chicken would only lay.
  Animal::awake();
  startRoutine(waitAndDropEgg());
}

engine::Routine chicken::waitAndDropEgg() {
  co_await engine::wait(engine().random().range(kLayMin, kLayMax));
  DropEgg();
  startNextLaying();
}

void chicken::startNextLaying() { startRoutine(waitAndDropEgg()); }

void chicken::DropEgg() {
  if (display* world = display::find()) world->createItem(kinds::egg, gameObject().position());
}

}  // namespace game
