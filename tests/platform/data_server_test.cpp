/*
 * Tests the draw schedule, the draw book and the local HTTP servers that stand in for the
 * program's remote sites. The first tests check which draws count as published at a given time,
 * and how the bundled history is extended with generated draws. They then check how those draws
 * are written as table pages in each style, and the notice shown when sample draws are served. The
 * fixture tests start a DataServer in SetUp and query it through a curl client, covering pages,
 * statuses, Date headers, request counts and take-down. Tests that read draws share one loaded
 * book, through bundledDraws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "data_server.h"
#include "draw_book.h"
#include "platform/endpoints.h"
#include "platform/services.h"
#include "platform/text.h"

#ifndef KZ_TEST_DATA_DIR
// Used only when the build gives no data directory; the path is then relative to the working
// directory the tests run in.
#define KZ_TEST_DATA_DIR "data"
#endif

namespace kz::tools {
namespace {

// Callers pass only valid dates, because the optional from fromParts is dereferenced without a
// check.
DateTime at(int y, int m, int d, int hh = 0, int nn = 0) { return *DateTime::fromParts(y, m, d, hh, nn); }

const DrawBook& bundledDraws() {
  // A function-local static, so the CSV is read once on first use and the same book is shared by
  // every test. A load failure throws with the loader's message, so tests fail instead of running
  // on an empty book.
  static const DrawBook book = [] {
    std::string error;
    auto loaded = DrawBook::load(std::string(KZ_TEST_DATA_DIR) + "/loto6-draws.csv", &error);
    if (!loaded) throw std::runtime_error(error);
    return std::move(*loaded);
  }();
  return book;
}

int countOf(const std::string& text, const std::string& what) {
  int n = 0;
  // Searching resumes after each match, so matches never overlap: "<BR><BR>" holds "<BR>" twice.
  for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + what.size())) ++n;
  return n;
}

// The cases show the count rising from 1151 to 1152 at 13:06 on Tuesday 2017/02/28, and to 1153 at
// 13:06 on Friday 03/03. A Monday or Thursday draw counts only from 13:06 the next day. Any
// earlier time, even 2010, still gives 1151.
TEST(DrawSchedule, PublishedCountFollowsTheResultTimes) {
  const struct {
    DateTime now;
    int expected;
  } cases[] = {
      {at(2017, 2, 25, 23, 59), 1151},
      {at(2010, 1, 1), 1151},
      {at(2017, 2, 28, 13, 5), 1151},   // Tuesday before 13:06
      {at(2017, 2, 28, 13, 6), 1152},   // Monday's draw is out
      {at(2017, 3, 1, 0, 0), 1152},
      {at(2017, 3, 2, 23, 0), 1152},    // Thursday's own draw does not count
      {at(2017, 3, 3, 13, 5), 1152},
      {at(2017, 3, 3, 13, 6), 1153},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(publishedDrawCount(c.now), c.expected) << dt::format(c.now, "yyyy/mm/dd hh:nn");
  }
  // 2024/12/30 was a Monday draw; on Tuesday 12/31 it is not counted, from 01/01 on it is.
  const int before = publishedDrawCount(at(2024, 12, 30, 23, 0));
  EXPECT_EQ(publishedDrawCount(at(2024, 12, 31, 14, 0)), before);
  EXPECT_EQ(publishedDrawCount(at(2025, 1, 1, 0, 0)), before + 1);
}

TEST(DrawSchedule, AgreesWithEveryBundledDraw) {
  // Each real draw after the base falls on a draw day and is the newest one published
  // two days later, so served tables line up with the bundled history.
  for (const Draw& d : bundledDraws().real()) {
    // Draws up to 1151 are at or before the schedule's base count and are not checked.
    if (d.number <= 1151) continue;
    ASSERT_TRUE(isDrawDay(d.date)) << d.number;
    // The draw date plus two days is midnight two days on. That is after the 13:06 release of that
    // draw and before the next draw's release, so the count there must equal this draw's number.
    ASSERT_EQ(publishedDrawCount(d.date.addDays(2)), d.number) << d.number;
  }
}

TEST(DrawBook, LoadsTheBundledDraws) {
  const auto& book = bundledDraws();
  // These values pin the bundled CSV, so updating the data file means updating them.
  ASSERT_EQ(book.realCount(), 2037);
  EXPECT_EQ(drawRecord(book.real().front()), ",02,08,10,13,27,30,");
  EXPECT_EQ(drawRecord(book.real().back()), ",07,12,20,23,27,29,");
  EXPECT_EQ(dt::format(book.real().back().date, "yyyy/mm/dd"), "2025/09/25");
}

TEST(DrawBook, GeneratedDrawsAreValidDeterministicAndOnDrawDays) {
  const auto& book = bundledDraws();
  // Asking for more draws than are real extends the list with 400 generated ones.
  const auto draws = book.upTo(book.realCount() + 400);
  ASSERT_EQ(draws.size(), static_cast<std::size_t>(book.realCount() + 400));
  std::set<std::string> distinct;
  for (std::size_t i = book.real().size(); i < draws.size(); ++i) {
    const Draw& d = draws[i];
    EXPECT_TRUE(d.generated);
    // Generated draws continue the 1-based numbering, so index i holds draw i + 1.
    EXPECT_EQ(d.number, static_cast<int>(i) + 1);
    EXPECT_TRUE(isDrawDay(d.date)) << d.number;
    EXPECT_LT(draws[i - 1].date, d.date);
    EXPECT_TRUE(std::is_sorted(d.numbers.begin(), d.numbers.end()));
    // With the numbers sorted, having no equal neighbours means all six differ.
    EXPECT_EQ(std::adjacent_find(d.numbers.begin(), d.numbers.end()), d.numbers.end());
    EXPECT_GE(d.numbers.front(), 1);
    EXPECT_LE(d.numbers.back(), 43);
    EXPECT_GE(d.bonus, 1);
    EXPECT_LE(d.bonus, 43);
    EXPECT_EQ(std::count(d.numbers.begin(), d.numbers.end(), d.bonus), 0);
    // Rebuilding from number and date alone gives the same record, so generation depends on
    // nothing else.
    EXPECT_EQ(drawRecord(d), drawRecord(generatedDraw(d.number, d.date)));
    distinct.insert(drawRecord(d));
  }
  // More than 390 distinct records out of 400 shows the generator does not keep repeating itself.
  EXPECT_GT(distinct.size(), 390u);
  // The first generated draw is on the Monday after the last real Thursday draw.
  EXPECT_EQ(dt::format(draws[book.real().size()].date, "yyyy/mm/dd"), "2025/09/29");
  // Generated draws are published on the same schedule as real ones.
  EXPECT_EQ(publishedDrawCount(draws.back().date.addDays(2)), draws.back().number);
}

TEST(DrawBook, TablePageHoldsOneRowPerDrawNewestFirst) {
  const auto& book = bundledDraws();
  // Counts below, at and above the real count cover tables of real draws only and tables that mix
  // in generated draws.
  for (int count : {1500, book.realCount(), book.realCount() + 3}) {
    const std::string page = book.tablePage(count);
    EXPECT_EQ(countOf(page, "<BR>"), count);
    const auto open = page.find("<P>"), close = page.find("</P>");
    ASSERT_NE(open, std::string::npos);
    ASSERT_NE(close, std::string::npos);
    ASSERT_LT(open, close);
    const std::string body = page.substr(open + 3, close - open - 3);
    EXPECT_GT(body.size(), 1699u);
    const auto rows = text::split(body, "<BR>");
    // Every row ends with the separator, so splitting gives one empty piece after the count rows.
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(count) + 1);
    EXPECT_EQ(rows.back(), "");  // every row ends with "<BR>"
    const auto draws = book.upTo(count);
    // Rows run newest first: the first row is the last draw from upTo, and row count - 1 is draw
    // 1.
    EXPECT_EQ(rows.front(), drawRecord(draws.back()));
    EXPECT_EQ(rows[count - 1], ",02,08,10,13,27,30,");
    // Six two-digit numbers plus seven commas make 12 + 7 = 19 characters per row.
    for (int i = 0; i < count; ++i) ASSERT_EQ(rows[i].size(), 19u) << i;
    EXPECT_TRUE(text::toCp932(page)) << "the page must be servable in CP932";
  }
}

// The text between the first "<P>" and "</P>" (either case).
std::string bodyOf(const std::string& page) {
  // Tags are found in an upper-cased copy so lower-case tags match too. The body is then cut from
  // the original page, keeping its case.
  const std::string upper = text::toUpper(page);
  const auto open = upper.find("<P>"), close = upper.find("</P>");
  // Returns a marker text instead of cutting, so a page without a proper body fails the comparison
  // rather than throwing from substr.
  if (open == std::string::npos || close == std::string::npos || close < open) return "(no body)";
  return page.substr(open + 3, close - open - 3);
}

TEST(DrawBook, TableStylesChangeOnlyWhatTheyName) {
  const auto& book = bundledDraws();
  constexpr const char* kCheck = ",02,08,10,13,27,30,";  // draw 1
  const std::string plain = book.tablePage(3);
  ASSERT_EQ(bodyOf(plain), ",01,05,15,31,36,38,<BR>,01,09,16,20,21,43,<BR>,02,08,10,13,27,30,<BR>");
  // oneDigit drops leading zeros from every row except draw 1. checkRecord = false writes draw 1
  // in descending order, and oneDigit then applies to it too. bodyLength pads or cuts the body:
  // the plain body is 3 × 23 = 69 characters, so 72 adds three spaces and 30 cuts inside the
  // second row.
  const struct {
    TableStyle style;
    const char* body;
  } cases[] = {
      {{.oneDigit = true}, ",1,5,15,31,36,38,<BR>,1,9,16,20,21,43,<BR>,02,08,10,13,27,30,<BR>"},
      {{.checkRecord = false}, ",01,05,15,31,36,38,<BR>,01,09,16,20,21,43,<BR>,30,27,13,10,08,02,<BR>"},
      {{.oneDigit = true, .checkRecord = false}, ",1,5,15,31,36,38,<BR>,1,9,16,20,21,43,<BR>,30,27,13,10,8,2,<BR>"},
      {{.rowEnd = "<br />"}, ",01,05,15,31,36,38,<br />,01,09,16,20,21,43,<br />,02,08,10,13,27,30,<br />"},
      {{.lowerTags = true}, ",01,05,15,31,36,38,<br>,01,09,16,20,21,43,<br>,02,08,10,13,27,30,<br>"},
      {{.bodyLength = 72}, ",01,05,15,31,36,38,<BR>,01,09,16,20,21,43,<BR>,02,08,10,13,27,30,<BR>   "},
      {{.bodyLength = 30}, ",01,05,15,31,36,38,<BR>,01,09,"},
  };
  for (const auto& c : cases) {
    const std::string page = book.tablePage(3, c.style);
    EXPECT_EQ(bodyOf(page), c.body);
    // The check record must occur in the page exactly when the expected body holds it, so no other
    // part of the page may contain it.
    EXPECT_EQ(page.find(kCheck) != std::string::npos, std::string(c.body).find(kCheck) != std::string::npos)
        << "the check record appears only in the table";
    // Outside the body the page is the plain one (in lower case for lower-case tags).
    const std::string rest = page.substr(0, page.find(c.body)) + page.substr(page.find(c.body) + strlen(c.body));
    const std::string plainRest = plain.substr(0, plain.find("<P>") + 3) + plain.substr(plain.find("</P>"));
    // Lower-case tags also lower-case the page outside the body. The text between tags stays, and
    // no ASCII capital may remain.
    if (c.style.lowerTags) {
      EXPECT_NE(rest.find("<p></p>"), std::string::npos);
      EXPECT_NE(rest.find("<meta http-equiv=\"content-type\""), std::string::npos);
      EXPECT_NE(rest.find("<title>ロト6 当せん番号一覧</title>"), std::string::npos) << "text between tags kept";
      EXPECT_EQ(rest.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << rest;
    } else {
      EXPECT_EQ(rest, plainRest);
    }
  }
}

TEST(DrawBook, NoticeSaysWhenSampleDrawsAreServed) {
  const auto& book = bundledDraws();
  // Serving exactly the real draws adds no notice lines. One more draw makes the notice name the
  // first generated draw, 2038, and its date.
  const std::string real = noticePage(book, book.realCount());
  EXPECT_EQ(real.find("Kazusoraお知らせ："), std::string::npos);
  EXPECT_EQ(real.find("Urgency stop："), std::string::npos);
  const std::string sample = noticePage(book, book.realCount() + 1);
  EXPECT_NE(sample.find("Kazusoraお知らせ："), std::string::npos);
  EXPECT_NE(sample.find("第2038回（2025/09/29）以降"), std::string::npos);
  EXPECT_NE(sample.find("サンプル"), std::string::npos);
}

TEST(HttpDate, WritesGreenwichTimeOfAJapanTime) {
  // Japan time is nine hours ahead of GMT, so 13:00 becomes 04:00, and 2025/01/01 08:59:59 falls
  // back into 2024.
  EXPECT_EQ(httpDate(at(2025, 9, 25, 13, 0)), "Thu, 25 Sep 2025 04:00:00 GMT");
  EXPECT_EQ(httpDate(*DateTime::fromParts(2025, 1, 1, 8, 59, 59)), "Tue, 31 Dec 2024 23:59:59 GMT");
  // The program reads it back to the same Japan time.
  const auto back = dt::parseHttpDate(httpDate(at(2024, 1, 10, 14, 0)));
  ASSERT_TRUE(back);
  // The parsed value is in GMT, so adding nine hours restores the Japan time.
  EXPECT_EQ(back->addSeconds(9 * 3600), at(2024, 1, 10, 14, 0));
}

class DataServerTest : public ::testing::Test {
 protected:
  // Each test gets a freshly started server; if it cannot start, the assertion ends the test
  // before any request.
  void SetUp() override { ASSERT_TRUE(server.start()); }
  HttpResult get(const std::string& path) { return http->get(server.baseUrl() + path, 5000); }
  DataServer server;
  std::shared_ptr<Http> http = makeCurlHttp();
};

TEST_F(DataServerTest, StatusKeepsThePageTextAndCountsRequests) {
  ASSERT_TRUE(server.setPage("/memocopy/", "お知らせ"));
  // Setting a status keeps the page text, so a 500 is served with the page body.
  server.setStatus("/memocopy/", 500);
  auto r = get("/memocopy/");
  EXPECT_EQ(r.status, 500);
  EXPECT_EQ(r.text, "お知らせ");
  // A path with a status but no page still gets a body that mentions the code.
  server.setStatus("/gone", 404);
  r = get("/gone");
  EXPECT_EQ(r.status, 404);
  EXPECT_NE(r.text.find("404"), std::string::npos);
  // Counts are kept per path, and a path never requested reads 0.
  EXPECT_EQ(server.requestCount("/memocopy/"), 1);
  EXPECT_EQ(server.requestCount("/gone"), 1);
  EXPECT_EQ(server.requestCount("/other"), 0);
  server.resetRequestCounts();
  EXPECT_EQ(server.requestCount("/gone"), 0);
}

TEST_F(DataServerTest, RefusesTextsCp932CannotHold) {
  ASSERT_TRUE(server.setPage("/", "before"));
  // The snowman has no CP932 form, so setPage refuses it and the earlier page stays.
  EXPECT_FALSE(server.setPage("/", "snow \u2603"));
  EXPECT_EQ(get("/").text, "before");
}

TEST_F(DataServerTest, DateComesFromTheCallbackPerRequest) {
  DateTime clock = at(2024, 1, 10, 14, 0);
  // The callback captures clock by reference and runs on each request, so moving clock changes the
  // next Date header.
  server.setDateSource([&] { return std::optional<std::string>(httpDate(clock)); });
  server.setPage("/", "root");
  EXPECT_EQ(get("/").dateHeader, std::optional<std::string>("Wed, 10 Jan 2024 05:00:00 GMT"));
  clock = clock.addSeconds(60);
  EXPECT_EQ(get("/").dateHeader, std::optional<std::string>("Wed, 10 Jan 2024 05:01:00 GMT"));
  // The default is the real time now.
  server.setDateNow();
  const auto now = get("/").dateHeader;
  ASSERT_TRUE(now);
  const auto parsed = dt::parseHttpDate(*now);
  ASSERT_TRUE(parsed);
  // After conversion back to Japan time, the header must be within five seconds of the system
  // clock.
  EXPECT_LE(std::llabs(parsed->addSeconds(9 * 3600).secs - makeSystemClock()->now().secs), 5);
}

TEST_F(DataServerTest, TakeDownAndBringUpKeepThePort) {
  server.setPage("/", "root");
  const int port = server.port();
  // While down the server does not answer; bringUp rebinds the same port and still serves the
  // earlier pages.
  server.takeDown();
  EXPECT_FALSE(server.isUp());
  EXPECT_FALSE(get("/").answered);
  ASSERT_TRUE(server.bringUp());
  EXPECT_EQ(server.port(), port);
  EXPECT_EQ(get("/").text, "root");
}

TEST_F(DataServerTest, DataServerSiteFollowsTheClock) {
  // Copies the shared book into a shared_ptr, which the serving functions take.
  auto book = std::make_shared<const DrawBook>(bundledDraws());
  DateTime clock = at(2024, 1, 10, 14, 0);
  // The clock lambda reads clock by reference, so the later assignment changes what the site
  // serves.
  serveDataServerSite(server, book, [&] { return clock; });
  auto table = get("/loto6/sogo.html");
  ASSERT_TRUE(table.answered);
  EXPECT_EQ(countOf(table.text, "<BR>"), publishedDrawCount(clock));
  EXPECT_EQ(get("/").dateHeader, std::optional<std::string>("Wed, 10 Jan 2024 05:00:00 GMT"));
  EXPECT_EQ(get("/memocopy/").text.find("Kazusoraお知らせ："), std::string::npos);
  EXPECT_NE(get("/loto6/shiyouhou.html").text.find("使用法"), std::string::npos);

  // This date is past the last real draw, so the table includes generated draws and the notice
  // appears.
  clock = at(2026, 12, 12, 12, 0);
  table = get("/loto6/sogo.html");
  EXPECT_EQ(countOf(table.text, "<BR>"), publishedDrawCount(clock));
  EXPECT_GT(publishedDrawCount(clock), book->realCount());
  EXPECT_NE(get("/memocopy/").text.find("Kazusoraお知らせ："), std::string::npos);
}

TEST_F(DataServerTest, ServedTablesFollowTheClockOrKeepTheirCount) {
  auto book = std::make_shared<const DrawBook>(bundledDraws());
  DateTime clock = at(2024, 1, 10, 14, 0);
  const JapanNow now = [&] { return clock; };
  const int published = publishedDrawCount(clock);
  // With no fixed count, the second value is added to the published count: -1 serves one row
  // fewer. An offset of -100000 gives zero rows, not a negative count.
  serveTable(server, "/short", book, now, {std::nullopt, -1}, {.rowEnd = "<br>"});
  serveTable(server, "/fixed", book, now, {.count = 5});
  serveTable(server, "/none", book, now, {std::nullopt, -100000});
  EXPECT_EQ(countOf(get("/short").text, "<br>"), published - 1);
  EXPECT_EQ(countOf(get("/fixed").text, "<BR>"), 5);
  EXPECT_EQ(countOf(get("/none").text, "<BR>"), 0);
  // 2024/01/12 is a Friday, so at 13:06 Thursday's draw counts and /short grows by one row; /fixed
  // stays at 5.
  clock = at(2024, 1, 12, 13, 6);  // Thursday's draw is out
  EXPECT_EQ(countOf(get("/short").text, "<br>"), published);
  EXPECT_EQ(countOf(get("/fixed").text, "<BR>"), 5);
  EXPECT_EQ(server.requestCount("/short"), 2);
}

TEST(LoopbackServers, PointTheProgramsAddressesAtThemselves) {
  // While LoopbackServers is alive the endpoint functions return its servers' addresses, and after
  // it is destroyed they return the earlier ones.
  const std::string before = endpoints::portal();
  {
    LoopbackServers servers;
    ASSERT_TRUE(servers.start());
    EXPECT_EQ(endpoints::dataServer(), servers.dataServer.baseUrl());
    EXPECT_EQ(endpoints::portal(), servers.portal.baseUrl());
    EXPECT_EQ(endpoints::mirror2(), servers.mirror(2).baseUrl());
    servers.mirror1.setPage("/sogo.html", "mirror one");
    EXPECT_EQ(makeCurlHttp()->get(endpoints::mirror1() + "/sogo.html", 5000).text, "mirror one");
  }
  EXPECT_EQ(endpoints::portal(), before);
}

TEST(DataServer, PortInUseIsReported) {
  DataServer first, second;
  ASSERT_TRUE(first.start());
  // The second server cannot bind a port the first one holds, so start returns false.
  EXPECT_FALSE(second.start(first.port()));
}

}  // namespace
}  // namespace kz::tools
