#pragma once
#include <string>

namespace engine {

// What stands at `path` when it is something other than a plain file:
// "a directory", "a FIFO", "a device", "a socket" (links are followed).
// Empty when nothing is there or it is a regular file. Never opens it, so a
// FIFO cannot make the caller wait for a writer.
std::string nonRegularKind(const std::string& path);

}  // namespace engine
