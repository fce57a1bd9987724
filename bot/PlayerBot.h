#pragma once
#include <cstdint>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <string>
#include <vector>

#include "bot/BotInput.h"
#include "bot/Hands.h"
#include "bot/Route.h"
#include "bot/Sight.h"
#include "bot/Tactics.h"
#include "bot/Terrain.h"
#include "bot/Threats.h"

namespace bot {

enum class Verdict {
  Playing,
  Completed,  // the level-completed panel is up
  Died,
  GaveUp,     // not done in the time it had
  NoLevel,    // the scene holds no level to play
};

// Plays the current level from what it sees, one frame at a time, through
// a player's inputs only. Each frame the first tactic that applies acts;
// the rest wait their turn.
class PlayerBot {
 public:
  // A level not done after `giveUpAfter` seconds of game time is given up.
  explicit PlayerBot(double giveUpAfter = tactics::kGiveUpAfter) : giveUpAfter_(giveUpAfter) {}

  // This frame's inputs, until the next decision.
  const std::vector<Input>& decide(const Sight& sight);

  Verdict verdict() const { return verdict_; }
  Vec2 lastPosition() const { return lastPosition_; }
  const char* lastTactic() const { return lastTactic_; }

 private:
  // One frame's view: the sight and what follows from it.
  struct Now {
    const Sight& sight;
    const Terrain& terrain;
    const std::vector<Danger>& dangers;
    Cell feet;
    bool settled = false;
  };
  struct Tactic {
    const char* name;
    bool (PlayerBot::*act)(Now&);
  };
  static const Tactic kTactics[];

  bool judge(const Sight& sight);
  bool standing(const Now& n) const;

  // Tactics, in the order they get the first say (PlayerBot.cpp, Hazards.cpp,
  // Pockets.cpp, Lucky.cpp).
  bool keepClearOfBlasts(Now& n);
  bool braceAfterBreaking(Now& n);
  bool eatWhenLow(Now& n);
  bool waitOutBlasts(Now& n);
  bool regainGround(Now& n);
  bool breakSpawners(Now& n);
  bool fightZombies(Now& n);
  bool pickUpUseful(Now& n);
  bool breakNextLucky(Now& n);
  bool waitForLastTargets(Now& n);

  // Reflexes that run beside any tactic.
  void swingAtWhatComes(Now& n);
  void tidyPockets(Now& n);
  void tapAheadInAir(Now& n);

  // Swings: those that leave a foe in reach unhurt mark their spot as no use against it.
  void watchSwings(Now& n);
  bool swungInVain(Cell from, const Thing& foe) const;

  // Blasts and creatures.
  bool clearOfBlasts(const Now& n) const;
  const Thing* creeperAtHand(const Now& n) const;
  Route furthestFromBlasts(Now& n, double timeLeft);
  void runFromNearestBlast(Now& n);

  // Legs (Legs.cpp): following a route. How many blocks a route may place:
  // none, those in the pockets, or as many as it likes (to learn how many to gather).
  enum class Build { None, Owned, Unlimited };
  // `near`: every goal is in tap reach of one of these.
  Route plan(Now& n, const GoalCost& goal, double maxCost = 60, Build build = Build::Owned, double fireCost = 0,
             const std::vector<Vec2>* near = nullptr);
  void follow(Now& n, const Route& r);
  bool prepare(Now& n, const Step& s);
  void drive(Now& n, const Route& r);
  void walkOn(Now& n, const Route& r);
  void stepUp(Now& n, const Step& s);
  void jumpAcross(Now& n, const Step& s);
  void digDown(Now& n, const Step& s);
  void takeOff(Now& n, const Step& s);
  bool findGroundAgain(Now& n, int dir);
  bool overFire(const Now& n, const Step& s) const;
  void continueInAir(Now& n);
  // Off its feet the player can only be steered: true (having steered) then.
  bool flying(Now& n) {
    if (n.settled) return false;
    continueInAir(n);
    return true;
  }
  void steerOffFire(Now& n);
  bool pushOnIntoFire(Now& n, Cell feet);
  void run(Now& n, int dir);
  void approach(Now& n, float x);
  void standStill() { hands_.release(); }
  void waitHere(Now& n);

  // Buttons are pressed by name, only while they are shown (a hidden one
  // cannot be touched).
  bool press(const Now& n, const std::string& name) { return n.sight.shown(name) && hands_.press(name); }
  bool drag(const Now& n, const std::string& from, const std::string& to) {
    return n.sight.shown(from) && n.sight.shown(to) && hands_.drag(from, to);
  }

  // Hands on the world (Taps.cpp).
  bool breakCell(Now& n, Cell c);
  bool placeIn(Now& n, Cell c);
  bool tapThing(Now& n, const Thing& t);
  bool tapFromHere(Now& n, const Thing& t);
  std::optional<Vec2> aim(const Now& n, Cell c, uint32_t target, bool placing) const;
  bool inReach(const Now& n, Vec2 target) const;

  // Pockets: what the inventory holds, and getting it into hand.
  int buildingBlocks(const Sight& s) const;
  bool holdSlot(Now& n, bool (*wanted)(const Slot&));

