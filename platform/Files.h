#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// What stands at `path` when it is something other than a plain file:
// "a directory", "a FIFO", "a device", "a socket" (links are followed).
// Empty when nothing is there or it is a regular file. Never opens it, so a
// FIFO cannot make the caller wait for a writer.
std::string nonRegularKind(const std::string& path);

// Writes all `size` bytes to `path` and closes it, so a full disk or a
// quota shows here rather than as a short file. Empty on success, else the
// reason; a file left incomplete is removed.
std::string writeWholeFile(const std::string& path, const void* data, size_t size);

// The whole of a small file (settings, a level): `text` when it could be
// read; `tooLarge` when it holds more than `maxBytes` (nothing is read);
// otherwise `problem` says why not.
struct SmallFile {
  std::string text;
  bool tooLarge = false;
  std::string problem;
};
SmallFile readSmallFile(const std::string& path, std::uintmax_t maxBytes);

}  // namespace engine
