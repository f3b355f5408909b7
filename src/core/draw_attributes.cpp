#include "core/draw_attributes.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "core/calendar_procs.h"
#include "core/lunar_calendar.h"
#include "core/state.h"
#include "core/window_access.h"
#include "forms/list_box.h"
#include "forms/runtime.h"
#include "platform/numbers.h"
#include "platform/services.h"
#include "platform/text.h"

namespace kz {

const PastDrawColumns& sumWindowColumns() {
  static const PastDrawColumns c{kSumWindowName, "List7", "List8", "List10", "List6", "",       "List4",
                                 "List11",       "List5", "List9", "List2",  "List3", "Label24", "Label27"};
  return c;
}

const PastDrawColumns& countWindowColumns() {
  static const PastDrawColumns c{kCountWindowName, "List4",  "List5", "List6", "List1", "List3",  "List2",
                                 "List7",          "List10", "List11", "List9", "List12", "Label8", "Label9"};
  return c;
}

std::string_view oddEvenWord(int oddCount) {
  static constexpr std::array<std::string_view, 7> kWords = {
      "すべて偶数", "奇数１偶数５", "奇数２偶数４", "奇数３偶数３", "奇数４偶数２", "奇数５偶数１", "すべて奇数"};
  return kWords.at(static_cast<std::size_t>(oddCount));
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Minutes since midnight: the program compares "hh:nn" texts, which order as these do.
int minuteOfDay(DateTime t) { return t.hour() * 60 + t.minute(); }
constexpr int kPublishedAfter = 13 * 60 + 5;  // a result is out after "13:05"
constexpr int kDrawEvening = 19 * 60 + 30;    // from "19:30" today's result may be in by hand

// Plain decimal text of a whole number.
std::string decimal(std::int64_t v) { return num::str(v); }

bool stopped() { return g.gStopProcessing == 1 || g.gQuitRequested == 1; }

void closeWaitWindow() {
  if (const auto& close = moduleHooks().closeWaitWindow) close();
}

// The counts as 16-bit values give the flags; false (flags untouched) when one overflows.
bool setFlagsByAverage(const NumberCounts& counts) {
  for (int m = 1; m <= 43; ++m)
    if (counts[m] > 32767) return false;
  const std::int32_t average = roundedAverageCount(counts);
  for (int m = 1; m <= 43; ++m) g.gNumberUpFlags[m - 1] = counts[m] >= average ? 1 : 0;
  return true;
}

// The shared body of the two flag procedures.
void flagNumbersOver(const std::string& text) {
  try {
    forms::doEvents();
    NumberCounts counts{};
    countNumberTexts(text, counts);
    if (stopped()) return;
    if (!setFlagsByAverage(counts)) g.gStopProcessing = 1;
  } catch (...) {
    g.gStopProcessing = 1;
  }
}

struct BuildFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The six numbers of a draw line: characters 2 to 18 are the numbers text, its numbers the
// two-digit texts at 1, 4, ... 16. Positions count UTF-16 units.
struct DrawLine {
  std::string numbersText;
  std::array<int, 6> x{};
};

DrawLine readDrawLine(std::string_view line) {
  DrawLine d;
  d.numbersText = text::isAscii(line) ? std::string(line.substr(std::min<std::size_t>(1, line.size()), 17))
                                      : text::mid(line, 2, 17);
  const std::string_view n = d.numbersText;
  for (std::size_t k = 0; k < 6; ++k) {
    const std::size_t at = 3 * k;
    if (at + 1 >= n.size() || !isDigit(n[at]) || !isDigit(n[at + 1]))
      throw BuildFailure("a draw line without six two-digit numbers");
    d.x[k] = (n[at] - '0') * 10 + (n[at + 1] - '0');
  }
  return d;
}

// "常" marks a sum that occurs in an older draw of the whole history. The program searches
// the sum list for ",sum," from the second character of what is left of it, dropping the
// newest entry after each row; this answers the same question in constant time per row:
// for each sum, the last position at which a comma-delimited entry equal to it begins.
class OlderSums {
 public:
  explicit OlderSums(std::string list) : list_(std::move(list)) {
    for (std::size_t i = 0; i < list_.size(); ++i)
      if (list_[i] == ',') commas_.push_back(i);
    for (std::size_t j = 0; j + 1 < commas_.size(); ++j) {
      const std::string_view entry(list_.data() + commas_[j] + 1, commas_[j + 1] - commas_[j] - 1);
      const auto v = canonicalValue(entry);
      if (v >= 0) lastEntryComma_[static_cast<std::size_t>(v)] = commas_[j];
    }
  }

  // Whether ",sum," occurs from the second character of the list's remainder on.
  bool occursLater(int sum) const {
    if (sum < 0 || sum >= kMaxSum) return false;
    const std::size_t at = lastEntryComma_[static_cast<std::size_t>(sum)];
    return at != kNone && at >= offset_ + 1;
  }

  // Drops the newest entry: everything up to and including the first comma found from the
  // remainder's second character on (nothing when there is none).
  void dropNewest() {
    while (nextComma_ < commas_.size() && commas_[nextComma_] < offset_ + 1) ++nextComma_;
    if (nextComma_ < commas_.size()) offset_ = commas_[nextComma_] + 1;
  }

 private:
  static constexpr int kMaxSum = 6 * 99 + 1;
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // The value of an entry written as a plain decimal ("123", not "0123" nor " 123"), else -1.
  static int canonicalValue(std::string_view e) {
    if (e.empty() || e.size() > 3 || (e.size() > 1 && e[0] == '0')) return -1;
    int v = 0;
    for (char c : e) {
      if (!isDigit(c)) return -1;
      v = v * 10 + (c - '0');
    }
    return v < kMaxSum ? v : -1;
  }

  std::string list_;
  std::vector<std::size_t> commas_;
  std::array<std::size_t, kMaxSum> lastEntryComma_ = makeNone();
  std::size_t offset_ = 0;     // the remainder starts here
  std::size_t nextComma_ = 0;  // first comma not yet passed by dropNewest

  static std::array<std::size_t, kMaxSum> makeNone() {
    std::array<std::size_t, kMaxSum> a;
    a.fill(kNone);
    return a;
  }
};

// The columns of the target window, resolved once for the whole build.
struct TableLists {
  explicit TableLists(const PastDrawColumns& c)
      : number(list(c, c.number)),
        date(list(c, c.date)),
        weekday(list(c, c.weekday)),
        numbers(list(c, c.numbers)),
        interval(c.interval.empty() ? nullptr : &list(c, c.interval)),
        oddEven(list(c, c.oddEven)),
        branch(list(c, c.branch)),
        upDown(list(c, c.upDown)),
        newSum(list(c, c.newSum)) {}
  static forms::ListBox& list(const PastDrawColumns& c, std::string_view id) { return core::windowList(c.form, id); }
  forms::ListBox& number;
  forms::ListBox& date;
  forms::ListBox& weekday;
  forms::ListBox& numbers;
  forms::ListBox* interval;
  forms::ListBox& oddEven;
  forms::ListBox& branch;
  forms::ListBox& upDown;
  forms::ListBox& newSum;
};

constexpr std::string_view kCrLf = "\r\n";
constexpr int kMaxRows = 32767;

// Row pass: the columns that come from the draws themselves. Returns the rows made.
int writeDrawRows(TableLists& lists, const std::string& working) {
  OlderSums sums(g.gDrawSumList);
  // Counts over "this draw and every older draw of the range": all of the text at first,
  // then one line less per row. No two-digit text spans a line end, so the counts of the
  // rest are the counts of the whole minus those of the lines passed.
  NumberCounts counts{};
  countNumberTexts(working, counts);

  std::size_t pos = 0;
  int r = 0;
  struct CursorUpdate {  // gHistoryCursorText holds the unread rest whatever way the pass ends
    const std::string& text;
    const std::size_t& pos;
    ~CursorUpdate() { g.gHistoryCursorText = text.substr(std::min(pos, text.size())); }
  } cursor{working, pos};

  for (;;) {
    forms::doEvents();
    const std::size_t end = working.find(kCrLf, pos);
    if (end == std::string::npos) throw BuildFailure("a working text without a line end");
    const std::string_view line(working.data() + pos, end - pos);
    const DrawLine d = readDrawLine(line);
    lists.numbers.setList(r, d.numbersText);

    // The flags over this draw and the older ones (the flag procedure pumps first and keeps
    // the flags when a stop or quit came in meanwhile).
    forms::doEvents();
    if (!stopped() && !setFlagsByAverage(counts)) g.gStopProcessing = 1;

    int sum = 0, odd = 0, up = 0;
    for (int x : d.x) sum += x, odd += x % 2;
    lists.newSum.setList(r, sums.occursLater(sum) ? "常" : "N");
    sums.dropNewest();
    for (int x : d.x) up += g.gNumberUpFlags[x - 1];  // a number outside 1..43 is a failure
    lists.upDown.setList(r, "U" + decimal(up) + "D" + decimal(6 - up));
    lists.oddEven.setList(r, oddEvenWord(odd));
    if (lists.interval) lists.interval->setList(r, decimal(d.x[5] - d.x[0]));

    const std::size_t next = end + kCrLf.size();
    countNumberTexts(std::string_view(working).substr(pos, next - pos), counts, -1);
    pos = next;
    if (r == kMaxRows) throw BuildFailure("more rows than a 16-bit row index holds");
    ++r;
    if (working.find(kCrLf, pos) == std::string::npos || stopped()) break;
  }
  return r;
}

// Date walk: 回数, 日付, 干支 and 曜日 of `rows` rows from the newest row's date back.
void writeDateRows(TableLists& lists, DateTime newest, int rows) {
  DateTime d = newest;
  int n = g.gTotalDrawCount;
  int k = 0;
  while (k < rows && !stopped()) {
    forms::doEvents();
    const bool skip = isNoDrawDate(d);
    if (!skip) {
      lists.number.setList(k, decimal(n));
      lists.date.setList(k, dt::format(d, "yy/mm/dd"));
      const auto branch = dayBranchOf(d);
      if (!branch) throw BuildFailure("a walk date before the first branch day");
      lists.branch.setList(k, *branch);
      const int wd = d.weekday();
      lists.weekday.setList(k, wd == kMonday ? "月" : wd == kThursday ? "木" : "");
    }
    d = walkStepBack(d, n);
    if (!skip) --n, ++k;
  }
}

}  // namespace

void countNumberTexts(std::string_view text, NumberCounts& counts, int sign) {
  // Bytes below 0x80 never occur inside a multi-byte UTF-8 character, so two adjacent
  // digit bytes are two adjacent digit characters.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (!isDigit(text[i]) || !isDigit(text[i + 1])) continue;
    const int v = (text[i] - '0') * 10 + (text[i + 1] - '0');
    if (v >= 1 && v <= 43) counts[static_cast<std::size_t>(v)] += sign;
  }
}

