#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Keyboard.h"
#include "platform/RenderBackend.h"
#include "world/LevelFile.h"
#include "world/ProofTask.h"

namespace game {

struct LevelChoice;

// The level editor, on the editor scene's camera: a grid over the level's
// cells, a palette of what can be placed, lucky blocks numbered as placed
// with an outcome each, a look; Test plays the level, Prove lets the bot
// win it beside the editor, Save keeps it in the store's list of levels.
class LevelEditor : public engine::Behaviour<LevelEditor> {
 public:
  static constexpr int kEraser = -1;
  static constexpr int kPlayerStart = -2;

  // --- set by the scene ---
  std::shared_ptr<LevelChoice> choice;
  std::array<engine::SpritePtr, 61> blockPictures, itemPictures;
  engine::SpritePtr gridPicture, playerPicture;
  engine::Color playerTint{1, 1, 1, 1};  // the colour chosen in the menu
  engine::ObjectRef levelRoot;   // parent of the pictures of what is placed
  engine::ObjectRef gridRoot;    // parent of the grid's cell frames
  engine::ObjectRef sky;         // the background picture, tinted by the look
  engine::ObjectRef canvas;      // shrunk on a narrow screen, so the controls never overlap
  engine::ObjectRef statusText;  // the last thing done, or why not
  engine::ObjectRef nameText, lookLabel, toolFrame, progressText, proveCancel;
  engine::ObjectRef outcomePanel, outcomeText;
  std::vector<engine::ObjectRef> outcomePictures;
  engine::ObjectRef levelsPanel;
  std::vector<engine::ObjectRef> levelEntries;
  std::function<std::unique_ptr<ProofTask>(const LevelFile&)> startProof;
  std::function<bool(const LevelFile&)> checkProof;  // its proof replays to a win in this build

  // --- state ---
  LevelFile level;
  int slot = 0;  // its place in the store's list, 1-based; 0: not saved yet
  int tool = kEraser;
  int selectedLucky = 0;  // the lucky number the outcome picker shows; 0: none

  void awake() override;
  void update() override;

  // Controls (each one a named button; see the scene).
  void selectTool(int toolIndex);
  void nextLook();
  void rename();
  void test();
  void prove();
  void cancelProof();
  void save();
  void newLevel();
  void showLevels();
  void hideLevels();
  void openLevel(int listed);
  void exportLevel();
  void importLevel();
  void outcomeStep(int by);
  void closeOutcome();
  void back();

  // A cell tapped with the tool in hand.
  void applyTool(int column, int row);
  // The saved levels' names, each with " - proven" when its proof holds.
  std::vector<std::string> listedLevels();

 private:
  enum class Asking { Nothing, Name, ExportPath, ImportPath };

  void redraw();
  void refreshTexts();
  void refreshOutcome();
  void moveGrid();
  void fitCanvas();
  void pan();
  void handleTaps();
  void readKeyboard();
  void say(const std::string& what);
  bool provenHere(const LevelFile& l) const;
  void takeUp(LevelFile l, int at, std::string note, const std::string& proofDropped);

  engine::KeyboardHandle keyboard_;
  Asking asking_ = Asking::Nothing;
  std::shared_ptr<ProofTask> proof_;  // shared: behaviours are copyable
  engine::Vec2 lastPointer_;
  bool panning_ = false;
  engine::Vec2 twoFingerCentre_;
  bool twoFingers_ = false;
  bool tapCancelled_ = false;
};

// The store's list of levels made in the editor.
namespace editorKeys {
inline constexpr const char* count = "editorLevelCount";
inline constexpr const char* levelPrefix = "editorLevel";  // editorLevel1, editorLevel2, …: the file text
}  // namespace editorKeys

}  // namespace game
