/*
 * Runs the web client against loopback HTTP and HTTPS servers and checks what its request handles
 * report, then checks image decoding and which links may be opened. In the network tests, canned
 * responses are registered by path, a client is built from a set of limits, and the handle
 * returned by a get call is polled until done before its status, body or error is read. Inputs
 * refused up front skip the polling: their handles must be done as soon as the call returns, and
 * the server's connection count shows that nothing was sent. The HTTPS fixture extends the plain
 * one, so its tests also have a plain server at hand. The decoding tests make their PNG and JPEG
 * input from SDL surfaces.
 */
#include "platform/Web.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <thread>

#include "tests/support/HttpTestServer.h"
#include "tests/support/HttpsTestServer.h"
#include "tests/support/TestImages.h"

namespace {

using engine::WebClient;
using engine::WebLimits;
using engine::WebRequestPtr;
using testsupport::CannedResponse;
using testsupport::HttpTestServer;
using testsupport::HttpsTestServer;
using testsupport::TestAuthority;
using Clock = std::chrono::steady_clock;

// Polls like the game does, once a "frame", but gives up after a while.
bool waitDone(const WebRequestPtr& request, int timeoutMs = 2500) {
  // A steady clock keeps the deadline right when the system time changes. The default of 2500 ms
  // is shorter than the 10 second limit of plainHttp(), so a hanging request fails the test's own
  // assertion first.
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!request->done() && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Asked once more instead of returning false on expiry, so a request that finished during the
  // last sleep still counts.
  return request->done();
}

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Limits for the plain-HTTP loopback server: http:// allowed.
WebLimits plainHttp(long timeoutSeconds = 10, size_t maxBytes = 4 * 1024 * 1024) {
  WebLimits limits;
  limits.timeoutSeconds = timeoutSeconds;
  // Kept equal to the total limit, so a test that asks for 1 second has the connection phase
  // bounded by that second too.
  limits.connectTimeoutSeconds = timeoutSeconds;
  limits.maxBytes = maxBytes;
  limits.maxImageSide = 64;
  limits.allowPlainHttp = true;
  return limits;
}

// Each test gets a new fixture object and so a new server, which is why tests may compare
// connection and request counts with absolute numbers.
class WebTest : public ::testing::Test {
 protected:
  // A proxy from the environment must not stand between us and the loopback server.
  void SetUp() override { setenv("no_proxy", "127.0.0.1,localhost", 1); }

  HttpTestServer server_;
};

// A text request fills text() only; bytes() has to stay empty even though the body arrived. The
// pipe and the quotes check that the body is passed on without escaping.
TEST_F(WebTest, TextBodyArrives) {
  server_.serve("/hello", {200, "hi | there \"friend\""});
  WebClient client(plainHttp());
  auto request = client.getText(server_.url("/hello"));
  ASSERT_TRUE(waitDone(request));
  EXPECT_FALSE(request->failed()) << request->error();
  EXPECT_EQ(request->status(), 200);
  EXPECT_EQ(request->text(), "hi | there \"friend\"");
  EXPECT_TRUE(request->bytes().empty());
}

TEST_F(WebTest, BytesArriveUnchanged) {
  // The length is given because the body contains zero bytes; built from the bare literal, the
  // string would end after the first four bytes. The CR LF and the bytes above 0x7f would show up
  // a text conversion on the way.
  const std::string body("\x89PNG\0\xff\r\n\0end", 11);
  server_.serve("/blob", {200, body});
  WebClient client(plainHttp());
  auto request = client.getBytes(server_.url("/blob"));
  ASSERT_TRUE(waitDone(request));
  ASSERT_FALSE(request->failed()) << request->error();
  EXPECT_EQ(std::string(request->bytes().begin(), request->bytes().end()), body);
}

TEST_F(WebTest, TheOptionalHeaderIsSentOnlyWhenGiven) {
  server_.serve("/feed", {200, "[]"});
  WebClient client(plainHttp());
  auto with = client.getText(server_.url("/feed"), "X-Promo-Key", "abc 123");
  // Finished before the second request is started, so requests[0] is surely the one with the
  // header and requests[1] the one without.
  ASSERT_TRUE(waitDone(with));
  auto without = client.getText(server_.url("/feed"));
  ASSERT_TRUE(waitDone(without));
  const auto requests = server_.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "GET");
  // The server's record is looked up by the lower-case name, although the client was given mixed
  // case.
  EXPECT_EQ(requests[0].headers.at("x-promo-key"), "abc 123");
  EXPECT_EQ(requests[1].headers.count("x-promo-key"), 0u);
}

