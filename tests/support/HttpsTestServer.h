/*
 * Serves canned responses over HTTPS with certificates made while the test runs. A `TestAuthority`
 * creates a self-signed root, writes it to a file for the client to trust, and signs the
 * certificate of each `HttpsTestServer` built from it. That server listens on its own thread and
 * passes requests to `respond()`, which shares the responses, the record and the stop flag with
 * the test under one mutex. `SilentServer` stands apart: it listens without TLS or a thread, so a
 * client's handshake gets no answer.
 */
#pragma once
// An HTTPS server on 127.0.0.1 for tests (cpp-httplib over OpenSSL), with a
// throw-away certificate authority made on the spot: canned responses per
// path, every request recorded, every wait bounded, stopped by its destructor.
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/HttpTestServer.h"
#include "tests/support/TempDir.h"

namespace testsupport {

// A key and a certificate, freed together.
struct KeyAndCertificate {
  KeyAndCertificate() = default;
  // A copy would free the same key and certificate twice.
  KeyAndCertificate(const KeyAndCertificate&) = delete;
  KeyAndCertificate& operator=(const KeyAndCertificate&) = delete;
  ~KeyAndCertificate() {
    // Both OpenSSL calls accept null, so a pair that was never filled can be destroyed too.
    X509_free(cert);
    EVP_PKEY_free(key);
  }
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
};

// A certificate authority that lives as long as the test: it signs server
// certificates for 127.0.0.1 and localhost, and its own certificate sits in
// a PEM file for the client to trust.
class TestAuthority {
 public:
  explicit TestAuthority(const std::string& commonName = "Lucky Test CA") {
    root_.key = EVP_EC_gen("P-256");
    // No issuer and its own key as signer: the root vouches for itself.
    root_.cert = makeCertificate(root_.key, commonName, nullptr, root_.key, true);
    caFile_ = dir_.file("ca.pem");
    if (std::FILE* f = std::fopen(caFile_.c_str(), "w")) {
      // Only the certificate goes to disk; the private key stays in memory.
      PEM_write_X509(f, root_.cert);
      std::fclose(f);
    }
  }

  const std::string& caFile() const { return caFile_; }

  // A server certificate for the loopback names, signed by this authority.
  void issue(KeyAndCertificate& out) const {
    out.key = EVP_EC_gen("P-256");
    out.cert = makeCertificate(out.key, "127.0.0.1", root_.cert, root_.key, false);
  }

 private:
  static void extend(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The identifier extensions are worked out from the certificates in this context. Without an
    // issuer the certificate stands in as its own.
    X509V3_set_ctx(&ctx, issuer ? issuer : cert, cert, nullptr, nullptr, 0);
    if (X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value)) {
      // OpenSSL adds a copy, so the extension is still ours to free. -1 puts it at the end.
      X509_add_ext(cert, ext, -1);
      X509_EXTENSION_free(ext);
    }
  }

  static X509* makeCertificate(EVP_PKEY* key, const std::string& commonName, X509* issuer, EVP_PKEY* signer,
                               bool authority) {
    // Gives each certificate of this process its own serial number. The counter has no lock, so
    // certificates are to be made by one thread at a time.
    static long serial = 1;
    X509* cert = X509_new();
    // The field counts from zero: 2 means X.509 version 3, the one that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial++);
    // Valid from an hour ago until a day ahead, which leaves room for small clock differences.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()),
                               -1, -1, 0);
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
    // "hash" is taken over the public key, so the key has to be set before this.
    extend(cert, issuer, NID_subject_key_identifier, "hash");
    if (authority) {
      extend(cert, issuer, NID_basic_constraints, "critical,CA:TRUE");
      extend(cert, issuer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
      // Copies the issuer's subject key identifier, which the root was given by the line above
      // when it was made.
      extend(cert, issuer, NID_authority_key_identifier, "keyid:always");
      extend(cert, issuer, NID_basic_constraints, "critical,CA:FALSE");
      extend(cert, issuer, NID_key_usage, "critical,digitalSignature");
      extend(cert, issuer, NID_ext_key_usage, "serverAuth");
      // Clients compare the host in the address with these names, so `url()` is meant for either
      // of them; another host fails the name check.
      extend(cert, issuer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    }
    // Comes last because the signature covers everything set above; a later change would make it
    // invalid.
    X509_sign(cert, signer, EVP_sha256());
    return cert;
  }

  TempDir dir_;
  KeyAndCertificate root_;
  std::string caFile_;
};

class HttpsTestServer {
 public:
  // The authority is needed only during construction, as the server keeps its own key and
  // certificate.
  explicit HttpsTestServer(const TestAuthority& authority) {
    authority.issue(identity_);
    server_ = std::make_unique<httplib::SSLServer>(identity_.cert, identity_.key);
    server_->set_read_timeout(2, 0);
    server_->set_write_timeout(2, 0);
    // One pattern takes every path, so requests for unknown paths are recorded too and get the 404
    // from `respond()`.
    server_->Get(R"(.*)", [this](const httplib::Request& req, httplib::Response& res) { respond(req, res); });
    // Bound here, not on the thread, so that `url()` is right as soon as the constructor returns.
    // On failure the port is not positive and no thread is started.
    port_ = server_->is_valid() ? server_->bind_to_any_port("127.0.0.1") : -1;
    if (port_ > 0) thread_ = std::thread([this] { server_->listen_after_bind(); });
  }

