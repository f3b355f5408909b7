/*
 * Produces the draw history that the loopback servers publish and the HTML pages built from it.
 * load reads and checks the real draws from a CSV. upTo extends them past the last real draw with
 * generatedDraw, whose numbers depend only on the draw number and whose dates follow isDrawDay.
 * publishedDrawCount turns a Japan time into the number of draws out, and the serve functions
 * register page sources that call it with the injected clock at each request. The tables and the
 * notice page therefore move with that clock.
 */
#include "draw_book.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/numbers.h"
#include "platform/text.h"

namespace kz::tools {
namespace {

constexpr int kMonday = 2;
constexpr int kTuesday = 3;
constexpr int kThursday = 5;
constexpr int kFriday = 6;
constexpr int kBaseCount = 1151;
constexpr int kPublishedFromMinute = 13 * 60 + 6;

// The year-end and new-year days hold no draw in any year; the three-day gap in one January is the
// only case tied to a year.
bool isNoDrawDate(DateTime d) {
  const int y = d.year(), m = d.month(), day = d.day();
  if ((m == 12 && day == 31) || (m == 1 && day <= 3)) return true;
  return y == 2020 && m == 1 && day >= 4 && day <= 6;
}

bool isDrawWeekday(DateTime d) { return d.weekday() == kMonday || d.weekday() == kThursday; }

// Starts from the day after d, so d itself is never returned, even when it is a draw day.
DateTime nextDrawDayAfter(DateTime d) {
  do d = d.addDays(1);
  while (!isDrawDay(d));
  return d;
}

// Scrambles all 64 bits of its input and gives the same output for the same input, which keeps
// generated draws repeatable.
std::uint64_t mix(std::uint64_t z) {
  z += 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::string two(int n) { return num::zeroPad(n, 2); }

std::string ymd(DateTime d) { return dt::format(d, "yyyy/mm/dd"); }

}  // namespace

bool isDrawDay(DateTime date) { return isDrawWeekday(date) && !isNoDrawDate(date); }

int publishedDrawCount(DateTime now) {
  const DateTime today = now.datePart();
  DateTime d = *DateTime::fromParts(2017, 2, 25);
  int count = kBaseCount;
  // Every draw day up to the day before yesterday is out; yesterday's from 13:06 today,
  // unless today is itself a day without a draw.
  for (d = d.addDays(1); DateTime::diffDays(d, today) >= 2; d = d.addDays(1))
    if (isDrawDay(d)) ++count;
  const DateTime yesterday = today.addDays(-1);
  const int w = today.weekday();
  // On a Tuesday at 13:05 Monday's draw is not yet counted; at 13:06 it is. If that Tuesday is a
  // no-draw day, the loop counts Monday's draw from Wednesday on. The check against the base date
  // keeps a draw already inside kBaseCount from being counted twice.
  if (yesterday > *DateTime::fromParts(2017, 2, 25) && isDrawDay(yesterday) &&
      (w == kTuesday || w == kFriday) && !isNoDrawDate(today) &&
      now.hour() * 60 + now.minute() >= kPublishedFromMinute)
    ++count;
  return count;
}

Draw generatedDraw(int number, DateTime date) {
  // The seed depends only on number, so the same draw number gives the same numbers whatever date
  // is passed.
  std::uint64_t state = mix(static_cast<std::uint64_t>(number) * 0x2545F4914F6CDD1Dull);
  std::array<int, 43> pool{};
  for (int i = 0; i < 43; ++i) pool[i] = i + 1;
  // A partial Fisher-Yates shuffle: the first seven are the six numbers and the bonus.
  for (int i = 0; i < 7; ++i) {
    state = mix(state);
    // j is picked from i to 42, the positions not yet fixed, so the seven values are distinct and
    // the bonus pool[6] is never among the six.
    const int j = i + static_cast<int>(state % static_cast<std::uint64_t>(43 - i));
    std::swap(pool[i], pool[j]);
  }
  Draw d;
  d.number = number;
  d.date = date;
  std::copy(pool.begin(), pool.begin() + 6, d.numbers.begin());
  std::sort(d.numbers.begin(), d.numbers.end());
  d.bonus = pool[6];
  d.generated = true;
  return d;
}

namespace {

// Writes a comma before and after every number. With two-digit padding a row is 19 characters,
// which tablePage reserves per row.
std::string rowOf(const Draw& d, bool oneDigit, bool descending) {
  std::string s = ",";
  auto put = [&](int n) { s += (oneDigit ? std::to_string(n) : two(n)) + ","; };
  if (descending)
    std::for_each(d.numbers.rbegin(), d.numbers.rend(), put);
  else
    std::for_each(d.numbers.begin(), d.numbers.end(), put);
  return s;
}

// Letters inside "<...>" in lower case; the text between tags as it is.
std::string withLowerCaseTags(std::string page) {
  bool inTag = false;
  for (char& c : page) {
    if (c == '<') inTag = true;
    else if (c == '>') inTag = false;
    else if (inTag && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return page;
}

}  // namespace

std::string drawRecord(const Draw& d) { return rowOf(d, false, false); }

DrawBook::DrawBook(std::vector<Draw> real) : real_(std::move(real)) {}

std::optional<DrawBook> DrawBook::load(const std::string& csvPath, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<DrawBook> {
    if (error) *error = csvPath + ": " + why;
    return std::nullopt;
  };
  std::ifstream in(csvPath, std::ios::binary);
  if (!in) return fail("cannot be read");
  std::vector<Draw> draws;
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The first line is skipped as the header whatever it holds, even when empty.
    if (line.empty() || lineNo == 1) continue;  // the header line
    std::vector<std::string> f;
    std::stringstream ss(line);
    for (std::string part; std::getline(ss, part, ',');) f.push_back(part);
    // A line needs exactly nine fields and a valid date before any number is read, so f[8] exists
    // below.
    const auto date = f.size() == 9 ? dt::parse(f[1], "yyyy/mm/dd") : std::nullopt;
    if (!date) return fail("line " + std::to_string(lineNo) + " is no draw");
    Draw d;
    d.number = static_cast<int>(num::val(f[0]));
    d.date = *date;
    for (int i = 0; i < 6; ++i) d.numbers[i] = static_cast<int>(num::val(f[2 + i]));
    d.bonus = static_cast<int>(num::val(f[8]));
    std::array<int, 6> sorted = d.numbers;
    std::sort(sorted.begin(), sorted.end());
    // Draw numbers must run 1, 2, 3 with no gap from the first data line, and the six numbers must
    // be distinct within 1..43. The sorted order is kept, so rows print ascending whatever order
    // the file had.
    const bool valid = d.number == static_cast<int>(draws.size()) + 1 && sorted.front() >= 1 &&
                       sorted.back() <= 43 &&
                       std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
    if (!valid) return fail("line " + std::to_string(lineNo) + " is no valid draw");
    d.numbers = sorted;
    draws.push_back(d);
  }
  if (draws.empty()) return fail("holds no draws");
  return DrawBook(std::move(draws));
}

// Real draws come first, cut to count when count is smaller. Each generated draw takes the next
// draw day after the one before, starting after the last real draw. For example, with 5 real draws
// and count 7, draws 6 and 7 fall on the first two draw days after draw 5.
std::vector<Draw> DrawBook::upTo(int count) const {
  std::vector<Draw> out;
  if (count <= 0) return out;
  out.reserve(static_cast<std::size_t>(count));
  const int realUsed = std::min(count, realCount());
  out.assign(real_.begin(), real_.begin() + realUsed);
  DateTime date = real_.empty() ? *DateTime::fromParts(2000, 10, 2) : real_.back().date;
  for (int n = realCount() + 1; n <= count; ++n) {
    date = nextDrawDayAfter(date);
    out.push_back(generatedDraw(n, date));
  }
  return out;
}

std::string DrawBook::tablePage(int count, const TableStyle& style) const {
  const auto draws = upTo(count);
  std::string rows;
  rows.reserve(draws.size() * (19 + style.rowEnd.size()));
  // Rows run newest first, so draw 1 is the last row before "</P>".
  for (auto it = draws.rbegin(); it != draws.rend(); ++it) {
    const bool check = it->number == 1;  // the check record, unless the style leaves it out
    // Under oneDigit, draw 1 stays two-digit while checkRecord is on. With checkRecord off it is
    // written descending, and also one-digit under oneDigit.
    rows += rowOf(*it, style.oneDigit && !(check && style.checkRecord), check && !style.checkRecord) + style.rowEnd;
  }
  // bodyLength applies to the rows alone, so "<P>", "</P>" and the headings stay whole.
  if (style.bodyLength >= 0) rows = text::fixedText(rows, static_cast<std::size_t>(style.bodyLength));
  std::string page =
      "<HTML>\r\n<HEAD>\r\n"
      "<META http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\r\n"
      "<TITLE>ロト6 当せん番号一覧</TITLE>\r\n</HEAD>\r\n<BODY>\r\n"
      "<H1>ロト6 当せん番号一覧</H1>\r\n";
  // The heading names the newest draw and its date; with count 0 it is left out and the paragraph
  // is empty.
  if (!draws.empty())
    page += "<H2>第" + std::to_string(draws.back().number) + "回（" + ymd(draws.back().date) +
            "）まで</H2>\r\n";
  page += "<P>" + rows + "</P>\r\n</BODY>\r\n</HTML>\r\n";
  // Lowering runs last over the whole page, so the META, H1 and H2 tags change too.
  return style.lowerTags ? withLowerCaseTags(std::move(page)) : page;
}

std::string rootPage() {
  return "<HTML>\r\n<HEAD><TITLE>Kazusora データサーバー</TITLE></HEAD>\r\n<BODY>\r\n"
         "<H1>Kazusora データサーバー</H1>\r\n"
         "<UL><LI><A href=\"/loto6/sogo.html\">ロト6 当せん番号一覧</A></LI>\r\n"
         "<LI><A href=\"/loto6/shiyouhou.html\">Kazusora 使用法</A></LI></UL>\r\n"
         "</BODY>\r\n</HTML>\r\n";
}

std::string helpPage() {
  return "<HTML>\r\n<HEAD><TITLE>Kazusora 使用法</TITLE></HEAD>\r\n<BODY>\r\n"
         "<H1>Kazusora 使用法</H1>\r\n"
         "<OL>\r\n"
         "<LI>メイン画面の「条件設定」でデータ数決定画面を開きます。</LI>\r\n"
         "<LI>データ数決定画面で使う過去データの範囲、曜日、乱数の元などを選び「次へ」を押します。</LI>\r\n"
         "<LI>総数決定画面で六つの数字の合計（総数）の決め方を選び「次へ」を押します。</LI>\r\n"
         "<LI>個数決定画面で奇数偶数、除外数字、間隔などの条件を設定し「次へ」を押します。</LI>\r\n"
         "<LI>メイン画面に戻ったら「予想」を押すと、すべての条件を満たす数字が表示されます。</LI>\r\n"
         "</OL>\r\n"
         "<P>当せん番号の一覧は火曜日と金曜日の13時過ぎに更新されます。"
         "12時58分から13時05分まではKazusoraを起動出来ません。</P>\r\n"
         "</BODY>\r\n</HTML>\r\n";
}

std::string noticePage(const DrawBook& book, int count) {
  std::string page = "Kazusora データサーバー（デモ）\r\n\r\n";
  // The notice appears only when count reaches past the real draws. It names the first generated
  // draw, the last entry of upTo(realCount + 1).
  if (count > book.realCount()) {
    const auto draws = book.upTo(book.realCount() + 1);
    const Draw& first = draws.back();
    page += "Kazusoraお知らせ：このサーバーはデモ用のデータサーバーです。<BR>第" +
            std::to_string(first.number) + "回（" + ymd(first.date) +
            "）以降の当せん番号は実際の抽せん結果ではなく、自動で作ったサンプルデータです。\r\n\r\n";
  }
  return page;
}

// The Date header, the notice and the table all call the same now at each request, so every page
// follows one clock.
void serveDataServerSite(DataServer& server, std::shared_ptr<const DrawBook> book, JapanNow now) {
  server.setDateSource([now] { return std::optional<std::string>(httpDate(now())); });
  server.setPage("/", rootPage());
  server.setPage("/loto6/shiyouhou.html", helpPage());
  server.setPageSource("/memocopy/",
                       [book, now] { return noticePage(*book, publishedDrawCount(now())); });
  serveTable(server, "/loto6/sogo.html", book, now);
}

void servePortalSite(DataServer& server, JapanNow now) {
  server.setDateSource([now] { return std::optional<std::string>(httpDate(now())); });
  server.setPage("/",
                 "<HTML>\r\n<HEAD><TITLE>ポータル</TITLE></HEAD>\r\n<BODY>ポータル</BODY>\r\n</HTML>\r\n");
}

void serveMirrorSite(DataServer& server, std::shared_ptr<const DrawBook> book, JapanNow now) {
  server.setDateSource([now] { return std::optional<std::string>(httpDate(now())); });
  serveTable(server, "/sogo.html", book, now);
}

void serveTable(DataServer& server, const std::string& path, std::shared_ptr<const DrawBook> book, JapanNow now,
                TableRows rows, TableStyle style) {
  // book is shared and style is moved into the lambda, so the source keeps both alive. Without
  // rows.count, the published count plus offset is used, clamped at 0: an offset of -1 when 1200
  // draws are published gives 1199 rows.
  server.setPageSource(path, [book, now, rows, style = std::move(style)] {
    const int count = rows.count ? *rows.count : publishedDrawCount(now()) + rows.offset;
    return book->tablePage(std::max(count, 0), style);
  });
}

}  // namespace kz::tools
