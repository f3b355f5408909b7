/*
 * Tests fetching web text and checking the PC clock against a server's Date header.
 * chooseFetchedText and serverTimeFromDateHeader are tested directly on built results and header
 * strings. The WebAccess fixture points the data server and the portal at test hosts and scripts
 * answers by URL in the fixture's http object, which also records each request with its timeout.
 * WebAccessLoopback goes through the real HTTP client against local servers. The last tests cover
 * reading TimeOut.txt and user1.txt.
 */
#include "core/web_access.h"

#include <gtest/gtest.h>

#include "module_fixture.h"
#include "platform/endpoints.h"
#include "platform/files.h"
#include "platform/text.h"

namespace kz {
namespace {

using testing::ModuleFixture;

// Turns UTF-8 test text into the CP932 bytes a server body would carry.
std::string cp932(std::string_view utf8) { return text::toCp932(utf8).value(); }

// Builds an answered status-200 result that carries both the client's decoded text and the raw
// body, so each test can choose which of the two should win.
HttpResult httpAnswer(std::string text, std::string body) {
  HttpResult r;
  r.answered = true;
  r.status = 200;
  r.text = std::move(text);
  r.body = std::move(body);
  return r;
}

TEST(ChooseFetchedText, PicksBetweenTheClientTextAndTheCp932Body) {
  const struct {
    const char* what;
    HttpResult answer;
    std::string result;
  } cases[] = {
      {"no answer", HttpResult{}, ""},
      {"empty text: body from CP932", httpAnswer("", cp932("ロト6のお知らせ")), "ロト6のお知らせ"},
      {"empty text, empty body", httpAnswer("", ""), ""},
      {"\"???\" keeps the text", httpAnswer("???お知らせ", cp932("あいうお知らせ")), "???お知らせ"},
      {"otherwise the body", httpAnswer("mojibake", cp932("お知らせ")), "お知らせ"},
      {"body that does not decode", httpAnswer("page", "\x81"), "page"},
      {"empty body", httpAnswer("page", ""), "page"},
  };
  for (const auto& c : cases) EXPECT_EQ(chooseFetchedText(c.answer), c.result) << c.what;
}

// Fields are read at fixed positions and nine hours are added. So 03:00:59 GMT gives 12:00:59, and
// 20:30 on 31 Dec gives 05:30 on 1 Jan. A one-digit day shifts the positions and fails, as do
// other layouts, month names in the wrong case and impossible dates.
TEST(ServerTimeFromDateHeader, FixedPositionsAndExactMonthNames) {
  const struct {
    const char* header;
    std::optional<DateTime> japanTime;
  } cases[] = {
      {"Wed, 10 Jan 2024 03:00:59 GMT", DateTime::fromParts(2024, 1, 10, 12, 0, 59)},
      {"Sun, 31 Dec 2023 20:30:00 GMT", DateTime::fromParts(2024, 1, 1, 5, 30, 0)},  // next day in Japan
      {"Thu, 29 Feb 2024 00:00:00 GMT", DateTime::fromParts(2024, 2, 29, 9, 0, 0)},
      {"Mon, 01 Sep 2025 14:59:59 GMT", DateTime::fromParts(2025, 9, 1, 23, 59, 59)},
      {"Wed, 10 jan 2024 03:00:59 GMT", std::nullopt},   // month names compare exactly
      {"Wed, 10 JAN 2024 03:00:59 GMT", std::nullopt},
      {"Wednesday, 10-Jan-24 03:00:59 GMT", std::nullopt},  // another layout
      {"Wed, 1 Jan 2024 03:00:59 GMT", std::nullopt},   // positions shift
      {"Wed, 30 Feb 2024 03:00:59 GMT", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(serverTimeFromDateHeader(c.header), c.japanTime) << c.header;
}

class WebAccess : public ModuleFixture {
 protected:
  // Both hosts are fixed test addresses, and the timeout starts at the usual 20000 ms for every
  // test.
  void SetUp() override {
    ModuleFixture::SetUp();
    endpoints::setDataServer("http://data.test");
    endpoints::setPortal("http://portal.test");
    g.gHttpTimeoutMs = 20000;
  }
  // Scripts the root page of a host with the given Date header, or with none when nullopt is
  // passed.
  void dateFrom(const std::string& root, std::optional<std::string> date) {
    HttpResult r = httpAnswer("root", "root");
    r.dateHeader = std::move(date);
    http->answers[root] = r;
  }
  std::string timeOutFile() const { return folder.file("TimeOut.txt"); }
  std::string userUrlFile() const { return folder.file("user1.txt"); }
};

TEST_F(WebAccess, ClockCheckAgainstTheServerDate) {
  const struct {
    const char* what;
    std::optional<std::string> date;
    DateTime pcNow;
    std::uint8_t verified;
  } cases[] = {
      {"same second", "Wed, 10 Jan 2024 03:00:59 GMT", *DateTime::fromParts(2024, 1, 10, 12, 0, 59), 1},
      {"15 minute marks later", "Wed, 10 Jan 2024 03:00:59 GMT", *DateTime::fromParts(2024, 1, 10, 12, 15, 0), 1},
      {"16 minute marks later", "Wed, 10 Jan 2024 03:00:59 GMT", *DateTime::fromParts(2024, 1, 10, 12, 16, 0), 0},
      {"15 minute marks earlier", "Wed, 10 Jan 2024 03:00:59 GMT", *DateTime::fromParts(2024, 1, 10, 11, 45, 0), 1},
      {"16 minute marks earlier", "Wed, 10 Jan 2024 03:00:59 GMT", *DateTime::fromParts(2024, 1, 10, 11, 44, 59), 0},
      {"23:55 against 00:05 next day", "Wed, 10 Jan 2024 14:55:00 GMT", *DateTime::fromParts(2024, 1, 11, 0, 5, 0), 0},
      {"Greenwich evening is Japan's next morning", "Wed, 10 Jan 2024 20:00:00 GMT",
       *DateTime::fromParts(2024, 1, 11, 5, 0, 0), 1},
      {"lower-case month", "Wed, 10 jan 2024 03:00:59 GMT", *DateTime::fromParts(2024, 1, 10, 12, 0, 59), 0},
      {"no Date header", std::nullopt, *DateTime::fromParts(2024, 1, 10, 12, 0, 59), 0},
  };
  for (const auto& c : cases) {
    dateFrom("http://data.test/", c.date);
    clock->set(c.pcNow);
    // Starting from the opposite value proves that the routine wrote the result, in both
    // directions.
    g.gClockVerified = 1 - c.verified;
    prcCheckClockWithServer();
    EXPECT_EQ(g.gClockVerified, c.verified) << c.what;
  }
}

TEST_F(WebAccess, ServerDownThenPortal) {
  // data.test has no scripted answer, so the server check fails. The portal's 03:02 GMT is 12:02
  // in Japan, two minutes off, which is close enough.
  clock->set(*DateTime::fromParts(2024, 1, 10, 12, 0, 0));
  dateFrom("http://portal.test/", "Wed, 10 Jan 2024 03:02:00 GMT");
  prcCheckClockWithServer();
  EXPECT_EQ(g.gClockVerified, 0);
  prcCheckClockWithPortal();
  EXPECT_EQ(g.gClockVerified, 1);
  ASSERT_EQ(http->requests.size(), 2u);
  EXPECT_EQ(http->requests[0].url, "http://data.test/");
  EXPECT_EQ(http->requests[1].url, "http://portal.test/");
  EXPECT_EQ(http->requests[1].timeoutMs, 20000);

  // The windows' check asks the portal only when the server did not verify the clock.
  http->requests.clear();
  // The first call needs both requests because the server still fails. Once the data server
  // answers, one request is enough. With no answers at all the check returns false and clears
  // gClockVerified.
  EXPECT_TRUE(prcCheckClock());
  EXPECT_EQ(http->requests.size(), 2u);
  dateFrom("http://data.test/", "Wed, 10 Jan 2024 03:00:00 GMT");
  http->requests.clear();
  EXPECT_TRUE(prcCheckClock());
  EXPECT_EQ(http->requests.size(), 1u);
  http->answers.clear();
  EXPECT_FALSE(prcCheckClock());
  EXPECT_EQ(g.gClockVerified, 0);
}

TEST_F(WebAccess, OnlyHttpAndHttpsAddressesAreRequested) {
  // Other schemes, including malformed http:/x, return empty text without sending any request. The
  // scheme match ignores case, so HTTPS is fetched. An unscripted http address is requested but
  // yields empty text.
  for (const char* url : {"file:///etc/passwd", "ftp://example.test/", "javascript:alert(1)", "", "http:/x"})
    EXPECT_EQ(prcFetchUrlText(url), "") << url;
  EXPECT_TRUE(http->requests.empty());

  http->answers["HTTPS://mirror.test/sogo.html"] = httpAnswer("表", cp932("表"));
  EXPECT_EQ(prcFetchUrlText("HTTPS://mirror.test/sogo.html"), "表");
  EXPECT_EQ(prcFetchUrlText("http://nowhere.test/"), "");
  EXPECT_EQ(http->requests.size(), 2u);
}

TEST_F(WebAccess, RequestsUseTheTimeOutAndNeverGoWithoutOne) {
  // The notice page is fetched from the data server's memocopy path with the current timeout. A
  // zero timeout is replaced by 20000 ms, so no request goes out without a limit.
  g.gHttpTimeoutMs = 150000;
  prcFetchNoticePage();
  g.gHttpTimeoutMs = 0;  // not read from TimeOut.txt yet
  prcFetchUrlText("http://a.test/");
  ASSERT_EQ(http->requests.size(), 2u);
  EXPECT_EQ(http->requests[0].url, "http://data.test/memocopy/");
  EXPECT_EQ(http->requests[0].timeoutMs, 150000);
  EXPECT_EQ(http->requests[1].timeoutMs, 20000);
}

// Against the loopback server, through the real HTTP client.
class WebAccessLoopback : public ModuleFixture {
 protected:
  // A short timeout keeps the tests against the taken-down local server quick.
  void SetUp() override {
    ModuleFixture::SetUp();
    useLoopbackServers();
    g.gHttpTimeoutMs = 5000;
  }
};

TEST_F(WebAccessLoopback, PageTexts) {
  tools::DataServer& s = servers.dataServer;
  // Without a charset problem, the text comes back exactly as the page holds it.
  ASSERT_TRUE(s.setPage("/memocopy/", "Kazusoraお知らせ：年末年始の抽選はありません"));
  EXPECT_EQ(prcFetchNoticePage(), "Kazusoraお知らせ：年末年始の抽選はありません");

  // A charset the body is not in leaves the client's text empty: the CP932 body is used.
  s.setPageBytes("/sjis", cp932("ロト6 第1000回"), "text/html; charset=ISO-2022-JP");
  EXPECT_EQ(prcFetchUrlText(s.baseUrl() + "/sjis"), "ロト6 第1000回");

  // "???" in the client's text keeps that text, although the body decodes differently.
  s.setPageBytes("/marks", "???" + cp932("ロト"), "text/html; charset=UTF-8");
  const std::string marks = prcFetchUrlText(s.baseUrl() + "/marks");
  EXPECT_TRUE(marks.starts_with("???")) << marks;
  EXPECT_NE(marks, "???ロト");

  // An error page is an answer like any other.
  ASSERT_TRUE(s.setPage("/loto6/sogo.html", "ただいまメンテナンス中です", 503));
  // A 404 page's text is returned as well, and it contains the status number.
  EXPECT_EQ(prcFetchUrlText(s.baseUrl() + "/loto6/sogo.html"), "ただいまメンテナンス中です");
  EXPECT_NE(prcFetchUrlText(s.baseUrl() + "/no/such/page").find("404"), std::string::npos);
}

TEST_F(WebAccessLoopback, ServerDownThenPortal) {
  // The portal's Date header is set ten minutes ahead and the data server is taken down. The
  // server check and the notice page then fail, and the portal alone verifies the clock. Removing
  // the portal's Date header clears gClockVerified again.
  const DateTime now = *DateTime::fromParts(2024, 1, 10, 12, 0, 0);
  clock->set(now);
  servers.portal.setDateText(tools::httpDate(now.addSeconds(600)));
  servers.dataServer.takeDown();
  prcCheckClockWithServer();
  EXPECT_EQ(g.gClockVerified, 0);
  EXPECT_EQ(prcFetchNoticePage(), "");
  prcCheckClockWithPortal();
  EXPECT_EQ(g.gClockVerified, 1);

  servers.portal.setDateNone();
  prcCheckClockWithPortal();
  EXPECT_EQ(g.gClockVerified, 0);
}

TEST_F(WebAccess, TimeOutFile) {
  const struct {
    std::optional<std::string> file;  // nullopt: no file
    std::int32_t ms;
    std::optional<std::string> fileAfter;  // nullopt: no file
  } cases[] = {
      {std::nullopt, 20000, std::nullopt},
      {"", 20000, ""},  // 0 bytes: nothing written
      {"999", 20000, "20000"},
      {"1000", 1000, "1000"},
      {"500000", 500000, "500000"},
      {"500001", 20000, "20000"},
      {"123456789", 500000, "500000"},
      {"12345678", 20000, "20000"},
      {"  30000  \r\n1", 30000, "  30000  \r\n1"},
      {"2500ms", 2500, "2500ms"},
      {"1500.5", 1500, "1500.5"},
      {"abc", 20000, "20000"},
      {"\r\n40000", 20000, "20000"},  // an empty first line
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.value_or("(no file)"));
    files::remove(timeOutFile());
    if (c.file) {
      ASSERT_TRUE(files::writeText(timeOutFile(), *c.file));
    }
    // Seven matches no case, so each case shows the routine set the timeout.
    g.gHttpTimeoutMs = 7;
    prcLoadTimeOut();
    EXPECT_EQ(g.gHttpTimeoutMs, c.ms);
    EXPECT_EQ(files::readText(timeOutFile()), c.fileAfter);
  }
}

TEST_F(WebAccess, UserAddressFile) {
  const struct {
    std::optional<std::string> file;
    const char* url;
  } cases[] = {
      {std::nullopt, "http://"},
      {"", "http://"},
      {"(例：http://www.example.jp/loto6.html)", "http://"},
      {"  http://my.example/loto6.html  ", "http://my.example/loto6.html"},
      {"https://a.example/1.html\r\nhttps://b.example/2.html", "https://a.example/1.html"},
      {"\r\nhttps://b.example/2.html", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.value_or("(no file)"));
    files::remove(userUrlFile());
    if (c.file) {
      ASSERT_TRUE(files::writeText(userUrlFile(), *c.file));
    }
    g.gUserDataUrl = "stale";
    prcLoadUserUrl();
    EXPECT_EQ(g.gUserDataUrl, c.url);
  }
  EXPECT_TRUE(files::readText(userUrlFile()).has_value());  // never rewritten or removed
}

TEST_F(WebAccess, UserAddressThatIsNoWebAddressIsNeverFetched) {
  // The loader stores any text, even one that is no web address; only the fetch refuses it,
  // sending no request.
  ASSERT_TRUE(files::writeText(userUrlFile(), "file:///etc/passwd"));
  prcLoadUserUrl();
  EXPECT_EQ(g.gUserDataUrl, "file:///etc/passwd");
  EXPECT_EQ(prcFetchUrlText(g.gUserDataUrl), "");
  EXPECT_TRUE(http->requests.empty());
}

}  // namespace
}  // namespace kz
