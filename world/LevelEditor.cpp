/*
 * Runs a level editor around one working copy, `level`: button calls and taps change it, and
 * redraw() and the refresh methods rebuild the pictures and words from it. Each frame update()
 * takes a finished keyboard answer, moves the camera, applies taps and advances a running proof.
 * Text questions span frames: a method opens the keyboard and notes in asking_ what it asked, and
 * readKeyboard() acts on the answer later. Changing blocks, look or outcomes drops the level's
 * proof. test() and back() leave the level in the shared LevelChoice, from which awake() takes it
 * up again after a scene load.
 */
#include "world/LevelEditor.h"

#include <algorithm>
#include <cmath>

#include "hazards/Outcomes.h"
#include "platform/Engine.h"
#include "platform/FileOffer.h"
#include "platform/Render.h"
#include "platform/Ui.h"
#include "player/PlayerTuning.h"
#include "world/Catalogue.h"
#include "world/LevelChoice.h"
#include "world/LevelLink.h"
#include "world/WorldBounds.h"

namespace game {

using engine::GameObject;
using engine::Vec2;

namespace {

constexpr int kGridColumns = 26, kGridRows = 14;  // enough frames to cover a 21:9 view
constexpr float kPanSpeed = 12;                   // world units a second with the arrow keys held
constexpr float kTwoFingerSlack = 4;              // pixels a two-finger touch may wander and still be a tap
constexpr size_t kListedLevels = 8;
constexpr float kControlsWidth = 1290;  // reference pixels the top bar and the palette need across
constexpr const char* kLevelScene = "Staza1";
constexpr const char* kMenuScene = "Menu";
constexpr std::array<const char*, 3> kLookLabels{"Day", "Night", "Snow"};

// Writes to the object's own Text and to those of its direct children, so a button whose label is
// a child object works as well. A reference that gives no object is ignored.
void setText(const engine::ObjectRef& ref, const std::string& text) {
  if (GameObject* o = ref.get()) {
    if (auto* t = o->get<engine::Text>()) t->text = text;
    for (GameObject* c : o->children())
      if (auto* t = c->get<engine::Text>()) t->text = text;
  }
}

void setShown(const engine::ObjectRef& ref, bool shown) {
  if (GameObject* o = ref.get()) o->setActive(shown);
}

Vec2 cellCentre(int column, int row) { return {cellCoord(column), cellCoord(row)}; }

// Rounds to the nearest cell centre, so a cell reaches half a cell to either side: 2.6 cells from
// the origin is cell 3, and 2.4 is cell 2.
int cellOf(float worldCoordinate) { return int(std::lround(worldCoordinate / kGrid)); }

// Judges a cell by its centre, edges included, which is also how the level file reader derives its
// column and row limits; the two have to agree, or the editor could place blocks that a save
// refuses.
bool insideWorld(int column, int row) {
  const Vec2 c = cellCentre(column, row);
  return c.x >= kWorldLeft && c.x <= kWorldRight && c.y >= kWorldBottom && c.y <= kWorldTop;
}

// A level to start from: a strip of ground and the player on it.
LevelFile freshLevel() {
  // Twelve columns, -2 to 9, in two rows make 24 blocks. There is no lucky block yet, so test(),
  // prove() and save() turn the level down until one is placed.
  LevelFile l;
  l.name = "My level";
  l.player = {0, tuning::kPlayerStartY};
  for (int col = -2; col <= 9; ++col) l.blocks.push_back({kinds::dirt, col, 0});
  for (int col = -2; col <= 9; ++col) l.blocks.push_back({kinds::grass, col, -1});
  return l;
}

// "tnt x2" for a step of the outcome table, as the picker shows it.
std::string stepWords(const OutcomeStep& s) {
  const Kind& k = kind(s.tmpl);
  // Prefers the block name, then the inventory name; a kind with neither leaves the name empty.
  const std::string name = k.blockName ? k.blockName : k.inventoryName ? k.inventoryName : "";
  // The count is the number of places the step fills: two places add " x2", a single one adds
  // nothing.
  const std::string count = s.at.size() > 1 ? " x" + std::to_string(s.at.size()) : "";
  switch (s.kind) {
    case OutcomeKind::Item:
    case OutcomeKind::Block:
      return name + count;
    case OutcomeKind::Cage:
      return "a cage of " + name;
    case OutcomeKind::CageWithChest:
      return "a cage of " + name + " with a chest";
    case OutcomeKind::LadderTower:
      return "a ladder tower";
    case OutcomeKind::ClearByName:
    case OutcomeKind::ClearByTag:
      return "a hole";
    case OutcomeKind::Well:
      return s.withLava ? "a lava well" : "a water well";
    case OutcomeKind::Snow:
      return "snowfall";
  }
  return "";
}

// Finds the table row an outcome comes from. The first match wins, and a row marked kAnyNumber
// matches whatever the block number is. With no match it gives row 0, so the picker still has a
// row to step from.
size_t outcomeRow(int level, int number) {
  const auto& table = outcomeTable();
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i].level == level && (table[i].number == kAnyNumber || table[i].number == number)) return i;
  return 0;
}

}  // namespace

