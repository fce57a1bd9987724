#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "inventory/Inventory.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Joystick.h"
#include "platform/Physics.h"

namespace game {

// The player character on the scene object "stick".
class stick : public engine::Behaviour<stick> {
 public:
  engine::ObjectRef joy;             // the on-screen joystick (scene)
  engine::Animator* anim = nullptr;  // fetched when created
  bool penjanje = false;             // overlapping a ladder (climbing)
  engine::ObjectRef chestCol;        // the chest the player stands at
  Inventory inventory;
  engine::ObjectRef healthBar;       // scene
  float health = 0;
  float healthMax = 0;
  bool live = false;
  bool attack = false;
  bool canMinusHealth = false;
  std::vector<engine::AudioSource*> aSource;  // 0: running loop; 1: hurt, pick-up, hit

  void awake() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerStay(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;
  void onCollisionEnter(engine::Collider& other) override;
  void onCollisionStay(engine::Collider& other) override;
  void onAnimationEvent(const std::string& message) override;

  void Jump();
  void Penjanje();

  // Inventory transfers.
  void inputItemInInventory(const std::string& itemName, int itemIndex, bool soundPlay);
  void inputItemInInventory(const std::string& itemName, int itemIndex);
  // `count` items at once, as that many single adds would leave them.
  void inputItemsInInventory(const std::string& itemName, int itemIndex, int count, bool soundPlay);
  void minusItemInInventory();
  void minusItemInInventory(const std::string& itemName, int size);
  // Shows slot i's picture and count on its button.
  void refreshSlot(int slot);

  // Health, attack and death.
  void minusHealthWithBounce(float hlt, engine::Collider& col, float bounce);
  void addHealth(float amount);
  void playerDied();
  void endAnimation(const std::string& message);
  engine::Routine CanAttackSetTrue();
  void refreshHealthBar();

  bool colGroundNow() const { return colGround; }
  bool movingNow() const { return move; }
  bool runningLeft() const { return left; }
  bool runningRight() const { return right; }

 private:
  void goLeft();
  void goRight();
  void startRun(bool toRight);
  void pushRun(engine::Rigidbody& rb, float direction);
  void ReleaseAllKey();
  engine::Rigidbody* body() const;

  bool left = false;
  bool right = false;
  bool down = false;
  bool up = false;
  bool move = false;
  bool colGround = false;
  // The "block" colliders in trigger contact this step: leaving one of two
  // touching blocks keeps the player on the ground.
  std::vector<uint32_t> groundContacts;
  bool ladderStayed = false;  // a ladder overlap persisted through the last step
  // A jump left the ground: the blocks the foot still touches while it
  // rises do not count until a new ground contact begins (a landing).
  bool jumped = false;
  bool risingOffTheGround();
};

}  // namespace game