TEST_F(WebTest, ErrorStatusesFail) {
  server_.serve("/boom", {500, "oops"});
  // A 302 without a Location gives the client nowhere to go, so it has to end as a failure that
  // keeps status 302 rather than as an empty success.
  server_.serve("/odd", {302, "no location"});
  WebClient client(plainHttp());
  for (auto [path, status] : {std::pair{"/missing", 404}, {"/boom", 500}, {"/odd", 302}}) {
    auto request = client.getText(server_.url(path));
    ASSERT_TRUE(waitDone(request));
    EXPECT_TRUE(request->failed()) << path;
    EXPECT_EQ(request->status(), status);
    EXPECT_NE(request->error().find(std::to_string(status)), std::string::npos) << request->error();
    // The body of an error answer, such as "oops", must not pass for content.
    EXPECT_TRUE(request->text().empty());
  }
}

// The limit is inclusive: with a cap of 1000, a body of 1000 bytes arrives whole and one of 1001
// fails. A failed request must leave no partial text behind.
TEST_F(WebTest, BodiesOverTheLimitFailWhetherAnnouncedOrNot) {
  const std::string limitSized(1000, 'a');
  server_.serve("/exact", {200, limitSized});
  server_.serve("/announced", {200, limitSized + "b"});
  // Without a declared length the client cannot refuse from the headers and has to count while it
  // receives.
  server_.serve("/unannounced", CannedResponse(200, std::string(200000, 'c')).withoutLength());
  WebClient client(plainHttp(2, 1000));

  auto exact = client.getText(server_.url("/exact"));
  ASSERT_TRUE(waitDone(exact));
  EXPECT_FALSE(exact->failed()) << exact->error();
  EXPECT_EQ(exact->text(), limitSized);
  for (const char* path : {"/announced", "/unannounced"}) {
    auto request = client.getText(server_.url(path));
    ASSERT_TRUE(waitDone(request));
    EXPECT_TRUE(request->failed()) << path;
    EXPECT_NE(request->error().find("larger than 1000 bytes"), std::string::npos) << request->error();
    EXPECT_TRUE(request->text().empty());
  }
}

TEST_F(WebTest, OtherSchemesFailAtOnceWithoutAnyConnection) {
  const std::string local = "127.0.0.1:" + std::to_string(server_.port());
  // Covers foreign schemes, a missing scheme, a missing host, an empty string, and a valid address
  // spoiled by a space or a line break. The ones containing the local port would reach the test
  // server if they were tried, so its connection count can reveal them.
  const std::vector<std::string> urls = {
      "file:///etc/passwd", "ftp://" + local + "/x", "gopher://" + local + "/", local + "/hello",
      "javascript:alert(1)", "http://", "", "http://" + local + "/a b", "http://" + local + "/\r\nX: y"};
  WebClient client(plainHttp());
  for (const std::string& url : urls) {
    // Both entry points must apply the same check. There is no waitDone() here because the refusal
    // has to be complete before the call returns.
    for (auto request : {client.getText(url), client.getBytes(url)}) {
      EXPECT_TRUE(request->done()) << url;
      EXPECT_TRUE(request->failed()) << url;
    }
  }
  // A connection started by mistake in the background needs time to arrive; counting at once could
  // read 0 merely because it was too early.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(server_.connectionCount(), 0);
}