void LevelEditor::awake() {
  // A stored `editing` level means the player left this scene for a test or the menu, so work goes
  // on where it stopped, with the same slot, even if it was never saved.
  if (choice) {
    choice->file.reset();  // back from a test: the level scene plays the stored level again
    if (choice->editing) {
      level = *choice->editing;
      slot = choice->editingSlot;
    } else {
      level = freshLevel();
    }
  }
  // Makes 26 x 14 = 364 frames once. moveGrid() works out a frame's cell from its index among the
  // children alone, so nothing else should be parented to gridRoot.
  if (GameObject* grid = gridRoot.get())
    for (int i = 0; i < kGridColumns * kGridRows; ++i) {
      GameObject& frame = gameObject().scene()->create("gridCell", grid);
      auto& sr = frame.add<engine::SpriteRenderer>();
      sr.sprite = gridPicture;
      sr.drawSize = {kGrid, kGrid};
      sr.color = {1, 1, 1, 0.35f};
      sr.order = 30;
    }
  fitCanvas();
  redraw();
  refreshTexts();
  say("Pick a block below and tap the grid; the eraser takes blocks away.");
}

// The order matters: pan() comes before handleTaps(), so a second finger seen in this frame
// already cancels the tap, and before moveGrid(), so the frames follow the camera's new position.
void LevelEditor::update() {
  fitCanvas();
  readKeyboard();
  pan();
  handleTaps();
  moveGrid();
  if (proof_) {
    // One step a frame leaves the editor usable while the bot plays. Once step() returns false the
    // task is over: it holds a proof if the bot won and none if it did not. Its progress text is
    // read before the task is released, and releasing it lets prove() start another.
    const bool going = proof_->step();
    setText(progressText, proof_->progress());
    if (!going) {
      if (std::optional<LevelProof> p = proof_->proof()) {
        level.proof = *p;
        say("Proven: the bot won it with seed " + std::to_string(p->seed) + ". Save keeps the proof.");
      } else {
        say("The bot could not win this level: " + proof_->progress());
      }
      proof_.reset();
      setShown(proveCancel, false);
    }
  }
}

void LevelEditor::selectTool(int toolIndex) {
  tool = toolIndex;
  refreshTexts();
}

void LevelEditor::nextLook() {
  // Wraps round the three looks: 0 to 1, 1 to 2, and 2 back to 0. The labels are indexed by the
  // same number, so they must stay in the order of Look.
  level.look = Look((int(level.look) + 1) % int(kLookLabels.size()));
  level.proof.reset();
  refreshTexts();
}

void LevelEditor::rename() {
  engine::KeyboardOptions options;
  options.characterLimit = int(kMaxLevelNameBytes);
  // The answer is not here yet: the keyboard stays open over later frames, and readKeyboard()
  // checks the text against the level file's rules before it becomes the name.
  keyboard_ = engine().keyboard().open(level.name, options);
  asking_ = Asking::Name;
  say("Type the level's name.");
}

