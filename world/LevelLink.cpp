/*
 * Turns text into characters that fit in a page address and back. Packing compresses greedily in
 * one pass, then writes the bytes six bits per character; unpacking undoes the two steps in
 * reverse and gives nothing as soon as either meets malformed data. Both directions share the
 * length constants and the alphabet, so changing one makes links already shared unreadable.
 */
#include "world/LevelLink.h"

#include <array>
#include <cstdint>
#include <vector>

#include "world/LevelFile.h"

namespace game {

namespace {

// Packed bytes: a byte below 128 is followed by that many plus one literal
// bytes; a byte from 128 up copies (byte - 128) + 3 bytes from the distance
// given by the next two bytes (low first) back in what is unpacked so far.
constexpr size_t kMaxLiterals = 128, kMinMatch = 3, kMaxMatch = 127 + kMinMatch, kMaxDistance = 65535;
constexpr size_t kHashSize = 1 << 14;
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Needs three readable bytes at i, which the loop condition in fold ensures. Shifting by 18 keeps
// the top 14 of 32 bits, matching the 16384 slots of kHashSize, so the two must change together.
size_t hashAt(std::string_view s, size_t i) {
  const uint32_t v = uint32_t(uint8_t(s[i])) | uint32_t(uint8_t(s[i + 1])) << 8 | uint32_t(uint8_t(s[i + 2])) << 16;
  return (v * 2654435761u) >> 18 & (kHashSize - 1);
}

// An empty range writes nothing, as between two adjacent matches. 300 bytes go out as runs of 128,
// 128 and 44 with headers 127, 127 and 43.
void flushLiterals(std::vector<uint8_t>& out, std::string_view s, size_t from, size_t to) {
  while (from < to) {
    const size_t n = std::min(kMaxLiterals, to - from);
    out.push_back(uint8_t(n - 1));
    out.insert(out.end(), s.begin() + long(from), s.begin() + long(from + n));
    from += n;
  }
}

// Each hash slot holds only the latest position tried, and candidates are compared byte by byte,
// so a collision costs compression but never correctness. A match may run into its own output:
// "aaaaaaaa" becomes one literal, then length 7 at distance 1.
std::vector<uint8_t> fold(std::string_view s) {
  std::vector<uint8_t> out;
  std::vector<size_t> last(kHashSize, SIZE_MAX);
  size_t i = 0, literalsFrom = 0;
  while (i + kMinMatch <= s.size()) {
    const size_t h = hashAt(s, i), candidate = last[h];
    last[h] = i;
    size_t length = 0;
    if (candidate != SIZE_MAX && i - candidate <= kMaxDistance)
      while (length < kMaxMatch && i + length < s.size() && s[candidate + length] == s[i + length]) ++length;
    if (length < kMinMatch) {
      ++i;
      continue;
    }
    flushLiterals(out, s, literalsFrom, i);
    const size_t distance = i - candidate;
    out.push_back(uint8_t(128 + length - kMinMatch));
    out.push_back(uint8_t(distance & 0xff));
    out.push_back(uint8_t(distance >> 8));
    i += length;
    literalsFrom = i;
  }
  flushLiterals(out, s, literalsFrom, s.size());
  return out;
}

std::optional<std::string> unfold(const std::vector<uint8_t>& in) {
  std::string out;
  for (size_t i = 0; i < in.size();) {
    const uint8_t token = in[i++];
    if (token < 128) {
      const size_t n = size_t(token) + 1;
      if (i + n > in.size()) return std::nullopt;
      out.append(in.begin() + long(i), in.begin() + long(i + n));
      i += n;
    } else {
      if (i + 2 > in.size()) return std::nullopt;
      const size_t length = size_t(token - 128) + kMinMatch, distance = size_t(in[i]) | size_t(in[i + 1]) << 8;
      i += 2;
      // Distance 0 would read past the end of the output, and a larger one than the output before
      // its start.
      if (distance == 0 || distance > out.size()) return std::nullopt;
      for (size_t k = 0; k < length; ++k) out += out[out.size() - distance];  // may overlap what it copies
    }
    // Checked after every token, so the output overshoots the limit by at most 130 bytes before it
    // is refused.
    if (out.size() > kMaxLevelFileBytes) return std::nullopt;
  }
  return out;
}

std::string toBase64Url(const std::vector<uint8_t>& bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const uint32_t v = uint32_t(bytes[i]) << 16 | (i + 1 < bytes.size() ? uint32_t(bytes[i + 1]) << 8 : 0) |
                       (i + 2 < bytes.size() ? uint32_t(bytes[i + 2]) : 0);
    // One leftover byte gives 2 characters, two give 3; a full group computes 5 and is capped at
    // 4.
    const size_t chars = std::min<size_t>(4, (bytes.size() - i) * 8 / 6 + 1);
    for (size_t k = 0; k < chars; ++k) out += kAlphabet[v >> (18 - 6 * k) & 63];
  }
  return out;
}

std::optional<std::vector<uint8_t>> fromBase64Url(std::string_view text) {
  // A single leftover character carries six bits, too few for a byte.
  if (text.size() % 4 == 1) return std::nullopt;
  std::vector<uint8_t> out;
  uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    const size_t v = kAlphabet.find(c);
    if (v == std::string_view::npos) return std::nullopt;
    bits = bits << 6 | uint32_t(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(uint8_t(bits >> count));
    }
  }
  return out;
}

}  // namespace

std::string packLevelText(std::string_view text) { return toBase64Url(fold(text)); }

std::optional<std::string> unpackLevelText(std::string_view data) {
  if (data.size() > kMaxLevelFileBytes * 2) return std::nullopt;
  const std::optional<std::vector<uint8_t>> bytes = fromBase64Url(data);
  if (!bytes) return std::nullopt;
  return unfold(*bytes);
}

}  // namespace game
