#pragma once
#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/RenderBackend.h"

namespace engine {

// Every pixel fully covers what is under it: such a sprite is copied, not
// blended, which the software renderer does several times faster.
bool isOpaque(const Sprite& sprite);

// Draws small sprites out of two texture atlases, one for opaque pictures
// (copied) and one for the rest (blended), with one SDL_RenderGeometry call
// for each run of consecutive sprites from the same atlas. Blocks of a layer
// are such a run, so a level's world costs a few calls instead of hundreds.
// A mirrored sprite has its own mirrored copy in the atlas rather than
// swapped texture coordinates, which SDL's software renderer would lose.
class SdlSpriteBatch {
 public:
  // `opaqueFormat`: the pixel format drawn into, so opaque copies need no conversion.
  SdlSpriteBatch(SDL_Renderer* renderer, Uint32 opaqueFormat);
  ~SdlSpriteBatch();
  SdlSpriteBatch(const SdlSpriteBatch&) = delete;
  SdlSpriteBatch& operator=(const SdlSpriteBatch&) = delete;

  // Queues the sprite; false when it cannot come from an atlas (no id, too
  // big, no room left) and must be drawn on its own, after a flush().
  bool add(const Sprite& sprite, Rect dst, Color tint, bool flipX);
  // Draws what is queued. Call before anything else is drawn, and at the end.
  void flush();
  // Geometry calls made since the last call to this (what batching saves).
  int takeCallCount();

 private:
  struct Atlas;
  struct Placement {
    Atlas* atlas = nullptr;
    SDL_Rect rect{};  // inside the atlas, without its padding
  };
  const Placement* place(const Sprite& sprite, bool flipX, bool opaque);

  SDL_Renderer* renderer_;
  std::unique_ptr<Atlas> opaque_, blended_;
  std::unordered_map<uint64_t, Placement> placed_;  // by sprite id, mirror and atlas
  std::unordered_map<uint32_t, bool> opaqueSprites_;
  Atlas* queuedFrom_ = nullptr;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  int calls_ = 0;
};

}  // namespace engine