TEST_F(WebTest, SchemeCaseDoesNotMatter) {
  server_.serve("/hello", {200, "hi"});
  WebClient client(plainHttp());
  // Assembled by hand to get the scheme in upper case.
  auto request = client.getText("HTTP://127.0.0.1:" + std::to_string(server_.port()) + "/hello");
  ASSERT_TRUE(waitDone(request));
  EXPECT_EQ(request->text(), "hi");
}

TEST_F(WebTest, HeadersThatCouldInjectLinesAreRejectedUnsent) {
  server_.serve("/feed", {200, "[]"});
  WebClient client(plainHttp());
  // A CR or LF, alone or together, could end the header line and start another one. A space or
  // colon in the name would change where the name ends. Each pair must be refused as a whole, not
  // sent with the odd characters removed.
  const std::pair<const char*, const char*> bad[] = {
      {"X-Key", "a\r\nX-Evil: 1"}, {"X-Key", "a\nb"}, {"X-Key", "a\rb"}, {"Bad Name", "v"}, {"X:Y", "v"}, {"X\r\nY", "v"}};
  for (const auto& [name, value] : bad) {
    auto request = client.getText(server_.url("/feed"), name, value);
    EXPECT_TRUE(request->done()) << name;
    EXPECT_TRUE(request->failed()) << name;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(server_.connectionCount(), 0);
}

TEST_F(WebTest, RedirectsAreFollowedUpToThreeAndOnlyToWebSchemes) {
  server_.serve("/end", {200, "arrived"});
  // Builds the chain hop1, hop2, hop3, hop4, end. Starting at hop2 takes three redirects and is
  // allowed; starting at hop1 takes four and must fail.
  for (int i = 1; i <= 4; ++i) {
    const std::string next = i == 4 ? "/end" : "/hop" + std::to_string(i + 1);
    server_.serve("/hop" + std::to_string(i), CannedResponse(302).header("Location", server_.url(next)));
  }
  server_.serve("/to-ftp", CannedResponse(302).header("Location", "ftp://127.0.0.1:" + std::to_string(server_.port()) + "/x"));
  WebClient client(plainHttp());

  auto threeHops = client.getText(server_.url("/hop2"));
  ASSERT_TRUE(waitDone(threeHops));
  EXPECT_EQ(threeHops->text(), "arrived") << threeHops->error();
  auto fourHops = client.getText(server_.url("/hop1"));
  ASSERT_TRUE(waitDone(fourHops));
  EXPECT_TRUE(fourHops->failed());

  // The chains above have already connected, so only the difference counts: the request for
  // /to-ftp adds one, and following its ftp target, which is on the same port, would add another.
  const int before = server_.connectionCount();
  auto toFtp = client.getText(server_.url("/to-ftp"));
  ASSERT_TRUE(waitDone(toFtp));
  EXPECT_TRUE(toFtp->failed());
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(server_.connectionCount(), before + 1);  // the ftp address was never contacted
}

TEST_F(WebTest, ASlowServerHitsTheTimeout) {
  // The third value delays the answer by 2500 ms, well past the client's limit of 1 second.
  server_.serve("/slow", {200, "late", 2500});
  WebClient client(plainHttp(1, 1000));
  const auto start = Clock::now();
  auto request = client.getText(server_.url("/slow"));
  ASSERT_TRUE(waitDone(request));
  EXPECT_TRUE(request->failed());
  EXPECT_NE(request->error().find("timed out"), std::string::npos) << request->error();
  // The bound lies between the 1 second limit and the 2.5 second answer, so passing it shows that
  // the limit ended the request and not the server.
  EXPECT_LT(secondsSince(start), 2.0);
}

TEST_F(WebTest, DestroyingTheClientCancelsPendingRequestsPromptly) {
  server_.serve("/slow", {200, "late", 5000});
  WebRequestPtr running;
  WebRequestPtr queued;
  auto client = std::make_unique<WebClient>(plainHttp());
  running = client->getText(server_.url("/slow"));
  // Waits until the server has seen the first request, so the client is destroyed while an answer
  // is really outstanding and not before anything was sent.
  ASSERT_TRUE(server_.waitForRequests(1, 2000));
  queued = client->getBytes(server_.url("/slow"));
  const auto start = Clock::now();
  client.reset();
  // Far below both the 5 second answer and the 10 second limit: the destructor has to interrupt
  // the transfer, not wait for it to run out.
  EXPECT_LT(secondsSince(start), 0.5);
  // The handles stay readable after their client is gone. Both must have reached the finished
  // state, or a caller polling done() would wait forever.
  for (const auto& request : {running, queued}) {
    EXPECT_TRUE(request->done());
    EXPECT_TRUE(request->failed());
    EXPECT_EQ(request->error(), "cancelled");
  }
}

// --- https: the only way the game fetches anything ---

class WebHttpsTest : public WebTest {
 protected:
  // Changes only the time limits and the authority file and leaves the rest at the defaults. Plain
  // HTTP is therefore refused unless a test sets allowPlainHttp itself.
  WebLimits trusting(long timeoutSeconds = 5) const {
    WebLimits limits;
    limits.timeoutSeconds = timeoutSeconds;
    limits.connectTimeoutSeconds = timeoutSeconds;
    limits.caFile = authority_.caFile();
    return limits;
  }

  // Must stay declared before secure_: members are initialised in declaration order, and the
  // server's constructor takes this authority.
  TestAuthority authority_;
  HttpsTestServer secure_{authority_};
};

TEST_F(WebHttpsTest, OnlyACertificateFromATrustedAuthorityIsAccepted) {
  secure_.serve("/hello", {200, "secure hi"});
  TestAuthority stranger("Some Other CA");
  WebLimits strangerLimits = trusting();
  strangerLimits.caFile = stranger.caFile();
  // The server and its certificate stay the same in each case; only the set of trusted authorities
  // changes. The default limits name no authority file, so the test authority is unknown to them.
  const struct {
    const char* name;
    WebLimits limits;
    bool arrives;
  } cases[] = {{"our authority", trusting(), true}, {"system authorities only", WebLimits{}, false},
               {"another authority", strangerLimits, false}};
  for (const auto& c : cases) {
    WebClient client(c.limits);
    auto request = client.getText(secure_.url("/hello"));
    ASSERT_TRUE(waitDone(request)) << c.name;
    EXPECT_EQ(request->failed(), !c.arrives) << c.name << ": " << request->error();
    EXPECT_EQ(request->text(), c.arrives ? "secure hi" : "") << c.name;
    if (!c.arrives) {
      // Checks the reason as well, since a refused connection or a timeout would also count as
      // failed and hide a missing certificate check.
      EXPECT_NE(request->error().find("certificate"), std::string::npos) << request->error();
    }
  }
}

TEST_F(WebHttpsTest, PlainHttpIsRefusedUnsentUnlessAllowed) {
  server_.serve("/hello", {200, "hi"});
  WebClient client(trusting());
  for (auto request : {client.getText(server_.url("/hello")), client.getBytes(server_.url("/hello"))}) {
    EXPECT_TRUE(request->done());
    EXPECT_TRUE(request->failed());
    EXPECT_NE(request->error().find("https"), std::string::npos) << request->error();
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(server_.connectionCount(), 0);
}

// Once a request has gone over https, an http hop would hand its answer to anyone on the way.
TEST_F(WebHttpsTest, ARedirectFromHttpsToHttpIsNeverFollowed) {
  server_.serve("/end", {200, "in the clear"});
  secure_.serve("/down", CannedResponse(302).header("Location", server_.url("/end")));
  // Allowing plain HTTP permits starting with it, not dropping to it from https. The second round
  // shows that the option does not open this path.
  for (bool plainAllowed : {false, true}) {
    WebLimits limits = trusting();
    limits.allowPlainHttp = plainAllowed;
    WebClient client(limits);
    auto request = client.getText(secure_.url("/down"), "X-Promo-Key", "abc");
    ASSERT_TRUE(waitDone(request));
    EXPECT_TRUE(request->failed()) << "http allowed: " << plainAllowed;
    // The wording tells this refusal apart from the general one for plain HTTP, which would
    // otherwise satisfy the first round.
    EXPECT_NE(request->error().find("from https"), std::string::npos) << request->error();
    EXPECT_TRUE(request->text().empty());
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(server_.connectionCount(), 0);
}

TEST_F(WebHttpsTest, TheHeaderGoesOnlyToTheOriginAskedFor) {
  // Signed by the same authority, so the hop to this server succeeds and the only question left is
  // whether the header went along.
  HttpsTestServer elsewhere(authority_);
  elsewhere.serve("/land", {200, "other port"});
  secure_.serve("/same", {200, "same origin"});
  secure_.serve("/named", {200, "other host name"});
  // The three targets vary one part of the origin at a time: a relative path keeps scheme, host
  // and port, /toPort changes the port, and /toName keeps the port but calls the host localhost.
  secure_.serve("/toSame", CannedResponse(302).header("Location", "/same"));
  secure_.serve("/toPort", CannedResponse(302).header("Location", elsewhere.url("/land")));
  secure_.serve("/toName", CannedResponse(302).header("Location", secure_.url("/named", "localhost")));
  WebClient client(trusting());
  for (const char* start : {"/toSame", "/toPort", "/toName"}) {
    auto request = client.getText(secure_.url(start), "X-Promo-Key", "abc");
    ASSERT_TRUE(waitDone(request)) << start;
    EXPECT_FALSE(request->failed()) << start << ": " << request->error();
  }
  // Also false when no request arrived, or more than one. The negative checks below therefore come
  // with a count of exactly 1, which proves that the hop was made and the header left out.
  auto headerOn = [](const std::vector<testsupport::ReceivedRequest>& got) {
    return got.size() == 1 && got[0].headers.count("x-promo-key") == 1;
  };
  for (const char* start : {"/toSame", "/toPort", "/toName"}) EXPECT_TRUE(headerOn(secure_.requestsFor(start))) << start;
  EXPECT_TRUE(headerOn(secure_.requestsFor("/same")));
  EXPECT_FALSE(headerOn(elsewhere.requestsFor("/land")));
  EXPECT_EQ(elsewhere.requestsFor("/land").size(), 1u);
  EXPECT_FALSE(headerOn(secure_.requestsFor("/named")));
  EXPECT_EQ(secure_.requestsFor("/named").size(), 1u);
}

TEST_F(WebHttpsTest, SizeCapsHoldWhileReceivingEvenUnannounced) {
  // Passed with each request, so the cap under test is the one given to the call; trusting()
  // leaves maxBytes alone.
  constexpr size_t kCap = 64 * 1024;
  secure_.serve("/exact", CannedResponse(200, std::string(kCap, 'a')).withoutLength());
  // Sends 262144 bytes, four times the cap, without announcing them. The other failing body is
  // just one byte over and does announce its length, so both ways of noticing are covered.
  secure_.serve("/over", CannedResponse(200, std::string(4 * kCap, 'b')).withoutLength());
  secure_.serve("/announced", {200, std::string(kCap + 1, 'c')});
  WebClient client(trusting());
  // The two empty strings stand for no extra header and are there only to reach the cap parameter.
  auto exact = client.getText(secure_.url("/exact"), "", "", kCap);
  ASSERT_TRUE(waitDone(exact));
  EXPECT_EQ(exact->text().size(), kCap) << exact->error();
  for (const char* path : {"/over", "/announced"}) {
    auto request = client.getBytes(secure_.url(path), kCap);
    ASSERT_TRUE(waitDone(request)) << path;
    EXPECT_TRUE(request->failed()) << path;
    EXPECT_NE(request->error().find("larger than 65536 bytes"), std::string::npos) << request->error();
    EXPECT_TRUE(request->bytes().empty());
  }
}

TEST_F(WebHttpsTest, OneTimeLimitCoversEveryHopAndASilentServer) {
  // Each hop waits 600 ms, which is within the 1 second limit alone, but two make 1200 ms. The
  // request can time out only if the clock keeps running across redirects instead of restarting at
  // each hop.
  secure_.serve("/slow1", CannedResponse(302, "", 600).header("Location", "/slow2"));
  secure_.serve("/slow2", CannedResponse(302, "", 600).header("Location", "/hello"));
  secure_.serve("/hello", {200, "late"});
  testsupport::SilentServer silent;
  WebClient client(trusting(1));
  const auto start = Clock::now();
  auto hops = client.getText(secure_.url("/slow1"));
  auto mute = client.getText(silent.url("/list.txt"));
  ASSERT_TRUE(waitDone(hops));
  ASSERT_TRUE(waitDone(mute));
  // Measured from one common start for both requests. If the second got its own full second only
  // after the first had ended, the total would reach 2 seconds and fail here.
  EXPECT_LT(secondsSince(start), 2.0);
  for (const auto& request : {hops, mute}) {
    EXPECT_TRUE(request->failed());
    EXPECT_NE(request->error().find("timed out"), std::string::npos) << request->error();
  }
}

// --- images ---

// Pixels are given as 0xRRGGBBAA and laid out byte by byte, so the test
// does not share the decoder's idea of byte order.
std::vector<uint8_t> pngFromPixels(int w, int h, const std::vector<uint32_t>& rgba, bool withAlpha) {
  // Both formats are defined by the order of bytes in memory, R first, whatever the endianness of
  // the machine. That is what allows the loop below to write single bytes.
  const Uint32 format = withAlpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, withAlpha ? 32 : 24, format);
  const int bpp = withAlpha ? 4 : 3;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t p = rgba[size_t(y * w + x)];
      // Rows start at multiples of the pitch, not of w * bpp: SDL may pad them, as with 3 RGB
      // pixels, which take 9 bytes in a row of 12.
      auto* out = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * bpp;
      // Takes the bytes from the top down: 0x12345678 gives 0x12, 0x34, 0x56 and, with alpha,
      // 0x78. Without alpha the loop ends after three and the last byte is dropped.
      for (int c = 0; c < bpp; ++c) out[c] = uint8_t(p >> (24 - 8 * c));
    }
  }
  auto bytes = testsupport::encodeSurface(s, false);
  SDL_FreeSurface(s);
  return bytes;
}

