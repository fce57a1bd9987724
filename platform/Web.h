#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct WebLimits {
  long timeoutSeconds = 15;  // connect and whole transfer, each
  size_t maxBytes = 4 * 1024 * 1024;
  int maxImageSide = 2048;
};

namespace detail {
struct WebRequestWriter;
}

// One download, shared between the game and the worker. The game polls
// done() once per frame; the rest is readable once done() is true (before
// that every accessor reads as empty, so no read ever races the worker).
class WebRequest {
 public:
  bool done() const { return done_.load(std::memory_order_acquire); }
  bool failed() const { return done() && failed_; }
  const std::string& error() const { return done() ? error_ : empty_; }
  const std::string& text() const { return done() ? text_ : empty_; }
  const std::vector<uint8_t>& bytes() const { return done() ? bytes_ : emptyBytes_; }
  int status() const { return done() ? status_ : 0; }  // HTTP status; 0 when none arrived

 private:
  friend struct detail::WebRequestWriter;
  explicit WebRequest(bool wantsBytes) : wantsBytes_(wantsBytes) {}

  const bool wantsBytes_;
  std::atomic<bool> done_{false};
  bool failed_ = false;
  int status_ = 0;
  std::string error_;
  std::string text_;
  std::vector<uint8_t> bytes_;
  static inline const std::string empty_;
  static inline const std::vector<uint8_t> emptyBytes_;
};
using WebRequestPtr = std::shared_ptr<WebRequest>;

// Plain GETs over http/https on one worker thread. Bad URLs and headers fail
// at once without touching the network. Destroying the client cancels what
// is still running: those requests end as failed with "cancelled".
class WebClient {
 public:
  explicit WebClient(WebLimits limits = {});
  ~WebClient();
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  WebRequestPtr getText(const std::string& url, const std::string& headerName = "",
                        const std::string& headerValue = "");
  WebRequestPtr getBytes(const std::string& url);
  const WebLimits& limits() const { return limits_; }

 private:
  struct Worker;
  WebLimits limits_;
  std::unique_ptr<Worker> worker_;
};

// Decodes PNG or JPEG bytes into RGBA pixels (each 0xRRGGBBAA, row-major
// from the top-left). False, with a reason, for anything else or when a side
// exceeds maxSide; the size is checked before any pixel is decoded.
bool decodeImage(const std::vector<uint8_t>& bytes, int maxSide, int& width, int& height,
                 std::vector<uint32_t>& pixels, std::string& error);

// Hands an http/https link to the platform's browser (never a shell).
// False for any other scheme, for control characters, or when it fails.
bool openLink(const std::string& url);

// True for absolute http:// or https:// URLs without spaces or control characters.
bool isWebUrl(const std::string& url);

}  // namespace engine