std::int32_t roundedAverageCount(const NumberCounts& counts) {
  std::int64_t total = 0;
  for (int m = 1; m <= 43; ++m) total += counts[m];
  // total / 43 is never within 1/86 of a half, so single precision and exact division agree
  // on the first decimal: it is 5 or more exactly when the remainder is 22 or more.
  return static_cast<std::int32_t>(total / 43 + (total % 43 >= 22 ? 1 : 0));
}

void prcFlagNumbersByAverage() { flagNumbersOver(g.gHistoryCursorText); }

void prcFlagNumbersByAverageAll() { flagNumbersOver(g.gWorkingDrawText); }

DateTime walkStepBack(DateTime date, int drawNumber) {
  if (drawNumber >= 543) {
    // Monday and Thursday draws: 4 days back from a Monday, 3 from a Thursday (and from any
    // other weekday, which the walk never meets, the Monday or Thursday before).
    DateTime d = date.addDays(-1);
    while (!isDrawWeekday(d)) d = d.addDays(-1);
    return d;
  }
  const std::int64_t day = date.datePart().serialDay();
  if (day == DateTime::fromParts(2011, 4, 7)->serialDay()) return date.addDays(-3);
  if (day == DateTime::fromParts(2011, 4, 4)->serialDay()) return date.addDays(-4);
  return date.addDays(-7);
}

