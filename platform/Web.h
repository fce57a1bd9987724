#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct WebLimits {
  long timeoutSeconds = 10;           // the whole request, redirects included
  size_t maxBytes = 4 * 1024 * 1024;  // a body's cap unless the request names its own
  int maxImageSide = 2048;
  long connectTimeoutSeconds = 5;
  bool allowPlainHttp = false;  // http:// as well; never after an https address
  std::string caFile;           // one more trusted authority (PEM), besides the system's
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

// Plain GETs on one worker thread: https with certificate checks (http only
// when the limits allow it), at most 3 redirects, none from https to http,
// and the optional header only to the origin asked for. Bad URLs and headers
// fail at once without touching the network. Destroying the client cancels
// what is still running: those requests end as failed with "cancelled".
class WebClient {
 public:
  explicit WebClient(WebLimits limits = {});
  ~WebClient();
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  // `maxBytes` 0: the limits' cap.
  WebRequestPtr getText(const std::string& url, const std::string& headerName = "",
                        const std::string& headerValue = "", size_t maxBytes = 0);
  WebRequestPtr getBytes(const std::string& url, size_t maxBytes = 0);
  const WebLimits& limits() const { return limits_; }

 private:
  struct Worker;
  WebLimits limits_;
  std::unique_ptr<Worker> worker_;
};

// Decodes PNG or JPEG bytes into RGBA pixels (each 0xRRGGBBAA, row-major
// from the top-left). False, with a reason, for anything else, for bytes the
// container check refuses (PictureContainer.h), or when a side exceeds
// maxSide; the size is checked before any pixel is decoded. It may take a
// while on a large picture: the game decodes through PictureDecode.h.
bool decodeImage(const std::vector<uint8_t>& bytes, int maxSide, int& width, int& height,
                 std::vector<uint32_t>& pixels, std::string& error);

// True for absolute http:// or https:// URLs without spaces or control characters.
bool isWebUrl(const std::string& url);

// Links that may leave the game: https:// pages and the phone stores' own
// market:// and itms-apps:// pages, without spaces or control characters.
// Anything else (file:, javascript:, intent:, plain http, a shell-looking
// string) is never handed to the platform.
bool isOpenableLink(const std::string& url);

// Hands an openable link to the platform (SDL_OpenURL, never a shell).
// False when the link is refused or opening it fails.
bool openLink(const std::string& url);

// The game's way out to store pages: it keeps every link it handed over,
// and a recording opener (headless runs, tests) opens nothing.
class LinkOpener {
 public:
  explicit LinkOpener(bool live) : live_(live) {}
  // False, and nothing kept, for a link isOpenableLink refuses.
  bool open(const std::string& url);
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  bool live_;
  std::vector<std::string> opened_;
};

}  // namespace engine
