// The engine layer on its own: real Box2D, a real store, a test scene.
// Every test here pins down one rule the behaviours are written against.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/Ui.h"
#include "tests/support/TempDir.h"

namespace {

using namespace engine;

// Checks the engine's rules by running a headless engine frame by frame and comparing what the
// behaviours recorded with what was expected. World builds a scene from a callback and loads it;
// its frame() opens the input frame, feeds events and then runs the engine. Probes write their
// hooks into one Log per scene under test, so order across objects can be read as positions in a
// single list. The tests declare the Log before the World, because probes hold a bare pointer to
// it. Small routines and helper behaviours cover waits, self-removal and object creation in the
// middle of a pass.
constexpr double kFrame60 = 1.0 / 60;
// A 1/60 s frame is shorter than a step, so some of those frames run no fixedUpdate: 60 of them
// owe 50 steps. Tests that compare exact handler lists use this length to get one fixedUpdate per
// frame.
constexpr double kOneStep = 0.02;  // a frame that owes exactly one fixed step

using testsupport::TempDir;

// What happened, in order, across every behaviour of a test.
struct Log {
  std::vector<std::string> lines;
  void add(const std::string& s) { lines.push_back(s); }
  // Compares whole lines, so counting "a.update" does not pick up "a.second.update".
  int count(const std::string& s) const { return int(std::count(lines.begin(), lines.end(), s)); }
  bool has(const std::string& s) const { return count(s) > 0; }
  // Gives the first match. A missing line yields -1, which sorts before every real position, so an
  // order comparison means something only when the line is known to be present.
  int indexOf(const std::string& s) const {
    auto it = std::find(lines.begin(), lines.end(), s);
    return it == lines.end() ? -1 : int(it - lines.begin());
  }
  // Lines starting with `prefix`, in order.
  std::vector<std::string> starting(const std::string& prefix) const {
    std::vector<std::string> out;
    // rfind with position 0 can match only at the start of the string, so this is a prefix test:
    // "c." finds "c.awake" but not "abc.awake".
    for (auto& l : lines)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
  void clear() { lines.clear(); }
};

// Records every hook as "<object>.<hook>" and lets a test hang actions on some.
class Probe : public Behaviour<Probe> {
 public:
  // Borrowed, not owned. Copies of a probe carry the same pointer, so clones of a template write
  // to the test's log too. When null the probe's own hooks leave no trace, which some tests use to
  // record only what an action adds.
  Log* log = nullptr;
  int value = 0;
  // These travel with the probe when it is copied, so an action set on a template's probe also
  // runs in each instantiated copy.
  std::function<void(Probe&)> onAwake, onStart, onFixed, onUpdate, onLate;
  std::function<void(Probe&, Collider&, const std::string&)> onContact;

  // The hooks below share two helpers, one for plain hooks and one for contacts. Those that pass
  // {} are recorded but offer no action. Since Probe overrides all the frame hooks, the engine has
  // to visit it in every pass.
  void awake() override { note("awake", onAwake); }
  void onEnable() override { note("onEnable", {}); }
  void onDisable() override { note("onDisable", {}); }
  void start() override { note("start", onStart); }
  void fixedUpdate() override { note("fixedUpdate", onFixed); }
  void update() override { note("update", onUpdate); }
  void lateUpdate() override { note("lateUpdate", onLate); }
  void onDestroy() override { note("onDestroy", {}); }
  void onTriggerEnter(Collider& c) override { contact("triggerEnter", c); }
  void onTriggerStay(Collider& c) override { contact("triggerStay", c); }
  void onTriggerExit(Collider& c) override { contact("triggerExit", c); }
  void onCollisionEnter(Collider& c) override { contact("collisionEnter", c); }
  void onCollisionStay(Collider& c) override { contact("collisionStay", c); }
  void onCollisionExit(Collider& c) override { contact("collisionExit", c); }
  void onPointerDown() override { note("pointerDown", {}); }
  void onPointerUp() override { note("pointerUp", {}); }
  void onPointerEnter() override { note("pointerEnter", {}); }
  void onPointerExit() override { note("pointerExit", {}); }
  void onClick() override { note("click", {}); }

  // Reads the object's name at the time of the call, so a clone logs as "x(Clone).awake" and a
  // renamed object would log under its new name.
  void say(const std::string& what) {
    if (log) log->add(gameObject().name() + "." + what);
  }

 private:
  // Records before acting, so lines added by the action follow the hook's own line:
  // "a.fixedUpdate" comes first, then "a.touches=1".
  void note(const char* hook, const std::function<void(Probe&)>& then) {
    say(hook);
    // An empty std::function throws when called, so hooks without an action must be skipped here.
    if (then) then(*this);
  }
  // The log line names both sides, as in "box.collisionEnter:ground", while the action gets the
  // bare kind so that it can choose by comparing with "collisionEnter".
  void contact(const std::string& kind, Collider& other) {
    say(kind + ":" + other.gameObject().name());
    if (onContact) onContact(*this, other, kind);
  }
};

// Routines as free functions: their arguments live in the coroutine frame.
Routine logAfter(Log* log, std::string line, double seconds) {
  // The line is taken by value because the frame outlives the call: a reference to the caller's
  // temporary would dangle once the routine suspends here. The log is only a pointer and must
  // outlive the routine.
  co_await wait(seconds);
  log->add(line);
}

// Never finishes by itself, so it lasts until its owner is removed, deactivated or told to stop
// its routines. A wait shorter than a frame still gives one line per frame, because a resumed wait
// cannot end again within the same frame.
Routine logEvery(Log* log, std::string line, double seconds) {
  for (;;) {
    co_await wait(seconds);
    log->add(line);
  }
}

// A periodic routine: each run ends by starting a fresh run of itself.
class Ticker : public Behaviour<Ticker> {
 public:
  double period = 0.1;
  int ticks = 0;
  void start() override { run(); }
  // Each call starts an independent routine. Calling it while one is pending would leave two
  // chains ticking, so only start() and a run that is about to end call it.
  void run() { startRoutine(tick()); }
  // A member coroutine keeps the this pointer in its frame, so it must not be resumed after its
  // Ticker is gone. The engine ends an object's routines along with the object, which keeps that
  // rule.
  Routine tick() {
    co_await wait(period);
    ++ticks;
    // The successor is started while this run is still on the stack, then this run ends. The
    // routine count therefore settles at one instead of growing with each period.
    run();
  }
};

// One engine with a test scene built by `build`, headless.
class World {
 public:
  // By the time the constructor returns, the scene is built and awake: its probes have logged
  // awake and onEnable but not start, which waits for the first frame.
  explicit World(std::function<void(Scene&)> build = {}, EngineConfig cfg = {}) {
    engine_ = std::make_unique<Engine>(cfg, nullptr, nullptr, nullptr);
    // The callback is captured by copy because the registered scene keeps it after this
    // constructor has returned.
    engine_->registerScene("Test", 0, [build](Scene& s) {
      if (build) build(s);
    });
    engine_->loadSceneNow("Test");
  }
  Engine& engine() { return *engine_; }
  Scene& scene() { return engine_->scene(); }
  Input& input() { return engine_->input(); }
  // Events are fed between beginFrame and the engine's frame so that they belong to this frame: a
  // finger put down in feed already counts as one touch in the same frame's fixedUpdate.
  void frame(double dt = kFrame60, const std::function<void()>& feed = {}) {
    input().beginFrame();
    if (feed) feed();
    engine_->frame(dt);
  }
  void frames(int n, double dt = kFrame60) {
    for (int i = 0; i < n; ++i) frame(dt);
  }
  GameObject& obj(const std::string& name) {
    // Uses findAny rather than find because tests also fetch objects they have deactivated, which
    // find passes over. The name must belong to an object that exists and has not been destroyed.
    GameObject* o = scene().findAny(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  Probe& probe(const std::string& name) { return *obj(name).get<Probe>(); }

 private:
  std::unique_ptr<Engine> engine_;
};

Probe& addProbe(GameObject& o, Log& log) {
  Probe p;
  p.log = &log;  // set before it is attached: a live object wakes it at once
  // Returns the attached copy, not the local p, so actions set on the result take effect. On a
  // live object awake has already run by then; the tests that need onAwake therefore set it on a
  // template, which is not live.
  return o.add<Probe>(p);
}

Rigidbody& addBody(GameObject& o, BodyType type) {
  Rigidbody rb;
  // The type is set before attaching, so the object never holds a body of the default type.
  rb.type = type;
  return o.add<Rigidbody>(rb);
}

// A static box (a block, the ground, a zone).
GameObject& staticBox(Scene& s, const std::string& name, Vec2 at, Vec2 size, bool trigger = false) {
  GameObject& o = s.create(name);
  o.setPosition({at.x, at.y, 0});
  // The size is the full width and height, centred on the object: a {2, 2} box at the origin
  // covers -1 to 1 on both axes. No Rigidbody is added, so the box stays where it is put.
  o.add<Collider>(Collider::box(size, {}, trigger));
  return o;
}

// Tests often drop this box from y 1.2 onto a ground of height 1 at the origin. Its bottom starts
// at 0.7 and the ground's top is at 0.5, so it falls 0.2 before the first contact.
GameObject& dynamicBox(Scene& s, const std::string& name, Vec2 at, Vec2 size = {1, 1}) {
  GameObject& o = s.create(name);
  o.setPosition({at.x, at.y, 0});
  addBody(o, BodyType::Dynamic);
  o.add<Collider>(Collider::box(size));
  return o;
}

// ---------------------------------------------------------------- lifecycle

TEST(EngineLifecycle, FirstFrameRunsAwakeEnableStartThenFixedUpdateLateInOrder) {
  Log log;
  World w([&](Scene& s) { addProbe(s.create("a"), log); });
  EXPECT_EQ(log.lines, (std::vector<std::string>{"a.awake", "a.onEnable"})) << "loading wakes the scene";
  // Exactly one step is owed here. A longer frame would repeat fixedUpdate and a shorter one might
  // skip it, and the exact list below would no longer match.
  w.frame(kOneStep);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"a.awake", "a.onEnable", "a.start", "a.fixedUpdate", "a.update",
                                                 "a.lateUpdate"}));
  w.frame(kOneStep);
  EXPECT_EQ(log.count("a.start"), 1);
  EXPECT_EQ(log.count("a.awake"), 1);
  EXPECT_EQ(log.count("a.update"), 2);
}

TEST(EngineLifecycle, InstantiateRunsAwakeBeforeReturningAndStartOnTheNextFrame) {
  Log log;
  World w;
  // A template is a plain GameObject outside any scene. It is only copied from, so its own hooks
  // stay silent and the log holds nothing but the copy's lines.
  GameObject tmpl("x");
  addProbe(tmpl, log).onAwake = [](Probe& p) { p.value = 7; };
  GameObject& copy = w.scene().instantiate(tmpl, {2, 3, 0});
  EXPECT_EQ(copy.get<Probe>()->value, 7) << "the caller sees awake's effect at once";
  EXPECT_EQ(log.lines, (std::vector<std::string>{"x(Clone).awake", "x(Clone).onEnable"}));
  EXPECT_EQ(copy.position(), (Vec3{2, 3, 0}));
  EXPECT_FALSE(tmpl.get<Probe>()->awoken()) << "a template is never live";
  w.frame(kOneStep);
  // Index 2 puts start directly after the awake and onEnable lines at 0 and 1, so nothing else ran
  // in between.
  EXPECT_EQ(log.indexOf("x(Clone).start"), 2);
}

TEST(EngineLifecycle, CopiesAreNamedAfterTheirOriginal) {
  World w;
  GameObject tmpl("x");
  tmpl.addTemplateChild("child");
  GameObject& a = w.scene().instantiate(tmpl, {});
  // Copying a copy adds another suffix to the name it already has; earlier suffixes are not
  // stripped or merged.
  GameObject& b = w.scene().instantiate(a, {});
  GameObject& c = w.scene().instantiate(b, {});
  const struct {
    GameObject* obj;
    const char* name;
  } cases[] = {{&a, "x(Clone)"}, {&b, "x(Clone)(Clone)"}, {&c, "x(Clone)(Clone)(Clone)"}};
  for (auto& k : cases) {
    EXPECT_EQ(k.obj->name(), k.name);
    // Must stop the test on failure, since the lines after it read child(0).
    ASSERT_EQ(k.obj->childCount(), 1u) << k.name;
    EXPECT_EQ(k.obj->child(0)->name(), "child") << "children keep their names";
    EXPECT_EQ(k.obj->child(0)->parent(), k.obj);
  }
  EXPECT_EQ(tmpl.name(), "x");
}

TEST(EngineLifecycle, InactiveObjectsGetNoHandlersAndAwakeOnFirstActivation) {
  Log log;
  World w;
  GameObject tmpl("x");
  // The inactive flag is copied with the template, so the clone starts asleep and instantiate runs
  // no hooks on it.
  tmpl.setActive(false);
  tmpl.add<Collider>(Collider::box({1, 1}));
  addProbe(tmpl, log);
  GameObject& o = w.scene().instantiate(tmpl, {0, 0, 0});
  w.frames(5, kOneStep);
  EXPECT_TRUE(log.lines.empty()) << "an inactive copy is not even awoken";
  EXPECT_EQ(w.scene().physics().overlapPoint({0, 0}), nullptr) << "and has no body";
  // The two lookups differ here: find skips inactive objects, while findAny returns them as long
  // as they are not destroyed.
  EXPECT_EQ(w.scene().find("x(Clone)"), nullptr);
  EXPECT_EQ(w.scene().findAny("x(Clone)"), &o);

  o.setActive(true);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"x(Clone).awake", "x(Clone).onEnable"}));
  EXPECT_NE(w.scene().physics().overlapPoint({0, 0}), nullptr);
  w.frame(kOneStep);
  EXPECT_TRUE(log.has("x(Clone).start"));
}

