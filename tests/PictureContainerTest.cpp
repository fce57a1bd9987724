// Downloaded pictures: the container check that runs before any image
// library sees the bytes, and the decode that runs off the frame loop.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/PictureContainer.h"
#include "platform/PictureDecode.h"
#include "platform/Web.h"
#include "tests/support/TestImages.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

uint32_t crc(const std::string& typeAndData) {
  uint32_t c = 0xffffffffu;
  for (unsigned char b : typeAndData) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
  }
  return c ^ 0xffffffffu;
}

std::string bigEndian32(uint32_t v) {
  return {char(v >> 24), char((v >> 16) & 0xff), char((v >> 8) & 0xff), char(v & 0xff)};
}

std::string chunk(const std::string& type, const std::string& data) {
  return bigEndian32(uint32_t(data.size())) + type + data + bigEndian32(crc(type + data));
}

const std::string kPng = testsupport::solidPng(6, 4);
const size_t kIendAt = kPng.size() - 12;

// The valid picture with `extra` chunks just before IEND.
std::string withChunks(const std::string& extra) { return kPng.substr(0, kIendAt) + extra + kPng.substr(kIendAt); }

std::string jpeg() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 20, 200, 90, 255));
  const Bytes b = testsupport::encodeSurface(s, true);
  SDL_FreeSurface(s);
  return std::string(b.begin(), b.end());
}

bool decodes(const std::string& bytes, std::string* why = nullptr) {
  int w = 0, h = 0;
  std::vector<uint32_t> pixels;
  std::string error;
  const bool ok = engine::decodeImage(bytesOf(bytes), 2048, w, h, pixels, error);
  if (why) *why = error;
  return ok;
}

TEST(PictureContainer, RefusesWhatWouldHangOrStallADecoderAndKeepsWhatDraws) {
  std::string badCrc = kPng;
  badCrc[kIendAt - 5] ^= 0x40;  // inside the last IDAT's CRC
  std::string manyChunks;
  for (size_t i = 0; i <= engine::kMaxPngChunks; ++i) manyChunks += chunk("prVt", "");
  std::string manySegments = jpeg();
  for (int i = 0; i <= engine::kMaxJpegSegments; ++i) manySegments.insert(2, std::string("\xff\xfe\x00\x02", 4));
  const struct {
    const char* name;
    std::string bytes;
    const char* problem;  // empty: accepted and decoded
  } cases[] = {
      {"a plain PNG", kPng, ""},
      {"a PNG with text and a private chunk", withChunks(chunk("tEXt", "a\0b") + chunk("prVt", "xyz")), ""},
      {"a PNG cut inside a chunk", testsupport::cutPng(), "runs past the end"},
      {"a PNG without IEND", kPng.substr(0, kIendAt), "no IEND"},
      {"a PNG with a bad CRC", badCrc, "bad CRC"},
      {"a PNG with an unknown critical chunk", withChunks(chunk("ABCD", "")), "unknown critical chunk"},
      {"a PNG of endless empty chunks", withChunks(manyChunks), "chunks"},
      {"a PNG whose IHDR is not first", kPng.substr(0, 8) + chunk("tEXt", "a") + kPng.substr(8), "IHDR"},
      {"a baseline JPEG", jpeg(), ""},
      {"a JPEG without its end marker", jpeg().substr(0, jpeg().size() - 2), "cut before the end marker"},
      {"a JPEG of 174,736 empty scans", testsupport::emptyScansJpeg(174736), "more than 100 scans"},
      {"a JPEG of 101 empty scans", testsupport::emptyScansJpeg(101), "more than 100 scans"},
      {"a JPEG of endless comments", manySegments, "more than 1000 segments"},
      {"neither", "GIF89a", "not a PNG or JPEG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::PictureContainer checked = engine::checkPictureContainer(bytesOf(c.bytes));
    std::string why;
    if (*c.problem) {
      EXPECT_NE(checked.problem.find(c.problem), std::string::npos) << checked.problem;
      EXPECT_FALSE(decodes(c.bytes, &why));
      EXPECT_NE(why, "");
    } else {
      EXPECT_EQ(checked.problem, "");
      EXPECT_TRUE(decodes(c.bytes, &why)) << why;
    }
  }
}

TEST(PictureContainer, APngKeepsOnlyTheChunksThatDrawIt) {
  const std::string padded = withChunks(chunk("tEXt", "Comment\0hello") + chunk("gAMA", bigEndian32(45455)));
  const engine::PictureContainer checked = engine::checkPictureContainer(bytesOf(padded));
  ASSERT_EQ(checked.problem, "");
  EXPECT_EQ(checked.bytes, bytesOf(kPng));
  const engine::PictureContainer trailing = engine::checkPictureContainer(bytesOf(kPng + "junk after the end"));
  EXPECT_EQ(trailing.bytes, bytesOf(kPng));
}

// The fuzz target's seeds, made by another encoder (palette, interlaced,
// 16-bit, progressive, text and gamma chunks): all but the cut one decode.
TEST(PictureContainer, PicturesFromAnotherEncoderDecode) {
  const std::filesystem::path seeds = std::filesystem::path(LUCKY_SOURCE_DIR) / "fuzz/corpus/picture_fuzz";
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    EXPECT_EQ(decodes(bytes, &why), entry.path().filename() != "cut.png") << why;
    ++seen;
  }
  EXPECT_GE(seen, 5);
}

