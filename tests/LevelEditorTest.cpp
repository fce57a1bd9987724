// The level editor, driven as a player drives it: taps on the grid and
// presses of its named controls, on the real scenes.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Scenes.h"
#include "platform/DesktopInput.h"
#include "platform/SdlRender.h"
#include "platform/Store.h"
#include "platform/Ui.h"
#include "support/GameFixture.h"
#include "support/Program.h"
#include "world/Catalogue.h"
#include "world/LevelEditor.h"
#include "world/LevelFile.h"

namespace {

using testsupport::GameWorld;

// Drives the level editor through its controls and checks both the level it holds and what its
// panels show. A palette press picks what the next tap on the grid places; Test, Prove, Save and
// Export then act on that level. Most tests run inside a GameWorld and read the editor component
// on the main camera, while the others run the whole program on timed scripts or feed SDL mouse
// events through MouseEditor. The component belongs to its scene, so a reference to it must be
// fetched again once another scene has been loaded.
game::LevelEditor& editorOf(GameWorld& g) { return *g.scene().mainCamera()->get<game::LevelEditor>(); }

// Prefers the object's own text and falls back to the first direct child that has one, as labelled
// buttons keep theirs in a child. A missing object and a blank label both give "", so an empty
// result does not prove that the object exists.
std::string textOf(GameWorld& g, const std::string& name) {
  engine::GameObject* o = g.scene().find(name);
  if (!o) return "";
  if (auto* t = o->get<engine::Text>()) return t->text;
  for (engine::GameObject* c : o->children())
    if (auto* t = c->get<engine::Text>()) return t->text;
  return "";
}

// False both for a hidden object and for one that is not in the scene. A test that needs real
// absence asks findAny itself. A parent that is switched off counts as hidden too.
bool shown(GameWorld& g, const std::string& name) {
  engine::GameObject* o = g.scene().findAny(name);
  return o && o->activeInHierarchy();
}

// A lucky block put in `col` of row 1, then Test: the level scene plays it.
void testWithLuckyBlockAt(GameWorld& g, int col) {
  // A failed ASSERT in a helper leaves the helper, not the test that called it. The callers
  // therefore check the scene name straight afterwards.
  ASSERT_TRUE(g.press("paletteLuckyBlock"));
  g.tapWorld({game::cellCoord(col), game::cellCoord(1)});
  ASSERT_TRUE(g.press("testButton"));
  // The scene change is not relied on within the press itself; two frames let it take effect.
  g.frames(2);
}

// The menu's Create opens the editor; a new level is a strip of ground.
TEST(LevelEditor, CreateInTheMenuOpensTheEditorWithAStripOfGround) {
  GameWorld g(1, {}, 1, "Menu");
  g.frames(2);
  ASSERT_TRUE(g.press("createButton"));
  g.frames(2);
  ASSERT_EQ(g.scene().name(), "Editor");
  // Fetched after the scene check, since the menu's camera is not the one that carries the editor.
  game::LevelEditor& e = editorOf(g);
  EXPECT_EQ(e.level.name, "My level");
  EXPECT_FALSE(e.level.blocks.empty());
  EXPECT_TRUE(e.level.lucky.empty());
  EXPECT_TRUE(shown(g, "paletteLuckyBlock"));
  EXPECT_TRUE(shown(g, "paletteMerdevine"));
  EXPECT_FALSE(g.scene().findAny("paletteTnt"));  // lucky targets come from outcomes only
  EXPECT_FALSE(g.scene().findAny("paletteApple"));
}

TEST(LevelEditor, TapsPlaceAndEraseAndLuckyBlocksAreNumberedAsPlacedWithAnOutcomeEach) {
  GameWorld g(1, {}, 1, "Editor");
  g.frames(2);
  game::LevelEditor& e = editorOf(g);
  // A new level already has its strip of ground, so later counts are measured against this number,
  // not against zero.
  const size_t blocks = e.level.blocks.size();
  ASSERT_TRUE(g.press("paletteWood"));
  g.tapWorld({game::cellCoord(1), game::cellCoord(1)});
  ASSERT_EQ(e.level.blocks.size(), blocks + 1);
  // New blocks go to the end of the list, which is why back() is the one just placed.
  EXPECT_EQ(e.level.blocks.back().tmpl, game::kinds::wood);
  EXPECT_EQ(e.level.blocks.back().column, 1);
  EXPECT_EQ(e.level.blocks.back().row, 1);
  ASSERT_TRUE(g.press("paletteLuckyBlock"));
  g.tapWorld({game::cellCoord(2), game::cellCoord(1)});
  g.tapWorld({game::cellCoord(4), game::cellCoord(1)});
  ASSERT_EQ(e.level.lucky.size(), 2u);
  // Lucky numbers count from 1 while the list counts from 0, so entry 1 has number 2.
  EXPECT_EQ(e.level.lucky[1].number, 2);
  EXPECT_EQ(e.level.lucky[1].column, 4);
  // The last one placed is picked: its outcome shows, with its pictures.
  ASSERT_TRUE(shown(g, "outcomePanel"));
  EXPECT_EQ(textOf(g, "outcomeText"), "Lucky 2: level 1 block 1 - stoneSword");
  EXPECT_TRUE(shown(g, "outcomePicture1"));
  // The steps run through the outcomes of one level and on into the next: from level 1 block 1 to
  // level 2 block 1, then to level 2 block 2. One step back gives level 2 block 1 again.
  ASSERT_TRUE(g.press("outcomeNext"));
  ASSERT_TRUE(g.press("outcomeNext"));
  EXPECT_EQ(e.level.lucky[1].outcomeLevel, 2);
  EXPECT_EQ(e.level.lucky[1].outcomeNumber, 2);
  EXPECT_EQ(textOf(g, "outcomeText"), "Lucky 2: level 2 block 2 - water");
  ASSERT_TRUE(g.press("outcomePrev"));
  EXPECT_EQ(e.level.lucky[1].outcomeNumber, 1);
  ASSERT_TRUE(g.press("outcomeClose"));
  EXPECT_FALSE(shown(g, "outcomePanel"));
  // The eraser takes the first lucky block; the other becomes number 1.
  ASSERT_TRUE(g.press("eraserButton"));
  g.tapWorld({game::cellCoord(2), game::cellCoord(1)});
  // Erasing the block in column 2 leaves the one in column 4, which moves from number 2 to number
  // 1. The numbers must stay without gaps, because the level file reader refuses lucky blocks that
  // are not numbered 1, 2, 3.
  ASSERT_EQ(e.level.lucky.size(), 1u);
  EXPECT_EQ(e.level.lucky[0].number, 1);
  EXPECT_EQ(e.level.lucky[0].column, 4);
  // The eraser stays picked after use: this tap removes the wood without another press of
  // eraserButton.
  g.tapWorld({game::cellCoord(1), game::cellCoord(1)});
  EXPECT_EQ(e.level.blocks.size(), blocks);
  // The look picker goes round day, night, snow.
  ASSERT_TRUE(g.press("lookButton"));
  EXPECT_EQ(e.level.look, game::Look::Night);
  EXPECT_EQ(textOf(g, "lookButton"), "Night");
  ASSERT_TRUE(g.press("lookButton"));
  // Two presses on from Night pass Snow and arrive back at Day.
  ASSERT_TRUE(g.press("lookButton"));
  EXPECT_EQ(e.level.look, game::Look::Day);
}

TEST(LevelEditor, ArrowKeysTheRightButtonAndTwoFingersPanAndTwoFingersNeverPlace) {
  GameWorld g(1, {}, 1, "Editor");
  g.frames(2);
  game::LevelEditor& e = editorOf(g);
  engine::GameObject& cam = *g.scene().mainCamera();
  const float x0 = cam.position().x;
  // The stick is held for 30 frames and then released, so the distance is 30 / 60 * 12 = 6 units.
  // One frame is worth 0.2 units, so the tolerance of 0.3 forgives a single frame more or less.
  g.joy(1, 0);
  g.frames(30);
  g.joy(0, 0);
  g.frame();
  EXPECT_NEAR(cam.position().x - x0, 6.0f, 0.3f);  // 12 units a second for half a second
  const float x1 = cam.position().x;
  // Both fingers later move by the same 200 pixels, so the gap between them stays at 100 and the
  // gesture is a pure pan.
  const engine::Vec2 a{600, 400}, b{700, 400};
  g.frame([&] {
    g.input().fingerDown(0, a);
    g.input().fingerDown(1, b);
  });
  g.frame([&] {
    g.input().fingerMove(0, a + engine::Vec2{-200, 0});
    g.input().fingerMove(1, b + engine::Vec2{-200, 0});
  });
  // Counted while the fingers are still down, so that a block placed by lifting them would show
  // up.
  const size_t blocks = e.level.blocks.size();
  ASSERT_TRUE(g.press("paletteWood"));  // picked mid-gesture: the lifted fingers still place nothing
  g.frame([&] {
    g.input().fingerUp(0, a + engine::Vec2{-200, 0});
    g.input().fingerUp(1, b + engine::Vec2{-200, 0});
  });
  // One more frame after the lift, so a placement that came a frame late would be counted too.
  g.frame();
  EXPECT_GT(cam.position().x, x1 + 2);  // dragged left: the view moves right
  EXPECT_EQ(e.level.blocks.size(), blocks);
  const float x2 = cam.position().x;
  // The first frame fixes where the drag starts; the second moves the pointer 200 pixels to the
  // right with the button still held, and that difference moves the view.
  g.frame([&] {
    g.input().setButton(engine::VirtualButton::Attack, true);
    g.input().setPointerPosition({600, 300});
  });
  g.frame([&] {
    g.input().setButton(engine::VirtualButton::Attack, true);
    g.input().setPointerPosition({800, 300});
  });
  g.frame([&] { g.input().setButton(engine::VirtualButton::Attack, false); });
  EXPECT_LT(cam.position().x, x2 - 2);  // the right button drags the level along
}

TEST(LevelEditor, SaveKeepsTheLevelInTheStoresListAndLevelsOpensIt) {
  GameWorld g(1, {}, 1, "Editor");
  g.frames(2);
  game::LevelEditor& e = editorOf(g);
  // The first save is tried on a level without a lucky block, which has to be refused with a
  // reason in the status line.
  ASSERT_TRUE(g.press("saveButton"));
  EXPECT_NE(textOf(g, "editorStatus").find("Not saved"), std::string::npos);  // no lucky block yet
  ASSERT_TRUE(g.press("paletteLuckyBlock"));
  g.tapWorld({game::cellCoord(3), game::cellCoord(1)});
  ASSERT_TRUE(g.press("saveButton"));
  EXPECT_EQ(textOf(g, "editorStatus"), "Saved \"My level\" as level 1 of your list.");
  EXPECT_EQ(g.store().getInt(game::editorKeys::count, 0), 1);
  // The stored text is read back through the level file parser, so the store's list and shared
  // files use one format.
  ASSERT_TRUE(game::parseLevelFile(g.store().getString("editorLevel1", "")).level);
  // Starting a new level clears the lucky block, so the one found after opening entry 1 must have
  // come from the store.
  ASSERT_TRUE(g.press("newLevelButton"));
  EXPECT_TRUE(e.level.lucky.empty());
  ASSERT_TRUE(g.press("levelsButton"));
  ASSERT_TRUE(shown(g, "levelsPanel"));
  EXPECT_EQ(textOf(g, "levelEntry1"), "My level");
  EXPECT_FALSE(shown(g, "levelEntry2"));
  ASSERT_TRUE(g.press("levelEntry1"));
  EXPECT_FALSE(shown(g, "levelsPanel"));
  EXPECT_EQ(e.level.lucky.size(), 1u);
  // The opened level keeps its place in the list, counted from 1.
  EXPECT_EQ(e.slot, 1);
}

// Prove runs beside the editor, a slice a frame, and can be stopped.
TEST(LevelEditor, ProveWinsBesideTheEditorAndTheListMarksTheLevelProven) {
  GameWorld g(1, {}, 1, "Editor");
  g.frames(2);
  game::LevelEditor& e = editorOf(g);
  ASSERT_TRUE(g.press("paletteLuckyBlock"));
  g.tapWorld({game::cellCoord(3), game::cellCoord(1)});
  ASSERT_TRUE(g.press("proveButton"));
  EXPECT_TRUE(shown(g, "proveCancel"));
  // Stopped before a proof is found; the next press has to start afresh, again from seed 1.
  ASSERT_TRUE(g.press("proveCancel"));
  EXPECT_EQ(textOf(g, "editorStatus"), "Proving stopped.");
  ASSERT_TRUE(g.press("proveButton"));
  g.frame();
  EXPECT_NE(textOf(g, "progressText").find("Proving: seed 1"), std::string::npos) << textOf(g, "progressText");
  // The proof appears on the level in some later frame, so the test runs on until it is there, up
  // to a limit, instead of reading it at once.
  ASSERT_TRUE(g.runUntil([&] { return e.level.proof.has_value(); }, 600));
  EXPECT_EQ(e.level.proof->seed, 1u);
  EXPECT_EQ(textOf(g, "progressText"), "Proven with seed 1");
  EXPECT_EQ(g.scene().name(), "Editor");
  // Saved after the proof has arrived, because the list's mark comes from the proof stored with
  // the level.
  ASSERT_TRUE(g.press("saveButton"));
  ASSERT_TRUE(g.press("levelsButton"));
  EXPECT_EQ(textOf(g, "levelEntry1"), "My level - proven");
}

// Test plays the level as the player; Next on the completed panel comes back.
TEST(LevelEditor, TestPlaysTheLevelAndNextComesBackToTheEditor) {
  GameWorld g(1, {}, 1, "Editor");
  g.frames(2);
  testWithLuckyBlockAt(g, 2);
  // Test plays the level in an ordinary level scene, so the level's own name in levelText is what
  // tells it from the built-in one.
  ASSERT_EQ(g.scene().name(), "Staza1");
  EXPECT_EQ(g.world().luckyCountLevel, 1);
  EXPECT_EQ(textOf(g, "levelText"), "My level");
  g.frames(60);
  g.tapWorld({game::cellCoord(2), game::cellCoord(1)});  // within reach of the start
  // Breaking the one lucky block finishes the level, but not in the frame of the tap, hence the
  // wait.
  ASSERT_TRUE(g.runUntil([&] { return g.world().levelFinished; }, 400));
  ASSERT_TRUE(g.press("nextButton"));
  g.frames(20);
  ASSERT_EQ(g.scene().name(), "Editor");
  // The editor scene was loaded anew, so the component is looked up again; the lucky block shows
  // that the level outlived the trip.
  EXPECT_EQ(editorOf(g).level.lucky.size(), 1u);  // the level under edit came back
  EXPECT_EQ(g.store().getInt(game::keys::globalLevel, 0), 1);
}

// Dying in a test keeps the saved game as it was; Retry plays the same
// level again, the failed panel's Menu comes back to the editor.
TEST(LevelEditor, ALostTestLeavesTheSavedGameAndItsMenuComesBackToTheEditor) {
  // The saved game starts at level 7, so a test that wrote its own progress, or reset it to 1,
  // would be noticed.
  GameWorld g(7, {}, 1, "Editor");
  g.frames(2);
  testWithLuckyBlockAt(g, 3);
  ASSERT_EQ(g.scene().name(), "Staza1");
  // Called directly, so the loss does not depend on finding something deadly in the level.
  g.player()->playerDied();
  g.frames(2);
  EXPECT_EQ(textOf(g, "retryButton"), "Retry");
  EXPECT_EQ(g.store().getInt(game::keys::globalLevel, 0), 7);
  ASSERT_TRUE(g.press("retryButton"));
  g.frames(20);
  ASSERT_EQ(g.scene().name(), "Staza1");
  EXPECT_EQ(textOf(g, "levelText"), "My level");
  // The second loss comes after a Retry, to show that the retried level still knows it was started
  // from the editor.
  g.player()->playerDied();
  g.frames(2);
  ASSERT_TRUE(g.press("failedMenuButton"));
  g.frames(2);
  EXPECT_EQ(g.scene().name(), "Editor");
  EXPECT_EQ(g.store().getInt(game::keys::globalLevel, 0), 7);
}

// The whole way by script, as a player's taps arrive: build two lucky
// blocks, prove, save, export; a second store imports it, and its proof
// plays the file to completion.
TEST(LevelEditorCli, BuiltProvedSavedExportedAndImportedIntoAnotherStore) {
  testsupport::Program game;
  // One path serves all three runs: the first exports to it, the second imports it, the third
  // plays it.
  const std::string file = game.path("shared.json");
  // The key line after exportButton types the path that the export asks for. Proving starts at 0.7
  // and the save comes at 8, which leaves 7.3 seconds of play time for the proof to be found, so
  // that it goes into the saved and exported level.
  const std::string build = game.write("build.txt",
                                       "t=0.1 press paletteLuckyBlock\n"
                                       "t=0.2 tapworld 3.2 1.6\n"
                                       "t=0.3 press outcomeNext\n"
                                       "t=0.35 press outcomeNext\n"
                                       "t=0.4 press outcomeClose\n"
                                       "t=0.5 tapscreen 640 360\n"  // the view's middle: cell (4, 1)
                                       "t=0.6 press outcomeClose\n"
                                       "t=0.7 press proveButton\n"
                                       "t=8 press saveButton\n"
                                       "t=8.1 press exportButton\n"
                                       "t=8.2 key " +
                                           file +
                                           "\n"
                                           "t=8.3 dump\n");
  const testsupport::ProgramRun made = game.run(
      {"--headless", "--scene", "Editor", "--store", game.path("one.sqlite"), "--script", build, "--dump", "-"});
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_NE(made.out.find("\"text\":\"Exported to " + file + ".\""), std::string::npos) << made.out;
  const game::LevelFileResult shared = game::loadLevelFile(file);
  // Without the proof the last run would have neither a script nor a seed to play.
  ASSERT_TRUE(shared.level && shared.level->proof) << shared.error;
  ASSERT_EQ(shared.level->lucky.size(), 2u);
  EXPECT_EQ(shared.level->lucky[0].outcomeLevel, 2);  // two steps on from level 1's sword: water
  EXPECT_EQ(shared.level->lucky[0].outcomeNumber, 2);
  // The second block's panel was closed without a step, so it keeps the outcome it was given when
  // placed.
  EXPECT_EQ(shared.level->lucky[1].outcomeLevel, 1);
  const std::string import = game.write("import.txt",
                                        "t=0.1 press importButton\n"
                                        "t=0.2 key " +
                                            file +
                                            "\n"
                                            "t=0.3 press saveButton\n"
                                            "t=0.4 press levelsButton\n"
                                            "t=0.5 dump\n");
  // A different store from the first run, so the list entry can have come only through the file.
  const testsupport::ProgramRun imported = game.run(
      {"--headless", "--scene", "Editor", "--store", game.path("two.sqlite"), "--script", import, "--dump", "-"});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_NE(imported.out.find(R"({"ui":"levelEntry1","active":true)"), std::string::npos);
  EXPECT_NE(imported.out.find("My level - proven"), std::string::npos) << imported.out;
  // The script is kept as separate lines without their ends; each gets its newline back for the
  // script file.
  std::string proof;
  for (const std::string& line : shared.level->proof->script) proof += line + "\n";
  // A proof holds for its own seed, so the run uses the seed stored beside the script. The added
  // dump at 40 shows the state once the script has played.
  const testsupport::ProgramRun played =
      game.run({"--headless", "--level-file", file, "--seed", std::to_string(shared.level->proof->seed), "--store",
                game.path("two.sqlite"), "--script", game.write("proof.txt", proof + "t=40 dump\n"), "--dump", "-"});
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_NE(played.out.find("\"levelFinished\":true"), std::string::npos);
}

}  // namespace

