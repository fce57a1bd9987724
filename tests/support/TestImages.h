#pragma once
// Small encoded pictures for tests, made with SDL_image.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// The encoded bytes of a surface, PNG or JPEG; empty when encoding failed.
inline std::vector<uint8_t> encodeSurface(SDL_Surface* surface, bool asJpeg) {
  std::vector<uint8_t> buffer(1 << 20);
  SDL_RWops* rw = SDL_RWFromMem(buffer.data(), int(buffer.size()));
  const int rc = asJpeg ? IMG_SaveJPG_RW(surface, rw, 0, 95) : IMG_SavePNG_RW(surface, rw, 0);
  buffer.resize(rc == 0 ? size_t(SDL_RWtell(rw)) : 0);
  SDL_RWclose(rw);
  return buffer;
}

// A PNG of one colour, as a response body.
inline std::string solidPng(int w, int h, uint8_t r = 250, uint8_t g = 180, uint8_t b = 30) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
  const std::vector<uint8_t> bytes = encodeSurface(s, false);
  SDL_FreeSurface(s);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace testsupport
