// A page of its own (built by scripts/web next to the game) that puts the
// browser's web client through the desktop client's rules against the
// browser test's loopback server, and reports each case on the console:
// "webclient PASS name", "webclient FAIL name: why", then "webclient DONE N".
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Web.h"

namespace {

using engine::WebClient;
using engine::WebRequestPtr;

// The body runs as JavaScript, so the string is copied into the wasm heap, with one byte more than
// its UTF-8 length for the closing zero. The caller owns the buffer and must free it.
EM_JS(char*, pageOrigin, (), {
  const origin = location.origin;
  const length = lengthBytesUTF8(origin) + 1;
  const text = _malloc(length);
  stringToUTF8(origin, text, length);
  return text;
});

// `start` only launches the request; `problem` runs later, once that request is done, so a check
// has to read all it needs from the request itself.
struct Case {
  std::string name;
  std::function<WebRequestPtr(WebClient&, const std::string& origin)> start;
  std::function<std::string(const engine::WebRequest&)> problem;  // empty: as expected
};

std::string expectText(const engine::WebRequest& r, const std::string& text) {
  if (r.failed()) return "failed: " + r.error();
  if (r.status() != 200) return "status " + std::to_string(r.status());
  return r.text() == text ? "" : "text '" + r.text() + "'";
}

std::string expectFailure(const engine::WebRequest& r, const std::string& error, int status) {
  if (!r.failed()) return "succeeded with '" + r.text() + "'";
  // `rfind` from position 0 can match only at the start, so the message may go on with more detail
  // after the expected words. The status below must match exactly.
  if (r.error().rfind(error, 0) != 0) return "error '" + r.error() + "'";
  return r.status() == status ? "" : "status " + std::to_string(r.status());
}

std::string expectPicture(const engine::WebRequest& r) {
  if (r.failed()) return "failed: " + r.error();
  int w = 0, h = 0;
  std::vector<uint32_t> pixels;
  std::string error;
  if (!engine::decodeImage(r.bytes(), 2048, w, h, pixels, error)) return "not decoded: " + error;
  // The size is checked before `pixels[0]` is read, so a picture of another size is reported and
  // not indexed.
  if (w != 3 || h != 2) return "size " + std::to_string(w) + "x" + std::to_string(h);
  return pixels[0] == 0xff0000ffu ? "" : "first pixel " + std::to_string(pixels[0]);
}

std::vector<Case> cases() {
  auto get = [](std::string path, std::string name = "", std::string value = "") {
    // Captured by value: the parameters of `get` are gone by the time the case is started.
    return [=](WebClient& c, const std::string& origin) { return c.getText(origin + path, name, value); };
  };
  return {
      {"text", get("/text"), [](auto& r) { return expectText(r, "hello"); }},
      {"picture", [](WebClient& c, const std::string& o) { return c.getBytes(o + "/picture.png"); }, expectPicture},
      {"status", get("/missing"), [](auto& r) { return expectFailure(r, "HTTP status 404", 404); }},
      {"size cap, declared", get("/big"), [](auto& r) { return expectFailure(r, "response larger than 1000", 200); }},
      {"size cap, streamed", get("/big-stream"),
       [](auto& r) { return expectFailure(r, "response larger than 1000", 200); }},
      {"time limit", get("/slow"), [](auto& r) { return expectFailure(r, "timed out", 0); }},
      {"header", get("/echo-header", "X-Lucky", "seven"), [](auto& r) { return expectText(r, "seven"); }},
      {"redirect", get("/redirect"), [](auto& r) { return expectText(r, "hello"); }},
      {"no redirect with a header", get("/redirect", "X-Lucky", "seven"),
       [](auto& r) { return expectFailure(r, "a request with a header is not redirected", 0); }},
      {"only http and https", [](WebClient& c, const std::string&) { return c.getText("ftp://127.0.0.1/text"); },
       [](auto& r) { return expectFailure(r, "only http and https", 0); }},
      {"header checked", get("/text", "Bad Name", "x"), [](auto& r) { return expectFailure(r, "invalid header name", 0); }},
      {"header value checked", get("/text", "X-Lucky", "a\r\nX-Other: b"),
       [](auto& r) { return expectFailure(r, "header value contains a line break", 0); }},
  };
}

// Polls every case once a frame, then a request cut short by closing the client.
class Checks {
 public:
  // Starts every case at once. `requests_[i]` belongs to `cases_[i]`, and `poll()` relies on the
  // two lists keeping the same order.
  Checks() : origin_(takeOrigin()), client_(std::make_unique<WebClient>(limits())), cases_(cases()) {
    for (const Case& c : cases_) requests_.push_back(c.start(*client_, origin_));
  }

  // Returns true while a request is still open. The call that returns false has also run the last
  // checks and destroyed the client, so it must be the final one.
  bool poll() {
    for (const WebRequestPtr& r : requests_)
      if (!r->done()) return true;
    for (size_t i = 0; i < cases_.size(); ++i) report(cases_[i].name, cases_[i].problem(*requests_[i]));
    // The slow path keeps this request open until the client is destroyed. It is judged straight
    // afterwards, with no frame between, so the destructor itself has to settle it as cancelled.
    WebRequestPtr cut = client_->getText(origin_ + "/slow");
    client_.reset();
    report("cancelled with the client", expectFailure(*cut, "cancelled", 0));
    // Here a true result is the failure: the script address must be refused.
    report("links: only web addresses", engine::openLink("javascript:alert(1)") ? "opened" : "");
    WebClient strict;  // the default limits: https only
    // The same origin served the cases above, where `allowPlainHttp` was set. The result is read
    // at once, so the refusal must be in place when `getText` returns.
    report("https only by default", expectFailure(*strict.getText(origin_ + "/text"), "only https links", 0));
    // The number is the count of failures, not of cases: 0 means that all passed.
    std::printf("webclient DONE %d\n", failures_);
    return false;
  }

 private:
  static std::string takeOrigin() {
    char* text = pageOrigin();
    std::string origin(text);
    std::free(text);
    return origin;
  }
  static engine::WebLimits limits() {
    engine::WebLimits l;
    // The "time limit" case depends on this: the server must hold `/slow` back for longer than one
    // second.
    l.timeoutSeconds = 1;
    l.maxBytes = 1000;
    l.allowPlainHttp = true;  // the test's server is plain http on loopback
    return l;
  }
  void report(const std::string& name, const std::string& problem) {
    if (problem.empty()) {
      std::printf("webclient PASS %s\n", name.c_str());
    } else {
      ++failures_;
      std::printf("webclient FAIL %s: %s\n", name.c_str(), problem.c_str());
    }
  }

  std::string origin_;
  std::unique_ptr<WebClient> client_;
  std::vector<Case> cases_;
  std::vector<WebRequestPtr> requests_;
  int failures_ = 0;
};

// The loop is cancelled before the object is deleted, so no later frame is handed a dead pointer.
void frame(void* checks) {
  if (!static_cast<Checks*>(checks)->poll()) {
    emscripten_cancel_main_loop();
    delete static_cast<Checks*>(checks);
  }
}

}  // namespace

int main() {
  // A rate of 0 leaves the pace to the browser's animation frames, and `false` lets `main` return
  // while the loop goes on. The checks therefore live on the heap until `frame` deletes them.
  emscripten_set_main_loop_arg(frame, new Checks(), 0, false);
  return 0;
}
