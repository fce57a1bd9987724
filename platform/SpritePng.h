#pragma once
#include <string>

#include "platform/RenderBackend.h"

namespace engine {

// Writes `sprite` as a PNG with each of its pixels a `scale` x `scale` square,
// so pixel art stays crisp at any size. False, with a message on stderr, when
// the file cannot be written.
bool saveSpritePng(const Sprite& sprite, int scale, const std::string& path);

}  // namespace engine