void LevelEditor::test() {
  if (level.lucky.empty()) return say("Place a lucky block first: a level is won by breaking them all.");
  // Two copies with two uses: `file` is what the level scene plays, `editing` is what awake()
  // restores afterwards. The scene's own name goes into backScene so that the end panels lead back
  // here.
  choice->editing = level;
  choice->editingSlot = slot;
  choice->file = level;
  choice->backScene = gameObject().scene()->name();
  engine().loadScene(kLevelScene);
}

void LevelEditor::prove() {
  if (level.lucky.empty()) return say("Place a lucky block first: a level is won by breaking them all.");
  // Does nothing when the scene gave no way to prove, or while a proof is already running.
  if (!startProof || proof_) return;
  proof_ = startProof(level);
  setShown(proveCancel, true);
  say("The bot is playing the level; the editor stays yours meanwhile.");
}

void LevelEditor::cancelProof() {
  // Only the running attempt is dropped; a proof the level already holds stays.
  if (!proof_) return;
  proof_.reset();
  setShown(proveCancel, false);
  setText(progressText, "");
  say("Proving stopped.");
}

void LevelEditor::save() {
  // Writes the level and reads it back first, so the store only gets text that the reader accepts.
  // A level without a lucky block, for one, is refused here with the reader's own reason.
  const LevelFileResult check = parseLevelFile(writeLevelFile(level));
  if (!check.level) return say("Not saved: " + check.error);
  engine::Store& store = engine().store();
  // A level not saved before takes the next free number: with a count of 2 it becomes level 3 and
  // the count is raised to 3. One that has a slot overwrites its own entry.
  if (slot == 0) {
    slot = store.getInt(editorKeys::count, 0) + 1;
    store.setInt(editorKeys::count, slot);
  }
  store.setString(editorKeys::levelPrefix + std::to_string(slot), writeLevelFile(level));
  say("Saved \"" + level.name + "\" as level " + std::to_string(slot) + " of your list" +
      (level.proof ? ", proven." : "."));
}

void LevelEditor::newLevel() {
  level = freshLevel();
  // Slot 0 makes the next save add an entry instead of overwriting the level edited before.
  slot = 0;
  selectedLucky = 0;
  redraw();
  refreshTexts();
  say("A new level.");
}

std::vector<std::string> LevelEditor::listedLevels() {
  std::vector<std::string> out;
  const engine::Store& store = engine().store();
  const int count = store.getInt(editorKeys::count, 0);
  for (int i = 1; i <= count; ++i) {
    const LevelFileResult r = parseLevelFile(store.getString(editorKeys::levelPrefix + std::to_string(i), ""));
    // Entries that cannot be read are left out, so a place in this list is not a slot number. With
    // slots 1, 2 and 3 and slot 2 unreadable, the second name belongs to slot 3. openLevel()
    // counts in the same way and has to stay in step.
    if (!r.level) continue;
    out.push_back(r.level->name + (provenHere(*r.level) ? " - proven" : ""));
  }
  return out;
}

void LevelEditor::showLevels() {
  const std::vector<std::string> names = listedLevels();
  for (size_t i = 0; i < levelEntries.size(); ++i) {
    // Entries past the last name are hidden, as they may still hold text from an earlier showing.
    setShown(levelEntries[i], i < names.size() && i < kListedLevels);
    if (i < names.size()) setText(levelEntries[i], names[i]);
  }
  setShown(levelsPanel, true);
  if (names.empty()) say("No level saved yet.");
}

void LevelEditor::hideLevels() { setShown(levelsPanel, false); }

