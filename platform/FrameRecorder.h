#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/RenderBackend.h"

namespace engine {

// Takes a frame's drawing down instead of drawing it, and tells whether it
// is the very frame taken down last time. A screen where nothing moves (a
// paused level, the menu at rest) then costs no pixels at all: the picture
// on show is already right. What was taken down can be drawn for real.
class FrameRecorder : public RenderBackend {
 public:
  explicit FrameRecorder(const RenderBackend& real) : real_(real) {}

  Vec2 outputSize() const override { return real_.outputSize(); }
  void beginFrame(Color clear) override;
  void drawSprite(const Sprite& sprite, Rect dst, Color tint, bool flipX) override;
  void fillRect(Rect dst, Color color) override;
  void drawText(const std::string& text, Vec2 origin, float pixelHeight, Color color, TextAlign align) override;
  void endFrame() override {}
  bool saveScreenshot(const std::string&) override { return false; }

  // After endFrame: the frame draws what the previous one drew.
  bool sameAsBefore() const { return signature_ == previous_; }
  // Draws the frame taken down on `out`.
  void replay(RenderBackend& out) const;

 private:
  enum class Kind : uint8_t { Sprite, Fill, Text };
  struct Command {
    Kind kind;
    const Sprite* sprite;
    Rect rect;
    Color color;
    bool flip;
    TextAlign align;
    std::string text;
  };
  void mix(const void* data, size_t size);
  template <class T>
  void mix(const T& v) {
    mix(&v, sizeof v);
  }

  const RenderBackend& real_;
  Color clear_{};
  std::vector<Command> commands_;
  uint64_t signature_ = 0, previous_ = 1;
};

}  // namespace engine