  ~HttpsTestServer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    // Frees handlers that are waiting out a delay, so that `stop()` can bring the listening thread
    // to its end and the join returns.
    wake_.notify_all();
    server_->stop();
    if (thread_.joinable()) thread_.join();
  }

  HttpsTestServer(const HttpsTestServer&) = delete;
  HttpsTestServer& operator=(const HttpsTestServer&) = delete;

  void serve(const std::string& path, CannedResponse response) {
    std::lock_guard lock(mutex_);
    responses_[path] = std::move(response);
  }

  int port() const { return port_; }
  std::string url(const std::string& path, const std::string& host = "127.0.0.1") const {
    return "https://" + host + ":" + std::to_string(port_) + path;
  }

  std::vector<ReceivedRequest> requests() const {
    std::lock_guard lock(mutex_);
    return received_;
  }
  // The requests that asked for `path`.
  std::vector<ReceivedRequest> requestsFor(const std::string& path) const {
    std::vector<ReceivedRequest> out;
    // Works on a copy, so the mutex is not held while filtering.
    for (auto& r : requests())
      if (r.target == path) out.push_back(r);
    return out;
  }

 private:
  static constexpr size_t kPiece = 16 * 1024;

  void respond(const httplib::Request& req, httplib::Response& res) {
    CannedResponse response{404, "not found"};
    {
      std::unique_lock lock(mutex_);
      // httplib gives `path` without the query string, so here "/a?x=1" does find "/a", unlike in
      // `HttpTestServer`.
      ReceivedRequest got{req.method, req.path, {}};
      for (const auto& [name, value] : req.headers) {
        std::string lower = name;
        for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
        got.headers[lower] = value;
      }
      received_.push_back(std::move(got));
      const auto it = responses_.find(req.path);
      if (it != responses_.end()) response = it->second;
      // Waiting releases the mutex, so other requests are served during the delay.
      if (wake_.wait_for(lock, std::chrono::milliseconds(response.delayMs), [this] { return stopping_; })) return;
    }
    res.status = response.status;
    for (const auto& [name, value] : response.headers) res.set_header(name, value);
    if (response.sendLength) {
      // This form announces the length, since the whole body is known.
      res.set_content(response.body, "application/octet-stream");
      return;
    }
    // Sent in pieces with no length announced: the client learns the size only by receiving it.
    res.set_chunked_content_provider("application/octet-stream",
                                     [body = response.body](size_t offset, httplib::DataSink& sink) {
                                       // httplib calls this again and again with the number of
                                       // bytes handed over so far. It does so after `respond()`
                                       // has returned, which is why the body is captured by value.
                                       // An empty body is done on the first call.
                                       if (offset >= body.size()) {
                                         sink.done();
                                         return true;
                                       }
                                       // A body of 40000 bytes goes out as 16384, 16384 and 7232.
                                       const size_t n = std::min(kPiece, body.size() - offset);
                                       return sink.write(body.data() + offset, n);
                                     });
  }

  // Declared before `server_`, so it is destroyed after the server that uses it.
  KeyAndCertificate identity_;
  std::unique_ptr<httplib::SSLServer> server_;
  int port_ = -1;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::map<std::string, CannedResponse> responses_;
  std::vector<ReceivedRequest> received_;
};

// Takes connections into its backlog and never says a word: the client's
// own time limits are all that end a request to it.
class SilentServer {
 public:
  SilentServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // Nothing ever calls `accept`: the system completes the TCP connection from the backlog, and
    // the client then waits for a TLS reply. If a step fails, the port stays 0.
    if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(fd_, 16) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
      port_ = ntohs(addr.sin_port);
  }
  ~SilentServer() {
    // Closing the listener also drops the connections still queued, so the object must outlive the
    // request whose time limit is being tested.
    if (fd_ >= 0) ::close(fd_);
  }
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;
  std::string url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace testsupport