TEST(EngineLifecycle, TogglesCallDisableAndEnableButAwakeAndStartOnce) {
  Log log;
  World w([&](Scene& s) {
    GameObject& parent = s.create("p");
    addProbe(parent, log);
    addProbe(s.create("c", &parent), log);
  });
  w.frame(kOneStep);
  GameObject& p = w.obj("p");
  // The totals below come from one frame before the loop plus three rounds: onEnable is 1 at load
  // plus 3, onDisable is 3, and update is 1 plus the 3 frames run while active. The 3 frames run
  // while inactive add nothing.
  for (int i = 0; i < 3; ++i) {
    p.setActive(false);
    w.frame(kOneStep);
    p.setActive(true);
    w.frame(kOneStep);
  }
  for (const char* n : {"p", "c"}) {
    std::string s = n;
    EXPECT_EQ(log.count(s + ".awake"), 1) << s;
    EXPECT_EQ(log.count(s + ".start"), 1) << s;
    EXPECT_EQ(log.count(s + ".onEnable"), 4) << s;
    EXPECT_EQ(log.count(s + ".onDisable"), 3) << s << ": a child follows its parent";
    EXPECT_EQ(log.count(s + ".update"), 4) << s << ": no frames while inactive";
  }
}

TEST(EngineLifecycle, ParentThatDeactivatesItselfInAwakeKeepsItsChildrenAsleep) {
  Log log;
  World w;
  GameObject tmpl("p");
  // This runs inside instantiate, before the child has been woken. The child's own active flag
  // stays true; it is the inactive parent that must keep the child's hooks and its body from
  // starting.
  addProbe(tmpl, log).onAwake = [](Probe& p) { p.gameObject().setActive(false); };
  GameObject& child = tmpl.addTemplateChild("c");
  child.add<Collider>(Collider::box({1, 1}));
  addProbe(child, log);
  w.scene().instantiate(tmpl, {5, 5, 0});
  w.frames(3, kOneStep);
  EXPECT_EQ(log.starting("c."), std::vector<std::string>{}) << "the child is inactive in hierarchy";
  EXPECT_EQ(w.scene().physics().overlapPoint({5, 5}), nullptr);
  EXPECT_FALSE(log.has("p.update"));
}

TEST(EngineLifecycle, ABehaviourAddedToALiveObjectWakesAtOnce) {
  Log log;
  World w([](Scene& s) { s.create("a"); });
  w.frame(kOneStep);
  // Attached between two frames, so awake and onEnable appear without any frame being run, while
  // start and update wait for the next one.
  addProbe(w.obj("a"), log);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"a.awake", "a.onEnable"}));
  w.frame(kOneStep);
  EXPECT_EQ(log.count("a.start"), 1);
  EXPECT_EQ(log.count("a.update"), 1);
}

TEST(EngineLifecycle, DisabledBehaviourGetsNoFrameHandlers) {
  Log log;
  // The flag is cleared on the attached copy before the first frame. The object itself stays
  // active; only this behaviour is passed over.
  World w([&](Scene& s) { addProbe(s.create("a"), log).enabled = false; });
  w.frames(3, kOneStep);
  for (const char* hook : {"a.start", "a.fixedUpdate", "a.update", "a.lateUpdate"}) EXPECT_FALSE(log.has(hook)) << hook;
  // Start is held back while the behaviour is disabled, not dropped: it runs once in the first
  // frame after enabling, along with that frame's update.
  w.probe("a").enabled = true;
  w.frame(kOneStep);
  EXPECT_EQ(log.count("a.start"), 1);
  EXPECT_EQ(log.count("a.update"), 1);
}

// ------------------------------------------------------------ frame passes
// Each pass visits only the behaviours that have its hook, yet in the order
// of a walk over every object: creation order, then component order.

// A hook written once in a shared base, as creatures share theirs.
template <class Kind>
class Walker : public Behaviour<Kind> {
 public:
  int steps = 0;
  // The override sits in the base template, not in the concrete class, so finding hooks must also
  // see inherited overrides. Ghoul adds nothing of its own and must still be visited.
  void update() override { ++steps; }
};
class Ghoul : public Walker<Ghoul> {};
class Idle : public Behaviour<Idle> {};

TEST(EnginePasses, AHookIsFoundWhereverItIsOverriddenAndCalled) {
  // frameHooks gives a bit mask of the frame hooks a class overrides, and it works on an object
  // that was never attached to a scene. Zero means no pass needs to visit the behaviour.
  EXPECT_EQ(Ghoul().frameHooks(), unsigned(kUpdateHook));
  EXPECT_EQ(Idle().frameHooks(), 0u);
  EXPECT_EQ(Probe().frameHooks(), unsigned(kEveryFrameHook));
  World w([](Scene& s) {
    s.create("g").add<Ghoul>();
    s.create("idle").add<Idle>();
  });
  w.frames(3, kOneStep);
  EXPECT_EQ(w.obj("g").get<Ghoul>()->steps, 3);
}

TEST(EnginePasses, ABehaviourAddedLaterRunsInItsObjectsPlace) {
  Log log;
  World w([&](Scene& s) {
    addProbe(s.create("a"), log);
    addProbe(s.create("b"), log);
  });
  w.frame(kOneStep);
  Probe second;
  // This probe has no log, so its hooks record nothing themselves and only this action writes.
  // That is why a single extra line appears in the expected list.
  second.onUpdate = [&log](Probe&) { log.add("a.second.update"); };
  w.obj("a").add<Probe>(second);
  w.frame(kOneStep);
  log.clear();
  w.frame(kOneStep);
  // The second probe was added after b existed, yet runs before b. Passes go by object creation
  // order first and by component order within an object second.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"a.fixedUpdate", "b.fixedUpdate", "a.update", "a.second.update",
                                                 "b.update", "a.lateUpdate", "b.lateUpdate"}));
}

