// The desktop web client: libcurl on a worker thread.
#include "platform/Web.h"

#include <SDL2/SDL.h>
#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

#include "platform/WebDetail.h"

namespace engine {

namespace {

using Writer = detail::WebRequestWriter;

constexpr const char* kAllowedProtocols = "http,https";
constexpr long kMaxRedirects = 3;
constexpr int kIdlePollMs = 1000;  // curl_multi_wakeup ends the wait early

// The "Name: value" line for curl, or an error when it could smuggle in another header.
std::optional<std::string> headerLine(const std::string& name, const std::string& value, std::string& error) {
  if (name.empty()) return std::string();
  error = detail::headerProblem(name, value);
  if (!error.empty()) return std::nullopt;
  // curl drops "Name:" with nothing after it; "Name;" sends it empty.
  return value.empty() ? name + ";" : name + ": " + value;
}

void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Job {
  WebRequestPtr request;
  std::string url;
  std::string header;
};

// One running download: the easy handle and everything it points into.
struct Transfer {
  WebRequestPtr request;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;
  size_t maxBytes = 0;
  bool tooLarge = false;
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

void configure(Transfer& t, const Job& job, const WebLimits& limits) {
  CURL* e = t.easy;
  curl_easy_setopt(e, CURLOPT_URL, job.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, limits.timeoutSeconds);
  curl_easy_setopt(e, CURLOPT_TIMEOUT, limits.timeoutSeconds);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);  // signals and threads do not mix
  curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.maxBytes));
  curl_easy_setopt(e, CURLOPT_USERAGENT, "LuckyStick");
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onData);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error);
  curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
  if (!job.header.empty()) {
    t.headers = curl_slist_append(nullptr, job.header.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
  }
}

const std::map<CURLcode, const char*> kErrorLabels = {
    {CURLE_OPERATION_TIMEDOUT, "timed out"},
    {CURLE_UNSUPPORTED_PROTOCOL, "only http and https are allowed"},
    {CURLE_TOO_MANY_REDIRECTS, "too many redirects"},
    {CURLE_COULDNT_RESOLVE_HOST, "unknown host"},
    {CURLE_COULDNT_CONNECT, "could not connect"},
    {CURLE_PEER_FAILED_VERIFICATION, "untrusted certificate"},
    {CURLE_SSL_CACERT_BADFILE, "no trusted certificates"},
};

// Empty when the transfer succeeded.
std::string describeOutcome(const Transfer& t, CURLcode code, long status) {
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
                        const std::string& headerValue) {
    WebRequestPtr request = Writer::make(wantsBytes);
    std::string error;
    const std::optional<std::string> header = headerLine(headerName, headerValue, error);
    if (!isWebUrl(url)) {
      Writer::fail(*request, 0, "only http and https links are allowed");
    } else if (!header) {
      Writer::fail(*request, 0, error);
    } else {
      submit(Job{request, url, *header});
    }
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
    t->maxBytes = limits.maxBytes;
    t->easy = curl_easy_init();
    if (!t->easy) {
      Writer::fail(*job.request, 0, "out of memory");
      return;
    }
    configure(*t, job, limits);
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
      const auto it = active.find(msg->easy_handle);
      if (it == active.end()) continue;
      finish(*it->second, msg->data.result);
      curl_multi_remove_handle(multi, msg->easy_handle);
      active.erase(it);
    }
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
                                 const std::string& headerValue) {
  return worker_->request(false, url, headerName, headerValue);
}

WebRequestPtr WebClient::getBytes(const std::string& url) { return worker_->request(true, url, "", ""); }

bool openLink(const std::string& url) { return isWebUrl(url) && SDL_OpenURL(url.c_str()) == 0; }

}  // namespace engine