void LevelEditor::openLevel(int listed) {
  engine::Store& store = engine().store();
  const int count = store.getInt(editorKeys::count, 0);
  int seen = 0;
  for (int i = 1; i <= count; ++i) {
    LevelFileResult r = parseLevelFile(store.getString(editorKeys::levelPrefix + std::to_string(i), ""));
    // `listed` counts from 1 over readable levels only: the || leaves `seen` alone for an
    // unreadable entry. A number outside the list opens nothing.
    if (!r.level || ++seen != listed) continue;
    hideLevels();
    // Copied before the level is moved into takeUp(), since the note is built from it in the same
    // call.
    const std::string name = r.level->name;
    return takeUp(std::move(*r.level), i, "Opened \"" + name + "\".",
                  " Its proof no longer wins in this game; it is dropped.");
  }
}

// Edits `l` from now on (in the store's list at `at`, 0: not yet), its proof
// dropped if it does not win here, and says so after `note`.
void LevelEditor::takeUp(LevelFile l, int at, std::string note, const std::string& proofDropped) {
  level = std::move(l);
  slot = at;
  // The old selection is a number in the previous level and could match an unrelated lucky block
  // in this one.
  selectedLucky = 0;
  // A proof that came with the text is tried here before it is kept, as it may not win in this
  // build.
  if (level.proof && !provenHere(level)) {
    level.proof.reset();
    note += proofDropped;
  }
  redraw();
  refreshTexts();
  say(note);
}

void LevelEditor::exportLevel() {
  // In the browser the file downloads, and the page's address holds the level.
  const std::string text = writeLevelFile(level);
  // True means the platform took the file. Otherwise the player is asked for a path, and
  // readKeyboard() does the writing.
  if (engine::offerFile(level.name + ".json", text, "levelData=" + packLevelText(text)))
    return say("Downloaded \"" + level.name + ".json\"; the page's address now holds the level: share it.");
  engine::KeyboardOptions options;
  options.placeholder = "level.json";
  keyboard_ = engine().keyboard().open("", options);
  asking_ = Asking::ExportPath;
  say("Type the file to export to.");
}

void LevelEditor::importLevel() {
  engine::KeyboardOptions options;
  options.placeholder = "level.json";
  keyboard_ = engine().keyboard().open("", options);
  asking_ = Asking::ImportPath;
  say("Type the level file to import.");
}

void LevelEditor::outcomeStep(int by) {
  auto it = std::find_if(level.lucky.begin(), level.lucky.end(),
                         [&](const FileLucky& l) { return l.number == selectedLucky; });
  if (it == level.lucky.end()) return;
  const auto& table = outcomeTable();
  const size_t n = table.size();
  // Adding n twice, once inside the cast, keeps the unsigned sum from going below zero: with n =
  // 10, row 0 and by = -1 it is 0 + 10 + 9 = 19, and 19 % 10 = 9, the last row. This holds for
  // steps down to -n.
  const size_t row = (outcomeRow(it->outcomeLevel, it->outcomeNumber) + n + size_t(by + int(n))) % n;
  it->outcomeLevel = table[row].level;
  // A row's number below 1 is stored as 1, because the level file reader refuses smaller outcome
  // numbers.
  it->outcomeNumber = std::max(table[row].number, 1);
  level.proof.reset();
  refreshOutcome();
}

void LevelEditor::closeOutcome() {
  // Lucky blocks are numbered from 1, so 0 matches none and refreshOutcome() hides the panel.
  selectedLucky = 0;
  refreshOutcome();
}

void LevelEditor::back() {
  // Unsaved work survives the trip to the menu in the shared choice; awake() picks it up again.
  choice->editing = level;
  choice->editingSlot = slot;
  engine().loadScene(kMenuScene);
}

