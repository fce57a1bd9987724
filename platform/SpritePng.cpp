/*
 * Turns a sprite into a PNG file in three stages: pixels are enlarged into an SDL surface, the
 * surface is encoded into a byte vector, and the vector goes to disk in one call. The encoder sees
 * an ordinary SDL stream whose callbacks all work on a GrowingBytes living in savePng's stack
 * frame. Failures travel up as text, where an empty string means success, and saveSpritePng turns
 * them into a stderr message and false.
 */
#include "platform/SpritePng.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/Files.h"

namespace engine {

namespace {

// An SDL stream that grows a byte vector, for encoders that write to a stream.
struct GrowingBytes {
  std::vector<uint8_t> bytes;
  // Next write position; a seek may put it past the end of bytes, and the next write then fills
  // the gap with zeros.
  size_t at = 0;

  static GrowingBytes& of(SDL_RWops* rw) { return *static_cast<GrowingBytes*>(rw->hidden.unknown.data1); }
  static Sint64 size(SDL_RWops* rw) { return Sint64(of(rw).bytes.size()); }
  static Sint64 seek(SDL_RWops* rw, Sint64 offset, int whence) {
    GrowingBytes& g = of(rw);
    const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Sint64(g.at) : Sint64(g.bytes.size());
    if (base + offset < 0) return SDL_SetError("seek before the start");
    g.at = size_t(base + offset);
    return Sint64(g.at);
  }
  static size_t read(SDL_RWops*, void*, size_t, size_t) { return 0; }
  // Writing before the end overwrites in place: with 20 bytes held and at = 8, writing 4 replaces
  // bytes 8 to 11 and the size stays 20.
  static size_t write(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    GrowingBytes& g = of(rw);
    const size_t n = size * count;
    if (g.bytes.size() < g.at + n) g.bytes.resize(g.at + n);
    if (n) std::memcpy(g.bytes.data() + g.at, data, n);
    g.at += n;
    return count;
  }
  // Frees only the stream object; the bytes belong to savePng, which still needs them after the
  // close.
  static int close(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
  }
};

}  // namespace

std::string savePng(SDL_Surface* surface, const std::string& path) {
  GrowingBytes out;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return SDL_GetError();
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &out;
  rw->size = GrowingBytes::size;
  rw->seek = GrowingBytes::seek;
  rw->read = GrowingBytes::read;
  rw->write = GrowingBytes::write;
  rw->close = GrowingBytes::close;
  // The 1 makes SDL_image close the stream, so rw must not be used or freed afterwards.
  if (IMG_SavePNG_RW(surface, rw, 1) != 0) return IMG_GetError();
  return writeWholeFile(path, out.bytes.data(), out.bytes.size());
}

bool saveSpritePng(const Sprite& sprite, int scale, const std::string& path) {
  // The size check keeps the lookup in the copy loop within pixels, and scale must be at least 1
  // because that loop divides by it.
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
    // Pitch counts bytes and may include row padding, so the row start is found in bytes before
    // the cast.
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + size_t(y) * surface->pitch);
    // Integer division repeats each source pixel: for a sprite 2 wide at scale 3, x = 5, y = 4
    // reads index 1 * 2 + 1 = 3.
    for (int x = 0; x < surface->w; ++x) row[x] = sprite.pixels[size_t(y / scale) * sprite.width + x / scale];
  }
  if (std::string problem = savePng(surface.get(), path); !problem.empty()) {
    std::fprintf(stderr, "saveSpritePng: cannot save %s (%s)\n", path.c_str(), problem.c_str());
    return false;
  }
  return true;
}

}  // namespace engine
