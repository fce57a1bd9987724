#pragma once
// What the desktop and the browser web clients share: how a request gets its
// result, and the checks every request passes before it goes anywhere.
#include <string>

#include "platform/Web.h"

namespace engine::detail {

struct WebRequestWriter {
  static WebRequestPtr make(bool wantsBytes) { return WebRequestPtr(new WebRequest(wantsBytes)); }

  static void succeed(WebRequest& r, int status, std::string body) {
    r.status_ = status;
    if (r.wantsBytes_) {
      r.bytes_.assign(body.begin(), body.end());
    } else {
      r.text_ = std::move(body);
    }
    r.done_.store(true, std::memory_order_release);
  }

  static void fail(WebRequest& r, int status, std::string error) {
    r.status_ = status;
    r.failed_ = true;
    r.error_ = std::move(error);
    r.done_.store(true, std::memory_order_release);
  }
};

// True for an absolute https:// address without spaces or control characters.
bool isHttps(const std::string& url);

// Why a request must not go anywhere (not a web address, plain http where
// only https may go, a custom header with a bad name or a value that could
// smuggle in another header), or empty when it may. An empty header name
// means no header.
std::string requestProblem(const WebLimits& limits, const std::string& url, const std::string& headerName,
                           const std::string& headerValue);

}  // namespace engine::detail
