// Promotion pictures come from the network: any bytes must be refused by the
// container check or decode to a picture within the size cap, quickly (the
// fuzz runner's time limit turns a decoder that spins into a failure).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "platform/PictureContainer.h"
#include "platform/Web.h"

namespace {

constexpr int kSide = 256;  // small, so a run spends its time on structure, not on pixels

void checkContainer(const std::vector<uint8_t>& bytes) {
  const engine::PictureContainer checked = engine::checkPictureContainer(bytes);
  if (!checked.problem.empty()) {
    fuzz::require(checked.bytes.empty(), "a refused picture passes nothing on");
    return;
  }
  fuzz::require(!checked.bytes.empty() && checked.bytes.size() <= bytes.size(), "the kept bytes are a subset");
  const engine::PictureContainer again = engine::checkPictureContainer(checked.bytes);
  fuzz::require(again.problem.empty() && again.bytes == checked.bytes, "what the check keeps passes it unchanged");
}

void checkDecode(const std::vector<uint8_t>& bytes) {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  std::string error;
  if (!engine::decodeImage(bytes, kSide, width, height, pixels, error)) {
    fuzz::require(!error.empty(), "a refusal gives its reason");
    return;
  }
  fuzz::require(width >= 1 && height >= 1 && width <= kSide && height <= kSide, "a decoded picture fits the cap");
  fuzz::require(pixels.size() == size_t(width) * size_t(height), "one pixel per place");
}

// The input with every whole PNG chunk's CRC made right, so the fuzzer
// reaches the decoder past the CRC check as well as the check itself.
std::vector<uint8_t> withPngCrcsMended(std::vector<uint8_t> b) {
  if (b.size() < 8 || b[0] != 0x89 || b[1] != 'P') return b;
  for (size_t at = 8; at + 12 <= b.size();) {
    const uint32_t length = uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
    if (length > b.size() - at - 12) break;
    const uint32_t crc = engine::pngCrc(&b[at + 4], 4 + size_t(length));
    const size_t end = at + 8 + length;
    for (int i = 0; i < 4; ++i) b[end + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
    at = end + 4;
  }
  return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  checkContainer(bytes);
  checkDecode(bytes);
  const std::vector<uint8_t> mended = withPngCrcsMended(bytes);
  if (mended != bytes) {
    checkContainer(mended);
    checkDecode(mended);
  }
  return 0;
}
