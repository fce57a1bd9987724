#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace engine {

// Named triggers start clips; a clip may raise an event on its object's
// behaviours when it ends (the attack swing ending, for instance).
class Animator : public Copyable<Animator> {
 public:
  struct Clip {
    std::string trigger;
    std::string state;
    float duration = 0;      // 0: holds until another trigger
    std::string endEvent;    // raised when the clip ends
    std::string nextState;   // state after the clip ends
  };
  std::vector<Clip> clips;
  std::string state = "idle";
  float stateTime = 0;

  void setTrigger(const std::string& name);
  // Every trigger set so far, in order (tests and the dump read it).
  const std::vector<std::string>& triggerLog() const { return log_; }
  void advance(float dt);

 private:
  int current_ = -1;  // index into clips (an index survives copying)
  std::vector<std::string> log_;
};

}  // namespace engine