void LevelEditor::applyTool(int column, int row) {
  if (!insideWorld(column, row)) return;
  auto atCell = [&](const auto& b) { return b.column == column && b.row == row; };
  auto luckyHere = std::find_if(level.lucky.begin(), level.lucky.end(), atCell);
  // Tapping a placed lucky block with the lucky tool only selects it. The level is unchanged, so
  // this returns before the proof is dropped.
  if (tool == kinds::luckyBlock && luckyHere != level.lucky.end()) {
    selectedLucky = luckyHere->number;  // a placed one: pick its outcome
    return refreshOutcome();
  }
  if (tool == kPlayerStart) {
    // kPlayerStartY suits a player standing on row 0, so the tapped row is shifted down by one: a
    // tap in row 1 adds cellCoord(0), a tap in row 3 adds cellCoord(2).
    level.player = {cellCoord(column), tuning::kPlayerStartY + cellCoord(row - 1)};
  } else {
    const size_t before = level.blocks.size() + level.lucky.size();
    // A cell holds one thing, so whatever is there goes before something new is placed; for the
    // eraser this is the whole job.
    std::erase_if(level.blocks, atCell);
    if (luckyHere != level.lucky.end()) {
      level.lucky.erase(luckyHere);
      // Numbers must run 1, 2, 3 without gaps, or the file reader refuses the level. Erasing
      // number 2 of three turns the old 3 into 2.
      for (size_t i = 0; i < level.lucky.size(); ++i) level.lucky[i].number = int(i) + 1;  // placement order stays
    }
    if (tool != kEraser && before >= kMaxLevelBlocks) return say("A level holds at most 4096 blocks.");
    if (tool == kinds::luckyBlock) {
      const int number = int(level.lucky.size()) + 1;
      // A new lucky block starts with outcome level 1, block 1, and is selected at once so that
      // its picker opens.
      level.lucky.push_back({number, column, row, 1, 1});
      selectedLucky = number;
    } else if (tool != kEraser) {
      level.blocks.push_back({tool, column, row});
    }
  }
  level.proof.reset();  // a changed level has to be proved again
  redraw();
  refreshOutcome();
}

// Rebuilds the pictures from `level` instead of patching them, so it has to follow every change of
// what is placed. Draw orders in use are 0 for blocks, 1 for lucky blocks, 20 for the player's
// start, 30 for the grid frames and 40 for the numbers.
void LevelEditor::redraw() {
  GameObject* root = levelRoot.get();
  if (!root) return;
  engine::Scene& scene = *gameObject().scene();
  for (GameObject* old : root->children()) scene.destroy(*old);
  auto picture = [&](const std::string& name, const engine::SpritePtr& sprite, Vec2 at, Vec2 size, int order) {
    GameObject& o = scene.create(name, root);
    o.setLocalPosition({at.x, at.y, 0});
    auto& sr = o.add<engine::SpriteRenderer>();
    sr.sprite = sprite;
    sr.drawSize = size;
    sr.order = order;
    return &o;
  };
  for (const FileBlock& b : level.blocks)
    picture(game::kind(b.tmpl).blockName, blockPictures[size_t(b.tmpl)], cellCentre(b.column, b.row), {kGrid, kGrid},
            0);
  for (const FileLucky& l : level.lucky) {
    GameObject* o =
        picture("luckyBlock", blockPictures[kinds::luckyBlock], cellCentre(l.column, l.row), {kGrid, kGrid}, 1);
    // Its number in the bottom-right corner, dark on the yellow.
    GameObject& number = scene.create("luckyNumber", o);
    number.setLocalPosition({0.45f, -0.4f, 0});
    auto& mesh = number.add<engine::TextMesh>();
    mesh.text = std::to_string(l.number);
    mesh.height = 0.7f;
    mesh.color = {0.15f, 0.05f, 0, 1};
    mesh.order = 40;
  }
  GameObject* start = picture("playerStart", playerPicture, level.player, {1.2f, tuning::kPlayerHeight}, 20);
  start->get<engine::SpriteRenderer>()->color = playerTint;
}

void LevelEditor::refreshTexts() {
  // The sky shows the look: dark at night, as the level will be.
  if (GameObject* bg = sky.get())
    if (auto* sr = bg->get<engine::SpriteRenderer>())
      sr->color = level.look == Look::Night  ? engine::Color{0.1686275f, 0.2117647f, 0.254902f, 1}
                  : level.look == Look::Snow ? engine::Color{0.85f, 0.9f, 0.95f, 1}
                                             : engine::Color{1, 1, 1, 1};
  setText(nameText, level.name);
  setText(lookLabel, kLookLabels[size_t(level.look)]);
  // The two special tools are negative; other values are template indices and are named by the
  // catalogue.
  const std::string toolName = tool == kEraser        ? "eraser"
                               : tool == kPlayerStart ? "the player's start"
                                                      : std::string(game::kind(tool).blockName);
  setText(toolFrame, "Placing: " + toolName);
  refreshOutcome();
}

