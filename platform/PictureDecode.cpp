/*
 * Runs a picture decoder on a detached thread, or inline in the browser, and lets the caller poll
 * for the outcome. The worker and the PictureDecode share one Result, so whichever ends last frees
 * it. The deadline is compared only in done(), so error() keeps saying "still decoding" until a
 * poll notices that time is up.
 */
#include "platform/PictureDecode.h"

#include <system_error>
#ifndef __EMSCRIPTEN__
#include <thread>
#endif

#include "platform/Web.h"

namespace engine {

namespace {

void decodeInto(PictureDecode::Result& r, const PictureDecode::Decoder& decoder, const std::vector<uint8_t>& bytes,
                int maxSide) {
  r.decoded = decoder(bytes, maxSide, r.width, r.height, r.pixels, r.error);
  // Must come last: the release store publishes the fields above to the acquire load in
  // finished().
  r.finished.store(true, std::memory_order_release);
}

}  // namespace

std::shared_ptr<PictureDecode> PictureDecode::start(std::vector<uint8_t> bytes, int maxSide, double limitSeconds,
                                                    Decoder decoder) {
  if (!decoder) decoder = decodeImage;
  auto result = std::make_shared<Result>();
  const auto deadline =
      std::chrono::steady_clock::now() +
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(limitSeconds));
  std::shared_ptr<PictureDecode> decode(new PictureDecode(result, deadline));
#ifdef __EMSCRIPTEN__
  decodeInto(*result, decoder, bytes, maxSide);
#else
  try {
    // Detached: a decoder that never returns must not hold up the game's exit.
    std::thread([result, decoder = std::move(decoder), bytes = std::move(bytes), maxSide] {
      decodeInto(*result, decoder, bytes, maxSide);
    }).detach();
  } catch (const std::system_error&) {
    // No worker exists after this throw, so writing the result here races with nobody.
    result->error = "no thread to decode on";
    result->finished.store(true, std::memory_order_release);
  }
#endif
  return decode;
}

bool PictureDecode::done() {
  // A finished result wins over the clock: one ready at 5.1 s of a 5 s limit still counts if no
  // poll came between.
  if (abandoned_ || finished()) return true;
  abandoned_ = std::chrono::steady_clock::now() >= deadline_;
  return abandoned_;
}

const std::string& PictureDecode::error() const {
  static const std::string tooLong = "decoding took too long", running = "still decoding";
  if (abandoned_) return tooLong;
  return finished() ? result_->error : running;
}

}  // namespace engine
