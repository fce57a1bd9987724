#include "bot/Hands.h"

namespace bot {

namespace {
// A tap is down one frame and up the next; a drag takes three; the next
// pointer input waits until the last one is over.
constexpr int kTapFrames = 2, kPressFrames = 2, kDragFrames = 4;
}  // namespace

void Hands::beginFrame() {
  if (busyFrames_ > 0) --busyFrames_;
  out_.clear();  // what the last frame took is gone: its buffer stays
}

const std::vector<Input>& Hands::take() const { return out_; }

void Hands::joy(float h, float v) {
  if (joyGiven_ && held_ == Vec2{h, v}) return;
  held_ = {h, v};
  joyGiven_ = true;
  out_.push_back(Joy{h, v});
}

bool Hands::use(int frames) {
  if (busyFrames_ > 0) return false;
  busyFrames_ = frames;
  return true;
}

bool Hands::tapWorld(Vec2 at) {
  if (!use(kTapFrames)) return false;
  out_.push_back(TapWorld{at});
  return true;
}

bool Hands::press(const std::string& name) {
  if (!use(kPressFrames)) return false;
  out_.push_back(Press{name});
  return true;
}

bool Hands::drag(const std::string& from, const std::string& to) {
  if (!use(kDragFrames)) return false;
  out_.push_back(Drag{from, to});
  return true;
}

void Hands::markEnd() { out_.push_back(Joy{held_.x, held_.y}); }

}  // namespace bot
