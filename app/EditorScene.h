#pragma once
#include <memory>

namespace engine {
class Scene;
}

namespace game {

struct LevelChoice;

// The editor scene "Editor" (scene 2): the level editor and its controls.
// `choice` carries the level under edit to a test and back.
void buildEditorScene(engine::Scene& s, std::shared_ptr<LevelChoice> choice);
// Its pressable objects, for --help.
const char* editorObjectNames();

}  // namespace game