void LevelEditor::refreshOutcome() {
  // Looks the selection up by number each time instead of keeping a pointer, which edits of the
  // list would invalidate.
  auto it = std::find_if(level.lucky.begin(), level.lucky.end(),
                         [&](const FileLucky& l) { return l.number == selectedLucky; });
  const bool shown = it != level.lucky.end();
  setShown(outcomePanel, shown);
  if (!shown) return;
  const Outcome* o = outcomeFor(it->outcomeLevel, it->outcomeNumber);
  std::string words;
  std::vector<engine::SpritePtr> pictures;
  for (const OutcomeStep& s : o ? o->steps : std::vector<OutcomeStep>{}) {
    words += (words.empty() ? "" : ", ") + stepWords(s);
    // A step whose template has no place in the picture tables still adds its words, just no
    // picture.
    if (s.tmpl < 0 || s.tmpl >= int(blockPictures.size())) continue;
    const auto& list = s.kind == OutcomeKind::Item ? itemPictures : blockPictures;
    if (list[size_t(s.tmpl)]) pictures.push_back(list[size_t(s.tmpl)]);
  }
  setText(outcomeText, "Lucky " + std::to_string(it->number) + ": level " + std::to_string(it->outcomeLevel) +
                           " block " + std::to_string(it->outcomeNumber) + " - " + words);
  // Three pictures in a row of five objects show the first three and hide the other two; pictures
  // beyond the last object are left out.
  for (size_t i = 0; i < outcomePictures.size(); ++i) {
    GameObject* p = outcomePictures[i].get();
    if (!p) continue;
    p->setActive(i < pictures.size());
    if (auto* img = p->get<engine::Image>(); img && i < pictures.size()) img->sprite = pictures[i];
  }
}

void LevelEditor::fitCanvas() {
  GameObject* c = canvas.get();
  auto* rt = c ? c->get<engine::RectTransform>() : nullptr;
  if (!rt) return;
  const Vec2 screen = engine().screenSize();
  // The canvas width in reference pixels, with the screen's shorter side counted as
  // kReferenceHeight; the 1s avoid dividing by zero. A width of 1032 gives a scale of 1032 / 1290
  // = 0.8, and from 1290 up the scale stays 1.
  const float across =
      std::max(screen.x, 1.f) / std::max(std::min(screen.x, screen.y), 1.f) * engine::RectTransform::kReferenceHeight;
  rt->canvasScale = std::min(1.f, across / kControlsWidth);
}

void LevelEditor::moveGrid() {
  GameObject* grid = gridRoot.get();
  if (!grid) return;
  const Vec2 c = gameObject().position().xy();
  // Centres the frames on the camera's cell, so a fixed set of them serves the whole world. With
  // the camera on cell 0 the columns run from -13 to 12 and the rows from -7 to 6; frame 27 is
  // then column -12, row -6.
  const int firstColumn = cellOf(c.x) - kGridColumns / 2, firstRow = cellOf(c.y) - kGridRows / 2;
  int i = 0;
  for (GameObject* frame : grid->children()) {
    const int column = firstColumn + i % kGridColumns, row = firstRow + i / kGridColumns;
    frame->setLocalPosition({cellCoord(column), cellCoord(row), 0});
    ++i;
  }
}