namespace {

// The editor on the desktop backend: real SDL mouse events, as a mouse gives them.
class MouseEditor {
 public:
  MouseEditor() {
    auto render = engine::SdlRender::createOffscreen(1280, 720);
    // Taken before the renderer is moved into the engine. From then on the engine owns it, and
    // this pointer is good for as long as engine_ lives.
    sdl_ = render.get();
    engine::EngineConfig config;
    config.screen = {1280, 720};
    engine_ = std::make_unique<engine::Engine>(config, std::move(render), nullptr,
                                               engine::Store::open(dir_.file("s.sqlite")));
    SDL_InitSubSystem(SDL_INIT_EVENTS);
    input_ = std::make_unique<engine::DesktopInput>(*sdl_, nullptr);
    // The scenes must be registered before one of them can be loaded by name.
    game::registerScenes(*engine_, game::makeContent());
    engine_->loadSceneNow("Editor");
  }
  // Taken down in reverse order: the input was built on the renderer that the engine owns, so it
  // goes before the engine. The SDL call at the end pairs with the one in the constructor.
  ~MouseEditor() {
    input_.reset();
    engine_.reset();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }
  // The order matters: events go into the SDL queue first, poll then hands them to the engine's
  // input, and the engine's frame acts on them. An event passed here therefore counts in this very
  // frame.
  void frame(const std::vector<SDL_Event>& events = {}) {
    engine_->input().beginFrame();
    // Copied, because SDL_PushEvent takes a pointer to an event that is not const.
    for (SDL_Event e : events) SDL_PushEvent(&e);
    input_->poll(*engine_);
    engine_->frame(1.0 / 60);
  }
  static SDL_Event button(Uint8 which, bool down, engine::Vec2 at) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = which;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = int(at.x);
    e.button.y = int(at.y);
    return e;
  }
  static SDL_Event motion(engine::Vec2 at) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = int(at.x);
    e.motion.y = int(at.y);
    return e;
  }
  // A left click: down one frame, up the next.
  void click(engine::Vec2 at) {
    // The motion goes ahead of the press, so the pointer is already in place when the button goes
    // down.
    frame({motion(at), button(SDL_BUTTON_LEFT, true, at)});
    frame({button(SDL_BUTTON_LEFT, false, at)});
    frame();
  }
  void clickOn(const std::string& name) {
    // The name must exist in the scene, since the result of find is used without a check.
    click(engine::uiRect(*engine_->scene().find(name), engine_->screenSize()).center());
  }
  engine::Engine& engine() { return *engine_; }
  game::LevelEditor& editor() { return *engine_->scene().mainCamera()->get<game::LevelEditor>(); }

 private:
  // Declared first and so destroyed last, after the engine whose store file lies in it.
  testsupport::TempDir dir_;
  engine::SdlRender* sdl_ = nullptr;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::DesktopInput> input_;
};