TEST(EnginePasses, ABehaviourAddedDuringAPassWaitsForTheNextOneAndNoOneRunsTwice) {
  Log log;
  World w([&](Scene& s) {
    addProbe(s.create("a"), log);
    addProbe(s.create("b"), log).onUpdate = [&log](Probe& p) {
      // Acts only in the first update. Without this guard each later frame would add two more
      // probes and the second frame's list would not be exact.
      if (p.value++ > 0) return;
      // Added to an object before this one in the pass, and to a new one.
      for (const char* name : {"a", "c"}) {
        // "a" exists and has already been visited in this pass, while "c" is not found and gets
        // created, so both places where a new behaviour can land are covered.
        GameObject* o = p.gameObject().scene()->findAny(name);
        GameObject& target = o ? *o : p.gameObject().scene()->create(name);
        Probe extra;
        // The captured name is a pointer to a string literal, which lives for the whole program,
        // so keeping it after the loop is fine.
        extra.onUpdate = [&log, name](Probe&) { log.add(std::string(name) + ".extra.update"); };
        target.add<Probe>(extra);
      }
    };
    addProbe(s.create("d"), log);
  });
  w.frame(kOneStep);
  for (const char* update : {"a.update", "b.update", "d.update"}) EXPECT_EQ(log.count(update), 1) << update;
  EXPECT_FALSE(log.has("a.extra.update")) << "not in the pass that added it";
  log.clear();
  w.frame(kOneStep);
  // The second frame runs both additions once. "a.extra" takes its place right after "a", and "c"
  // comes last because it was created after "d". The extras have no log, so they show only in the
  // update pass.
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"a.fixedUpdate", "b.fixedUpdate", "d.fixedUpdate", "a.update", "a.extra.update",
                                      "b.update", "d.update", "c.extra.update", "a.lateUpdate", "b.lateUpdate",
                                      "d.lateUpdate"}));
}

TEST(EnginePasses, ASlotFreedAndTakenByANewObjectCarriesOnlyTheNewOnesHandlers) {
  Log log;
  World w([&](Scene& s) {
    addProbe(s.create("old"), log);
    addProbe(s.create("keeper"), log).onLate = [](Probe& p) {
      Scene& scene = *p.gameObject().scene();
      // The lookup is needed because keeper's lateUpdate runs again in later frames, when "old" is
      // no longer there. Destroying it here means it is freed at the end of this same frame,
      // before "new" is created.
      if (GameObject* old = scene.findAny("old")) scene.destroy(*old);
    };
  });
  w.frame(kOneStep);
  addProbe(w.scene().create("new"), log);  // takes the freed object's slot
  // Drops what "old" logged while alive and the wake lines of "new", so that the checks below see
  // only the two frames that follow.
  log.clear();
  w.frames(2, kOneStep);
  EXPECT_TRUE(log.starting("old.").empty());
  EXPECT_EQ(log.count("new.update"), 2);
  EXPECT_EQ(log.count("keeper.update"), 2);
}

TEST(EnginePasses, UiMadeDuringPlayIsHoveredAndDrawnUiRemovedIsNot) {
  Log log;
  World w;
  w.frame();
  auto button = [&](const std::string& name) -> GameObject& {
    GameObject& b = w.scene().create(name);
    b.add<RectTransform>().size = {200, 200};
    b.add<Image>();
    // The name is captured by copy because the callback outlives this lambda's reference
    // parameter. The log can be taken by reference, as it outlives the scene.
    b.add<Button>().onEnter.push_back([&log, name] { log.add(name + ".enter"); });
    return b;
  };
  GameObject& under = button("under");
  GameObject& over = button("over");
  w.frame(kFrame60, [&] { w.input().fingerMove(0, {640, 360}); });
  EXPECT_EQ(log.lines, std::vector<std::string>{"over.enter"}) << "the later one is on top";
  w.scene().destroy(over);
  w.frame();
  // The small move keeps the pointer inside the square that both buttons filled, from 540 to 740
  // in x and 260 to 460 in y. With the top button gone, the one beneath must be entered, and only
  // once.
  w.frame(kFrame60, [&] { w.input().fingerMove(0, {650, 360}); });
  EXPECT_EQ(log.lines, (std::vector<std::string>{"over.enter", "under.enter"}));
  EXPECT_EQ(w.engine().ui().hitTest(w.scene(), {640, 360}, w.engine().screenSize()), &under);
}

TEST(EnginePasses, UiTakenOutOfItsParentIsHitOnItsOwnAndPutBackIsHitOnce) {
  World w;
  w.frame();
  auto box = [&](const std::string& name, GameObject* parent, Vec2 offset) -> GameObject& {
    GameObject& b = w.scene().create(name, parent);
    auto& rt = b.add<RectTransform>();
    rt.size = {100, 100};
    rt.offset = offset;
    b.add<Image>();
    return b;
  };
  // The offset is measured from the screen's centre, so the 100 pixel panel is centred at {340,
  // 360} and covers x from 290 to 390. Inner has no offset and sits exactly over it while it is a
  // child.
  GameObject& panel = box("panel", nullptr, {-300, 0});
  GameObject& inner = box("inner", &panel, {0, 0});
  const Vec2 screen = w.engine().screenSize();
  auto hit = [&](Vec2 p) {
    GameObject* o = w.engine().ui().hitTest(w.scene(), p, screen);
    // The empty string stands for no hit, so a miss can be compared like a name.
    return o ? o->name() : std::string();
  };
  EXPECT_EQ(hit({340, 360}), "inner") << "inside the panel, over it";
  inner.setParent(nullptr);
  // With the local position cleared and a zero rect offset, inner is centred on the screen, away
  // from the panel. Each point tested below then has just one possible owner.
  inner.setLocalPosition({});
  EXPECT_EQ(hit({640, 360}), "inner") << "a top-level UI object of its own now";
  EXPECT_EQ(hit({340, 360}), "panel");
  inner.setParent(&panel);
  EXPECT_EQ(hit({640, 360}), "") << "no longer at the top level";
}

// ------------------------------------------------------------------ removal

// What a reader copying objects compares instead of all of them: every
// change of what an object is or where moves its tick (a body moved by
// physics too), a change to the same value does not, and the roster moves
// when objects come, go, are renamed or change parent.
TEST(EngineChanges, EveryChangeMovesTheObjectsTickAndOnlyChangesDo) {
  World w([](Scene& s) {
    staticBox(s, "block", {0, 0}, {1, 1});
    dynamicBox(s, "falling", {3, 5});
    s.create("folder");
  });
  GameObject& block = w.obj("block");
  struct Case {
    const char* what;
    std::function<void()> change;
    bool ticks, roster;
  };
  // The cases run in order on the same block and build on each other: "moved to where it is" and
  // "hidden again" repeat the value the case before them set, which is what makes them no change.
  // Reordering them would alter the expected results.
  const Case cases[] = {
      {"moved", [&] { block.setLocalPosition({1, 0, 0}); }, true, false},
      {"moved to where it is", [&] { block.setLocalPosition({1, 0, 0}); }, false, false},
      {"scaled", [&] { block.setLocalScale({-1, 1}); }, true, false},
      {"hidden", [&] { block.setActive(false); }, true, false},
      {"hidden again", [&] { block.setActive(false); }, false, false},
      {"shown", [&] { block.setActive(true); }, true, false},
      {"collider off", [&] { block.get<Collider>()->setEnabled(false); }, true, false},
      {"collider a trigger", [&] { block.get<Collider>()->setTrigger(true); }, true, false},
      {"collider reshaped", [&] { block.get<Collider>()->setShape({2, 2}, {}); }, true, false},
      {"a component more", [&] { addBody(block, BodyType::Static); }, true, false},
      {"renamed", [&] { block.setName("stone"); }, true, true},
      {"under another parent", [&] { block.setParent(&w.obj("folder")); }, true, true},
      {"a frame with nothing done to it", [&] { w.frame(); }, false, false},
  };
  for (const Case& c : cases) {
    // Both counters are read again for each case, so a change made by an earlier one cannot count
    // for a later one. The check is only whether the value differs, not by how much.
    const uint64_t tick = block.changedAt(), roster = w.scene().rosterChangedAt();
    c.change();
    EXPECT_EQ(block.changedAt() != tick, c.ticks) << c.what;
    EXPECT_EQ(w.scene().rosterChangedAt() != roster, c.roster) << c.what;
  }
  GameObject& falling = w.obj("falling");
  const uint64_t before = falling.changedAt();
  // Five frames of 1/60 s come to about 0.083 s, enough for four fixed steps, so the box has begun
  // to fall.
  w.frames(5);
  EXPECT_NE(falling.changedAt(), before) << "physics moved it";
  const uint64_t roster = w.scene().rosterChangedAt();
  w.scene().create("newcomer");
  EXPECT_NE(w.scene().rosterChangedAt(), roster) << "one came";
  // Read again after the creation. Comparing with the older value would pass because of the
  // newcomer's arrival, even if its removal moved nothing.
  const uint64_t withNewcomer = w.scene().rosterChangedAt();
  w.scene().destroy(w.obj("newcomer"));
  EXPECT_NE(w.scene().rosterChangedAt(), withNewcomer) << "one went";
}

TEST(EngineRemoval, DestroyLeavesFindQueriesAndHandlersAtOnceAndFreesAtFrameEnd) {
  Log log;
  World w([&](Scene& s) {
    addProbe(staticBox(s, "x", {0, 0}, {1, 1}), log);
    addProbe(s.create("other"), log);
  });
  w.frame(kOneStep);
  GameObject& x = w.obj("x");
  // The handle is kept because it can be asked whether the object is alive even after its memory
  // has gone; the plain reference x cannot be used beyond the end of the next frame.
  ObjectRef ref = x.ref();
  ASSERT_TRUE(ref);
  // Called between frames, so nothing has been freed yet when the checks below run. They show that
  // the object vanishes from lookups and physics on marking, not on freeing.
  w.scene().destroy(x);
  EXPECT_FALSE(ref) << "a handle reads gone at once";
  EXPECT_EQ(w.scene().find("x"), nullptr);
  EXPECT_EQ(w.scene().findAny("x"), nullptr);
  EXPECT_EQ(w.scene().physics().overlapPoint({0, 0}), nullptr);
  EXPECT_TRUE(w.scene().physics().overlapCircle({0, 0}, 2).empty());
  log.clear();
  w.frame(kOneStep);
  EXPECT_EQ(log.starting("x."), std::vector<std::string>{"x.onDestroy"}) << "no handler but onDestroy";
  EXPECT_EQ(log.lines.back(), "x.onDestroy") << "freed after every other handler of the frame";
  for (auto* o : w.scene().objects()) EXPECT_NE(o->name(), "x");
}

