// The browser's web client: the page's own fetch() instead of libcurl, with
// the desktop client's rules: http/https only, checked headers, one time
// limit for the whole request, a size cap read as the body streams in, and
// any status outside 2xx a failure. What a page cannot see (each redirect
// hop) the browser governs; a request carrying a header is never redirected,
// so the header reaches only the address it was meant for.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/Web.h"
#include "platform/WebDetail.h"

namespace engine {

namespace {

using Writer = detail::WebRequestWriter;
using FetchDone = void (*)(void* worker, int id, int status, const uint8_t* data, int size, const char* error);

// Starts one GET; `done` is called exactly once unless luckyFetchAbort(id) comes first.
EM_JS(void, luckyFetchStart,
      (void* worker, int id, const char* urlText, const char* nameText, const char* valueText, double maxBytes,
       double timeoutMs, int allowPlainHttp, FetchDone done),
      {
        const fetches = Module.luckyFetches || (Module.luckyFetches = new Map());
        const url = UTF8ToString(urlText);
        const headerName = UTF8ToString(nameText);
        const controller = new AbortController();
        const entry = {controller : controller, finished : false};
        fetches.set(id, entry);
        const finish = function(status, bytes, error) {
          if (entry.finished) return;
          entry.finished = true;
          clearTimeout(entry.timer);
          fetches.delete(id);
          const size = bytes ? bytes.length : 0;
          const data = _malloc(Math.max(size, 1));
          if (bytes) HEAPU8.set(bytes, data);
          let message = 0;
          if (error !== null) {
            const length = lengthBytesUTF8(error) + 1;
            message = _malloc(length);
            stringToUTF8(error, message, length);
          }
          dynCall('viiiiii', done, [ worker, id, status, data, size, message ]);
          _free(data);
          if (message) _free(message);
        };
        const tooLarge = 'response larger than ' + maxBytes + ' bytes';
        entry.timer = setTimeout(function() {
          finish(0, null, 'timed out');
          controller.abort();
        }, timeoutMs);
        const init = {signal : controller.signal, credentials : 'omit', redirect : headerName ? 'manual' : 'follow'};
        if (headerName) init.headers = [[ headerName, UTF8ToString(valueText) ]];
        fetch(url, init)
            .then(function(response) {
              if (response.type === 'opaqueredirect') return finish(0, null, 'a request with a header is not redirected');
              const landed = response.url.toLowerCase();
              if (landed.startsWith('http:') && (url.toLowerCase().startsWith('https:') || !allowPlainHttp))
                return finish(0, null, 'redirect from https to a non-https address refused');
              if (!response.ok) {
                controller.abort();
                return finish(response.status, null, 'HTTP status ' + response.status);
              }
              if (Number(response.headers.get('Content-Length') || 0) > maxBytes) {
                controller.abort();
                return finish(response.status, null, tooLarge);
              }
              const reader = response.body.getReader();
              const chunks = [];
              let total = 0;
              const pump = function() {
                return reader.read().then(function(part) {
                  if (entry.finished) return;
                  if (part.done) {
                    const body = new Uint8Array(total);
                    let at = 0;
                    for (const c of chunks) {
                      body.set(c, at);
                      at += c.length;
                    }
                    return finish(response.status, body, null);
                  }
                  total += part.value.length;
                  if (total > maxBytes) {
                    controller.abort();
                    return finish(response.status, null, tooLarge);
                  }
                  chunks.push(part.value);
                  return pump();
                });
              };
              return pump();
            })
            .catch(function(e) { finish(0, null, 'could not connect: ' + (e && e.message ? e.message : e)); });
      });

// Forgets a request: its answer, if any still comes, is dropped.
EM_JS(void, luckyFetchAbort, (int id), {
  const entry = Module.luckyFetches && Module.luckyFetches.get(id);
  if (!entry) return;
  entry.finished = true;
  clearTimeout(entry.timer);
  Module.luckyFetches.delete(id);
  entry.controller.abort();
});

EM_JS(int, luckyOpenInNewTab, (const char* urlText), {
  const opened = window.open(UTF8ToString(urlText), '_blank');
  if (opened) opened.opener = null;  // the page opened must not reach back into the game
  return opened ? 1 : 0;
});

}  // namespace

// Everything runs on the page's one thread: a request ends in a callback
// from the page's event loop, between two frames.
struct WebClient::Worker {
  explicit Worker(const WebLimits& limits) : limits(limits) {}

  ~Worker() {
    for (auto& [id, request] : pending) {
      luckyFetchAbort(id);
      Writer::fail(*request, 0, "cancelled");
    }
  }

  WebRequestPtr request(bool wantsBytes, const std::string& url, const std::string& headerName,
                        const std::string& headerValue, size_t maxBytes) {
    WebRequestPtr request = Writer::make(wantsBytes);
    if (std::string problem = detail::requestProblem(limits, url, headerName, headerValue); !problem.empty()) {
      Writer::fail(*request, 0, problem);
    } else {
      const int id = ++lastId;
      pending.emplace(id, request);
      luckyFetchStart(this, id, url.c_str(), headerName.c_str(), headerValue.c_str(),
                      double(maxBytes ? maxBytes : limits.maxBytes), double(limits.timeoutSeconds) * 1000.0,
                      limits.allowPlainHttp, &Worker::finished);
    }
    return request;
  }

  static void finished(void* self, int id, int status, const uint8_t* data, int size, const char* error) {
    auto& worker = *static_cast<Worker*>(self);
    const auto it = worker.pending.find(id);
    if (it == worker.pending.end()) return;
    WebRequestPtr request = it->second;
    worker.pending.erase(it);
    if (error) {
      Writer::fail(*request, status, error);
    } else {
      Writer::succeed(*request, status, std::string(reinterpret_cast<const char*>(data), size_t(size)));
    }
  }

  const WebLimits limits;
  std::unordered_map<int, WebRequestPtr> pending;
  int lastId = 0;
};

WebClient::WebClient(WebLimits limits) : limits_(limits), worker_(std::make_unique<Worker>(limits_)) {}

WebClient::~WebClient() = default;

WebRequestPtr WebClient::getText(const std::string& url, const std::string& headerName,
                                 const std::string& headerValue, size_t maxBytes) {
  return worker_->request(false, url, headerName, headerValue, maxBytes);
}

WebRequestPtr WebClient::getBytes(const std::string& url, size_t maxBytes) {
  return worker_->request(true, url, "", "", maxBytes);
}

bool openLink(const std::string& url) { return isOpenableLink(url) && luckyOpenInNewTab(url.c_str()) != 0; }

}  // namespace engine

#endif  // __EMSCRIPTEN__
