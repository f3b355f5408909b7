/*
 * Exercises the curl-backed Http client against a local DataServer, which each test sets up with
 * pages, headers, delays and faults before it makes a request. The fixture's get builds the
 * address from the server's base URL and passes a time-out in milliseconds. The checks read
 * HttpResult. answered separates a reply from no reply. status and text hold any reply, error
 * pages included. body keeps the raw bytes, and dateHeader holds the Date header when one was
 * sent.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "data_server.h"
#include "platform/services.h"

namespace kz {
namespace {

using tools::DataServer;
using SteadyClock = std::chrono::steady_clock;

class HttpTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp skips the test body, so no test runs against a server that never
  // started.
  void SetUp() override { ASSERT_TRUE(server.start()); }
  std::string url(const std::string& path) const { return server.baseUrl() + path; }
  // The default of 5000 ms leaves room for the slow cases. The timing tests pass their own shorter
  // values.
  HttpResult get(const std::string& path, long timeoutMs = 5000) {
    return http->get(url(path), timeoutMs);
  }

  DataServer server;
  // Gtest builds a new fixture for every test, so each test gets its own client and server and no
  // page or fault carries over.
  std::shared_ptr<Http> http = makeCurlHttp();
};

TEST_F(HttpTest, FetchesAShiftJisPageWithItsDateHeader) {
  server.setDateText("Wed, 10 Jan 2024 05:00:00 GMT");
  ASSERT_TRUE(server.setPage("/memocopy/", "Kazusoraお知らせ：新しいお知らせ①"));
  const auto r = get("/memocopy/");
  ASSERT_TRUE(r.answered);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.text, "Kazusoraお知らせ：新しいお知らせ①");
  EXPECT_EQ(r.body.substr(8, 2), "\x82\xA8");  // "お" in CP932: the raw bytes are kept
  EXPECT_EQ(r.dateHeader, std::optional<std::string>("Wed, 10 Jan 2024 05:00:00 GMT"));
}

TEST_F(HttpTest, ErrorPagesAreAnswersWithTheirText) {
  ASSERT_TRUE(server.setPage("/loto6/sogo.html", "ただいまメンテナンス中です", 503));
  auto r = get("/loto6/sogo.html");
  ASSERT_TRUE(r.answered);
  EXPECT_EQ(r.status, 503);
  EXPECT_EQ(r.text, "ただいまメンテナンス中です");

  // A path that was never set gets the server's own 404 page, which still counts as an answer.
  r = get("/no/such/page");
  ASSERT_TRUE(r.answered);
  EXPECT_EQ(r.status, 404);
  EXPECT_NE(r.text.find("404 Not Found"), std::string::npos);
}

TEST_F(HttpTest, MissingDateHeaderIsNoDate) {
  server.setDateNone();
  server.setPage("/", "root");
  const auto r = get("/");
  ASSERT_TRUE(r.answered);
  EXPECT_EQ(r.dateHeader, std::nullopt);
}

TEST_F(HttpTest, TextFollowsTheCharsetOfTheContentType) {
  const struct {
    const char* contentType;
    std::string body;
    std::string text;
  } cases[] = {
      {"text/html; charset=Shift_JIS", "\x83\x8D\x83\x67\x36", "ロト6"},
      {"text/html; charset=\"shift_jis\"", "\x83\x8D\x83\x67\x36", "ロト6"},
      {"text/html;charset=UTF-8", "ロト6", "ロト6"},
      {"text/html", "ロト6", "ロト6"},           // no charset: UTF-8
      {"text/html", "a\xFF" "b", "a\xEF\xBF\xBD" "b"},  // bad UTF-8 bytes read as U+FFFD
      {"text/html; charset=Shift_JIS", "a\x81", ""},  // a cut CP932 character: no text
  };
  // Every case sets the page at /p again before its request, so each request sees only that case's
  // bytes and content type.
  for (const auto& c : cases) {
    server.setPageBytes("/p", c.body, c.contentType);
    const auto r = get("/p");
    ASSERT_TRUE(r.answered) << c.contentType;
    EXPECT_EQ(r.text, c.text) << c.contentType;
    // body stays the bytes that were sent whatever the charset, even in the last case, where text
    // comes back empty.
    EXPECT_EQ(r.body, c.body) << c.contentType;
  }
}

TEST_F(HttpTest, SilentServerGivesNoAnswerWithinAboutTheTimeOut) {
  server.setPage("/slow", "late");
  server.setDelay("/slow", 10000);
  const auto start = SteadyClock::now();
  const auto r = get("/slow", 500);
  const auto elapsed = SteadyClock::now() - start;
  EXPECT_FALSE(r.answered);
  EXPECT_TRUE(r.text.empty() && r.body.empty());
  // The 50 ms below the 500 ms time-out is a margin for timer slack. The upper bound shows the 10
  // s delay was not waited out.
  EXPECT_GE(elapsed, std::chrono::milliseconds(450));
  EXPECT_LT(elapsed, std::chrono::milliseconds(1500));
}

TEST_F(HttpTest, SlowButInTimeAnswerArrives) {
  server.setPage("/slow", "late but here");
  server.setDelay("/slow", 300);
  const auto r = get("/slow", 3000);
  ASSERT_TRUE(r.answered);
  EXPECT_EQ(r.text, "late but here");
}

TEST_F(HttpTest, RefusedConnectionIsNoAnswerAndServerComesBack) {
  server.setPage("/", "up");
  server.takeDown();
  const auto start = SteadyClock::now();
  const auto r = get("/", 3000);
  EXPECT_FALSE(r.answered);
  // A refusal must come back well inside the 3000 ms time-out, so a closed port does not wait out
  // the time-out.
  EXPECT_LT(SteadyClock::now() - start, std::chrono::milliseconds(2000));
  ASSERT_TRUE(server.bringUp());
  EXPECT_EQ(get("/").text, "up");
}

TEST_F(HttpTest, OnlyWebAddressesAreFetched) {
  server.setPage("/", "up");
  for (const std::string& address :
       {std::string("file:///etc/passwd"), std::string("ftp://127.0.0.1/"), std::string(""),
        std::string("127.0.0.1/"), std::string("gopher://127.0.0.1:70/"),
        std::string("httpx://127.0.0.1/"), std::string("dict://127.0.0.1/")}) {
    // This calls http directly, since these addresses are not built from the server's base URL.
    const auto r = http->get(address, 1000);
    EXPECT_FALSE(r.answered) << address;
    EXPECT_TRUE(r.body.empty() && r.text.empty() && !r.dateHeader) << address;
  }
  // The scheme is not case-sensitive.
  EXPECT_TRUE(http->get("HTTP://127.0.0.1:" + std::to_string(server.port()) + "/", 2000).answered);
}

TEST_F(HttpTest, RedirectsAreNotFollowed) {
  server.setPage("/moved", "moved page", 302);
  server.setHeader("/moved", "Location", url("/target"));
  server.setPage("/target", "target page");
  const auto r = get("/moved");
  ASSERT_TRUE(r.answered);
  EXPECT_EQ(r.status, 302);
  EXPECT_EQ(r.text, "moved page");
  // No request reached /target, which shows the Location header was never followed.
  EXPECT_EQ(server.requestCount("/target"), 0);
}

TEST_F(HttpTest, OversizedBodyIsNoAnswer) {
  // (16u << 20) + 1 is 16,777,217 bytes, one past 16 MiB, and must be refused. 1u << 20 is
  // 1,048,576 bytes and must arrive whole.
  server.setPageBytes("/huge", std::string((16u << 20) + 1, 'x'), "text/plain");
  EXPECT_FALSE(get("/huge", 10000).answered);
  server.setPageBytes("/big", std::string(1u << 20, 'x'), "text/plain");
  EXPECT_EQ(get("/big", 10000).body.size(), 1u << 20);
}

// Servers that misbehave: each is no answer, or the answer it is, within the bound the client
// gives (the time-out for a silence, four times it for the whole request) and a margin.
TEST_F(HttpTest, MisbehavingServersGiveNoAnswerWithinTheirBound) {
  using Fault = DataServer::Fault;
  constexpr long kTimeOutMs = 1000;
  const std::string page(2000, 'x');
  // The bounds follow from kTimeOutMs = 1000. A silent server ends at the time-out, so 1000 to
  // 2000 ms. A drip every second leaves gaps equal to the time-out, so it may end at a gap or at
  // the four-times bound, 1000 to 5000 ms. A drip every 250 ms never stays silent that long, so
  // only the 4000 ms whole-request bound ends it, 4000 to 5000 ms. A cut body ends at once.
  const struct {
    const char* name;
    Fault fault;
    int dripIntervalMs;
    long atLeastMs;
    long atMostMs;
  } cases[] = {
      {"accepts and never answers", Fault::Silent, 0, kTimeOutMs, kTimeOutMs + 1000},
      {"drips a byte a second", Fault::Drip, 1000, kTimeOutMs, 4 * kTimeOutMs + 1000},
      {"drips faster than the time-out", Fault::Drip, 250, 4 * kTimeOutMs, 4 * kTimeOutMs + 1000},
      {"closes in the middle of the body", Fault::CutBody, 0, 0, 1000},
  };
  for (const auto& c : cases) {
    server.setPageBytes("/bad", page, "text/html");
    server.setFault("/bad", c.fault, c.dripIntervalMs);
    const auto start = SteadyClock::now();
    const auto r = get("/bad", kTimeOutMs);
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start).count();
    EXPECT_FALSE(r.answered) << c.name;
    EXPECT_TRUE(r.body.empty() && r.text.empty()) << c.name;
    // 50 ms under each lower bound is a margin for timer slack.
    EXPECT_GE(elapsed, c.atLeastMs - 50) << c.name;
    EXPECT_LE(elapsed, c.atMostMs) << c.name;
  }
  // The server itself is not stuck: the next request is answered.
  server.setFault("/bad", Fault::None);
  // With the fault cleared, the same path gives back the whole 2000-byte page.
  EXPECT_EQ(get("/bad", kTimeOutMs).body, page);
}

TEST_F(HttpTest, UnknownHostIsNoAnswerWithinTheTimeOut) {
  const auto start = SteadyClock::now();
  // The .invalid top-level domain is reserved and never resolves, so this covers a failed name
  // lookup, allowed up to 3000 ms.
  const auto r = http->get("http://kazusora-no-such-host.invalid/", 1000);
  EXPECT_FALSE(r.answered);
  EXPECT_LT(SteadyClock::now() - start, std::chrono::milliseconds(3000));
}

}  // namespace
}  // namespace kz