TEST(EngineRemoval, DestroyedInAHandlerMissesTheRestOfTheFrame) {
  Log log;
  World w([&](Scene& s) {
    addProbe(s.create("killer"), log).onFixed = [](Probe& p) {
      // Killer was created first, so its fixedUpdate runs before the victim's and the victim
      // misses even the pass in which it was destroyed. The null check covers later steps, when
      // find has nothing to return.
      if (GameObject* v = p.gameObject().scene()->find("victim")) p.gameObject().scene()->destroy(*v);
    };
    GameObject& victim = s.create("victim");
    addProbe(victim, log);
    addProbe(s.create("kid", &victim), log);
  });
  w.frame(kOneStep);
  EXPECT_FALSE(log.has("victim.fixedUpdate"));
  EXPECT_FALSE(log.has("victim.update"));
  EXPECT_FALSE(log.has("kid.update")) << "children go with their parent";
  EXPECT_TRUE(log.has("kid.onDestroy"));
  // The kill happens in fixedUpdate, yet onDestroy comes after lateUpdate: freeing waits for the
  // end of the frame so that handlers still running never meet freed memory.
  EXPECT_GT(log.indexOf("victim.onDestroy"), log.indexOf("killer.lateUpdate"));
}

TEST(EngineRemoval, DestroyingAChildDetachesItFromItsParentAtFrameEnd) {
  World w([](Scene& s) {
    GameObject& p = s.create("p");
    s.create("a", &p);
    s.create("b", &p);
  });
  GameObject& p = w.obj("p");
  w.scene().destroy(*p.child(0));
  w.frame();
  ASSERT_EQ(p.childCount(), 1u);
  EXPECT_EQ(p.child(0)->name(), "b");
}

// Takes its parent along when it goes (a sign and its post).
class TakesParentAlong : public Behaviour<TakesParentAlong> {
 public:
  void onDestroy() override {
    // Runs while the frame's removals are being freed, so it marks a further object in the middle
    // of that work. The parent has to be left for the next round.
    if (GameObject* p = gameObject().parent()) gameObject().scene()->destroy(*p);
  }
};

TEST(EngineRemoval, ChildFreedBeforeItsParentIsNoLongerListedUnderIt) {
  Log log;
  World w([&](Scene& s) {
    GameObject& p = s.create("p");
    addProbe(p, log);
    s.create("c", &p).add<TakesParentAlong>();
  });
  // The reference stays usable after the first frame below, because the parent is by then marked
  // but not freed. After the second frame it is gone, so only the log is consulted.
  GameObject& p = w.obj("p");
  w.scene().destroy(*p.child(0));
  w.frame();
  // The parent was marked during this frame's removals and is freed next frame.
  EXPECT_FALSE(p.alive());
  EXPECT_EQ(p.childCount(), 0u) << "a freed child must not stay listed under its parent";
  w.frame();
  EXPECT_TRUE(log.has("p.onDestroy"));
}

TEST(EngineRemoval, DelayedDestroyCountsScaledTime) {
  // Half a second is 30 frames at scale 1, 60 at scale 0.5 and 15 at scale 2. Each case checks one
  // frame to either side, which leaves room for rounding in the summed time.
  const struct {
    float timeScale;
    int aliveAfter, goneAfter;  // frames of 1/60 s
  } cases[] = {{1, 29, 31}, {0.5f, 59, 61}, {2, 14, 16}, {0, 300, -1}};
  for (auto& k : cases) {
    World w([](Scene& s) { s.create("x"); });
    w.engine().setTimeScale(k.timeScale);
    ObjectRef ref = w.obj("x").ref();
    w.scene().destroy(w.obj("x"), 0.5);
    w.frames(k.aliveAfter);
    EXPECT_TRUE(ref) << "timeScale " << k.timeScale;
    // At scale 0 no time is counted, so the object must simply still be there after 300 frames and
    // there is no end to wait for.
    if (k.goneAfter < 0) continue;
    w.frames(k.goneAfter - k.aliveAfter);
    EXPECT_FALSE(ref) << "timeScale " << k.timeScale;
  }
}

// -------------------------------------------------------------- frame order

TEST(EngineFrame, OneFrameRunsInputStepsUpdatesRoutinesLateThenRemovals) {
  Log log;
  World w([&](Scene& s) {
    staticBox(s, "ground", {0, 0}, {20, 1});
    // The box's bottom and the ground's top are both at 0.5, so they touch from the start and the
    // contact is an ongoing one by the time the frame is recorded.
    GameObject& a = dynamicBox(s, "a", {0, 1.0f});
    Probe& pa = addProbe(a, log);
    pa.onFixed = [](Probe& p) { p.say("touches=" + std::to_string(p.engine().input().touchCount())); };
    // The wait is far shorter than a frame, so the routine resumes once per frame and marks where
    // routines run: after the updates and before lateUpdate.
    pa.onStart = [&log](Probe& p) { p.startRoutine(logEvery(&log, "a.routine", 0.001)); };
    pa.onUpdate = [](Probe& p) {
      // frameCount starts at 0, so 3 is the fourth frame, the one recorded after the three
      // settling frames. Doomed is destroyed before its own update, so it shows only its
      // fixedUpdate and its onDestroy.
      if (p.engine().time().frameCount == 3)
        if (GameObject* d = p.gameObject().scene()->find("doomed")) p.gameObject().scene()->destroy(*d);
    };
    addProbe(s.create("b"), log);
    addProbe(s.create("doomed"), log);
  });
  w.frames(3, kOneStep);  // settle: the box rests on the ground
  log.clear();
  w.frame(kOneStep, [&] { w.input().fingerDown(1, {10, 10}); });
  std::vector<std::string> want = {
      "a.fixedUpdate", "a.touches=1", "b.fixedUpdate", "doomed.fixedUpdate", "a.collisionStay:ground",
      "a.update",      "b.update",    "a.routine",     "a.lateUpdate",       "b.lateUpdate",
      "doomed.onDestroy"};
  EXPECT_EQ(log.lines, want);
}

TEST(EngineFrame, FixedStepsAreOwedByScaledTime) {
  // The expected steps are the scaled time divided by 0.02. Sixty frames of 1/60 s make 1 s and 50
  // steps, half of that at scale 0.5; 120 frames at scale 2 make 4 s and 200 steps. Frames of 0.05
  // s owe two and a half steps, so the remainder must be carried over for four of them to give 10.
  const struct {
    double dt;
    int frames;
    float timeScale;
    int steps;
  } cases[] = {{kFrame60, 60, 1, 50}, {kFrame60, 60, 0, 0},  {kFrame60, 60, 0.5f, 25},
               {0.02, 10, 1, 10},     {0.05, 4, 1, 10},      {0.01, 10, 1, 5},
               {kFrame60, 120, 2, 200}};
  for (auto& k : cases) {
    Log log;
    std::vector<float> fixedDt, frameDt;
    World w([&](Scene& s) {
      Probe& p = addProbe(s.create("a"), log);
      // The same deltaTime field is read in both hooks: inside fixedUpdate it is the fixed step
      // whatever the scale, and inside update it is the scaled frame time.
      p.onFixed = [&](Probe& me) { fixedDt.push_back(me.engine().time().deltaTime); };
      p.onUpdate = [&](Probe& me) { frameDt.push_back(me.engine().time().deltaTime); };
    });
    w.engine().setTimeScale(k.timeScale);
    w.frames(k.frames, k.dt);
    SCOPED_TRACE("dt " + std::to_string(k.dt) + " scale " + std::to_string(k.timeScale));
    EXPECT_EQ(log.count("a.fixedUpdate"), k.steps);
    for (float d : fixedDt) EXPECT_FLOAT_EQ(d, Time::kFixedStep);
    // Update still runs at scale 0, with a deltaTime of 0, so there must be a value even when no
    // fixed step ran.
    ASSERT_FALSE(frameDt.empty());
    EXPECT_FLOAT_EQ(frameDt.back(), float(k.dt) * k.timeScale);
  }
}

// Spawns a crowd when its swing ends (a drop per hit, say).
class SpawnsOnEvent : public Behaviour<SpawnsOnEvent> {
 public:
  // Borrowed template. The test declares it before the World so that it outlives the behaviour
  // using it.
  const GameObject* spawn = nullptr;
  int spawned = 0;
  void onAnimationEvent(const std::string&) override {
    // Creates 64 animated objects while the engine is still advancing animators. If the engine's
    // list of them grows during the walk, the walk must neither lose its place nor keep pointers
    // into moved storage.
    for (int i = 0; i < 64; ++i) gameObject().scene()->instantiate(*spawn, {float(i), 0, 0});
    spawned += 64;
  }
};

TEST(EngineFrame, AnAnimationEventMayCreateObjects) {
  GameObject drop("drop");
  drop.add<Animator>();  // the copies are animated too
  World w([&](Scene& s) {
    GameObject& o = s.create("swinger");
    Animator a;
    a.clips = {{"swing", "swing", 0.03f, "end", "idle"}};
    o.add<Animator>(a);
    o.add<SpawnsOnEvent>().spawn = &drop;
    for (int i = 0; i < 10; ++i) s.create("after").add<Animator>();  // still to be advanced
  });
  w.obj("swinger").get<Animator>()->setTrigger("swing");
  // Four frames make 0.08 s, well past the 0.03 s clip. The exact count of 64 shows that the event
  // fired once, and the final state that the animator carried on after its handler had created
  // objects.
  w.frames(4, kOneStep);
  EXPECT_EQ(w.obj("swinger").get<SpawnsOnEvent>()->spawned, 64);
  EXPECT_EQ(w.obj("swinger").get<Animator>()->state, "idle");
}

TEST(EngineRemoval, AnObjectPutUnderADyingParentGoesWithIt) {
  World w([](Scene& s) {
    s.create("parent");
    s.create("stray");
  });
  GameObject& parent = w.obj("parent");
  ObjectRef stray = w.obj("stray").ref();
  w.scene().destroy(parent);
  stray->setParent(&parent);
  // The parent is marked but not yet freed, so it can still be given children. Both the moved
  // object and the new one must count as destroyed at once, or they would outlive a parent they
  // point to.
  GameObject& late = w.scene().create("late", &parent);
  EXPECT_FALSE(stray);
  EXPECT_FALSE(late.alive());
  w.frames(2);
  for (auto* o : w.scene().objects()) EXPECT_TRUE(o->alive()) << "nothing is left pointing at the freed parent";
}

// ----------------------------------------------------------------- routines

