// The bot's frame: look, settle the verdict, let the first tactic that
// applies act, then the reflexes that run beside any tactic.
#include "bot/PlayerBot.h"

#include <algorithm>
#include <cmath>

#include "bot/Reading.h"

namespace bot {

using namespace tactics;

const PlayerBot::Tactic PlayerBot::kTactics[] = {
    {"keep clear of blasts", &PlayerBot::keepClearOfBlasts},
    {"brace after breaking", &PlayerBot::braceAfterBreaking},
    {"eat when low", &PlayerBot::eatWhenLow},
    {"wait out blasts", &PlayerBot::waitOutBlasts},
    {"find the ground again", &PlayerBot::regainGround},
    {"break spawners", &PlayerBot::breakSpawners},
    {"fight zombies", &PlayerBot::fightZombies},
    {"pick up what is useful", &PlayerBot::pickUpUseful},
    {"break the next lucky block", &PlayerBot::breakNextLucky},
    {"wait for the last targets", &PlayerBot::waitForLastTargets},
};

const std::vector<Input>& PlayerBot::decide(const Sight& sight) {
  hands_.beginFrame();
  memory_.see(sight);
  if (verdict_ == Verdict::Playing && !judge(sight)) {
    terrain_.rebuild(sight);
    if (escapesOver_ != terrain_.version()) escapes_.clear(), escapesOver_ = terrain_.version();
    dangersIn(sight, memory_, dangers_);
    Now n{sight, terrain_, dangers_, {}, false};
    n.feet = n.terrain.feetOf(sight.player);
    n.settled = standing(n);
    if (n.settled) inFlight_.reset();
    const bool groundless = n.settled && !sight.player.onGround;
    if (!groundless)
      groundlessSince_ = -1;
    else if (groundlessSince_ < 0)
      groundlessSince_ = sight.time;
    watchSwings(n);
    wantFoodInHand_ = wantBlocksInHand_ = false;
    for (const Tactic& t : kTactics)
      if ((this->*t.act)(n)) {
        lastTactic_ = t.name;
        break;
      }
    tapAheadInAir(n);
    swingAtWhatComes(n);
    tidyPockets(n);
  }
  return hands_.take();
}

// The sight's things of a kind, in its buffer (each kind has its own).
const std::vector<const Thing*>& PlayerBot::ofKind(const Now& n, ThingKind kind) const {
  std::vector<const Thing*>& out = ofKind_[size_t(kind)];
  out.clear();
  n.sight.eachOf(kind, [&](const Thing& t) { out.push_back(&t); });
  return out;
}

// On a floor and not rising or falling. Fire throws the player up at every
// touch: standing in it counts as standing.
bool PlayerBot::standing(const Now& n) const {
  const PlayerSight& me = n.sight.player;
  const float footGap = me.centre.y - kFootDrop - (Terrain::centreOf(n.feet).y - kGrid / 2);
  const bool onFloor = std::fabs(me.velocity.y) < 0.6f && (me.onGround || std::fabs(footGap) < 0.15f) &&
                       n.terrain.floor(n.feet.below());
  return onFloor || (touchingFire(n.sight) && n.terrain.standable(n.feet));
}

// Settles the verdict once the level is over one way or another; the last
// input then makes a record run as far as this frame.
bool PlayerBot::judge(const Sight& sight) {
  if (sight.player.present) lastPosition_ = sight.player.centre;
  if (!sight.inLevel)
    verdict_ = Verdict::NoLevel;
  else if (sight.finished)
    verdict_ = Verdict::Completed;
  else if (sight.failed || !sight.player.present || !sight.player.live)
    verdict_ = Verdict::Died;
  else if (sight.time > giveUpAfter_)
    verdict_ = Verdict::GaveUp;
  if (verdict_ == Verdict::Playing) return false;
  hands_.markEnd();
  return true;
}

// Off the ground on its feet, no jump goes: whatever comes next wants the
// ground back first, found the way the last route went.
bool PlayerBot::regainGround(Now& n) {
  const bool onRoute = lastRoute_ && !lastRoute_->steps.empty() && lastRoute_->steps.front().dir() != 0;
  return findGroundAgain(n, onRoute ? lastRoute_->steps.front().dir() : 1);
}

bool PlayerBot::waitForLastTargets(Now& n) {
  waitHere(n);
  return true;
}

// Stays put, unless that is in fire.
void PlayerBot::waitHere(Now& n) {
  if (flying(n)) return;
  if (touchingFire(n.sight)) {
    Route r = plan(n, [&](Cell feet) -> std::optional<double> {
      if (fireIn(n.terrain, feet)) return std::nullopt;
      return 0.0;
    }, kFireWayOut);
    if (r.found) return follow(n, r);
  }
  standStill();
}

// A swing hits what the body touches: boxes about to meet, side by side or
// stacked. Starting a run cancels a swing, so it waits until the legs are set.
void PlayerBot::swingAtWhatComes(Now& n) {
  if (n.sight.player.attack || !hands_.free()) return;
  bool near = false;
  eachFoe(n.sight, [&](const Thing& t) { near = near || withinSwing(n.sight, t); });
  if (!near) return;
  const float h = hands_.joystick().x;
  const bool legsSet = h == 0 || (h > 0 && n.sight.player.runningRight) || (h < 0 && n.sight.player.runningLeft);
  if (legsSet) press(n, "attackButton");
}

}  // namespace bot
