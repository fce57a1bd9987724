/*
 * Answers HTTP requests on a loopback port with responses set by the test. An acceptor thread
 * gives each connection a thread of its own, which reads one request head, records it, picks the
 * response by target, waits out its delay, sends it and waits for the client to hang up. The
 * test's calls and these threads share the responses, the record and the stop flag under one
 * mutex. One condition variable tells the test that a request arrived; the other cuts delays short
 * when the server stops.
 */
#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for tests: canned responses per path,
// one thread per connection, every wait bounded, stopped by its destructor.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

struct CannedResponse {
  // Not explicit, so `serve()` also takes a bare status or a braced list such as `{200, "hello"}`.
  CannedResponse(int status = 200, std::string body = "", int delayMs = 0)
      : status(status), body(std::move(body)), delayMs(delayMs) {}
  CannedResponse& header(std::string name, std::string value) {
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
  }
  CannedResponse& withoutLength() {
    sendLength = false;
    return *this;
  }

  int status;
  std::string body;
  int delayMs;  // before anything is sent; cut short when the server stops
  std::vector<std::pair<std::string, std::string>> headers;
  bool sendLength = true;  // false: the body simply runs until the connection closes
};

struct ReceivedRequest {
  std::string method;
  std::string target;
  // A header sent twice keeps only its last value.
  std::map<std::string, std::string> headers;  // names in lower case
};