TEST(DecodeImage, PngGivesSizeAndPixelsInRgbaOrder) {
  // Includes half and fully transparent pixels with colour in them, so a decoder that multiplied
  // by alpha or cleared invisible pixels would fail.
  const std::vector<uint32_t> pixels = {0xff000080, 0x00ff00ff, 0x0000ff00,  // top row
                                        0x12345678, 0xffffffff, 0x01020304};
  for (bool withAlpha : {true, false}) {
    SCOPED_TRACE(withAlpha ? "RGBA" : "RGB");
    const auto png = pngFromPixels(3, 2, pixels, withAlpha);
    ASSERT_FALSE(png.empty()) << IMG_GetError();
    int w = 0, h = 0;
    std::vector<uint32_t> out;
    std::string error;
    ASSERT_TRUE(engine::decodeImage(png, 16, w, h, out, error)) << error;
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    std::vector<uint32_t> expected = pixels;
    if (!withAlpha) {
      for (uint32_t& p : expected) p |= 0xff;  // opaque when the file has no alpha
    }
    EXPECT_EQ(out, expected);
  }
}

TEST(DecodeImage, JpegSizeIsReadAndLimited) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 5, 4, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
  const auto jpeg = testsupport::encodeSurface(s, true);
  SDL_FreeSurface(s);
  ASSERT_FALSE(jpeg.empty()) << IMG_GetError();

  int w = 0, h = 0;
  std::vector<uint32_t> out;
  std::string error;
  // The limit of 5 equals the longer side and is accepted; the same picture with a limit of 4 is
  // refused at the end of the test.
  ASSERT_TRUE(engine::decodeImage(jpeg, 5, w, h, out, error)) << error;
  EXPECT_EQ(w, 5);
  EXPECT_EQ(h, 4);
  ASSERT_EQ(out.size(), 20u);
  // JPEG is lossy, so red may be off by up to 12 from the 200 filled in. Index 7 is row 1, column
  // 2 of a picture 5 wide.
  EXPECT_NEAR(int(out[7] >> 24), 200, 12);
  EXPECT_EQ(out[7] & 0xff, 0xffu);
  EXPECT_FALSE(engine::decodeImage(jpeg, 4, w, h, out, error));
}

