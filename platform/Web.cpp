// The desktop web client: libcurl on a worker thread.
#include "platform/Web.h"

#include <SDL2/SDL.h>
#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/WebDetail.h"

namespace engine {

namespace {

using Writer = detail::WebRequestWriter;

constexpr long kMaxRedirects = 3;
constexpr int kIdlePollMs = 1000;  // curl_multi_wakeup ends the wait early
using Clock = std::chrono::steady_clock;

// The "Name: value" line for curl (none for an empty name), of a header already checked.
std::string headerLine(const std::string& name, const std::string& value) {
  if (name.empty()) return "";
  // curl drops "Name:" with nothing after it; "Name;" sends it empty.
  return value.empty() ? name + ";" : name + ": " + value;
}

// "scheme://host:port" as curl reads the address (default ports filled in,
// host in lower case), or empty when it cannot be read.
std::string originOf(const std::string& url) {
  CURLU* u = curl_url();
  std::string origin;
  if (u && curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char *scheme = nullptr, *host = nullptr, *port = nullptr;
    if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
      origin = std::string(scheme) + "://" + host + ":" + port;
      std::transform(origin.begin(), origin.end(), origin.begin(),
                     [](unsigned char c) { return char(std::tolower(c)); });
    }
    curl_free(scheme);
    curl_free(host);
    curl_free(port);
  }
  curl_url_cleanup(u);
  return origin;
}

void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Job {
  WebRequestPtr request;
  std::string url;
  std::string header;
  size_t maxBytes = 0;
};

// One running download: the easy handle and everything it points into.
// Redirects are followed here, hop by hop, so each hop is checked before
// anything is sent to it.
struct Transfer {
  WebRequestPtr request;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;  // the custom header; sent only to `origin`
  std::string origin;             // of the address first asked for
  bool secure = false;            // an https address has been fetched on the way
  int redirects = 0;
  Clock::time_point deadline;
  std::string body;
  size_t maxBytes = 0;
  bool tooLarge = false;
  std::string refusal;  // why a hop was not followed
  char error[CURL_ERROR_SIZE] = {};

  Transfer() = default;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  ~Transfer() {
    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
  }
};

size_t onData(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (t.body.size() + n > t.maxBytes) {
    t.tooLarge = true;
    return 0;  // aborts the transfer
  }
  t.body.append(data, n);
  return n;
}

// Adds the extra authority to the certificates curl has already loaded.
CURLcode addAuthority(CURL*, void* sslContext, void* caFile) {
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
  return X509_STORE_load_file(store, static_cast<const char*>(caFile)) == 1 ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
}

void configure(Transfer& t, const WebLimits& limits) {
  CURL* e = t.easy;
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, limits.allowPlainHttp ? "http,https" : "https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!limits.caFile.empty()) {
    curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, addAuthority);
    curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, limits.caFile.c_str());
  }
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, limits.connectTimeoutSeconds);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);  // signals and threads do not mix
  curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(t.maxBytes));
  curl_easy_setopt(e, CURLOPT_USERAGENT, "LuckyStick");
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onData);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error);
}

// Points the handle at the next address; the header goes only where it was meant to.
void aim(Transfer& t, const std::string& url) {
  curl_easy_setopt(t.easy, CURLOPT_URL, url.c_str());
  const bool sameOrigin = !t.origin.empty() && originOf(url) == t.origin;
  curl_easy_setopt(t.easy, CURLOPT_HTTPHEADER, sameOrigin ? t.headers : nullptr);
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(t.deadline - Clock::now()).count();
  curl_easy_setopt(t.easy, CURLOPT_TIMEOUT_MS, long(std::max<int64_t>(left, 1)));
  t.secure = t.secure || detail::isHttps(url);
  t.body.clear();
  t.error[0] = 0;
}

const std::map<CURLcode, const char*> kErrorLabels = {
    {CURLE_OPERATION_TIMEDOUT, "timed out"},
    {CURLE_UNSUPPORTED_PROTOCOL, "only https is allowed"},
    {CURLE_COULDNT_RESOLVE_HOST, "unknown host"},
    {CURLE_COULDNT_CONNECT, "could not connect"},
    {CURLE_PEER_FAILED_VERIFICATION, "untrusted certificate"},
    {CURLE_SSL_CACERT_BADFILE, "no trusted certificates"},
};

// Empty when the transfer succeeded.
std::string describeOutcome(const Transfer& t, CURLcode code, long status) {
  if (!t.refusal.empty()) return t.refusal;
  if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    return "response larger than " + std::to_string(t.maxBytes) + " bytes";
  }
  if (code == CURLE_HTTP_RETURNED_ERROR || (code == CURLE_OK && (status < 200 || status > 299))) {
    return "HTTP status " + std::to_string(status);
  }
  if (code == CURLE_OK) return "";
  const std::string detail = t.error[0] ? t.error : curl_easy_strerror(code);
  const auto label = kErrorLabels.find(code);
  return label == kErrorLabels.end() ? detail : std::string(label->second) + ": " + detail;
}

}  // namespace

// Runs every download on one thread through a curl multi handle, so several
// can be in flight and the destructor can interrupt a wait at once.
struct WebClient::Worker {
  explicit Worker(const WebLimits& limits) : limits(limits), multi(curl_multi_init()) {
    if (multi) thread = std::thread([this] { run(); });
  }

