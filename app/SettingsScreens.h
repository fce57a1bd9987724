#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

// The settings that come after sound and reset: the UI size, the keys and
// pad buttons, and the touch layout. Rows go into the settings panel at
// `firstRowY` (reference pixels from its top) and on, `rowPitch` apart;
// the controls screen and the layout editor open from them in place of
// the settings panel.
void buildMoreSettings(engine::Scene& s, engine::GameObject& menuCanvas, engine::GameObject& settingsPanel,
                       float firstRowY, float rowPitch);

}  // namespace game