// Pictures whose container is sound but whose pixels are not: refused, and
// not a line on stderr about it (a decoder printing per chunk could flood it).
TEST(PictureContainer, APictureThatDoesNotDecodeCostsNoLineOnStderr) {
  const std::string header = kPng.substr(0, 33), end = kPng.substr(kIendAt);
  const std::string zeros(1000, '\0');
  const std::string cases[] = {
      header + chunk("IDAT", "not zlib at all") + end,
      header + chunk("IDAT", "\x78\x9c\x01\x02\x00\xfd\xff\x00\x00") + end,  // far too little data
      header + chunk("IDAT", zeros) + chunk("IDAT", zeros) + end,
      testsupport::emptyScansJpeg(3).insert(2, "\xff\xfe\x00\x03x"),
  };
  ::testing::internal::CaptureStderr();
  for (const std::string& c : cases) EXPECT_FALSE(decodes(c));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// A connection that drops anywhere in a picture: every cut is refused or
// decodes, and none ever reaches a decoder that could spin on it.
TEST(PictureContainer, EveryPrefixOfAPictureIsRefusedOrDecodes) {
  for (const std::string& whole : {kPng, jpeg()}) {
    for (size_t n = 0; n < whole.size(); ++n) {
      SCOPED_TRACE(n);
      const std::string prefix = whole.substr(0, n);
      EXPECT_NE(engine::checkPictureContainer(bytesOf(prefix)).problem, "");
      EXPECT_FALSE(decodes(prefix));
    }
    EXPECT_TRUE(decodes(whole));
  }
}

// Polls as the game does, once per "frame", for a bounded number of frames.
bool settles(engine::PictureDecode& d) {
  for (int frame = 0; frame < 5000; ++frame) {
    if (d.done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

TEST(PictureDecode, DecodesAwayFromTheCallerAndGivesThePicture) {
  engine::PictureDecodePtr d = engine::PictureDecode::start(bytesOf(kPng), 2048, 60);
  ASSERT_TRUE(settles(*d));
  ASSERT_FALSE(d->failed()) << d->error();
  EXPECT_EQ(d->width(), 6);
  EXPECT_EQ(d->height(), 4);
  EXPECT_EQ(d->takePixels().size(), 24u);

  engine::PictureDecodePtr refused = engine::PictureDecode::start(bytesOf(testsupport::cutPng()), 2048, 60);
  ASSERT_TRUE(settles(*refused));
  EXPECT_TRUE(refused->failed());
  EXPECT_NE(refused->error().find("runs past the end"), std::string::npos);
}

TEST(PictureDecode, ADecodePastItsTimeLimitIsAbandonedForGood) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  auto ended = std::make_shared<std::promise<void>>();
  std::future<void> endedFuture = ended->get_future();
  engine::PictureDecode::Decoder stuck = [released, ended](const Bytes&, int, int& w, int& h,
                                                           std::vector<uint32_t>& pixels, std::string&) {
    released.wait();
    w = h = 1;
    pixels = {0xffffffffu};
    ended->set_value();
    return true;
  };
  engine::PictureDecodePtr d = engine::PictureDecode::start(bytesOf(kPng), 2048, 0, stuck);
  EXPECT_TRUE(d->done());  // the limit has passed while the decoder still waits
  EXPECT_TRUE(d->failed());
  EXPECT_EQ(d->error(), "decoding took too long");
  release.set_value();
  endedFuture.wait();  // the worker has finished: its picture must still not be used
  EXPECT_TRUE(d->done());
  EXPECT_TRUE(d->failed());
  EXPECT_EQ(d->width(), 0);
  EXPECT_TRUE(d->takePixels().empty());
}

}  // namespace
