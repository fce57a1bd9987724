/*
 * Turns each look at the engine into the bot's inputs as script lines, returned to the caller and
 * copied to the record if one is open. Recording has to start before the first linesFor call, or
 * the record lacks its header line. The report describes the last frame seen.
 */
#include "bot/Autoplay.h"

#include <cerrno>
#include <cstring>


namespace bot {

Autoplay::~Autoplay() {
  if (record_) std::fclose(record_);
}

std::string Autoplay::startRecording(const std::string& path) {
  record_ = std::fopen(path.c_str(), "w");
  recordPath_ = path;
  if (!record_) return "cannot write the record to '" + path + "' (" + std::strerror(errno) + ")";
  return "";
}

void Autoplay::write(const std::string& line) {
  if (!record_ || failed_) return;
  // Flushing each line hands it to the system at once, so an abrupt end loses little. The first
  // failure sticks and stops later writes.
  failed_ = std::fputs((line + "\n").c_str(), record_) < 0 || std::fflush(record_) != 0;
}

std::vector<std::string> Autoplay::linesFor(engine::Engine& engine, double now) {
  const Sight& sight = eyes_.look(engine, now);
  // The level is taken from the first sight only, so the report keeps naming the one the run began
  // on.
  if (!started_) {
    started_ = true;
    level_ = sight.level;
    write("# inputs of the player bot on level " + std::to_string(level_) + "; replay with --script");
  }
  lastTime_ = now;
  std::vector<std::string> lines;
  for (const Input& input : bot_.decide(sight)) {
    lines.push_back(scriptLine(now, input));
    write(lines.back());
  }
  return lines;
}

std::string Autoplay::report() const {
  const std::string where = "level " + std::to_string(level_);
  const Vec2 p = bot_.lastPosition();
  char at[64];
  std::snprintf(at, sizeof at, "(%.2f, %.2f)", double(p.x), double(p.y));
  switch (bot_.verdict()) {
    case Verdict::Completed: return "autoplay: " + where + " completed at t=" + scriptTime(lastTime_);
    case Verdict::Died: return "autoplay: the player died on " + where + " at " + at + ", t=" + scriptTime(lastTime_);
    case Verdict::GaveUp:
      return "autoplay: gave up on " + where + " at " + at + " after t=" + scriptTime(lastTime_) + " (last: " +
             bot_.lastTactic() + ")";
    case Verdict::NoLevel: return "autoplay: there is no level to play in this scene";
    // Leaves the switch for the return below it.
    case Verdict::Playing: break;
  }
  return "autoplay: still playing " + where + " at " + at + ", t=" + scriptTime(lastTime_);
}

}  // namespace bot
