// The parts of the web client every build shares: address and header
// checks, and decoding downloaded pictures.
#include "platform/Web.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#ifndef __EMSCRIPTEN__
#include <png.h>
#endif

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <utility>

#include "platform/PictureContainer.h"
#include "platform/WebDetail.h"

namespace engine {

namespace {

bool startsWithNoCase(const std::string& text, const char* prefix) {
  const size_t n = std::strlen(prefix);
  return text.size() >= n && std::equal(prefix, prefix + n, text.begin(), [](char a, char b) {
           return a == std::tolower(static_cast<unsigned char>(b));
         });
}

// Bytes from 0x80 up pass, so UTF-8 text is not refused. The unsigned cast matters: where char is
// signed, such a byte would be negative and count as below 0x20.
bool hasControlOrSpace(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

// An absolute link with one of these schemes and something after it.
bool hasScheme(const std::string& url, std::initializer_list<const char*> schemes) {
  for (const char* scheme : schemes) {
    if (startsWithNoCase(url, scheme) && url.size() > std::strlen(scheme)) return !hasControlOrSpace(url);
  }
  return false;
}

bool isHeaderNameChar(char c) {
  static constexpr const char* kPunctuation = "!#$%&'*+-.^_`|~";
  return std::isalnum(static_cast<unsigned char>(c)) || std::strchr(kPunctuation, c) != nullptr;
}

}  // namespace

bool detail::isHttps(const std::string& url) { return hasScheme(url, {"https://"}); }

bool isWebUrl(const std::string& url) { return hasScheme(url, {"http://", "https://"}); }

// Returns the first problem found, address before header, or an empty string when the request may
// be sent.
std::string detail::requestProblem(const WebLimits& limits, const std::string& url, const std::string& headerName,
                                   const std::string& headerValue) {
  if (!isWebUrl(url)) return "only http and https links are allowed";
  if (!limits.allowPlainHttp && !isHttps(url)) return "only https links are allowed";
  // Without a name no header is sent, so the value is not looked at.
  if (headerName.empty()) return "";
  if (!std::all_of(headerName.begin(), headerName.end(), isHeaderNameChar)) return "invalid header name";
  // The explicit length 3 keeps the NUL in the search set; built from the bare literal, the string
  // would stop before it.
  if (headerValue.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
    return "header value contains a line break";
  return "";
}

bool isOpenableLink(const std::string& url) { return hasScheme(url, {"https://", "market://", "itms-apps://"}); }

bool LinkOpener::open(const std::string& url) {
  if (!isOpenableLink(url)) return false;
  // Recorded before the attempt, so a link stays in opened() even when openLink then fails. A
  // recording opener reports success for it.
  opened_.push_back(url);
  return !live_ || openLink(url);
}

namespace {

struct ImageHeader {
  const char* type;  // as IMG_LoadTyped_RW names it
  uint32_t width;
  uint32_t height;
};

// Checks no bounds: the caller must know that `count` bytes exist at `at`, and more than 4 would
// not fit the result. Bytes 0x02 0x80 give 2 * 256 + 128 = 640.
uint32_t bigEndian(const std::vector<uint8_t>& b, size_t at, int count) {
  uint32_t v = 0;
  for (int i = 0; i < count; ++i) v = (v << 8) | b[at + i];
  return v;
}

std::optional<ImageHeader> peekPng(const std::vector<uint8_t>& b) {
  static constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // 24 bytes reach just past the height: signature 8, chunk length 4, chunk type 4 (at 12), width
  // 4 (at 16), height 4 (at 20).
  if (b.size() < 24 || !std::equal(kSignature.begin(), kSignature.end(), b.begin())) return std::nullopt;
  if (std::memcmp(&b[12], "IHDR", 4) != 0) return std::nullopt;
  return ImageHeader{"PNG", bigEndian(b, 16, 4), bigEndian(b, 20, 4)};
}

// The three values left out share the range but are not frame headers: 0xc4 holds Huffman tables,
// 0xc8 is reserved and 0xcc sets arithmetic coding.
bool isJpegFrameMarker(uint8_t m) { return m >= 0xc0 && m <= 0xcf && m != 0xc4 && m != 0xc8 && m != 0xcc; }

// These markers have no length field after them, so the walk must step over two bytes instead of
// reading a length.
bool isJpegStandaloneMarker(uint8_t m) { return m == 0x01 || (m >= 0xd0 && m <= 0xd7); }

// Walks the segments up to the first frame header, which holds the size.
std::optional<ImageHeader> peekJpeg(const std::vector<uint8_t>& b) {
  if (b.size() < 4 || b[0] != 0xff || b[1] != 0xd8) return std::nullopt;
  size_t at = 2;
  // Four readable bytes cover the marker and its length field. A byte other than 0xff here means
  // the segments do not line up, and the walk gives up.
  while (at + 4 <= b.size() && b[at] == 0xff) {
    const uint8_t marker = b[at + 1];
    if (marker == 0xff || isJpegStandaloneMarker(marker)) {
      // A second 0xff is padding: moving one byte lets it pair with what follows, so FF FF C0 is
      // next read as FF C0.
      at += marker == 0xff ? 1 : 2;
      continue;
    }
    if (marker == 0xda || marker == 0xd9) return std::nullopt;  // pixels before any frame header
    if (isJpegFrameMarker(marker)) {
      // From `at`: marker 2, length 2, sample precision 1, height 2, width 2, nine bytes in all.
      // Height comes before width, hence offsets 7 and 5 in that order below.
      if (at + 9 > b.size()) return std::nullopt;
      return ImageHeader{"JPG", bigEndian(b, at + 7, 2), bigEndian(b, at + 5, 2)};
    }
    // The stored length counts its own two bytes but not the marker: a length of 16 moves 18 bytes
    // on. Even a length of 0 moves 2, so the loop always ends.
    at += 2 + bigEndian(b, at + 2, 2);
  }
  return std::nullopt;
}

std::optional<ImageHeader> peekImage(const std::vector<uint8_t>& bytes) {
  for (auto peek : {peekPng, peekJpeg}) {
    if (auto header = peek(bytes)) return header;
  }
  return std::nullopt;
}

// The caller frees the surface returned; null means loading or converting failed, with the reason
// in SDL_GetError. SDL reads straight from `bytes`, which must stay alive during the call.
SDL_Surface* loadRgba(const std::vector<uint8_t>& bytes, const char* type) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  // The 1 makes SDL_image close `rw` itself, on failure too.
  SDL_Surface* loaded = rw ? IMG_LoadTyped_RW(rw, 1, type) : nullptr;
  if (!loaded) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0);
  SDL_FreeSurface(loaded);
  return rgba;
}

// RGBA8888 is a packed format: each native uint32 already reads 0xRRGGBBAA.
void copyPixels(SDL_Surface* s, std::vector<uint32_t>& pixels) {
  SDL_LockSurface(s);
  pixels.resize(size_t(s->w) * size_t(s->h));
  // Row by row, because a surface's pitch may be wider than its pixels while `pixels` has no gaps.
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
    std::memcpy(&pixels[size_t(y) * size_t(s->w)], row, size_t(s->w) * sizeof(uint32_t));
  }
  SDL_UnlockSurface(s);
}

struct Decoded {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

// Through SDL_image, whose decoders here (stb in the browser, libjpeg with
// its messages turned off on the desktop) write nothing to stderr.
bool decodeWithSdl(const std::vector<uint8_t>& bytes, const char* type, Decoded& out, std::string& error) {
  SDL_Surface* rgba = loadRgba(bytes, type);
  if (!rgba) {
    error = std::string("could not decode image: ") + SDL_GetError();
    return false;
  }
  out.width = rgba->w;
  out.height = rgba->h;
  copyPixels(rgba, out.pixels);
  SDL_FreeSurface(rgba);
  return true;
}

#ifndef __EMSCRIPTEN__
// libpng's own simplified reader keeps its warnings and errors in the image
// instead of printing them, so a broken picture costs no line on stderr
// (SDL_image would let libpng print each one).
bool decodePngQuietly(const std::vector<uint8_t>& bytes, Decoded& out, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    error = std::string("could not decode image: ") + image.message;
    return false;
  }
  // Must be set between the two read calls: the first fills in the file's own format, and
  // PNG_IMAGE_SIZE below depends on this one, at 4 bytes a pixel.
  image.format = PNG_FORMAT_RGBA;  // bytes R, G, B, A
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
  // Row stride 0 means rows without padding, which the i * 4 indexing below relies on.
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    error = std::string("could not decode image: ") + image.message;
    png_image_free(&image);
    return false;
  }
  out.width = int(image.width);
  out.height = int(image.height);
  out.pixels.resize(size_t(image.width) * image.height);
  for (size_t i = 0; i < out.pixels.size(); ++i) {
    const uint8_t* p = &rgba[i * 4];
    // Shifting gives the same value on either byte order: 11 22 33 ff becomes 0x112233ff. The
    // casts keep the shift by 24 out of a signed int's sign bit.
    out.pixels[i] = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
  }
  return true;
}
#endif