TEST(DecodeImage, RejectsGarbageTruncationAndOversize) {
  const auto png = pngFromPixels(3, 2, std::vector<uint32_t>(6, 0xffffffff), true);
  std::vector<uint8_t> huge = png;  // claims 100000 x 100000 in its header
  // In a PNG the width starts at byte 16 and the height at byte 20, both big-endian. 00 01 86 a0
  // is 65536 + 34464 = 100000.
  for (int at : {16, 20}) {
    huge[size_t(at)] = 0, huge[size_t(at) + 1] = 0x01, huge[size_t(at) + 2] = 0x86, huge[size_t(at) + 3] = 0xa0;
  }
  // Each case names a part of the message it expects, so it must fail for its own reason. The
  // truncated PNG keeps 40 bytes, enough for the signature and the size header, and so gets as far
  // as decoding.
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    int maxSide;
    const char* because;
  } cases[] = {
      {"empty", {}, 64, "not a PNG or JPEG"},
      {"garbage", {'G', 'I', 'F', '8', '9', 'a', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}, 64,
       "not a PNG or JPEG"},
      {"truncated png", std::vector<uint8_t>(png.begin(), png.begin() + 40), 64, "decode"},
      {"too wide for the limit", png, 2, "3x2"},
      {"huge header", huge, 4096, "100000x100000"},  // refused before any decoding
  };
  for (const auto& c : cases) {
    // Starting at -1 makes it visible that a failed call leaves the width untouched, even for the
    // cases where the size was already read.
    int w = -1, h = -1;
    std::vector<uint32_t> out;
    std::string error;
    EXPECT_FALSE(engine::decodeImage(c.bytes, c.maxSide, w, h, out, error)) << c.name;
    EXPECT_NE(error.find(c.because), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(w, -1) << c.name;
  }
}

