#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdSettings.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/RenderBackend.h"

namespace game {

class stick;
struct LevelChoice;
struct LevelFile;
struct Outcome;

// The world manager, on the main camera of each scene. In the level scene
// it restores the saved state, builds the level, counts lucky targets,
// turns touches into breaking and placing, and offers the builders other
// behaviours use. Every behaviour finds it on the main camera when needed.
class display : public engine::Behaviour<display> {
 public:
  // --- set when the scene is authored (never assigned by game code) ---
  engine::ObjectRef blocksFolder;
  engine::ObjectRef player;
  std::vector<const engine::GameObject*> items;   // item templates by item index
  std::vector<const engine::GameObject*> blocks;  // block templates by item index
  std::vector<const engine::GameObject*> effects; // 0: the explosion
  std::vector<engine::ObjectRef> inventoryShortButtons;  // 21 slot buttons, slot 0 first
  engine::ObjectRef invSelect;
  engine::SpritePtr blankTrans;
  engine::ObjectRef longInventory;
  engine::ObjectRef chestInventory;
  engine::ObjectRef craftingInventory;
  // --- game state ---
  int globalItemSelected = 0;
  int movObjectIndex = -1;
  engine::ObjectRef movObjectButton;
  engine::ObjectRef movingIndicator;  // scene
  std::vector<engine::ObjectRef> uiButtons;  // scene; 0: eat, 1: the other item action
  engine::ObjectRef pauseUI;  // scene
  engine::ObjectRef bg;       // scene
  engine::ObjectRef sun;      // scene
  bool createdChestStuff = false;
  int globalLevel = 0;
  engine::ObjectRef levelText;  // scene: a Text
  int woodCountInInventory = 0;
  int psenicaCountInInventory = 0;
  // The crafting screen was opened with no crafting table near: only what
  // needs no table (the table itself) can be made.
  bool craftingByHand = false;
  std::vector<engine::SpritePtr> doorSprite;     // scene: 0 closed, 1 open
  std::vector<engine::SpritePtr> carrotSprite;   // scene: 1 grown
  std::vector<engine::SpritePtr> psenicaSprite;  // scene: 1 grown
  std::vector<engine::ClipPtr> soundClips;       // scene: the 17 numbered clips
  std::vector<engine::AudioSource*> aSource;     // the camera's emitters, taken at set-up
  bool globalSound = false;
  std::string globalGame;
  PerPlatform ownStoreLink;  // scene: this game's store page, per platform
  std::shared_ptr<LevelChoice> levelChoice;  // scene: a level file to play instead of the stored level
  int luckyCountLevel = 0;
  int luckyDestroyed = 0;
  engine::ObjectRef levelCompletedUI;  // scene; child 6 holds the time text
  engine::ObjectRef levelFailedUI;     // scene
  engine::ObjectRef snowParticle;      // scene
  bool levelFinished = false;
  // The completion check has passed: from here a death no longer fails the
  // level, so the last TNT's own blast cannot take back a won level.
  bool levelWon = false;
  float scoreTimer = 0;

  // Lifecycle: scene set-up, level start, per-frame duties.
  void awake() override;
  void start() override;
  void update() override;
  // Ending the process mid-level keeps the inventory and health, as a pause does.
  void onApplicationQuit() override;

  // Saved state.
  void encodeData();
  void decodeData();
  engine::Routine autoSave();

  // Builders.
  void createTree(engine::Vec2 pos, int type);
  void CreateBunar(engine::Vec2 pos, bool withLava);
  void SetNight();
  void SetSnow();

  // Level flow.
  engine::Routine waitAndCreateLuckyItem(engine::Vec3 pos, int hitIndex);
  void CheckIfLevelIsFinished();
  engine::Routine waitAndShowCompleted();

  // Item action buttons and crafting (refreshed by the inventory screens).
  void setActiveUIButtons();
  void loadCraftingItems();

  // Advertising: the AdMob interstitial, at once or after a second if loaded.
  void showAd();
  void ShowAdWithTimerVoid();
  engine::Routine showAdWithTimer();

  // --- helpers shared by the world behaviours ---
  // Block template N at a position, under blocksFolder, active.
  engine::GameObject* createBlock(int index, engine::Vec3 pos);
  // Item template N at a position, top level, active.
  engine::GameObject* createItem(int index, engine::Vec3 pos);
  // The joystick, the action buttons and the pause button go while a
  // level-end panel is up (they all sit in the joystick's group).
  void hideTouchControls();
  // The long inventory and the chest and crafting screens go, silently.
  void closeInventoryScreens();
  // Plays clip N on emitter 0 when sound is on.
  void playClip(int clip);
  stick* playerStick() const;
  bool isMenuScene() const;
  // The level file this scene plays, or nullptr for a built-in level. A
  // file level never reads or writes the saved game (level, inventory, health).
  const LevelFile* fileLevel() const;
  // A level is being played: not finished, not failed, the player alive.
  bool playing() const;
  // The world manager of the running scene (on the main camera), or nullptr.
  static display* find();
  // Where a tap at this world point would break or place, if it would act
  // (the cell's centre, or the object to break).
  std::optional<engine::Vec2> tapTarget(engine::Vec2 worldPoint);

 private:
  // What onApplicationQuit would save, staged in the store while it changes,
  // for an end that cannot wait for the frame (a stop signal in a long one).
  void stageExitSave();
  std::string stagedSave_;
  float stagedHealth_ = -1;
  void buildLevel();
  void buildFileLevel(const LevelFile& level);
  const Outcome* outcomeOf(int luckyNumber) const;
  void handleTouches();
};

}  // namespace game