DateTime newestRowDate(DateTime now, std::uint8_t& manualAddClosed, const WalkControl& walk) {
  const DateTime today = now.datePart();
  const bool evening = minuteOfDay(now) >= kDrawEvening;
  auto lateOnDec30 = [&](DateTime d) { return d.month() == 12 && d.day() == 30 && evening; };

  if (isNoDrawDate(today) || lateOnDec30(today)) manualAddClosed = 1;
  // The latest Tuesday or Friday before today: the last day the server published a result.
  DateTime publish = today;
  do {
    if (walk.pump) walk.pump();
    publish = publish.addDays(-1);
    if (walk.stopped && walk.stopped()) break;
  } while (publish.weekday() != kTuesday && publish.weekday() != kFriday);
  if (isNoDrawDate(publish) || lateOnDec30(publish)) manualAddClosed = 1;

  if (walk.pump) walk.pump();
  DateTime x = today;
  switch (today.weekday()) {
    case kMonday:
    case kThursday:
      if (evening && manualAddClosed == 1) x = today.addDays(1);
      break;
    case kTuesday:
    case kFriday:
      if (minuteOfDay(now) <= kPublishedAfter && manualAddClosed != 1) x = previousDrawDay(today, walk);
      break;
    default:  // Wednesday, Saturday, Sunday: no draw is pending
      manualAddClosed = 0;
      break;
  }
  return previousDrawDay(skipNoDrawDates(x, walk), walk);
}