class HttpTestServer {
 public:
  HttpTestServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 makes the system pick a free one, and `getsockname` below reads the choice back.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listener_, 16) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
      return;  // port() stays 0 and every request fails to connect
    }
    port_ = ntohs(addr.sin_port);
    // Started only now, when every member is built: the loop uses the mutex and the flag, which
    // are declared after the thread.
    acceptor_ = std::thread([this] { acceptLoop(); });
  }

  ~HttpTestServer() {
    {
      // Set under the lock so that a thread about to wait on `wake_` cannot miss the change.
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    // The acceptor is joined first, since it alone adds to `connections_`. The listener is closed
    // last because the acceptor polls it.
    if (acceptor_.joinable()) acceptor_.join();
    for (std::thread& t : connections_) t.join();
    if (listener_ >= 0) ::close(listener_);
  }

  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  // May be called while the server runs. A request already waiting out its delay keeps the
  // response it copied.
  void serve(const std::string& path, CannedResponse response) {
    std::lock_guard lock(mutex_);
    responses_[path] = std::move(response);
  }

  int port() const { return port_; }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // Counts connections, including those that never sent a full head, so it can be higher than the
  // number of requests.
  int connectionCount() const { return accepted_; }

  std::vector<ReceivedRequest> requests() const {
    std::lock_guard lock(mutex_);
    return received_;
  }

  // `count` is the total since the server started, not the number of new requests. Returns false
  // if the time runs out first.
  bool waitForRequests(size_t count, int timeoutMs) const {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return received_.size() >= count; });
  }

 private:
  // The length of one poll, and so roughly how soon a loop notices a stop. The limits below are
  // counted in these steps, not by the clock: 2000 ms is 100 rounds, and a round that ends early
  // counts in full.
  static constexpr int kStepMs = 20;
  static constexpr int kReadDeadlineMs = 2000;
  static constexpr int kLifetimeMs = 60000;  // a forgotten server still ends

  bool stopping() const {
    std::lock_guard lock(mutex_);
    return stopping_;
  }

  void acceptLoop() {
    for (int waited = 0; waited < kLifetimeMs && !stopping(); waited += kStepMs) {
      pollfd p{listener_, POLLIN, 0};
      if (::poll(&p, 1, kStepMs) <= 0) continue;
      const int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) continue;
      ++accepted_;
      // This thread owns `fd` and closes it after `handle`, which can therefore return at any
      // point.
      connections_.emplace_back([this, fd] {
        handle(fd);
        ::close(fd);
      });
    }
  }

  // The request head, or empty when it did not arrive in time.
  std::string readHead(int fd) const {
    std::string head;
    char buf[4096];
    for (int waited = 0; waited < kReadDeadlineMs && !stopping(); waited += kStepMs) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, kStepMs) <= 0) continue;
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) return "";
      head.append(buf, size_t(n));
      // The whole text is searched each time, because the blank line may arrive split over two
      // reads.
      if (head.find("\r\n\r\n") != std::string::npos) return head;
    }
    return "";
  }

  static ReceivedRequest parse(const std::string& head) {
    ReceivedRequest req;
    size_t lineEnd = head.find("\r\n");
    const std::string first = head.substr(0, lineEnd);
    // For "GET /text HTTP/1.1" the spaces are at 3 and 9, so the method is the first 3 characters
    // and the target the 5 from position 4.
    const size_t sp1 = first.find(' ');
    const size_t sp2 = first.find(' ', sp1 + 1);
    req.method = first.substr(0, sp1);
    req.target = first.substr(sp1 + 1, sp2 - sp1 - 1);
    // Each line starts two characters past the end of the last one, to skip the line break. The
    // blank line that closes the head ends the loop.
    for (size_t at = lineEnd + 2; at < head.size(); at = lineEnd + 2) {
      lineEnd = head.find("\r\n", at);
      const std::string line = head.substr(at, lineEnd - at);
      const size_t colon = line.find(':');
      if (line.empty() || colon == std::string::npos) break;
      std::string name = line.substr(0, colon);
      // `tolower` is undefined for negative values, hence the unsigned parameter.
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
      const size_t valueStart = line.find_first_not_of(' ', colon + 1);
      req.headers[name] = valueStart == std::string::npos ? "" : line.substr(valueStart);
    }
    return req;
  }

  static std::string reason(int status) {
    static const std::map<int, std::string> kReasons = {
        {200, "OK"}, {301, "Moved Permanently"}, {302, "Found"}, {404, "Not Found"}, {500, "Internal Server Error"}};
    const auto it = kReasons.find(status);
    return it == kReasons.end() ? "Status" : it->second;
  }

  static std::string render(const CannedResponse& r) {
    // Each connection carries one request. Without a length, the close is also what tells the
    // client that the body has ended.
    std::string out = "HTTP/1.1 " + std::to_string(r.status) + " " + reason(r.status) + "\r\nConnection: close\r\n";
    if (r.sendLength) out += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
    for (const auto& [name, value] : r.headers) out += name + ": " + value + "\r\n";
    return out + "\r\n" + r.body;
  }

  static void sendAll(int fd, const std::string& data) {
    for (size_t sent = 0; sent < data.size();) {
      // `send` may take only part of the data, hence the loop. `MSG_NOSIGNAL` turns a write to a
      // closed connection into an error instead of a signal that would end the test process.
      const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;  // the client gave up, which some tests want
      sent += size_t(n);
    }
  }

  void handle(int fd) {
    // Stops a client that no longer reads from holding this thread, and with it the destructor's
    // join.
    timeval sendTimeout{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
    const std::string head = readHead(fd);
    if (head.empty()) return;
    ReceivedRequest req = parse(head);
    CannedResponse response{404, "not found"};
    {
      std::unique_lock lock(mutex_);
      // The target is compared whole, query string included: "/a?x=1" does not find "/a".
      const auto it = responses_.find(req.target);
      if (it != responses_.end()) response = it->second;
      received_.push_back(std::move(req));
      arrived_.notify_all();
      // The request is recorded before the delay, so a test can see it while the answer is held
      // back. Waiting releases the mutex, so other connections go on; a stop ends it with nothing
      // sent.
      if (wake_.wait_for(lock, std::chrono::milliseconds(response.delayMs), [this] { return stopping_; })) return;
    }
    sendAll(fd, render(response));
    ::shutdown(fd, SHUT_WR);
    // Only the sending side is shut so far: the client sees the end of the response while its own
    // input can still be read.
    drainUntilClosed(fd);
  }

  // Closing with unread input would reset the connection and could cut off
  // the response, so wait (bounded) for the client to hang up first.
  void drainUntilClosed(int fd) const {
    char buf[1024];
    for (int waited = 0; waited < kReadDeadlineMs && !stopping(); waited += kStepMs) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, kStepMs) > 0 && ::recv(fd, buf, sizeof buf, 0) <= 0) return;
    }
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<int> accepted_{0};
  std::thread acceptor_;
  std::vector<std::thread> connections_;  // touched by the acceptor, then by the destructor after joining it

  // Guards the flag, the responses and the record. `accepted_` is atomic and needs no lock.
  mutable std::mutex mutex_;
  mutable std::condition_variable arrived_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::map<std::string, CannedResponse> responses_;
  std::vector<ReceivedRequest> received_;
};

}  // namespace testsupport
