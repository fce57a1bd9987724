#pragma once
// Counts the commits a store's write-ahead log holds, straight from the file:
// a frame that ends a commit carries the database size, the others zero.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace testsupport {

inline uint32_t bigEndian32(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = v << 8 | uint8_t(bytes[at + i]);
  return v;
}

// Commits in `storePath`-wal since it was last restarted (0 without one).
inline int walCommits(const std::string& storePath) {
  std::ifstream in(storePath + "-wal", std::ios::binary);
  const std::string wal{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  constexpr size_t kHeader = 32, kFrameHeader = 24;
  if (wal.size() < kHeader) return 0;
  const size_t frame = kFrameHeader + bigEndian32(wal, 8);
  const uint32_t salt1 = bigEndian32(wal, 16), salt2 = bigEndian32(wal, 20);
  int commits = 0;
  for (size_t at = kHeader; at + frame <= wal.size(); at += frame) {
    // Frames left from before a restart carry other salts.
    if (bigEndian32(wal, at + 8) != salt1 || bigEndian32(wal, at + 12) != salt2) break;
    commits += bigEndian32(wal, at + 4) != 0;
  }
  return commits;
}

}  // namespace testsupport
