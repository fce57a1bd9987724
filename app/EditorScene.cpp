// The editor scene "Editor": the camera with the level editor, the grid and
// the placed blocks in the world, the controls on the canvas.
#include "app/EditorScene.h"

#include <cctype>

#include "app/Art.h"
#include "app/LevelProof.h"
#include "app/Runner.h"
#include "app/UiBuild.h"
#include "hazards/Outcomes.h"
#include "menu/StickColors.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Ui.h"
#include "world/Catalogue.h"
#include "world/LevelChoice.h"
#include "world/LevelEditor.h"
#include "world/SavedState.h"

namespace game {

using engine::GameObject;
using engine::Scene;
using engine::Vec2;

namespace {

using ui::button;
using ui::image;
using ui::kSoftText;
using ui::kSolidPanel;
using ui::kTextRim;
using ui::kWhite;
using ui::labelButton;
using ui::text;
using ui::uiObject;

constexpr int kPaletteColumns = 18;
// A side of 50 in steps of 54 leaves a gap of 4 between neighbours.
constexpr float kPaletteStep = 54, kPaletteSide = 50;
// The text of editorObjectNames names levelEntry1 to levelEntry8, so a change of the first number
// must be repeated there.
constexpr int kListedLevels = 8, kOutcomePictures = 4;

// A click calls one operation of the editor on the camera.
template <class Op>
void calls(GameObject& b, GameObject& cam, Op op) {
  // The handler outlives this call, so it keeps a ref and the operation by value and looks the
  // editor up at each click. If the camera or its editor is gone, the click does nothing. The
  // object b must already carry a Button.
  b.get<engine::Button>()->onClick.push_back([ref = cam.ref(), op] {
    if (GameObject* o = ref.get())
      if (auto* e = o->get<LevelEditor>()) op(*e);
  });
}

// Every template a level may place, the lucky block first.
std::vector<int> placeableKinds() {
  std::vector<int> out{kinds::luckyBlock};
  // Keeps kinds that have a block name and a form other than None or Carried, and drops counted
  // templates. The lucky block is skipped because it already heads the list.
  for (const Kind& k : catalogue())
    if (k.blockName && k.form != Form::None && k.form != Form::Carried && !isCountedTemplate(k.index) &&
        k.index != kinds::luckyBlock)
      out.push_back(k.index);
  return out;
}

std::string paletteName(const char* blockName) {
  std::string name = blockName;
  // Only the first letter is raised, so merdevine gives paletteMerdevine, the spelling used by
  // editorObjectNames. The cast keeps std::toupper away from negative values.
  name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
  return "palette" + name;
}

GameObject& buildCamera(Scene& s, std::shared_ptr<LevelChoice> choice) {
  const auto& pics = art::pictures();
  GameObject& cam = s.create("Main Camera");
  cam.setTag("MainCamera");
  cam.setLocalPosition({cellCoord(4), 1.6f, -10});
  cam.add<engine::Camera>();
  s.setMainCamera(cam);
  // A child of the camera, so the sky moves along with it. Its 10 in depth cancels the camera's
  // -10 and puts it at 0 in the world.
  GameObject& bg = s.create("bg", &cam);
  bg.setLocalPosition({0, 0, 10});
  auto& sky = bg.add<engine::SpriteRenderer>();
  sky.sprite = pics.background;
  sky.drawSize = {80, 20};
  // Far below zero so that the sky stays behind the grid and the blocks.
  sky.order = -100;
  auto& editor = cam.add<LevelEditor>();
  editor.choice = std::move(choice);
  editor.blockPictures = pics.blocks;
  editor.itemPictures = pics.items;
  editor.gridPicture = pics.selectFrame;
  editor.playerPicture = pics.stickPoses[0];
  // A player without a stored colour gets number 1; a stored number that matches no colour falls
  // back to the first of the list.
  editor.playerTint = stickColor(s.engine().store().getInt(keys::stickColor, 1)).value_or(kStickColors[0]);
  editor.levelRoot = &s.create("editorLevel");
  editor.gridRoot = &s.create("editorGrid");
  editor.sky = &bg;
  // The editor reaches the proof code only through these two functions, so it has to be given both
  // before a proof can run.
  editor.startProof = [](const LevelFile& level) { return game::startProof(level); };
  editor.checkProof = [](const LevelFile& level) {
    // The replay runs an engine of its own; the editor's comes back after.
    engine::Engine* outer = engine::Engine::current();
    const bool holds = proofHolds(level);
    engine::Engine::setCurrent(outer);
    return holds;
  };
  return cam;
}

void buildTopBar(Scene& s, GameObject& canvas, GameObject& cam, LevelEditor& editor) {
  const auto& icons = art::menuPictures();
  calls(button(s, &canvas, "editorBack", {0, 0}, {50, 44}, {70, 70}, icons.close), cam,
        [](LevelEditor& e) { e.back(); });
  // The label is only a starting text; the editor gets the button through nameText and can change
  // it.
  GameObject& name = labelButton(s, &canvas, "levelNameButton", {0, 0}, {250, 44}, {300, 64}, "My level");
  calls(name, cam, [](LevelEditor& e) { e.rename(); });
  editor.nameText = &name;
  // Each row pairs a button with a member function, so a new button is one more line here plus the
  // count and offset in its loop.
  struct Named {
    const char* name;
    const char* label;
    void (LevelEditor::*op)();
  };
  const Named row1[] = {{"lookButton", "Day", &LevelEditor::nextLook},
                        {"testButton", "Test", &LevelEditor::test},
                        {"proveButton", "Prove", &LevelEditor::prove},
                        {"saveButton", "Save", &LevelEditor::save}};
  const Named row2[] = {{"levelsButton", "Levels", &LevelEditor::showLevels},
                        {"newLevelButton", "New", &LevelEditor::newLevel},
                        {"exportButton", "Export", &LevelEditor::exportLevel},
                        {"importButton", "Import", &LevelEditor::importLevel},
                        {"proveCancel", "Stop", &LevelEditor::cancelProof}};
  // Placed from the right edge: the last button is at -80 and the first at -80 - 450 = -530. The 3
  // in the offset is the row's length less one and must follow it.
  for (int i = 0; i < 4; ++i) {
    GameObject& b =
        labelButton(s, &canvas, row1[i].name, {1, 0}, {-80 - 150.f * float(3 - i), 44}, {140, 64}, row1[i].label);
    // The member pointer is copied because row1 is a local array that is gone by the time of a
    // click.
    calls(b, cam, [op = row1[i].op](LevelEditor& e) { (e.*op)(); });
  }
  // Same scheme with five buttons, from -680 to -80; the width of 140 in steps of 150 leaves 10
  // between them.
  for (int i = 0; i < 5; ++i) {
    GameObject& b =
        labelButton(s, &canvas, row2[i].name, {1, 0}, {-80 - 150.f * float(4 - i), 116}, {140, 56}, row2[i].label);
    // Child 0 of a labelButton is its text; the smaller size suits this lower row of 56.
    b.child(0)->get<engine::Text>()->fontSize = 24;
    calls(b, cam, [op = row2[i].op](LevelEditor& e) { (e.*op)(); });
  }
  // The loops keep no references, so the two buttons the editor needs later are found by name.
  // This must follow the loops that create them.
  editor.lookLabel = s.findAny("lookButton");
  editor.proveCancel = s.findAny("proveCancel");
  // Hidden at the start because it only makes sense while a proof is running.
  s.findAny("proveCancel")->setActive(false);
  GameObject& status = uiObject(s, &canvas, "editorStatus", {0.5f, 0}, {0, 176}, {1200, 30});
  text(status, "", 22, kWhite).outline = kTextRim;
  editor.statusText = &status;
  GameObject& progress = uiObject(s, &canvas, "progressText", {0.5f, 0}, {0, 206}, {1200, 28});
  text(progress, "", 20, {1, 0.9f, 0.5f, 1}).outline = kTextRim;
  editor.progressText = &progress;
}

void buildPalette(Scene& s, GameObject& canvas, GameObject& cam, LevelEditor& editor) {
  const auto& pics = art::pictures();
  const auto& icons = art::menuPictures();
  // Each entry is a name, a picture and a tool number. The eraser and the player start share one
  // number range with the kinds, so their constants must differ from the index of every placeable
  // kind.
  std::vector<std::pair<std::string, std::pair<engine::SpritePtr, int>>> entries{
      {"eraserButton", {icons.close, LevelEditor::kEraser}},
      {"playerStartButton", {pics.stickPoses[0], LevelEditor::kPlayerStart}}};
  // The pictures are indexed by kind, so the art must hold an element for each placeable one.
  for (int k : placeableKinds()) entries.push_back({paletteName(kind(k).blockName), {pics.blocks[size_t(k)], k}});
  // Rounds up: 40 entries give 57 / 18 = 3 rows.
  const int rows = int((entries.size() + kPaletteColumns - 1) / kPaletteColumns);
  for (size_t i = 0; i < entries.size(); ++i) {
    // Centres a full row of 18 on the anchor: column 0 is at -8.5 * 54 = -459 and column 17 at
    // 459.
    const float x = (float(i % kPaletteColumns) - (kPaletteColumns - 1) / 2.f) * kPaletteStep;
    // The first row is the highest. With 3 rows, entry 0 is at -34 - 108 = -142 and the last row
    // at -34, so more rows grow upward from the bottom edge.
    const float y = -34 - float(rows - 1 - int(i) / kPaletteColumns) * kPaletteStep;
    GameObject& b =
        button(s, &canvas, entries[i].first, {0.5f, 1}, {x, y}, {kPaletteSide, kPaletteSide}, entries[i].second.first);
    // The tool number is copied, since entries is destroyed when this function returns.
    calls(b, cam, [tool = entries[i].second.second](LevelEditor& e) { e.selectTool(tool); });
  }
  // One step above the top row, at -196 with 3 rows, so the name moves up when the palette grows.
  GameObject& toolName = uiObject(s, &canvas, "toolName", {0.5f, 1}, {0, -34 - float(rows) * kPaletteStep}, {600, 28});
  text(toolName, "", 22, kWhite).outline = kTextRim;
  editor.toolFrame = &toolName;
}

void buildOutcomePanel(Scene& s, GameObject& canvas, GameObject& cam, LevelEditor& editor) {
  // Top left, under the level's name: what is placed stays in view.
  GameObject& panel = uiObject(s, &canvas, "outcomePanel", {0, 0}, {250, 330}, {480, 190});
  image(panel, nullptr, {0.12f, 0.13f, 0.16f, 0.9f});
  GameObject& words = uiObject(s, &panel, "outcomeText", {0.5f, 0}, {0, 24}, {460, 30});
  text(words, "", 18, kSoftText);
  editor.outcomeText = &words;
  // The x offsets are -90, -30, 30 and 90, centred on the panel. The editor receives the pictures
  // in this order, left to right.
  for (int i = 0; i < kOutcomePictures; ++i) {
    GameObject& pic =
        uiObject(s, &panel, "outcomePicture" + std::to_string(i + 1), {0.5f, 0}, {-90.f + 60 * float(i), 84}, {48, 48});
    // Starts without a sprite; what it shows depends on the lucky block picked.
    image(pic, nullptr, kWhite, false);
    editor.outcomePictures.push_back(&pic);
  }
  calls(labelButton(s, &panel, "outcomePrev", {0, 1}, {60, -36}, {100, 52}, "<"), cam,
        [](LevelEditor& e) { e.outcomeStep(-1); });
  calls(labelButton(s, &panel, "outcomeNext", {1, 1}, {-60, -36}, {100, 52}, ">"), cam,
        [](LevelEditor& e) { e.outcomeStep(1); });
  calls(labelButton(s, &panel, "outcomeClose", {0.5f, 1}, {0, -36}, {120, 52}, "OK"), cam,
        [](LevelEditor& e) { e.closeOutcome(); });
  // Closed until the editor opens it. The pointer handed over next is how it is reached while
  // hidden.
  panel.setActive(false);
  editor.outcomePanel = &panel;
}

void buildLevelsPanel(Scene& s, GameObject& canvas, GameObject& cam, LevelEditor& editor) {
  GameObject& panel = uiObject(s, &canvas, "levelsPanel", {0.5f, 0.5f}, {0, 20}, {560, 600});
  image(panel, nullptr, kSolidPanel);
  text(uiObject(s, &panel, "levelsTitle", {0.5f, 0}, {0, 40}, {500, 50}), "YOUR LEVELS", 38);
  for (int i = 0; i < kListedLevels; ++i) {
    GameObject& entry = labelButton(s, &panel, "levelEntry" + std::to_string(i + 1), {0.5f, 0},
                                    {0, 104 + 56 * float(i)}, {500, 50}, "");
    entry.child(0)->get<engine::Text>()->fontSize = 24;
    // Names and level numbers count from 1 while levelEntries counts from 0, so levelEntry1 opens
    // level 1 and is element 0.
    calls(entry, cam, [n = i + 1](LevelEditor& e) { e.openLevel(n); });
    // The labels start empty and the editor fills them through these pointers, so the order must
    // stay that of the level numbers.
    editor.levelEntries.push_back(&entry);
  }
  calls(labelButton(s, &panel, "levelsClose", {0.5f, 1}, {0, -40}, {200, 56}, "Close"), cam,
        [](LevelEditor& e) { e.hideLevels(); });
  panel.setActive(false);
  editor.levelsPanel = &panel;
}

}  // namespace

// The camera comes first because each button's handler refers to it and the builders store their
// objects in its editor. The canvas must exist before the four builders that hang their controls
// on it.
void buildEditorScene(Scene& s, std::shared_ptr<LevelChoice> choice) {
  GameObject& cam = buildCamera(s, std::move(choice));
  // Needs no null test, as buildCamera has just added the editor.
  LevelEditor& editor = *cam.get<LevelEditor>();
  GameObject& canvas = uiObject(s, nullptr, "Canvas", {0.5f, 0.5f}, {0, 0}, {0, 0});
  canvas.get<engine::RectTransform>()->stretch = true;
  editor.canvas = &canvas;
  buildTopBar(s, canvas, cam, editor);
  buildPalette(s, canvas, cam, editor);
  buildOutcomePanel(s, canvas, cam, editor);
  buildLevelsPanel(s, canvas, cam, editor);
}

// Help text kept by hand; renaming a control in the builders above means renaming it here as well.
const char* editorObjectNames() {
  return "in the editor (scene Editor, from the menu's createButton): editorBack, levelNameButton (rename), "
         "lookButton (day, night, snow), testButton, proveButton, proveCancel (while proving), saveButton, "
         "levelsButton (levelsPanel: levelEntry1..levelEntry8, levelsClose), newLevelButton, exportButton, "
         "importButton (both ask for a file on the keyboard), eraserButton, playerStartButton, palette + each "
         "placeable template with its first letter raised (paletteLuckyBlock, paletteGrass, paletteDirt, "
         "paletteWood, paletteMerdevine and so on), and on outcomePanel (a lucky block picked) outcomePrev, "
         "outcomeNext, outcomeClose; texts editorStatus, progressText, toolName, outcomeText";
}

}  // namespace game
