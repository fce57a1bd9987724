#pragma once
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "bot/Eyes.h"
#include "bot/PlayerBot.h"

namespace engine {
class Engine;
}

namespace bot {

// The bot at the runner's side: each frame it looks, decides and hands
// back script lines for the runner to play like any --script; with a
// record file it writes every line there too, so the run can be replayed.
class Autoplay {
 public:
  Autoplay() = default;
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;
  ~Autoplay();

  // "" or why the record file cannot be written.
  std::string startRecording(const std::string& path);
  std::vector<std::string> linesFor(engine::Engine& engine, double now);
  bool done() const { return bot_.verdict() != Verdict::Playing; }
  Verdict verdict() const { return bot_.verdict(); }
  // One line on how the level went: done and when, or where the bot stopped.
  std::string report() const;
  bool recordFailed() const { return failed_; }

 private:
  void write(const std::string& line);

  Eyes eyes_;
  PlayerBot bot_;
  std::FILE* record_ = nullptr;
  std::string recordPath_;
  bool failed_ = false;
  bool started_ = false;
  int level_ = 0;
  double lastTime_ = 0;
};

}  // namespace bot