TEST(LevelEditorMouse, TheLeftButtonPlacesAndTheRightButtonDragsTheLevelAlong) {
  MouseEditor m;
  m.frame();
  m.clickOn("paletteLuckyBlock");
  const engine::Vec2 cell = m.engine().worldToScreen({game::cellCoord(3), game::cellCoord(1)});
  m.click(cell);
  ASSERT_EQ(m.editor().level.lucky.size(), 1u);
  EXPECT_EQ(m.editor().level.lucky[0].column, 3);
  // Placing a lucky block opens its outcome panel; it is closed before the next tool is picked.
  m.clickOn("outcomeClose");
  m.clickOn("paletteStone");
  m.click(m.engine().worldToScreen({game::cellCoord(5), game::cellCoord(1)}));
  EXPECT_EQ(m.editor().level.blocks.back().tmpl, game::kinds::stone);
  engine::GameObject& cam = *m.engine().scene().mainCamera();
  const float x0 = cam.position().x;
  m.frame({MouseEditor::motion({700, 300}), MouseEditor::button(SDL_BUTTON_RIGHT, true, {700, 300})});
  m.frame({MouseEditor::motion({500, 300})});
  m.frame({MouseEditor::button(SDL_BUTTON_RIGHT, false, {500, 300})});
  // The view is 12.8 units high over 720 pixels, so 200 pixels are about 3.56 units. The level
  // follows the pointer, which means the camera moves the opposite way.
  EXPECT_NEAR(cam.position().x - x0, 200 * 12.8f / 720, 0.05f);  // dragged left by 200 pixels
  EXPECT_EQ(m.editor().level.lucky.size(), 1u);                  // the right button places nothing
}

}  // namespace