TEST(EngineRoutines, StartRunsUpToTheFirstWaitAtOnce) {
  Log log;
  World w([&](Scene& s) { addProbe(s.create("a"), log); });
  struct Steps {
    // A static function taking its data as a parameter, because a lambda's captures belong to the
    // lambda object and are not copied into the coroutine frame.
    static Routine run(Log* log) {
      log->add("before");
      co_await wait(0.05);
      log->add("after");
    }
  };
  w.probe("a").startRoutine(Steps::run(&log));
  EXPECT_EQ(log.lines.back(), "before");
  EXPECT_FALSE(log.has("after"));
  // Two frames make 0.04 s, short of the 0.05 s wait; the next two bring it to 0.08 s.
  w.frames(2, kOneStep);
  EXPECT_FALSE(log.has("after"));
  w.frames(2, kOneStep);
  EXPECT_TRUE(log.has("after"));
}

TEST(EngineRoutines, ZeroWaitResumesOnTheNextFrameNotTheSameOne) {
  Log log;
  World w([&](Scene& s) {
    addProbe(s.create("a"), log).onUpdate = [&log](Probe& p) {
      // Started from update, and routines resume later in that same frame. A wait of zero is
      // already over by then, so only the rule that a wait lasts at least a frame holds it back.
      if (p.engine().time().frameCount == 0) p.startRoutine(logAfter(&log, "resumed", 0));
    };
  });
  w.frame(kOneStep);
  EXPECT_FALSE(log.has("resumed")) << "a wait lasts at least one frame";
  w.frame(kOneStep);
  EXPECT_TRUE(log.has("resumed"));
}

TEST(EngineRoutines, WaitsFollowTimeScaleChanges) {
  Log log;
  World w([&](Scene& s) { addProbe(s.create("a"), log); });
  w.probe("a").startRoutine(logAfter(&log, "done", 1.0));
  w.frames(25, kOneStep);  // 0.5 s at scale 1
  w.engine().setTimeScale(0);
  w.frames(200, kOneStep);  // paused: no time passes
  EXPECT_FALSE(log.has("done"));
  w.engine().setTimeScale(0.5f);
  // The paused frames add nothing. These 49 frames count half of 0.02 s each, which brings the
  // total to 0.99 s, just short of the wait; two more take it to 1.01 s.
  w.frames(49, kOneStep);  // 0.49 s more
  EXPECT_FALSE(log.has("done"));
  w.frames(2, kOneStep);
  EXPECT_TRUE(log.has("done"));
}

TEST(EngineRoutines, EndWithTheirObject) {
  const struct {
    const char* name;
    std::function<void(GameObject&)> end;
  } cases[] = {
      {"destroy", [](GameObject& o) { o.scene()->destroy(o); }},
      {"deactivate", [](GameObject& o) { o.setActive(false); }},
      {"deactivate parent", [](GameObject& o) { o.parent()->setActive(false); }},
      {"stopAll", [](GameObject& o) { o.get<Probe>()->stopAllRoutines(); }},
  };
  for (auto& k : cases) {
    Log log;
    World w([&](Scene& s) { addProbe(s.create("a", &s.create("parent")), log); });
    GameObject& a = w.obj("a");
    a.get<Probe>()->startRoutine(logEvery(&log, "tick", 0.02));
    // Three frames of 0.02 s could give three ticks. The check asks for two, so that a wait ending
    // a frame late through rounding does not matter.
    w.frames(3, kOneStep);
    int before = log.count("tick");
    EXPECT_GE(before, 2) << k.name;
    k.end(a);
    w.frames(5, kOneStep);
    EXPECT_EQ(log.count("tick"), before) << k.name;
    EXPECT_EQ(w.scene().routineCount(), 0u) << k.name;
    // A destroyed object has been freed by now, so the reference a must not be touched in that
    // case. In the others the object and its parent are switched on again to show that
    // deactivation ends a routine and does not merely pause it.
    if (std::string(k.name) != "destroy") {
      a.setActive(true);
      if (a.parent()) a.parent()->setActive(true);
      w.frames(5, kOneStep);
      EXPECT_EQ(log.count("tick"), before) << k.name << ": reactivation does not revive it";
    }
  }
}

// A routine that removes its own object while it runs.
Routine endOwnObject(Log* log, GameObject* self, bool destroy, double firstWait) {
  // With no first wait, the removal happens inside the startRoutine call itself; otherwise it
  // happens when the engine resumes the routine during a frame. The two paths run the same code
  // from different callers.
  if (firstWait > 0) co_await wait(firstWait);
  if (destroy)
    self->scene()->destroy(*self);
  else
    self->setActive(false);
  // The object is already marked or inactive here, yet the coroutine is still executing. Its frame
  // must stay valid until it next suspends.
  log->add("same run goes on");
  // The engine gets control back at this wait and drops the routine, so the line after it must
  // never run.
  co_await wait(0.02);
  log->add("never");
}

TEST(EngineRoutines, ARoutineMayRemoveItsOwnObject) {
  for (bool destroy : {true, false})
    for (double firstWait : {0.0, 0.04}) {
      Log log;
      World w([&](Scene& s) { addProbe(s.create("a"), log); });
      GameObject& a = w.obj("a");
      a.get<Probe>()->startRoutine(endOwnObject(&log, &a, destroy, firstWait));
      w.frames(6, kOneStep);
      SCOPED_TRACE(std::string(destroy ? "destroy" : "deactivate") + (firstWait > 0 ? " after a wait" : " at start"));
      EXPECT_EQ(log.count("same run goes on"), 1);
      EXPECT_FALSE(log.has("never"));
      EXPECT_EQ(w.scene().routineCount(), 0u);
    }
}

Routine endObject(GameObject* victim, bool destroy) {
  if (destroy)
    victim->scene()->destroy(*victim);
  else
    victim->setActive(false);
  // There is no wait in this body, so the whole removal is done before startRoutine returns to the
  // outer routine. The co_return is what makes the function a coroutine at all.
  co_return;
}

// A routine that starts another one (on another behaviour), which removes
// the first one's object before either reaches a wait: the outer frame is
// still running when its object goes.
Routine endedByInner(Log* log, Probe* helper, GameObject* victim, bool destroy) {
  co_await wait(0.02);
  // The inner routine belongs to another object, so its own owner survives. When this call
  // returns, the victim's routines have been ended, including this one, although it is still on
  // the stack and goes on to log.
  helper->startRoutine(endObject(victim, destroy));
  log->add("outer goes on");
  co_await wait(0.02);
  log->add("never");
}

TEST(EngineRoutines, ANestedRoutineMayRemoveTheObjectOfTheOneThatStartedIt) {
  for (bool destroy : {true, false}) {
    Log log;
    World w([&](Scene& s) {
      addProbe(s.create("a"), log);
      addProbe(s.create("b"), log);
    });
    GameObject& a = w.obj("a");
    a.get<Probe>()->startRoutine(endedByInner(&log, &w.probe("b"), &a, destroy));
    w.frames(6, kOneStep);
    EXPECT_EQ(log.count("outer goes on"), 1) << destroy;
    EXPECT_FALSE(log.has("never")) << destroy;
    EXPECT_EQ(w.scene().routineCount(), 0u) << destroy;
  }
}

Routine parentAndChild(Log* log, Probe* self) {
  // Starts a second routine while the first is still inside its own startRoutine call, so
  // registering the inner one must not disturb the outer one, which has not yet reached a wait.
  // Both are due within the five frames that the test runs.
  self->startRoutine(logAfter(log, "inner", 0.04));
  co_await wait(0.02);
  log->add("outer");
}

TEST(EngineRoutines, ARoutineStartedInsideAnotherOnesFirstRunStillRuns) {
  Log log;
  World w([&](Scene& s) { addProbe(s.create("a"), log); });
  w.probe("a").startRoutine(parentAndChild(&log, &w.probe("a")));
  w.frames(5, kOneStep);
  EXPECT_EQ(log.count("outer"), 1);
  EXPECT_EQ(log.count("inner"), 1);
  EXPECT_EQ(w.scene().routineCount(), 0u);
}

TEST(EngineRoutines, PeriodicRoutineRestartsItselfWithoutPilingUp) {
  World w([](Scene& s) { s.create("t").add<Ticker>().period = 0.1; });
  // One second holds at most ten periods of 0.1 s. Nine is accepted too, because each period is
  // counted from the frame in which the last one ended, so a wait that ends late shifts the ones
  // after it.
  w.frames(50, kOneStep);  // one second
  Ticker& t = *w.obj("t").get<Ticker>();
  EXPECT_GE(t.ticks, 9);
  EXPECT_LE(t.ticks, 10);
  EXPECT_EQ(w.scene().routineCount(), 1u);
  w.engine().setTimeScale(0);
  int frozen = t.ticks;
  w.frames(100, kOneStep);
  EXPECT_EQ(t.ticks, frozen);
}

// ----------------------------------------------------------------- contacts

struct ContactCounts {
  int enter = 0, stay = 0, exit = 0;
};
// The prefix ends before the phase: "box.trigger" is completed to "box.triggerEnter" and so on.
// The other object's name is not checked, so contacts with everything the box meets are added
// together.
ContactCounts countsOf(const Log& log, const std::string& prefix) {
  return {int(log.starting(prefix + "Enter").size()), int(log.starting(prefix + "Stay").size()),
          int(log.starting(prefix + "Exit").size())};
}

TEST(EngineContacts, SolidAndTriggerPairsGetEnterStayExitInOrder) {
  for (bool trigger : {false, true}) {
    Log log;
    World w([&](Scene& s) {
      addProbe(staticBox(s, "zone", {0, 0}, {6, 1}, trigger), log);
      addProbe(dynamicBox(s, "box", {0, 1.2f}), log);
    });
    const std::string kind = trigger ? "box.trigger" : "box.collision";
    w.frames(60, kOneStep);  // a trigger lets the box fall through; a solid holds it
    // A solid zone holds the box up, so no exit comes by itself. Lifting the box to y 10 ends the
    // contact, after which both kinds can be checked in the same way.
    if (!trigger) {
      EXPECT_EQ(countsOf(log, kind).exit, 0);
      w.obj("box").setPosition({0, 10, 0});  // lift it clear
      w.frames(3, kOneStep);
    }
    ContactCounts c = countsOf(log, kind);
    EXPECT_EQ(c.enter, 1) << kind;
    EXPECT_GT(c.stay, 3) << kind;
    EXPECT_EQ(c.exit, 1) << kind;
    const std::string other = trigger ? "zone.triggerEnter:box" : "zone.collisionEnter:box";
    EXPECT_EQ(log.count(other), 1) << "both sides hear it";
    int enter = log.indexOf(kind + "Enter:zone"), exit = log.indexOf(kind + "Exit:zone");
    // Enter and exit were each shown to occur once, so the stays have to lie strictly between
    // those two positions.
    for (size_t i = 0; i < log.lines.size(); ++i)
      if (log.lines[i] == kind + "Stay:zone") {
        EXPECT_GT(int(i), enter) << kind;
        EXPECT_LT(int(i), exit) << kind;
      }
  }
}

