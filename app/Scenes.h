#pragma once
#include <memory>
#include <string>

#include "ads/AdSettings.h"

namespace engine {
class Engine;
}

namespace game {

struct Content;
struct LevelChoice;

// Every template of the catalogue, built once at start-up; scenes copy
// from these, so templates outlive every scene.
std::shared_ptr<const Content> makeContent();

// Registers "Menu" (0) and "Staza1" (1) with the engine; the ad and
// cross-promotion settings go to the scenes' behaviours. `choice` (made
// here when not given) says which level the level scene plays.
void registerScenes(engine::Engine& engine, std::shared_ptr<const Content> content, AdSettings settings = {},
                    std::shared_ptr<LevelChoice> choice = {});

// Scene object names scripts may press, for --help.
std::string pressableObjectNames();

}  // namespace game
