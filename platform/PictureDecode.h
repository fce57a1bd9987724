#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A downloaded picture decoded away from the frame loop; the game polls it
// once per frame, as it polls a web request. A decode still running at its
// time limit is abandoned: it reads as failed, and whatever the worker ends
// with is dropped. The browser has no threads: there the decode runs at once,
// which the container check (PictureContainer.h) keeps short.
class PictureDecode {
 public:
  using Decoder = std::function<bool(const std::vector<uint8_t>& bytes, int maxSide, int& width, int& height,
                                     std::vector<uint32_t>& pixels, std::string& error)>;

  // Decodes with `decoder` (decodeImage from Web.h unless a test brings its
  // own), with sides of at most maxSide.
  static std::shared_ptr<PictureDecode> start(std::vector<uint8_t> bytes, int maxSide, double limitSeconds,
                                              Decoder decoder = {});

  // Decoded, refused, or abandoned at the time limit (for good: a result
  // arriving later is never used).
  bool done();
  bool failed() const { return abandoned_ || !finished() || !result_->decoded; }
  // Valid once done() and not failed().
  int width() const { return failed() ? 0 : result_->width; }
  int height() const { return failed() ? 0 : result_->height; }
  std::vector<uint32_t> takePixels() { return failed() ? std::vector<uint32_t>{} : std::move(result_->pixels); }
  const std::string& error() const;

  // What the worker fills in; shared with it, so an abandoned decode can end whenever it likes.
  struct Result {
    std::atomic<bool> finished{false};
    bool decoded = false;
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    std::string error;
  };

 private:
  PictureDecode(std::shared_ptr<Result> result, std::chrono::steady_clock::time_point deadline)
      : result_(std::move(result)), deadline_(deadline) {}
  bool finished() const { return result_->finished.load(std::memory_order_acquire); }

  std::shared_ptr<Result> result_;
  std::chrono::steady_clock::time_point deadline_;
  bool abandoned_ = false;
};
using PictureDecodePtr = std::shared_ptr<PictureDecode>;

}  // namespace engine