TEST(EngineContacts, ABodyAtRestKeepsGettingStayEveryStep) {
  Log log;
  World w([&](Scene& s) {
    staticBox(s, "ground", {0, 0}, {20, 1});
    // The zone covers y from -1 to 3, so it encloses the box both in its fall and at rest. The
    // sleeping box then has a solid and a trigger contact at the same time.
    staticBox(s, "zone", {0, 1}, {4, 4}, true);
    addProbe(dynamicBox(s, "box", {0, 1.2f}), log);
  });
  w.frames(150, kOneStep);  // three seconds: long enough to fall asleep
  ASSERT_FALSE(w.obj("box").get<Rigidbody>()->awake()) << "the test needs a sleeping body";
  // Totals before the measured frames. The box keeps sleeping, so ten frames of one step each must
  // add exactly ten stays of either kind, even though Box2D has stopped simulating the body.
  int solid = log.count("box.collisionStay:ground"), trig = log.count("box.triggerStay:zone");
  w.frames(10, kOneStep);
  EXPECT_EQ(log.count("box.collisionStay:ground") - solid, 10);
  EXPECT_EQ(log.count("box.triggerStay:zone") - trig, 10);
}

// Pairs where neither side handles contacts are passed over; one that
// gains a handler while touching gets its stays from the next step on.
TEST(EngineContacts, AHandlerAddedToATouchingObjectGetsItsStays) {
  Log log;
  World w([&](Scene& s) {
    staticBox(s, "ground", {0, 0}, {20, 1});
    dynamicBox(s, "box", {0, 1.2f});
  });
  w.frames(20, kOneStep);
  // Added after the contact has begun, and on the static side of the pair. No enter is due any
  // more, but each of the next three steps must bring a stay.
  addProbe(w.obj("ground"), log);
  w.frames(3, kOneStep);
  EXPECT_EQ(log.count("ground.collisionStay:box"), 3);
}

TEST(EngineContacts, ExitWhenTheOtherGoesAndASleepingBodyFallsWhenItsSupportGoes) {
  // Four ways to lose the support, all applied while the box is asleep. A sleeping body does not
  // notice by itself that its ground has gone, so each way has to wake it as well as end the
  // contact.
  const struct {
    const char* name;
    std::function<void(GameObject&)> act;
  } cases[] = {
      {"destroyed", [](GameObject& g) { g.scene()->destroy(g); }},
      {"deactivated", [](GameObject& g) { g.setActive(false); }},
      {"collider disabled", [](GameObject& g) { g.get<Collider>()->setEnabled(false); }},
      {"moved away", [](GameObject& g) { g.setPosition({0, -20, 0}); }},
  };
  for (auto& k : cases) {
    Log log;
    World w([&](Scene& s) {
      addProbe(staticBox(s, "ground", {0, 0}, {20, 1}), log);
      addProbe(dynamicBox(s, "box", {0, 1.2f}), log);
    });
    w.frames(150, kOneStep);
    ASSERT_FALSE(w.obj("box").get<Rigidbody>()->awake());
    float restY = w.obj("box").position().y;
    k.act(w.obj("ground"));
    w.frames(2, kOneStep);
    int exitAt = log.indexOf("box.collisionExit:ground");
    EXPECT_EQ(log.count("box.collisionExit:ground"), 1) << k.name;
    int staysAfter = 0;
    // The clamp keeps a missing exit, -1, from turning into a huge unsigned index. The scan would
    // then cover the whole log, and the earlier stays would make the check fail.
    for (size_t i = size_t(std::max(exitAt, 0)); i < log.lines.size(); ++i)
      staysAfter += log.lines[i] == "box.collisionStay:ground";
    EXPECT_EQ(staysAfter, 0) << k.name;
    w.frames(10, kOneStep);
    // Twelve frames, or 0.24 s, have passed since the ground went, which is ample for a falling
    // box to drop more than 0.05.
    EXPECT_LT(w.obj("box").position().y, restY - 0.05f) << k.name << ": nothing holds the box up";
  }
}

TEST(EngineContacts, SwitchingToTriggerEndsTheSolidContactAndBeginsATriggerOne) {
  Log log;
  World w([&](Scene& s) {
    addProbe(staticBox(s, "ground", {0, 0}, {20, 1}), log);
    addProbe(dynamicBox(s, "box", {0, 1.2f}), log);
  });
  w.frames(150, kOneStep);
  log.clear();
  // The shapes still overlap when the kind changes, so the solid contact must end and a trigger
  // one begin without either object moving first. The box is also asleep at this point.
  w.obj("ground").get<Collider>()->setTrigger(true);
  w.frames(3, kOneStep);
  EXPECT_EQ(log.count("box.collisionExit:ground"), 1);
  EXPECT_EQ(log.count("box.triggerEnter:ground"), 1);
  EXPECT_EQ(log.count("box.collisionStay:ground"), 0);
  w.frames(60, kOneStep);
  EXPECT_EQ(log.count("box.triggerExit:ground"), 1) << "the box falls through a trigger";
  // With its centre below -1 the box's top is under -0.5, the bottom edge of the ground, so it has
  // passed right through.
  EXPECT_LT(w.obj("box").position().y, -1.f);
}

TEST(EngineContacts, AZoneCreatedOverASleepingBodyIsEntered) {
  Log log;
  World w([&](Scene& s) {
    staticBox(s, "ground", {0, 0}, {20, 1});
    addProbe(dynamicBox(s, "box", {0, 1.2f}), log);
  });
  w.frames(150, kOneStep);
  ASSERT_FALSE(w.obj("box").get<Rigidbody>()->awake());
  GameObject zone("zone");
  zone.add<Collider>(Collider::box({3, 3}, {}, true));
  // The zone spans y from -0.5 to 2.5 and so covers the resting box. Neither side moves, so the
  // new collider itself has to cause the overlap check. The contact is logged under the copy's
  // name, with its suffix.
  w.scene().instantiate(zone, {0, 1, 0});
  w.frames(2, kOneStep);
  EXPECT_EQ(log.count("box.triggerEnter:zone(Clone)"), 1);
  EXPECT_GE(log.count("box.triggerStay:zone(Clone)"), 1);
}

TEST(EngineContacts, DestroyedInsideAHandlerGetsNoMoreHandlersButTheOtherGetsItsExit) {
  Log log;
  World w([&](Scene& s) {
    addProbe(staticBox(s, "ground", {0, 0}, {20, 1}), log);
    addProbe(dynamicBox(s, "box", {0, 1.2f}), log).onContact = [](Probe& p, Collider& other,
                                                                    const std::string& kind) {
      if (kind == "collisionEnter") {
        p.say("kills " + other.gameObject().name());
        // Destroys the other side while the contact is still being delivered. The ground's own
        // collisionEnter may already have run or may be dropped, so the loop below looks only at
        // the lines after this point.
        other.gameObject().scene()->destroy(other.gameObject());
      }
    };
  });
  w.frames(30, kOneStep);
  int mark = log.indexOf("box.kills ground");
  ASSERT_GE(mark, 0);
  for (size_t i = size_t(mark) + 1; i < log.lines.size(); ++i)
    if (log.lines[i].rfind("ground.", 0) == 0) {
      EXPECT_EQ(log.lines[i], "ground.onDestroy");
    }
  EXPECT_EQ(log.count("box.collisionExit:ground"), 1);
  EXPECT_LT(log.indexOf("box.collisionExit:ground"), log.indexOf("ground.onDestroy"))
      << "the exit reaches the survivor before the memory goes";
}

TEST(EngineContacts, InactiveObjectsGetNoContactHandlers) {
  Log log;
  World w([&](Scene& s) {
    staticBox(s, "ground", {0, 0}, {20, 1});
    GameObject& holder = s.create("holder");
    GameObject& box = dynamicBox(s, "box", {0, 1.2f});
    box.setParent(&holder);
    addProbe(box, log);
  });
  w.frames(10, kOneStep);
  w.obj("holder").setActive(false);
  // Cleared after the deactivation, so its own onDisable line is dropped and whatever remains must
  // come from the ten frames after it.
  log.clear();
  w.frames(10, kOneStep);
  EXPECT_EQ(log.starting("box."), std::vector<std::string>{});
}

// ------------------------------------------------------------------ queries