TEST(OpenLink, RefusesAnythingButWebLinks) {
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.org/", "mailto:a@b.c",
                          "; rm -rf ~", "http://", "https://x.org/\nrm", ""}) {
    EXPECT_FALSE(engine::openLink(url)) << url;
  }
}

// Links come from the network; only web pages over https and the stores' own pages may leave the game.
TEST(LinkOpener, HandsOverOnlyHttpsAndStorePagesAndKeepsWhatItHandedOver) {
  const struct {
    const char* link;
    bool handedOver;
  } cases[] = {
      {"https://example.org/game", true},
      {"HTTPS://example.org/game", true},
      {"market://details?id=org.example.game", true},
      {"itms-apps://itunes.apple.com/app/id123", true},
      {"http://example.org/game", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"intent://scan/#Intent;scheme=zxing;end", false},
      {"market:details", false},
      {"https://", false},
      {"https://example.org/a b", false},
      {"https://example.org/\r\nx", false},
      {"$(rm -rf ~)", false},
      {"", false},
  };
  engine::LinkOpener opener(false);
  // Collects the accepted links exactly as written, so the record must keep the order and the
  // upper-case HTTPS and must hold no refused link.
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    EXPECT_EQ(opener.open(c.link), c.handedOver) << c.link;
    if (c.handedOver) expected.push_back(c.link);
  }
  EXPECT_EQ(opener.opened(), expected);
}

}  // namespace
