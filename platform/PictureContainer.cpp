/*
 * Checks the framing of a PNG or JPEG held in memory, without decoding its pixels, and returns
 * either a reason for refusal or the bytes to use. The leading signature picks the walker. The PNG
 * walk reads chunk by chunk, with state that later chunks are judged against, and copies only the
 * chunks it wants to keep. The JPEG walk steps over segments and scan data to the end marker, then
 * copies everything up to it unchanged. In both formats, bytes after the end are left out, and an
 * accepted result has an empty reason.
 */
#include "platform/PictureContainer.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace engine {

namespace {

// Does no bounds check: the caller must know that `count` bytes exist at `at`. The bytes 00 00 01
// 02 give 258.
uint32_t bigEndian(const std::vector<uint8_t>& b, size_t at, int count) {
  uint32_t v = 0;
  for (int i = 0; i < count; ++i) v = (v << 8) | b[at + i];
  return v;
}

PictureContainer refused(std::string why) { return {std::move(why), {}}; }

// ---- PNG ----

constexpr std::array<uint32_t, 256> makeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    // Eight shifts, low bit first, with the reflected PNG polynomial; each entry is the effect of
    // one whole byte, so pngCrc needs one lookup per byte.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

}  // namespace

uint32_t pngCrc(const uint8_t* data, size_t size) {
  static constexpr std::array<uint32_t, 256> kTable = makeCrcTable();
  // PNG's CRC starts with all bits set and is inverted at the end; leaving out either step would
  // make valid chunks fail.
  uint32_t c = 0xffffffffu;
  for (size_t i = 0; i < size; ++i) c = kTable[(c ^ data[i]) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

namespace {

struct PngChunk {
  size_t at;  // where its length field starts
  uint32_t length;
  char type[5];
  // The 12 is the length, type and CRC fields, four bytes each: an IHDR at 8 with 13 data bytes
  // ends at 33.
  size_t end() const { return at + 12 + length; }
  const uint8_t* data(const std::vector<uint8_t>& b) const { return b.data() + at + 8; }
};

bool isLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The chunk at `at`, or why there is none that fits the bytes.
std::string readChunk(const std::vector<uint8_t>& b, size_t at, PngChunk& chunk) {
  // Keeps the length and type reads below in bounds. Also reached when the previous chunk ended
  // exactly at the end of the bytes.
  if (at + 12 > b.size()) return "cut inside a chunk (no IEND)";
  chunk.at = at;
  chunk.length = bigEndian(b, at, 4);
  if (chunk.length > 0x7fffffffu) return "a chunk length over 2^31";
  if (!std::all_of(&b[at + 4], &b[at + 8], isLetter)) return "a chunk type that is not four letters";
  std::memcpy(chunk.type, &b[at + 4], 4);
  chunk.type[4] = '\0';
  // Compares with what remains instead of adding to `at`, so the sum cannot wrap; the first check
  // keeps the subtraction from going below zero.
  if (size_t(chunk.length) > b.size() - at - 12) return std::string("the ") + chunk.type + " chunk runs past the end";
  // The CRC covers type and data but not the length field. It can only be read once the chunk is
  // known to fit.
  if (pngCrc(&b[at + 4], 4 + size_t(chunk.length)) != bigEndian(b, chunk.end() - 4, 4))
    return std::string("the ") + chunk.type + " chunk has a bad CRC";
  return "";
}

struct PngHeader {
  uint8_t depth = 0, colour = 0;
};

bool validDepth(uint8_t colour, uint8_t depth) {
  struct Allowed {
    uint8_t colour;
    uint32_t depths;  // bit n set: depth n allowed
  };
  static constexpr Allowed kAllowed[] = {
      {0, (1u << 1) | (1u << 2) | (1u << 4) | (1u << 8) | (1u << 16)},
      {2, (1u << 8) | (1u << 16)},
      {3, (1u << 1) | (1u << 2) | (1u << 4) | (1u << 8)},
      {4, (1u << 8) | (1u << 16)},
      {6, (1u << 8) | (1u << 16)},
  };
  // The limit of 16 comes before the shift, because shifting a 32-bit value by 32 or more is
  // undefined and the depth byte can be up to 255.
  for (const Allowed& a : kAllowed)
    if (a.colour == colour) return depth <= 16 && (a.depths >> depth) & 1u;
  return false;
}

std::string readHeader(const std::vector<uint8_t>& b, const PngChunk& c, PngHeader& h) {
  // The exact length also guarantees that d[0] to d[12] below belong to this chunk.
  if (std::strcmp(c.type, "IHDR") != 0 || c.length != 13) return "IHDR is not the first chunk";
  const uint8_t* d = c.data(b);
  const uint32_t width = bigEndian(b, c.at + 8, 4), height = bigEndian(b, c.at + 12, 4);
  if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu) return "IHDR has a bad size";
  h.depth = d[8];
  h.colour = d[9];
  if (!validDepth(h.colour, h.depth)) return "IHDR has a bad colour type or bit depth";
  if (d[10] != 0 || d[11] != 0 || d[12] > 1) return "IHDR has an unknown method";
  return "";
}

// Whether an ancillary tRNS chunk matches its image (libpng would warn and drop it otherwise).
bool fitsTransparency(const PngHeader& h, uint32_t length, uint32_t paletteEntries) {
  // One two-byte sample for grey, three for RGB, and up to one byte per palette entry. The types
  // with their own alpha channel, 4 and 6, fall through to false.
  if (h.colour == 0) return length == 2;
  if (h.colour == 2) return length == 6;
  return h.colour == 3 && paletteEntries > 0 && length >= 1 && length <= paletteEntries;
}

struct PngWalk {
  const std::vector<uint8_t>& in;
  PngHeader header;
  uint32_t paletteEntries = 0;
  bool transparency = false, imageData = false;
  std::vector<uint8_t> out;

  // Copies the chunk whole, length and CRC included, so the stored CRC stays valid.
  void keep(const PngChunk& c) { out.insert(out.end(), in.begin() + long(c.at), in.begin() + long(c.end())); }

  // Empty, or why the chunk makes the file unusable; drops what only describes it.
  std::string take(const PngChunk& c) {
    const std::string type = c.type;
    if (type == "IHDR") return "a second IHDR";
    if (type == "IDAT") {
      imageData = true;
      keep(c);
    } else if (type == "PLTE") {
      if (imageData || paletteEntries) return "PLTE after the image data or twice";
      if (c.length == 0 || c.length % 3 != 0 || c.length > 768) return "PLTE has a bad length";
      paletteEntries = c.length / 3;
      // Other colour types don't need a palette to be decoded, so theirs is checked and counted
      // but not copied.
      if (header.colour == 3) keep(c);
    } else if (type == "tRNS") {
      if (!transparency && !imageData && fitsTransparency(header, c.length, paletteEntries)) keep(c);
      // Set even when the chunk was dropped, so a later tRNS is not kept in its place.
      transparency = true;
    } else if (!(c.type[0] & 0x20)) {
      return "an unknown critical chunk " + type;
    }
    return "";
  }
};

PictureContainer checkPng(const std::vector<uint8_t>& b) {
  PngChunk chunk{};
  if (std::string problem = readChunk(b, 8, chunk); !problem.empty()) return refused("PNG: " + problem);
  PngWalk walk{b, {}, 0, false, false, {}};
  if (std::string problem = readHeader(b, chunk, walk.header); !problem.empty()) return refused("PNG: " + problem);
  // Signature and IHDR go out first. The header has to be read before any take(), which judges
  // PLTE and tRNS by its colour type.
  walk.out.assign(b.begin(), b.begin() + long(chunk.end()));
  for (size_t count = 1, at = chunk.end();; ++count, at = chunk.end()) {
    if (count > kMaxPngChunks) return refused("PNG: more than " + std::to_string(kMaxPngChunks) + " chunks");
    if (std::string problem = readChunk(b, at, chunk); !problem.empty()) return refused("PNG: " + problem);
    if (std::strcmp(chunk.type, "IEND") == 0) break;
    if (std::string problem = walk.take(chunk); !problem.empty()) return refused("PNG: " + problem);
  }
  if (!walk.imageData) return refused("PNG: no image data");
  if (walk.header.colour == 3 && walk.paletteEntries == 0) return refused("PNG: a palette image without PLTE");
  // The loop stopped before take(), so `chunk` still holds IEND.
  walk.keep(chunk);
  return {"", std::move(walk.out)};
}

// ---- JPEG ----

bool isFrameMarker(uint8_t m) { return m >= 0xc0 && m <= 0xcf && m != 0xc4 && m != 0xc8 && m != 0xcc; }
bool isRestart(uint8_t m) { return m >= 0xd0 && m <= 0xd7; }

// Past the entropy-coded data that follows a scan header: the position of
// the next marker's 0xFF, or the size when the bytes end first.
size_t skipScanData(const std::vector<uint8_t>& b, size_t at) {
  while (at + 1 < b.size()) {
    if (b[at] != 0xff) {
      ++at;
      continue;
    }
    const uint8_t next = b[at + 1];
    // FF 00 stands for a data byte of FF, and restart markers sit inside the scan; neither ends
    // it.
    if (next == 0x00 || isRestart(next)) {
      at += 2;
    } else if (next == 0xff) {
      // Moves one byte only, as the second FF may begin the marker: in FF FF D9 the result is the
      // second FF.
      ++at;
    } else {
      return at;
    }
  }
  return b.size();
}

struct JpegWalk {
  int segments = 0, scans = 0;
  bool frame = false;

  // Empty, or why segment `marker` is refused.
  std::string take(uint8_t marker, uint32_t length) {
    if (++segments > kMaxJpegSegments) return "more than " + std::to_string(kMaxJpegSegments) + " segments";
    if (isFrameMarker(marker)) {
      if (frame) return "more than one frame header";
      // The length counts its own two bytes, then precision, height, width and component count: 2
      // + 1 + 2 + 2 + 1 = 8.
      if (length < 8) return "a frame header too short";
      frame = true;
    } else if (marker == 0xda) {
      if (!frame) return "a scan before the frame header";
      if (++scans > kMaxJpegScans) return "more than " + std::to_string(kMaxJpegScans) + " scans";
    }
    return "";
  }
};

PictureContainer checkJpeg(const std::vector<uint8_t>& b) {
  JpegWalk walk;
  size_t at = 2;
  while (at + 1 < b.size()) {
    if (b[at] != 0xff) return refused("JPEG: bytes between segments");
    const uint8_t marker = b[at + 1];
    if (marker == 0xff) {  // fill byte before a marker
      ++at;
      continue;
    }
    if (marker == 0xd9) {
      if (walk.scans == 0) return refused("JPEG: no scan before the end marker");
      return {"", std::vector<uint8_t>(b.begin(), b.begin() + long(at + 2))};
    }
    if (marker == 0xd8 || marker == 0x00) return refused("JPEG: a misplaced marker");
    // These markers have no length field, so they are stepped over here but still count towards
    // the segment limit.
    if (marker == 0x01 || isRestart(marker)) {
      if (++walk.segments > kMaxJpegSegments) return refused("JPEG: too many markers");
      at += 2;
      continue;
    }
    if (at + 4 > b.size()) break;
    const uint32_t length = bigEndian(b, at + 2, 2);
    // The length includes its own two bytes but not the marker: a segment at 2 with length 16 is
    // followed by one at 20.
    if (length < 2 || length > b.size() - at - 2) return refused("JPEG: a segment runs past the end");
    if (std::string problem = walk.take(marker, length); !problem.empty()) return refused("JPEG: " + problem);
    at += 2 + length;
    // `at` is now just past the scan header, where the compressed data begins. If no marker
    // follows, it becomes the size and the loop ends in the refusal below.
    if (marker == 0xda) at = skipScanData(b, at);
  }
  return refused("JPEG: cut before the end marker");
}

}  // namespace

PictureContainer checkPictureContainer(const std::vector<uint8_t>& bytes) {
  static constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() >= 8 && std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin()))
    return checkPng(bytes);
  if (bytes.size() >= 2 && bytes[0] == 0xff && bytes[1] == 0xd8) return checkJpeg(bytes);
  return refused("not a PNG or JPEG image");
}

}  // namespace engine
