/*
 * Runs a bot against a headless test world, one engine frame at a time, until the bot reaches a
 * verdict or the frame budget runs out. Within a frame, releases queued earlier go first, then the
 * bot is shown the scene and each input it decides on is turned into engine input or UI calls.
 * Gestures that span frames queue their later steps against a frame counter that carries over from
 * one play call to the next.
 */
#pragma once
// Lets the player bot play a test world. Each frame it looks, and its inputs
// reach the engine the way a script's do: joystick values that hold, a tap
// down one frame and up the next, UI objects clicked or dragged by name.
#include <functional>
#include <variant>
#include <vector>

#include "bot/Eyes.h"
#include "bot/PlayerBot.h"
#include "platform/Ui.h"
#include "tests/support/GameFixture.h"

namespace testsupport {

// Keeps a reference to the world, which must outlive it. Queued steps capture `this`, so the
// driver must stay in place while any are pending.
class BotDriver {
 public:
  explicit BotDriver(GameWorld& g, double giveUpAfter = bot::tactics::kGiveUpAfter) : g_(g), bot_(giveUpAfter) {}

  // Plays until the bot has a verdict or `maxFrames` have passed.
  bot::Verdict play(int maxFrames) {
    // The verdict is checked before each frame, so the frame in which the bot decides it still
    // runs to its end, callback included.
    for (int k = 0; k < maxFrames && bot_.verdict() == bot::Verdict::Playing; ++k) {
      g_.frame([&] {
        runLater();
        // Sight time is counted in frames of 1/60 s, the step GameWorld::frame uses: frame 90 is
        // 1.5 s.
        const bot::Sight& sight = eyes_.look(g_.engine(), frame_ / 60.0);
        for (const bot::Input& input : bot_.decide(sight)) apply(input);
      });
      ++frame_;
      if (each_) each_();
    }
    return bot_.verdict();
  }
  // Called after every frame (to watch the world as the bot plays).
  void everyFrame(std::function<void()> f) { each_ = std::move(f); }
  const bot::PlayerBot& bot() const { return bot_; }
  // Counts every input the bot issued, even a Down or Up whose button was not found.
  int inputs() const { return inputs_; }

 private:
  struct Later {
    int frame;
    std::function<void()> act;
  };

  engine::Engine& e() { return g_.engine(); }

  engine::GameObject* button(const std::string& name) {
    return engine::buttonOf(g_.scene().find(name));
  }
  engine::Vec2 centreOf(const std::string& name) {
    engine::GameObject* o = g_.scene().find(name);
    return o ? engine::uiRect(*o, e().screenSize()).center() : engine::Vec2{};
  }

  void runLater() {
    // Due steps are moved out of the queue before any runs, so a step that queues another cannot
    // invalidate the iterator.
    std::vector<Later> due;
    for (auto it = later_.begin(); it != later_.end();)
      if (it->frame <= frame_) {
        due.push_back(std::move(*it));
        it = later_.erase(it);
      } else {
        ++it;
      }
    for (auto& l : due) l.act();
  }

  void apply(const bot::Input& input) {
    ++inputs_;
    std::visit([&](const auto& in) { act(in); }, input);
  }
  void act(const bot::Joy& j) { e().input().overrideAxes({j.h, j.v}); }
  void act(const bot::TapWorld& t) { tap(e().worldToScreen(t.at)); }
  void act(const bot::TapScreen& t) { tap(t.at); }
  void act(const bot::Press& p) {
    engine::GameObject* b = button(p.name);
    // ASSERT_NE returns from this overload only; the test is marked failed but play goes on.
    ASSERT_NE(b, nullptr) << "the bot pressed '" << p.name << "', which is not shown";
    const engine::Vec2 at = centreOf(p.name);
    e().input().setPointerPosition(at);
    e().ui().hoverTo(b);
    e().input().pressPointerAt(at);
    e().ui().pointerDown(*b);
    e().ui().pointerUp(*b, true);
  }
  void act(const bot::Down& d) {
    if (engine::GameObject* b = button(d.name)) {
      e().input().pointerDownAt(centreOf(d.name));
      e().ui().pointerDown(*b);
    }
  }
  void act(const bot::Up& u) {
    if (engine::GameObject* b = button(u.name)) {
      e().input().pointerUpAt(centreOf(u.name));
      e().ui().pointerUp(*b, true);
    }
  }
  void act(const bot::Drag& d) {
    engine::GameObject* from = button(d.from);
    ASSERT_NE(from, nullptr) << "the bot dragged from '" << d.from << "', which is not shown";
    e().input().pointerDownAt(centreOf(d.from));
    e().ui().pointerDown(*from);
    const std::string to = d.to;
    // Held as a ref because the source may be destroyed before the release two frames on. A drag
    // begun in frame 10 moves in 11 and lifts in 12.
    const engine::ObjectRef source = from->ref();
    later_.push_back({frame_ + 1, [this, to] { e().input().setPointerPosition(centreOf(to)); }});
    later_.push_back({frame_ + 2, [this, to, source] {
                        e().input().pointerUpAt(centreOf(to));
                        if (engine::GameObject* b = source.get()) e().ui().pointerUp(*b, false);
                      }});
  }
  void act(const bot::Key&) { FAIL() << "the bot typed; it never writes on signs"; }

  void tap(engine::Vec2 at) {
    e().input().fingerDown(0, at);
    later_.push_back({frame_ + 1, [this, at] { e().input().fingerUp(0, at); }});
  }

  GameWorld& g_;
  bot::Eyes eyes_;
  bot::PlayerBot bot_;
  std::vector<Later> later_;
  std::function<void()> each_;
  int frame_ = 0;
  int inputs_ = 0;
};

}  // namespace testsupport