TEST(EngineQueries, PointCircleAndRectangleFindWhatTheyTouch) {
  World w([](Scene& s) {
    staticBox(s, "A", {0, 0}, {2, 2});
    GameObject& b = s.create("B");
    b.setPosition({5, 0, 0});
    b.add<Collider>(Collider::circle(1));
    staticBox(s, "Trig", {0, 5}, {2, 2}, true);
    // Set directly while the scene is being built, whereas "Off" goes through setEnabled once it
    // is live. Both ways must keep a collider out of the queries.
    staticBox(s, "Disabled", {10, 0}, {2, 2}).get<Collider>()->enabled = false;
    staticBox(s, "Off", {10, -5}, {2, 2});
    staticBox(s, "Gone", {-5, 0}, {2, 2});
  });
  w.obj("Off").get<Collider>()->setEnabled(false);
  // No frame follows, so this object is marked but not freed while the queries run, and they must
  // leave it out all the same.
  w.scene().destroy(w.obj("Gone"));
  auto names = [](const std::vector<Collider*>& cs) {
    // A set makes the comparison independent of the order in which colliders are found.
    std::set<std::string> out;
    for (auto* c : cs) out.insert(c->gameObject().name());
    return out;
  };
  using Names = std::set<std::string>;
  PhysicsWorld& ph = w.scene().physics();
  // Edges count as inside: {1, 1} is A's corner and {6, 0} lies on B's rim. The point {5.72, 0.72}
  // is inside B's bounding square but about 1.02 from its centre, so it misses, which shows that
  // the real shape is tested.
  const struct {
    Vec2 p;
    const char* hit;
  } points[] = {{{0, 0}, "A"},     {{1, 1}, "A"},     {{-1, -1}, "A"}, {{1.01f, 0}, ""},
                {{0, 5}, "Trig"},  {{6, 0}, "B"},     {{6.01f, 0}, ""}, {{10, 0}, ""},
                {{-5, 0}, ""},     {{5.72f, 0.72f}, ""}, {{10, -5}, ""}};
  for (auto& k : points) {
    Collider* c = ph.overlapPoint(k.p);
    EXPECT_EQ(c ? c->gameObject().name() : "", k.hit) << k.p.x << "," << k.p.y;
  }
  // Where a trigger and a solid collider meet, the point query names the solid one.
  GameObject& sensor = w.scene().create("Sensor");
  // Covers -0.3 to 0.3, wholly inside A, so both points tested below lie in both colliders.
  sensor.add<Collider>(Collider::box({0.6f, 0.6f}, {}, true));
  EXPECT_EQ(ph.overlapPoint({0, 0})->gameObject().name(), "A");
  EXPECT_EQ(ph.overlapPoint({0, 0.25f})->gameObject().name(), "A");
  w.scene().destroy(sensor);
  // Touching is enough here too. From {3, 0}, radius 1 just reaches B's rim at x 4 and radius 2
  // also reaches A's edge at x 1. From {2, 2}, A's corner is about 1.414 away, so 1.42 hits. From
  // {-5, 0}, A's edge is 4 away, so 3.5 finds nothing.
  const struct {
    Vec2 c;
    float r;
    Names hits;
  } circles[] = {{{3, 0}, 1, {"B"}},       {{3, 0}, 2, {"A", "B"}},      {{3, 0}, 0.9f, {}},
                 {{2, 2}, 1.42f, {"A"}},    {{0, 3}, 1, {"Trig"}},        {{0, 3}, 2, {"A", "Trig"}},
                 {{10, 0}, 3, {}},          {{10, -5}, 1, {}},
                 {{-5, 0}, 3.5f, {}},       {{-5, 0}, 4.f, {"A"}}};
  for (auto& k : circles) EXPECT_EQ(names(ph.overlapCircle(k.c, k.r)), k.hits) << k.c.x << "," << k.c.y << " r" << k.r;
  // Rectangles with no width or no height are still valid queries, down to a single point, and hit
  // whatever they touch.
  const struct {
    Vec2 a, b;
    Names hits;
  } rects[] = {
      {{-1, -1}, {5, 0}, {"A", "B"}},    {{5, 0}, {-1, -1}, {"A", "B"}},   // corners in either order
      {{1, -3}, {1, 3}, {"A"}},          {{4, 0}, {4, 0}, {"B"}},          // zero width, a point
      {{-1, 4}, {1, 4}, {"Trig"}},       {{-3, 1}, {3, 1}, {"A"}},         // zero height on an edge
      {{1.01f, -3}, {3.9f, 3}, {}},      {{8, -2}, {12, 2}, {}},           // a gap; disabled only
      {{-7, -1}, {-3, 1}, {}},           {{-10, -10}, {10, 10}, {"A", "B", "Trig"}}};
  for (auto& k : rects)
    EXPECT_EQ(names(ph.overlapArea(k.a, k.b)), k.hits) << k.a.x << "," << k.a.y << " " << k.b.x << "," << k.b.y;
}

TEST(EngineQueries, ScaledAndMirroredCollidersAreQueriedWhereTheyAre) {
  World w([](Scene& s) {
    GameObject& o = s.create("M");
    // The offset puts the box at x from 0.5 to 1.5. Mirrored it covers -1.5 to -0.5, and a scale
    // of -2 doubles both offset and width, giving -3 to -1. That is why -2.9 hits and -0.9 misses
    // further down.
    o.add<Collider>(Collider::box({1, 1}, {1, 0}));
  });
  GameObject& m = w.obj("M");
  PhysicsWorld& ph = w.scene().physics();
  EXPECT_NE(ph.overlapPoint({1, 0}), nullptr);
  EXPECT_EQ(ph.overlapPoint({-1, 0}), nullptr);
  m.setLocalScale({-1, 1});
  EXPECT_EQ(ph.overlapPoint({1, 0}), nullptr) << "the offset box moved to the other side";
  EXPECT_NE(ph.overlapPoint({-1, 0}), nullptr);
  m.setLocalScale({-2, 1});
  EXPECT_NE(ph.overlapPoint({-2.9f, 0}), nullptr);
  EXPECT_EQ(ph.overlapPoint({-0.9f, 0}), nullptr);
}

TEST(EngineQueries, MirroringACentredShapeCausesNoExitEnterChurn) {
  Log log;
  World w([&](Scene& s) {
    staticBox(s, "ground", {0, 0}, {20, 1});
    GameObject& box = dynamicBox(s, "box", {0, 1.2f});
    // Mirroring in x leaves both shapes exactly where they were, as neither has an x offset.
    // Rebuilding them anyway would end and restart the contact with the ground.
    box.add<Collider>(Collider::circle(0.2f, {0, 0.2f}, true));  // off-centre in y only
    addProbe(box, log);
  });
  w.frames(40, kOneStep);
  ASSERT_EQ(log.count("box.collisionEnter:ground"), 1);
  for (int i = 0; i < 4; ++i) {
    // Alternates between -1 and 1, so each of the four rounds really changes the scale.
    w.obj("box").setLocalScale({i % 2 ? 1.f : -1.f, 1});
    w.frames(2, kOneStep);
  }
  EXPECT_EQ(log.count("box.collisionEnter:ground"), 1);
  EXPECT_EQ(log.count("box.collisionExit:ground"), 0);
}

TEST(EngineQueries, ChildPositionsAndCollidersFollowAMirroredParent) {
  World w([](Scene& s) {
    GameObject& p = s.create("p");
    p.setPosition({3, 0, 0});
    GameObject& c = s.create("c", &p);
    c.setLocalPosition({1, 0, 0});
    c.add<Collider>(Collider::box({0.5f, 0.5f}));
  });
  w.obj("p").setLocalScale({-1, 1});
  // The child's local x of 1 is mirrored to -1 and added to the parent's 3, giving 2. Before the
  // mirroring it was at 4, which is the point checked to be empty at the end.
  EXPECT_EQ(w.obj("c").position(), (Vec3{2, 0, 0}));
  Collider* hit = w.scene().physics().overlapPoint({2, 0});
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->gameObject().name(), "c");
  EXPECT_EQ(w.scene().physics().overlapPoint({4, 0}), nullptr);
}

// ----------------------------------------------------------------------- UI

// Canvas > Panel > Btn, then Cover (a later sibling of Panel) over Btn's right half.
void buildUi(Scene& s, Log& log) {
  GameObject& canvas = s.create("Canvas");
  // Fills the screen, so the offsets below count from the centre, {640, 360}. The canvas has no
  // Image, and a point over nothing else hits nothing.
  canvas.add<RectTransform>().stretch = true;
  auto rect = [](GameObject& o, Vec2 offset, Vec2 size) {
    auto& rt = o.add<RectTransform>();
    rt.offset = offset;
    rt.size = size;
    o.add<Image>();
  };
  GameObject& panel = s.create("Panel", &canvas);
  // Covers x from 440 to 840 and y from 160 to 560. Btn, in the same centre, covers 590 to 690 and
  // 310 to 410.
  rect(panel, {0, 0}, {400, 400});
  GameObject& btn = s.create("Btn", &panel);
  rect(btn, {0, 0}, {100, 100});
  auto& b = btn.add<Button>();
  // The button is watched twice, through its callbacks here and through the pointer hooks of the
  // probe added below, so a test can see both routes and the order between them.
  b.onClick.push_back([&log] { log.add("Btn.onClick"); });
  b.onDown.push_back([&log] { log.add("Btn.onDown"); });
  b.onUp.push_back([&log] { log.add("Btn.onUp"); });
  b.onEnter.push_back([&log] { log.add("Btn.onEnter"); });
  b.onExit.push_back([&log] { log.add("Btn.onExit"); });
  addProbe(btn, log);
  GameObject& cover = s.create("Cover", &canvas);
  // Centred at x 710 and covering 680 to 740, so it lies over Btn's last 10 pixels and wins there
  // as the later sibling. Hence {685, 360} hits Cover while it is active and Btn once it is
  // hidden.
  rect(cover, {70, 0}, {60, 120});
  GameObject& label = s.create("Label", &canvas);
  auto& lrt = label.add<RectTransform>();
  lrt.offset = {0, -300};
  label.add<Text>().text = "not a target";
  // The world's view of the touches.
  addProbe(s.create("world"), log).onUpdate = [](Probe& p) {
    p.value = p.engine().input().touchCount();
  };
}

TEST(EngineUi, HitTestingIsTopmostFirst) {
  Log log;
  World w([&](Scene& s) { buildUi(s, log); });
  Vec2 screen = w.engine().screenSize();
  // The points in the cases are worked out for this size, so there is no sense in going on if it
  // differs.
  ASSERT_EQ(screen, (Vec2{1280, 720}));
  const struct {
    Vec2 p;
    const char* hit;
  } cases[] = {{{640, 360}, "Btn"},   {{595, 315}, "Btn"},   {{700, 360}, "Cover"}, {{685, 360}, "Cover"},
               {{450, 170}, "Panel"}, {{10, 10}, ""},        {{640, 60}, ""},      {{839, 559}, "Panel"}};
  for (auto& k : cases) {
    GameObject* hit = w.engine().ui().hitTest(w.scene(), k.p, screen);
    EXPECT_EQ(hit ? hit->name() : "", k.hit) << k.p.x << "," << k.p.y;
  }
  w.obj("Cover").setActive(false);
  GameObject* hit = w.engine().ui().hitTest(w.scene(), {685, 360}, screen);
  EXPECT_EQ(hit ? hit->name() : "", "Btn") << "an inactive element is not hit";
}

