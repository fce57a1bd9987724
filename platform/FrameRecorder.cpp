/*
 * Each draw call is both stored as a command and mixed into a running 64-bit hash, so comparing
 * two frames means comparing two numbers. replay sends the stored commands on in the order they
 * came.
 */
#include "platform/FrameRecorder.h"

namespace engine {

namespace {
constexpr uint64_t kFnvOffset = 1469598103934665603ull, kFnvPrime = 1099511628211ull;
}  // namespace

void FrameRecorder::beginFrame(Color clear) {
  previous_ = signature_;
  signature_ = kFnvOffset;
  commands_.clear();
  clear_ = clear;
  mix(clear);
  // The size counts as part of the picture, so a resized window changes the signature even when
  // every command is the same.
  mix(real_.outputSize());
}

// A sprite is known by its id (pictures never change once made), or, for
// one made without an id, by where it lives.
void FrameRecorder::drawSprite(const Sprite& sprite, Rect dst, Color tint, bool flipX) {
  // Only the sprite's address is kept, so the sprite must live until the replay.
  commands_.push_back({Kind::Sprite, &sprite, dst, tint, flipX, TextAlign::Left, {}});
  mix(Kind::Sprite);
  if (sprite.id != 0)
    mix(sprite.id);
  else
    mix(&sprite);
  mix(dst);
  mix(tint);
  mix(flipX);
}

void FrameRecorder::fillRect(Rect dst, Color color) {
  commands_.push_back({Kind::Fill, nullptr, dst, color, false, TextAlign::Left, {}});
  mix(Kind::Fill);
  mix(dst);
  mix(color);
}

void FrameRecorder::drawText(const std::string& text, Vec2 origin, float pixelHeight, Color color, TextAlign align) {
  // The rectangle's w carries the pixel height here, and replay reads it back from there.
  commands_.push_back({Kind::Text, nullptr, {origin.x, origin.y, pixelHeight, 0}, color, false, align, text});
  mix(Kind::Text);
  // The characters are hashed, since the string object's own bytes include a pointer that can
  // differ between equal texts.
  mix(text.data(), text.size());
  mix(origin);
  mix(pixelHeight);
  mix(color);
  mix(align);
}

void FrameRecorder::replay(RenderBackend& out) const {
  out.beginFrame(clear_);
  for (const Command& c : commands_) switch (c.kind) {
      case Kind::Sprite:
        out.drawSprite(*c.sprite, c.rect, c.color, c.flip);
        break;
      case Kind::Fill:
        out.fillRect(c.rect, c.color);
        break;
      case Kind::Text:
        out.drawText(c.text, {c.rect.x, c.rect.y}, c.rect.w, c.color, c.align);
        break;
    }
  out.endFrame();
}

void FrameRecorder::mix(const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) signature_ = (signature_ ^ bytes[i]) * kFnvPrime;
}

}  // namespace engine
