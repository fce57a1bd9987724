#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"

namespace engine {

// A picture made in code: RGBA pixels, row-major from the top-left, each
// pixel packed as 0xRRGGBBAA.
struct Sprite {
  std::string name;
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  float pixelsPerUnit = 10;  // world size = pixels / pixelsPerUnit
  uint32_t id = 0;           // unique per sprite; backends cache textures by it
  // The point of the picture that sits on its object's position, as fractions
  // from the bottom-left corner. UI images fill their rect and ignore it.
  Vec2 pivot{0.5f, 0.5f};
  // A UI image stretches only the middle of the picture: this many pixels
  // at each edge (corners whole) keep `sliceScale` reference pixels each, so
  // a frame's border is as thin on a wide panel as on a small one.
  int slice = 0;
  float sliceScale = 1;
  static std::shared_ptr<Sprite> make(std::string name, int w, int h);
  uint32_t& at(int x, int y) { return pixels[size_t(y) * width + x]; }
};
using SpritePtr = std::shared_ptr<const Sprite>;
// The nine pieces a sliced picture is drawn from, made once per picture.
using SliceCache = std::unordered_map<uint32_t, std::vector<SpritePtr>>;

enum class TextAlign { Left, Center, Right };

// Draws in screen pixels (origin top-left). The engine turns world and UI
// coordinates into pixels, so a backend knows nothing of cameras or objects.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual Vec2 outputSize() const = 0;
  virtual void beginFrame(Color clear) = 0;
  virtual void drawSprite(const Sprite& sprite, Rect dst, Color tint, bool flipX) = 0;
  virtual void fillRect(Rect dst, Color color) = 0;
  // `origin` is the text's left, centre or right point (by align) at its
  // vertical middle; `pixelHeight` the line height.
  virtual void drawText(const std::string& text, Vec2 origin, float pixelHeight, Color color,
                        TextAlign align) = 0;
  virtual void endFrame() = 0;
  // Writes the last finished frame as PNG; false (with a message on stderr) on failure.
  virtual bool saveScreenshot(const std::string& path) = 0;
  virtual bool drawsAnything() const { return true; }
  // The next frame must reach the backend even if it is unchanged (a
  // screenshot of it was asked for).
  virtual bool wantsFrame() const { return false; }
};

// Headless without pictures: accepts everything, draws nothing.
class NullRender : public RenderBackend {
 public:
  explicit NullRender(Vec2 size) : size_(size) {}
  Vec2 outputSize() const override { return size_; }
  void beginFrame(Color) override {}
  void drawSprite(const Sprite&, Rect, Color, bool) override {}
  void fillRect(Rect, Color) override {}
  void drawText(const std::string&, Vec2, float, Color, TextAlign) override {}
  void endFrame() override {}
  bool saveScreenshot(const std::string&) override { return false; }
  bool drawsAnything() const override { return false; }

 private:
  Vec2 size_;
};

}  // namespace engine