void prcBuildDrawAttributeLists() {
  try {
    if (g.gCountWindowState == 2) g.gCountWindowState = 1;
    const PastDrawColumns& columns = g.gCountWindowState == 1 ? countWindowColumns() : sumWindowColumns();
    TableLists lists(columns);
    const std::string working = g.gWorkingDrawText;

    const int rows = writeDrawRows(lists, working);
    core::windowLabel(columns.form, columns.newestNewSumLabel).setCaption(" " + lists.newSum.list(0));
    core::windowLabel(columns.form, columns.previousNewSumLabel).setCaption(" " + lists.newSum.list(1));
    if (stopped()) return;
    g.gListedDrawCount = static_cast<std::int16_t>(rows);

    const DateTime newest = newestRowDate(services().clock->now(), g.gManualAddClosed, stateWalk());
    writeDateRows(lists, newest, rows);
  } catch (...) {
    g.gStopProcessing = 1;
    closeWaitWindow();
  }
}

std::string prcRoundToTwoDecimals(std::string_view numberText) {
  const std::size_t dot = numberText.find('.');
  if (dot == std::string_view::npos) return std::string(numberText) + ".00";
  std::string whole(numberText.substr(0, dot));
  std::string f(numberText.substr(dot + 1));

  // Adds one in the last place of a digit text; true when it carries out of the text.
  auto increment = [](std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
      if (*it != '9') {
        ++*it;
        return false;
      }
      *it = '0';
    }
    return true;
  };
  // Keeps `keep` digits of f, rounding half up by the next one.
  auto roundTo = [&](std::size_t keep) {
    const bool up = f[keep] >= '5';
    f.resize(keep);
    if (up && increment(f)) {
      // The carry leaves the decimals: the whole part goes up by one.
      if (increment(whole)) whole.insert(whole.begin(), '1');
    }
  };

  if (f.size() >= 4) {
    f.resize(4);
    roundTo(3);
  }
  if (f.size() == 3) roundTo(2);
  while (f.size() < 2) f += '0';
  return whole + "." + f;
}

}  // namespace kz
