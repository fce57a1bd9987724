#pragma once
#include <string>

#include "platform/RenderBackend.h"

struct SDL_Surface;

namespace engine {

// Encodes `surface` as a PNG in memory and writes the whole file at once, so
// a file that cannot be written completely (a full disk) is reported and
// removed rather than left short. Empty on success, else the reason.
std::string savePng(SDL_Surface* surface, const std::string& path);

// Writes `sprite` as a PNG with each of its pixels a `scale` x `scale` square,
// so pixel art stays crisp at any size. False, with a message on stderr, when
// the file cannot be written.
bool saveSpritePng(const Sprite& sprite, int scale, const std::string& path);

}  // namespace engine