TEST(EngineUi, ATouchOnTheUiNeverReachesTheWorld) {
  const struct {
    Vec2 p;
    int worldTouches;
  } cases[] = {{{640, 360}, 0}, {{450, 170}, 0}, {{700, 360}, 0}, {{10, 10}, 1}, {{640, 60}, 1}};
  for (auto& k : cases) {
    Log log;
    World w([&](Scene& s) { buildUi(s, log); });
    w.frame(kFrame60, [&] { w.input().fingerDown(1, k.p); });
    EXPECT_EQ(w.probe("world").value, k.worldTouches) << k.p.x << "," << k.p.y;
    // The finger goes to an empty spot. A touch that began on the UI must stay hidden from the
    // world there, and one that began in the world must stay visible, because the owner is settled
    // when the finger lands.
    w.frame(kFrame60, [&] { w.input().fingerMove(1, {10, 10}); });
    EXPECT_EQ(w.probe("world").value, k.worldTouches) << "a touch stays where it landed";
  }
}

// Only the pointer events, in order.
std::vector<std::string> pointerEvents(const Log& log) {
  static const std::set<std::string> kEvents = {"onEnter", "onExit", "onDown", "onUp", "onClick", "pointerEnter",
                                                "pointerExit", "pointerDown", "pointerUp", "click"};
  std::vector<std::string> out;
  for (auto& l : log.starting("Btn."))
    if (kEvents.count(l.substr(4))) out.push_back(l);
  return out;
}

TEST(EngineUi, ButtonDownEnterClickAndExit) {
  Log log;
  World w([&](Scene& s) { buildUi(s, log); });
  w.frame(kFrame60, [&] { w.input().fingerMove(0, {640, 360}); });
  // The button's own callbacks come before the pointer hooks of other behaviours on the same
  // object. The later steps expect the same order.
  EXPECT_EQ(pointerEvents(log), (std::vector<std::string>{"Btn.onEnter", "Btn.pointerEnter"}));
  log.clear();
  w.frame(kFrame60, [&] { w.input().fingerDown(0, {640, 360}); });
  EXPECT_EQ(pointerEvents(log), (std::vector<std::string>{"Btn.onDown", "Btn.pointerDown"}));
  EXPECT_TRUE(w.obj("Btn").get<Button>()->pressed);
  log.clear();
  // Lifted a little away from where it was pressed but still inside Btn, so it counts as a click.
  // The release is reported before the click.
  w.frame(kFrame60, [&] { w.input().fingerUp(0, {620, 350}); });
  EXPECT_EQ(pointerEvents(log), (std::vector<std::string>{"Btn.onUp", "Btn.pointerUp", "Btn.onClick", "Btn.click"}));
  log.clear();
  w.frame(kFrame60, [&] { w.input().fingerMove(0, {10, 10}); });
  EXPECT_EQ(pointerEvents(log), (std::vector<std::string>{"Btn.onExit", "Btn.pointerExit"}));
}

TEST(EngineUi, AClickNeedsDownAndUpOnTheSameButton) {
  const struct {
    Vec2 down, up;
    bool click;
  } cases[] = {{{640, 360}, {640, 360}, true},
               {{640, 360}, {10, 10}, false},     // released beside it
               {{640, 360}, {700, 360}, false},   // released on the cover above it
               {{10, 10}, {640, 360}, false},     // pressed beside it
               {{450, 170}, {640, 360}, false}};  // pressed on the panel
  for (auto& k : cases) {
    Log log;
    World w([&](Scene& s) { buildUi(s, log); });
    w.frame(kFrame60, [&] { w.input().fingerDown(0, k.down); });
    w.frame(kFrame60, [&] { w.input().fingerMove(0, k.up); });
    w.frame(kFrame60, [&] { w.input().fingerUp(0, k.up); });
    w.frames(2);
    EXPECT_EQ(log.count("Btn.onClick"), k.click ? 1 : 0) << k.down.x << "," << k.down.y << " -> " << k.up.x;
    // Holds in every case: a press that ends elsewhere still gets its release, so the button
    // cannot stay pressed, and with no press both counts are zero.
    EXPECT_EQ(log.count("Btn.onUp"), log.count("Btn.onDown")) << "every press is released";
    EXPECT_FALSE(w.obj("Btn").get<Button>()->pressed);
  }
}

TEST(EngineUi, ATapInsideOneFrameIsABeganThenEndedTouch) {
  Log log;
  World w([&](Scene& s) { buildUi(s, log); });
  w.frame(kFrame60, [&] {
    // Both events arrive before the engine has looked at either. The touch must then be spread
    // over two frames, Began in this one and Ended in the next, or a quick tap would be lost.
    w.input().fingerDown(0, {640, 360});
    w.input().fingerUp(0, {640, 360});
  });
  w.frames(2);
  EXPECT_EQ(log.count("Btn.onDown"), 1);
  EXPECT_EQ(log.count("Btn.onClick"), 1);
  EXPECT_TRUE(w.input().allTouches().empty()) << "the touch ends";

  w.frame(kFrame60, [&] {
    w.input().fingerDown(2, {10, 10});
    w.input().fingerUp(2, {10, 10});
  });
  EXPECT_EQ(w.probe("world").value, 1) << "the world sees the tap begin";
  // Read after the frame has run: the touch state stays as the frame saw it until the next
  // beginFrame.
  ASSERT_EQ(w.input().touchCount(), 1);
  EXPECT_EQ(w.input().touch(0).phase, TouchPhase::Began);
  w.frame();
  ASSERT_EQ(w.input().touchCount(), 1);
  EXPECT_EQ(w.input().touch(0).phase, TouchPhase::Ended);
  w.frame();
  EXPECT_EQ(w.probe("world").value, 0) << "and then end";
}

// ------------------------------------------------------- random, camera, store

TEST(EngineRandom, IntegersAreHalfOpenRealsClosedAndSeedsRepeat) {
  Random r(7);
  const struct {
    int lo, hi;
  } ints[] = {{0, 3}, {-2, 2}, {5, 6}, {-1000, 1000}};
  for (auto& k : ints) {
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
      int v = r.range(k.lo, k.hi);
      ASSERT_GE(v, k.lo);
      ASSERT_LT(v, k.hi) << "max is never drawn";
      seen.insert(v);
    }
    // Only small ranges are checked for full coverage. With 2000 possible values, 20000 draws
    // could well miss one by chance.
    if (k.hi - k.lo <= 10) {
      EXPECT_EQ(int(seen.size()), k.hi - k.lo) << "every value comes up";
    }
  }
  // An empty range gives its lower bound.
  EXPECT_EQ(r.range(4, 4), 4);
  const struct {
    float lo, hi;
  } reals[] = {{0, 1}, {-1, 1}, {2.5f, 2.5f}, {-10, -9}};
  for (auto& k : reals) {
    // Starting from the opposite ends lets the very first draw replace both. The draws must then
    // come within 1% of the range of either end; for {2.5, 2.5} that means the exact value.
    float mn = k.hi, mx = k.lo;
    for (int i = 0; i < 20000; ++i) {
      float v = r.range(k.lo, k.hi);
      ASSERT_GE(v, k.lo);
      ASSERT_LE(v, k.hi);
      mn = std::min(mn, v), mx = std::max(mx, v);
    }
    EXPECT_LE(mn, k.lo + (k.hi - k.lo) * 0.01f);
    EXPECT_GE(mx, k.hi - (k.hi - k.lo) * 0.01f);
  }
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    int x = a.range(0, 1000);
    EXPECT_EQ(x, b.range(0, 1000));
    differs |= x != c.range(0, 1000);
    EXPECT_EQ(a.range(0.f, 1.f), b.range(0.f, 1.f));
    // Draws and discards a real so that c uses as many values as a and b do, which leaves the seed
    // as the only difference between the sequences.
    c.range(0.f, 1.f);
  }
  EXPECT_TRUE(differs);
  EngineConfig cfg;
  cfg.seed = 99;
  int first;
  {
    World w({}, cfg);
    // The range is wide enough that two different sequences would hardly give the same number by
    // luck. The first World is gone before the second is made, so the repeat can come only from
    // the seed.
    first = w.engine().random().range(0, 1 << 30);
  }
  World w({}, cfg);
  EXPECT_EQ(w.engine().random().range(0, 1 << 30), first) << "--seed repeats a run";
}

TEST(EngineCamera, ScreenAndWorldPointsRoundTrip) {
  World w([](Scene& s) {
    GameObject& cam = s.create("cam");
    cam.setPosition({3, 4, -10});
    cam.add<Camera>().orthoSize = 5;
    s.setMainCamera(cam);
  });
  Engine& e = w.engine();
  // An orthoSize of 5 is half the visible height: 10 units fill 720 pixels, or 72 pixels per unit.
  // The camera is at y 4, so world y 9 is the top row, 0, and -1 is the bottom, 720. World y
  // points up and screen y down.
  const struct {
    Vec2 world, screen;
  } cases[] = {{{3, 4}, {640, 360}}, {{3, 9}, {640, 0}}, {{3, -1}, {640, 720}}, {{3 - 640.f / 72, 4}, {0, 360}}};
  for (auto& k : cases) {
    Vec2 s = e.worldToScreen(k.world);
    EXPECT_NEAR(s.x, k.screen.x, 1e-3) << k.world.x << "," << k.world.y;
    EXPECT_NEAR(s.y, k.screen.y, 1e-3) << k.world.x << "," << k.world.y;
  }
  // Includes points off the screen, since the conversion must not clamp to its edges.
  for (Vec2 p : {Vec2{0, 0}, Vec2{1279, 719}, Vec2{333.5f, 12.25f}, Vec2{-50, 900}}) {
    Vec2 back = e.worldToScreen(e.screenToWorld(p));
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
  }
  // The conversion follows the camera's present position even though no frame has run since it
  // moved.
  w.obj("cam").setPosition({-7, 1, -10});
  Vec2 c = e.screenToWorld({640, 360});
  EXPECT_NEAR(c.x, -7, 1e-4);
  EXPECT_NEAR(c.y, 1, 1e-4);
}

TEST(EngineStore, AValueOutlivesTheEngine) {
  // Declared first, so the directory is still there until every store opened in it has been
  // closed.
  TempDir dir;
  const std::string path = dir.file("store.sqlite");
  {
    // The inner scope destroys the engine, and the store handed to it, before the file is opened
    // again. The values read back must therefore come from disk.
    Engine e({}, nullptr, nullptr, Store::open(path));
    e.store().setInt("globalLevel", 17);
    e.store().setString("name", "stick");
  }
  auto again = Store::open(path);
  EXPECT_EQ(again->getInt("globalLevel"), 17);
  EXPECT_EQ(again->getString("name"), "stick");
}

}  // namespace