// Arrow keys (or the stick), the right mouse button held, or two fingers.
void LevelEditor::pan() {
  engine::Engine& e = engine();
  const engine::Input& in = e.input();
  GameObject& cam = gameObject();
  // Unscaled time keeps the speed the same whatever the game's time scale is.
  Vec2 move = in.axes() * (kPanSpeed * e.time().unscaledDeltaTime);
  const Vec2 pointer = in.pointerPosition();
  const bool rightHeld = in.buttonHeld(engine::VirtualButton::Attack);
  // Moves by the last point minus the present one, so the world seems to stick to the pointer. The
  // first frame of a drag only records the position, as the last one may be far away.
  if (rightHeld && panning_) move = move + (e.screenToWorld(lastPointer_) - e.screenToWorld(pointer));
  panning_ = rightHeld;
  lastPointer_ = pointer;
  const auto& touches = in.allTouches();
  if (touches.size() >= 2) {
    const Vec2 centre = (touches[0].position + touches[1].position) * 0.5f;
    if (twoFingers_) {
      move = move + (e.screenToWorld(twoFingerCentre_) - e.screenToWorld(centre));
      if ((centre - twoFingerCentre_).length() > kTwoFingerSlack) tapCancelled_ = true;
    }
    twoFingerCentre_ = centre;
    twoFingers_ = true;
    tapCancelled_ = true;  // a second finger makes the touch a pan, never a tap
  } else {
    twoFingers_ = false;
  }
  const engine::Vec3 p = cam.position();
  cam.setPosition(
      {std::clamp(p.x + move.x, kWorldLeft, kWorldRight), std::clamp(p.y + move.y, kWorldBottom, kWorldTop), p.z});
}

// A tap is a finger (or the left button) that comes up on the world
// without a second finger having joined it.
void LevelEditor::handleTaps() {
  engine::Engine& e = engine();
  const engine::Input& in = e.input();
  // While a text question is open, touches belong to the keyboard and must not place blocks.
  if (keyboard_) return;
  for (int i = 0; i < in.touchCount(); ++i) {
    const engine::Touch& t = in.touch(i);
    if (t.phase != engine::TouchPhase::Ended || tapCancelled_) continue;
    const Vec2 w = e.screenToWorld(t.position);
    applyTool(cellOf(w.x), cellOf(w.y));
  }
  // Cleared after the loop, and only once no finger is left down. If one finger of a pan lifts
  // first, the other one's release a few frames later is still no tap.
  if (in.allTouches().empty() ||
      std::all_of(in.allTouches().begin(), in.allTouches().end(), [](const engine::Touch& t) {
        return t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled;
      }))
    tapCancelled_ = false;
}

void LevelEditor::readKeyboard() {
  if (!keyboard_ || keyboard_->status() == engine::KeyboardStatus::Visible) return;
  const bool done = keyboard_->status() == engine::KeyboardStatus::Done;
  const std::string text = keyboard_->text();
  keyboard_->close();
  keyboard_.reset();
  // Takes the question and clears it in one go; the keyboard is already released, so the next
  // question starts clean.
  const Asking asked = std::exchange(asking_, Asking::Nothing);
  if (!done) return say("");
  if (asked == Asking::Name) {
    // The name is tried on a copy, so a refused one leaves the level as it was. An accepted one
    // keeps the proof.
    LevelFile renamed = level;
    renamed.name = text;
    const LevelFileResult check = parseLevelFile(writeLevelFile(renamed));
    if (!check.level) return say("That name will not do: " + check.error);
    level.name = text;
    refreshTexts();
    return say("Renamed.");
  }
  if (asked == Asking::ExportPath) {
    const std::string problem = saveLevelFile(level, text);
    return say(problem.empty() ? "Exported to " + text + "." : "Not exported: " + problem);
  }
  // Only the import question remains here. The level is taken up with slot 0, so saving it adds an
  // entry to the list.
  LevelFileResult loaded = loadLevelFile(text);
  if (!loaded.level) return say("Not imported: " + loaded.error);
  const std::string name = loaded.level->name;
  takeUp(std::move(*loaded.level), 0, "Imported \"" + name + "\"; Save adds it to your list.",
         " Its proof does not win in this game; it is dropped.");
}

void LevelEditor::say(const std::string& what) { setText(statusText, what); }

// False without a proof, and also when the scene supplied no checker.
bool LevelEditor::provenHere(const LevelFile& l) const { return l.proof && checkProof && checkProof(l); }

}  // namespace game
