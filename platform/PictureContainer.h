#pragma once
// The outer structure of a downloaded PNG or JPEG, walked before any image
// library sees it: a cut or bloated file is refused here in one linear pass,
// because the decoders can spin for ever on a chunk that runs past the end,
// or for half a minute on thousands of empty progressive scans.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

inline constexpr size_t kMaxPngChunks = 16384;  // 2 MiB of 128-byte IDATs, far past any encoder's
inline constexpr int kMaxJpegScans = 100;       // progressive encoders write about ten
inline constexpr int kMaxJpegSegments = 1000;   // tables, application data and scans together

struct PictureContainer {
  std::string problem;         // why the bytes are refused; empty when they may be decoded
  std::vector<uint8_t> bytes;  // what goes to the decoder (a PNG keeps only the chunks that draw it)
};

// Checks PNG bytes (the signature, IHDR first, every chunk's length and CRC
// inside the bytes, IEND present) or JPEG bytes (SOI, one frame header
// before the first scan, every segment inside the bytes, at most
// kMaxJpegScans scans and kMaxJpegSegments segments, EOI present).
// A PNG keeps IHDR, PLTE, tRNS, IDAT and IEND only, so no ancillary chunk
// can make the decoder warn; anything after IEND or EOI is dropped.
PictureContainer checkPictureContainer(const std::vector<uint8_t>& bytes);

// The CRC-32 a PNG chunk carries over its type and data.
uint32_t pngCrc(const uint8_t* data, size_t size);

}  // namespace engine
