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

// A PNG cut inside a chunk, as a dropped connection leaves it: the
// signature, IHDR, then the header of a chunk declaring more bytes than follow.
inline std::string cutPng() {
  const std::string whole = solidPng(6, 4);
  return whole.substr(0, 8 + 25 + 12);
}

// A progressive JPEG of 2048x2048 whose body is nothing but empty scans,
// `count` of them: within every size cap, yet each scan makes a decoder walk
// the whole picture once more.
inline std::string emptyScansJpeg(size_t count) {
  std::string j = "\xff\xd8";
  j += std::string("\xff\xdb\x00\x43\x00", 5) + std::string(64, '\x01');         // one quantisation table
  j += std::string("\xff\xc2\x00\x0b\x08\x08\x00\x08\x00\x01\x01\x11\x00", 13);  // progressive frame, 1 component
  j += std::string("\xff\xc4\x00\x14\x00\x01", 6) + std::string(15, '\0') + std::string(1, '\0');  // DC table
  const std::string scan("\xff\xda\x00\x08\x01\x01\x00\x00\x00\x00", 10);                          // a DC scan, no data
  j.reserve(j.size() + count * scan.size() + 2);
  for (size_t i = 0; i < count; ++i) j += scan;
  return j + "\xff\xd9";
}

}  // namespace testsupport