  ~Worker() {
    stopping = true;
    if (multi) curl_multi_wakeup(multi);
    if (thread.joinable()) thread.join();
    curl_multi_cleanup(multi);
  }

  // Checks what the caller asked for before anything goes near the network.
  WebRequestPtr request(bool wantsBytes, const std::string& url, const std::string& headerName,
                        const std::string& headerValue, size_t maxBytes) {
    WebRequestPtr request = Writer::make(wantsBytes);
    if (std::string problem = detail::requestProblem(limits, url, headerName, headerValue); !problem.empty())
      Writer::fail(*request, 0, problem);
    else
      submit(Job{request, url, headerLine(headerName, headerValue), maxBytes ? maxBytes : limits.maxBytes});
    return request;
  }

  void submit(Job job) {
    if (!multi) {
      Writer::fail(*job.request, 0, "web client unavailable");
      return;
    }
    {
      std::lock_guard lock(mutex);
      queue.push_back(std::move(job));
    }
    curl_multi_wakeup(multi);
  }

  void run() {
    while (!stopping) {
      startQueued();
      int running = 0;
      curl_multi_perform(multi, &running);
      collectFinished();
      curl_multi_poll(multi, nullptr, 0, kIdlePollMs, nullptr);
    }
    cancelAll();
  }

  void startQueued() {
    std::vector<Job> jobs;
    {
      std::lock_guard lock(mutex);
      jobs.swap(queue);
    }
    for (Job& job : jobs) start(job);
  }

  void start(const Job& job) {
    auto t = std::make_unique<Transfer>();
    t->request = job.request;
    t->maxBytes = job.maxBytes;
    t->origin = originOf(job.url);
    t->deadline = Clock::now() + std::chrono::seconds(limits.timeoutSeconds);
    t->easy = curl_easy_init();
    if (!t->easy) {
      Writer::fail(*job.request, 0, "out of memory");
      return;
    }
    if (!job.header.empty()) t->headers = curl_slist_append(nullptr, job.header.c_str());
    configure(*t, limits);
    aim(*t, job.url);
    if (curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
      Writer::fail(*job.request, 0, "could not start the download");
      return;
    }
    CURL* easy = t->easy;
    active.emplace(easy, std::move(t));
  }

  void collectFinished() {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      CURL* easy = msg->easy_handle;
      const CURLcode code = msg->data.result;
      const auto it = active.find(easy);
      if (it == active.end()) continue;
      curl_multi_remove_handle(multi, easy);  // `msg` is gone after this
      if (followRedirect(*it->second, code)) continue;
      finish(*it->second, code);
      active.erase(it);
    }
  }

  // A redirect that passes every check starts the next hop; one that does
  // not ends the transfer with the reason.
  bool followRedirect(Transfer& t, CURLcode code) {
    long status = 0;
    char* location = nullptr;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location);
    if (code != CURLE_OK || status < 300 || status > 399 || !location) return false;
    const std::string next = location;
    if (t.redirects >= kMaxRedirects) {
      t.refusal = "too many redirects";
    } else if (!isWebUrl(next) || (!detail::isHttps(next) && (t.secure || !limits.allowPlainHttp))) {
      t.refusal = t.secure ? "redirect from https to a non-https address refused"
                           : "redirect to a disallowed address refused";
    }
    if (!t.refusal.empty()) return false;
    ++t.redirects;
    aim(t, next);
    return curl_multi_add_handle(multi, t.easy) == CURLM_OK;
  }

  static void finish(Transfer& t, CURLcode code) {
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    std::string problem = describeOutcome(t, code, status);
    if (problem.empty()) {
      Writer::succeed(*t.request, int(status), std::move(t.body));
    } else {
      Writer::fail(*t.request, int(status), std::move(problem));
    }
  }

  void cancelAll() {
    for (auto& [easy, t] : active) {
      curl_multi_remove_handle(multi, easy);
      Writer::fail(*t->request, 0, "cancelled");
    }
    active.clear();
    std::lock_guard lock(mutex);
    for (Job& job : queue) Writer::fail(*job.request, 0, "cancelled");
    queue.clear();
  }

  const WebLimits limits;
  CURLM* const multi;
  std::atomic<bool> stopping{false};
  std::mutex mutex;
  std::vector<Job> queue;                                       // guarded by mutex
  std::unordered_map<CURL*, std::unique_ptr<Transfer>> active;  // worker thread only
  std::thread thread;
};

WebClient::WebClient(WebLimits limits) : limits_(limits) {
  initCurlOnce();
  worker_ = std::make_unique<Worker>(limits_);
}

WebClient::~WebClient() = default;

WebRequestPtr WebClient::getText(const std::string& url, const std::string& headerName,
                                 const std::string& headerValue, size_t maxBytes) {
  return worker_->request(false, url, headerName, headerValue, maxBytes);
}

WebRequestPtr WebClient::getBytes(const std::string& url, size_t maxBytes) {
  return worker_->request(true, url, "", "", maxBytes);
}

bool openLink(const std::string& url) { return isOpenableLink(url) && SDL_OpenURL(url.c_str()) == 0; }

}  // namespace engine