  // Lucky blocks, the way out from them, and blocks to gather.
  struct Spare {
    Cell cell;
    double penalty;
  };
  struct Target {
    const Thing* lucky = nullptr;  // none: no way to any
    const Route* route = nullptr;  // kept until the next plan
  };
  Target routeToBreak(Now& n, const std::vector<const Thing*>& luckies);
  const Thing* luckyToBreakFrom(Now& n, Cell spot, const std::vector<const Thing*>& luckies, double* cost = nullptr);
  void breakFromHere(Now& n, const Thing& lucky);
  void clearWayOut(Now& n, Cell c, float middle);
  std::optional<double> escapeCost(Now& n, Cell spot, Vec2 lucky, Route* out = nullptr);
  // Gathers for a way to one; given `firesToBeat`, only for a way through fewer fires.
  bool gatherFor(Now& n, const std::vector<const Thing*>& luckies, int firesToBeat = 0);
  int firesOn(const Now& n, const Route& r) const;  // steps that end in fire
  int blocksFirst(const Now& n, const Route& r) const;
  Route routeWithBlocksToSpare(Now& n, const std::vector<const Thing*>& luckies);
  std::vector<Spare> spareBlocks(const Now& n, const Route& wanted) const;
  static const Spare* bestSpare(const std::vector<Spare>& spares, Vec2 from);
  Route routeToGather(Now& n, const std::vector<Spare>& spares);
  bool gatherBlocks(Now& n, const std::vector<Spare>& spares, const Route& r);
  bool reachTo(Now& n, const Thing& t);

  double giveUpAfter_;
  // Kept from frame to frame, and their buffers with them: the grid is
  // looked at every frame and routes are planned many times a frame.
  Terrain terrain_;
  Planner planner_;
  Planner escapePlanner_;  // ways out are planned while planning the way to a spot
  // Ways out, by spot and lucky block, over the grid as it is: each spot is
  // asked about once per count of blocks a route to it may have placed, and
  // again every frame the grid stays the same.
  struct Escape {
    Cell spot;
    Vec2 lucky;
    bool operator==(const Escape&) const = default;
  };
  struct EscapeHash {
    size_t operator()(const Escape& e) const {
      const auto bits = [](float f) {
        uint32_t u = 0;
        std::memcpy(&u, &f, sizeof u);
        return u;
      };
      return std::hash<uint64_t>()((uint64_t(uint32_t(e.spot.col)) << 40) ^ (uint64_t(uint32_t(e.spot.row)) << 20) ^
                                   (uint64_t(bits(e.lucky.x)) * 31) ^ bits(e.lucky.y));
    }
  };
  std::unordered_map<Escape, std::optional<double>, EscapeHash> escapes_;
  uint64_t escapesOver_ = 0;  // the grid's version they hold for
  // The route to break the nearest lucky block, from the feet with the
  // blocks at hand, over the grid as it is.
  struct ToBreak {
    uint64_t over = 0;
    Cell feet;
    int blocks = -1;
    std::vector<std::pair<uint32_t, Vec2>> luckies;
    uint32_t lucky = 0;
    Route route;
  };
  ToBreak toBreak_;
  // The route with blocks to spare to any of the lucky blocks, and the way
  // to a block to gather for it, over the grid as it is, from the feet.
  struct ToGather {
    uint64_t over = 0;
    Cell feet;
    int blocks = -1;
    std::vector<std::pair<uint32_t, Vec2>> luckies;
    Route wanted, gather;
    std::vector<Spare> spares;  // off the way wanted
  };
  ToGather toGather_;
  std::vector<Vec2> luckyCentres_;  // of the lucky blocks planned for
  // The way to the nearest useful item lying about, over the grid as it is, from the feet.
  struct ToPickUp {
    uint64_t over = 0;
    Cell feet;
    std::vector<std::pair<uint32_t, Cell>> items;
    Route route;
  };
  ToPickUp toPickUp_;
  Hands hands_;
  Memory memory_;
  // Buffers kept from frame to frame: what is found each frame is put in them.
  std::vector<Danger> dangers_;
  mutable std::array<std::vector<const Thing*>, kThingKinds> ofKind_;
  std::vector<const Thing*> items_;
  const std::vector<const Thing*>& ofKind(const Now& n, ThingKind kind) const;
  Verdict verdict_ = Verdict::Playing;
  Vec2 lastPosition_;
  const char* lastTactic_ = "";
  std::optional<Step> inFlight_;  // the jump or drop under way
  double inFlightUntil_ = 0;
  std::optional<Route> lastRoute_;  // the way being followed
  struct RunUp {
    float x;  // backing up to here before a jump that wants a run
    double until;
  };
  std::optional<RunUp> runUp_;
  double runUpSpent_ = -1;  // no new run-up before this: the jump goes
  double braceUntil_ = -1;
  double groundlessSince_ = -1;  // on its feet, yet with no ground to jump from
  std::optional<Cell> braceTo_;
  bool wantFoodInHand_ = false, wantBlocksInHand_ = false;
  // A foe in swing reach of the player standing still, since it was last
  // seen to move or be hurt: where, and how long the player has swung since.
  struct Hold {
    Cell from;
    uint32_t foe;
    Vec2 centre;
    int health;
    double armedFor;
  };
  std::vector<Hold> holds_;
  double lastLook_ = 0;
  struct Miss {
    uint32_t foe;
    Cell foeAt, from;  // swinging from `from` does not reach the foe while it stays in `foeAt`
  };
  std::vector<Miss> misses_;
};

}  // namespace bot