bool decodePixels(const std::vector<uint8_t>& bytes, const char* type, Decoded& out, std::string& error) {
#ifndef __EMSCRIPTEN__
  if (std::strcmp(type, "PNG") == 0) return decodePngQuietly(bytes, out, error);
#endif
  return decodeWithSdl(bytes, type, out, error);
}

}  // namespace

bool decodeImage(const std::vector<uint8_t>& bytes, int maxSide, int& width, int& height,
                 std::vector<uint32_t>& pixels, std::string& error) {
  if (bytes.size() > size_t(INT32_MAX)) {
    error = "image data too large";
    return false;
  }
  const std::optional<ImageHeader> header = peekImage(bytes);
  if (!header) {
    error = "not a PNG or JPEG image";
    return false;
  }
  // A negative maxSide becomes 0, refusing every picture; cast directly it would wrap to a huge
  // limit.
  const uint32_t limit = uint32_t(std::max(maxSide, 0));
  // Compared unsigned, since a PNG header can claim sides beyond int. With a limit of 2048, the
  // largest picture takes 2048 * 2048 * 4 bytes, 16 MiB.
  if (header->width == 0 || header->height == 0 || header->width > limit || header->height > limit) {
    error = "image is " + std::to_string(header->width) + "x" + std::to_string(header->height) +
            ", sides may be at most " + std::to_string(limit);
    return false;
  }
  const PictureContainer checked = checkPictureContainer(bytes);
  if (!checked.problem.empty()) {
    error = "could not decode image: " + checked.problem;
    return false;
  }
  Decoded decoded;
  // Decodes the bytes the container check returned, not the caller's, with the type found in the
  // header.
  if (!decodePixels(checked.bytes, header->type, decoded, error)) return false;
  // The decoder has the last word on the size; the header check only guards memory.
  if (decoded.width <= 0 || decoded.height <= 0 || decoded.width > maxSide || decoded.height > maxSide) {
    error = "decoded image has an unexpected size";
    return false;
  }
  // The outputs are written only here, so a failure leaves the caller's size and pixels as they
  // were.
  width = decoded.width;
  height = decoded.height;
  pixels = std::move(decoded.pixels);
  return true;
}

}  // namespace engine
