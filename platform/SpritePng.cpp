/*
 * Enlarges a sprite by repeating its pixels into a temporary 32-bit surface, which SDL_image then
 * encodes to the file.
 */
#include "platform/SpritePng.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <memory>

namespace engine {

bool saveSpritePng(const Sprite& sprite, int scale, const std::string& path) {
  // The copy loop divides by scale and indexes pixels as width times height, so both must hold
  // before it runs.
  if (scale < 1 || sprite.width <= 0 || sprite.height <= 0 ||
      sprite.pixels.size() != size_t(sprite.width) * size_t(sprite.height)) {
    std::fprintf(stderr, "saveSpritePng: nothing to save to %s\n", path.c_str());
    return false;
  }
  // 0xRRGGBBAA packed in a uint32 is exactly SDL's RGBA8888 on any endianness.
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
      SDL_CreateRGBSurfaceWithFormat(0, sprite.width * scale, sprite.height * scale, 32, SDL_PIXELFORMAT_RGBA8888),
      SDL_FreeSurface);
  if (!surface) {
    std::fprintf(stderr, "saveSpritePng: %s\n", SDL_GetError());
    return false;
  }
  for (int y = 0; y < surface->h; ++y) {
    // Pitch counts bytes and may include padding after a row, so the row start is found in bytes
    // before the cast.
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + size_t(y) * surface->pitch);
    // Integer division repeats each source pixel: with scale 3 and width 4, x = 7, y = 4 reads
    // index 1 * 4 + 2 = 6.
    for (int x = 0; x < surface->w; ++x) row[x] = sprite.pixels[size_t(y / scale) * sprite.width + x / scale];
  }
  if (IMG_SavePNG(surface.get(), path.c_str()) != 0) {
    std::fprintf(stderr, "saveSpritePng: cannot save %s (%s)\n", path.c_str(), IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace engine
