/*
 * Checks the reader of the draw-table page on made-up pages: which addresses are asked, the text
 * steps that turn a table into history text, the rule a history must meet, the row count with its
 * stop, and the verdict readDrawTablePage gives each page. The helpers build a table of rows,
 * newest first and ending with the check record, and wrap it in a page whose extra breaks stand
 * before the <P>. read tells the reader that draw 80 is the newest, so a page with 80 breaks is
 * complete.
 */
#include "data_window/draw_table_page.h"

#include <gtest/gtest.h>

#include "platform/endpoints.h"
#include "platform/text.h"

namespace kz::data_window {
namespace {

// Row i of a made-up table: six consecutive numbers starting at 1 + i % 38.
std::string record(int i) {
  // The leading comma gives the row the reader's form, with a comma before and after each number:
  // record(0) is ",01,02,03,04,05,06,".
  std::string r = ",";
  for (int k = 0; k < 6; ++k) {
    // The highest start is at i % 38 == 37, which gives 38 to 43, so a made-up row never holds 44
    // or a repeated number.
    const int n = 1 + i % 38 + k;
    // Zero-padding keeps every record at 19 characters, or 23 with a "<BR>", and the length cases
    // in Verdicts count on that.
    r += (n < 10 ? "0" : "") + std::to_string(n) + ",";
  }
  return r;
}

// `rows` records, newest first, each ended by `separator`; the oldest is the check record.
std::string table(int rows, std::string_view separator = "<BR>") {
  std::string t;
  // Counting down from rows - 1 puts the highest index first and stops before 0, because the check
  // record takes the oldest row's place; table(80) has 80 rows in all.
  for (int i = rows - 1; i >= 1; --i) t += record(i) + std::string(separator);
  // The check record gets its separator too, so every row ends with exactly one, the last row
  // included.
  return t + std::string(DrawTableCheckRecord) + std::string(separator);
}

// A page around a table; `extraBreaks` line breaks stand before it, outside the table.
std::string page(std::string_view table, int extraBreaks = 0) {
  // The page's own lines end in CR LF and lie outside <P>...</P>, so only the table is cut out;
  // the extra breaks are counted as rows but are not part of the table.
  return "<HTML>\r\n<H1>ロト6 当せん番号一覧</H1>\r\n" + text::repeat("<BR>", static_cast<std::size_t>(extraBreaks)) +
         "<P>" + std::string(table) + "</P>\r\n</HTML>\r\n";
}

// Only the first occurrence is replaced, so a case changes one row or one tag of the page.
std::string replaced(std::string s, std::string_view what, std::string_view with) {
  s.replace(s.find(what), what.size(), with);
  return s;
}

// The newest draw the reader is told of. A page is complete when its break count equals this
// number.
constexpr long kExpected = 80;

// An empty WalkControl neither pumps nor asks for a stop, so this reading is never stopped.
PageReading read(std::string_view p, const WalkControl& walk = {}) {
  return readDrawTablePage(p, [] { return kExpected; }, walk);
}

TEST(DrawTableAddresses, TheUserAddressAloneOrTheThreeServers) {
  const struct {
    const char* url;
    bool own;
  } cases[] = {
      {"http://", false},
      {"", false},
      {"http://localhost/loto6", false},   // no "."
      {"http://a.jp", false},              // 11 characters
      {"http://ab.jp", true},              // 12 characters with a "."
      {"https://x.y", false},
      {"ftp://my.example/loto6.html", true},  // the rule does not look at the scheme
  };
  for (const auto& c : cases) EXPECT_EQ(usesOwnAddress(c.url), c.own) << c.url;

  // The data server keeps its table under /loto6/sogo.html and the mirrors keep theirs directly
  // under /sogo.html; they are asked in this order.
  endpoints::setDataServer("http://data.test");
  endpoints::setMirror1("http://m1.test");
  endpoints::setMirror2("http://m2.test");
  EXPECT_EQ(drawTableAddresses("http://"),
            (std::vector<std::string>{"http://data.test/loto6/sogo.html", "http://m1.test/sogo.html",
                                      "http://m2.test/sogo.html"}));
  // An own address is asked as it stands, with no path added.
  EXPECT_EQ(drawTableAddresses("http://ab.jp"), std::vector<std::string>{"http://ab.jp"});
  // The endpoints are put back so that later tests reach the defaults.
  endpoints::resetAll();
}

TEST(DrawTablePage, TextSteps) {
  // Only the forms with a space before the slash become "<BR>", whatever their case; "<Br>" and
  // "<BR/>" pass through unchanged.
  EXPECT_EQ(withPlainBreaks("a<BR />b<br />c<Br>d<BR/>"), "a<BR>b<BR>c<Br>d<BR/>");

  // A one-digit field between commas gains a leading zero. Two-digit fields and non-number fields
  // such as "<BR>" are left alone, and the numbers after them are still widened.
  const struct {
    const char* in;
    const char* out;
  } widen[] = {
      {",7,12,3,41,5,9,", ",07,12,03,41,05,09,"},
      {",1,2,3,4,5,6,", ",01,02,03,04,05,06,"},
      {",9,8,7,6,5,4,", ",09,08,07,06,05,04,"},
      {",10,20,30,01,", ",10,20,30,01,"},
      {",1,<BR>,2,", ",01,<BR>,02,"},
  };
  for (const auto& c : widen) EXPECT_EQ(withTwoDigitNumbers(c.in), c.out) << c.in;

  // Each break becomes CR LF, whatever its letter case. A run of trailing breaks ends as a single
  // CR LF, while breaks inside the table each stay a line.
  const struct {
    const char* table;
    const char* history;
  } histories[] = {
      {"a<BR>b<BR>", "a\r\nb\r\n"},
      {"a<BR>b<BR><BR><BR>", "a\r\nb\r\n"},  // trailing breaks cut to one
      {"a<BR>b", "a\r\nb"},                  // none added
      {"a<br />b<Br>", "a\r\nb\r\n"},
      {"a<BR><BR>b", "a\r\n\r\nb"},          // inside the table they stay
      {"", ""},
  };
  for (const auto& c : histories) EXPECT_EQ(historyTextFromTable(c.table), c.history) << c.table;
}

// A history passes when it is not empty and its lines, split on CR LF only, are each 19 characters
// with no blank line; one closing CR LF is allowed, while rows holding 00, 44 or a repeated number
// fail.
TEST(DrawTablePage, AcceptableHistoryIsWhatTheReaderTakes) {
  const std::string a = ",01,02,03,04,05,06,", b = ",07,12,20,23,27,29,";
  const struct {
    std::string history;
    bool ok;
  } cases[] = {
      {a + "\r\n" + b + "\r\n", true},
      {a + "\r\n" + b, true},
      {a, true},
      {a + "\r\n" + b + "\r\n\r\n", false},  // a trailing blank line
      {a + "\r\n\r\n" + b, false},
      {"\r\n" + a, false},
      {"", false},
      {a + "\n" + b, false},                    // a lone LF stays inside the line
      {",01,02,03,04,05,6,", false},            // 18 characters
      {",01,02,03,04,05,06,7", false},          // 20
      {",00,02,03,04,05,06,", false},
      {",01,02,03,04,05,44,", false},
      {",01,02,03,04,05,01,", false},           // the first and the sixth alike
  };
  for (const auto& c : cases) EXPECT_EQ(isAcceptableHistory(c.history), c.ok) << c.history;
}

TEST(DrawTablePage, RowsAreCountedInAnyCaseAndTheCountCanBeStopped) {
  // Only the exact four-character break is counted: any letter case passes, and so do full-width
  // letters by the system's comparison, while "<BR />" counts as none.
  EXPECT_EQ(countRows("<BR><br><Br>x<bR>", {}), 4);
  EXPECT_EQ(countRows("<ＢＲ>", {}), 1);  // the system's comparison: full-width letters too
  EXPECT_EQ(countRows("<BR /><P>", {}), 0);

  int pumps = 0;
  // The pump and the stop check come with each counted break. The third pump turns the stop on, so
  // the count ends at 3 of the 10 breaks.
  EXPECT_EQ(countRows(text::repeat("<BR>", 10), {[&] { ++pumps; }, [&] { return pumps == 3; }}), 3);
  EXPECT_EQ(pumps, 3);
}

TEST(DrawTablePage, Verdicts) {
  const std::string full = table(kExpected);
  // This is what the reader gives back for that page, with the two one-digit numbers widened to 02
  // and 04.
  const std::string widened = withTwoDigitNumbers(replaced(full, ",10,11,12,13,14,15,", ",10,11,2,13,4,15,"));
  // 74 rows of 23 characters are 1702; each one-digit number takes one off.
  const std::string exact = replaced(table(74), ",02,03,04,05,06,07,", ",2,3,04,05,06,07,");
  const std::string oneShort = replaced(exact, ",05,06,07,08,09,10,", ",05,06,07,08,9,10,");
  // Six extra breaks before the <P> make 74 + 6 = 80 rows, so the row count passes and only the
  // table's length decides: 1700 characters are accepted and 1699 give ShortTable.
  ASSERT_EQ(text::len(oneShort), 1699u);
  ASSERT_EQ(text::len(exact), 1700u);

  const struct {
    const char* what;
    std::string page;
    PageVerdict verdict;
    // Rejected pages keep these defaults: not complete, and no table given back.
    bool complete = false;
    std::string table = {};
  } cases[] = {
      {"as many rows as expected", page(full), PageVerdict::Accepted, true, full},
      {"one row more", page(table(kExpected + 1)), PageVerdict::Accepted, false, table(kExpected + 1)},
      {"one row fewer", page(table(kExpected - 1)), PageVerdict::TooFewRows},
      {"rows outside the table count", page(table(kExpected - 2), 2), PageVerdict::Accepted, true,
       table(kExpected - 2)},
      {"no check record", page(replaced(full, DrawTableCheckRecord, ",02,08,10,13,27,31,")),
       PageVerdict::NotADrawTable},
      {"empty answer", "", PageVerdict::NotADrawTable},
      {"lower-case <br />", page(table(kExpected, "<br />")), PageVerdict::Accepted, true, full},
      {"lower-case <br>", page(table(kExpected, "<br>")), PageVerdict::Accepted, true, table(kExpected, "<br>")},
      {"lower-case <p>", replaced(page(full), "<P>", "<p>"), PageVerdict::NoTable},
      {"no </P>", replaced(page(full), "</P>", ""), PageVerdict::NoTable},
      {"</P> before <P>", "</P>" + replaced(page(full), "</P>", ""), PageVerdict::ReversedTable},
      {"1699 characters", page(oneShort, 6), PageVerdict::ShortTable},
      {"1700 characters", page(exact, 6), PageVerdict::Accepted, true, withTwoDigitNumbers(exact)},
      {"one-digit numbers widened", page(replaced(full, ",10,11,12,13,14,15,", ",10,11,2,13,4,15,")),
       PageVerdict::Accepted, true, widened},
      {"ends in two breaks", page(full + "<BR>"), PageVerdict::Accepted, false, full + "<BR>"},
      {"last row without a break", page(full.substr(0, full.size() - 4), 1), PageVerdict::Accepted, true,
       full.substr(0, full.size() - 4)},
      {"a number 44", page(replaced(full, ",10,11,12,13,14,15,", ",10,11,12,13,14,44,")), PageVerdict::BadRecords},
      {"a repeated number", page(replaced(full, ",10,11,12,13,14,15,", ",10,11,12,13,14,10,")),
       PageVerdict::BadRecords},
      {"an empty row", page(replaced(full, "<BR>", "<BR><BR>")), PageVerdict::BadRecords},
      {"a line break inside the table", page(replaced(full, "<BR>", "<BR>\r\n")), PageVerdict::BadRecords},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // complete holds only when the break count equals 80. One row more, or a doubled closing
    // break, is accepted but not complete. 78 rows plus 2 outside breaks, or 79 rows plus 1, are
    // complete.
    const PageReading r = read(c.page);
    EXPECT_EQ(r.verdict, c.verdict);
    EXPECT_EQ(r.complete, c.complete);
    // The table given back has "<br />" made plain and one-digit numbers widened; other case forms
    // of the break are kept as found, and a lower-case <p> finds no table.
    EXPECT_EQ(r.table, c.table);
  }
}

TEST(DrawTablePage, AStopEndsTheReadingWhereverItComes) {
  const std::string p = page(table(kExpected));
  bool stop = false;
  int asked = 0;
  int pumps = 0;
  // The fifth pump turns the stop on early in the row count, before the reader asks for the newest
  // draw.
  const WalkControl walk{[&] { stop = ++pumps == 5; }, [&] { return stop; }};
  EXPECT_EQ(readDrawTablePage(p, [&] { return ++asked, kExpected; }, walk).verdict, PageVerdict::Stopped);
  EXPECT_EQ(asked, 0) << "a count cut short is never compared";

  // A stop that comes while the newest draw is worked out is seen once the table is cut out.
  stop = false;
  // This start is so far below 5 that the pumps never turn the stop on. Only the newest-draw
  // callback sets it, and the reader still answers Stopped.
  pumps = -1000;
  EXPECT_EQ(readDrawTablePage(p, [&] { return stop = true, kExpected; }, walk).verdict, PageVerdict::Stopped);
}

}  // namespace
}  // namespace kz::data_window
