// The load's, "次へ(&U)"'s and the manual update's rules as values: the manual-add flag and the
// newest draw, the dates the manual update stays shut, the time rules of a run, the cut, and
// the hours and records of the manual update.
#include <gtest/gtest.h>

#include <string>

#include "core/random_stirring.h"
#include "data_window/load_rules.h"
#include "data_window/manual_update_rules.h"
#include "data_window/next_rules.h"

namespace kz::data_window {
namespace {

// Dereferences the result of fromParts without checking it, so every call must name a valid
// moment. Seconds default to 0.
DateTime at(int y, int m, int d, int hh, int nn, int ss = 0) { return *DateTime::fromParts(y, m, d, hh, nn, ss); }

// --- load ------------------------------------------------------------------------------------------

TEST(LoadRules, ManualAddFlagFromTheLineCount) {
  // The arguments are the counted lines, the expected newest draw and the flag held so far. A
  // count above e gives 1 even when the held flag is 0, and a count at or below e gives 0. A count
  // of 0 hands back the held flag unchanged, whichever it is.
  const int e = 1850;
  EXPECT_EQ(manualAddClosedFor(e - 1, e, 1), 0);
  EXPECT_EQ(manualAddClosedFor(e, e, 1), 0);
  EXPECT_EQ(manualAddClosedFor(e + 1, e, 0), 1);
  EXPECT_EQ(manualAddClosedFor(0, e, 1), 1) << "nothing counted leaves the flag";
  EXPECT_EQ(manualAddClosedFor(0, e, 0), 0);
}

// The result is the larger of the two numbers, so a held draw ahead of the expected one, as after
// a manual add, is kept as it is.
TEST(LoadRules, NewestDrawIsTheLaterOfHeldAndExpected) {
  EXPECT_EQ(newestDrawNumber(1849, 1850), 1850);
  EXPECT_EQ(newestDrawNumber(1850, 1850), 1850);
  EXPECT_EQ(newestDrawNumber(1851, 1850), 1851) << "a manual add names the draw added, not one more";
  // The caption wraps the bare number in 第 and 回.
  EXPECT_EQ(drawNumberCaption(1851), "第1851回");
}

// Records are split at CRLF. Empty text has none, and a CRLF at the very end adds no empty record,
// so the last two cases both count 2.
TEST(LoadRules, RecordsOfAHistory) {
  EXPECT_EQ(recordCount(""), 0);
  EXPECT_EQ(recordCount(",01,02,03,04,05,06,\r\n"), 1);
  EXPECT_EQ(recordCount(",01,02,03,04,05,06,\r\n,01,02,03,04,05,07,"), 2);
  EXPECT_EQ(recordCount(",01,02,03,04,05,06,\r\n,01,02,03,04,05,07,\r\n"), 2);
}

// Read together, the cases shut the update from 19:30 on the day before the break and through the
// break itself. Afterwards it stays shut while the last Tuesday or Friday strictly before the day
// lies inside the break. So the first Tuesday after a break Friday is still shut and the Wednesday
// after it opens. A year whose last draw before the day falls outside the break, as in the final
// case, stays open.
TEST(LoadRules, ManualUpdateShutAroundTheNewYear) {
  const struct {
    DateTime now;
    bool shut;
  } cases[] = {
      {at(2024, 12, 30, 19, 29), false},  // Monday; the last Friday was 12/27
      {at(2024, 12, 30, 19, 30), true},
      {at(2024, 12, 31, 0, 0), true},
      {at(2025, 1, 3, 23, 59), true},
      {at(2020, 1, 5, 12, 0), true},  // the draw-free days of 2020
      {at(2025, 1, 4, 12, 0), true},  // Saturday: the last Tuesday or Friday was 01/03
      {at(2025, 1, 6, 12, 0), true},  // Monday, the same
      {at(2025, 1, 7, 12, 0), true},  // Tuesday: the one before it, strictly, is still 01/03
      {at(2025, 1, 8, 12, 0), false}, // Wednesday: the last one was 01/07
      {at(2026, 1, 6, 9, 0), true},   // Tuesday after Friday 2026-01-02
      {at(2026, 1, 7, 9, 0), false},
      {at(2017, 1, 8, 19, 45), false},
  };
  // The formatted time names the failing case, since the array has no labels.
  for (const auto& c : cases) EXPECT_EQ(manualUpdateShut(c.now), c.shut) << dt::format(c.now, "yyyy/mm/dd hh:nn");
}

// --- next ---------------------------------------------------------------------------------------------

TEST(NextRules, TwelveHourBoundariesFromTheLoad) {
  // Time is counted in hour marks crossed, not in elapsed minutes. From 23:59 to 11:00 the next
  // day is 11 h 1 min but crosses twelve marks, so it counts as over. From 00:00, 11:59:59 crosses
  // eleven marks and 12:00 crosses twelve. An empty start string counts as over.
  const struct {
    const char* start;
    DateTime now;
    bool over;
  } cases[] = {
      {"2024/01/10 23:59", at(2024, 1, 11, 11, 0), true},    // 11 h 1 min, 12 boundaries
      {"2024/01/11 00:00", at(2024, 1, 11, 11, 59, 59), false},
      {"2024/01/11 00:00", at(2024, 1, 11, 12, 0), true},
      {"2024/01/10 14:00", at(2024, 1, 10, 14, 5), false},
      {"", at(2024, 1, 10, 14, 5), true},  // no load recorded
  };
  for (const auto& c : cases)
    EXPECT_EQ(loadedTwelveHoursAgo(c.start, c.now), c.over) << c.start << " -> " << dt::format(c.now, "yyyy/mm/dd hh:nn");
}

// On the Tuesday and the Friday, a start before 12:55 with a now at or past 12:55 crosses the
// update. A start at 12:55 itself does not, nor does a now still before 12:55. The Wednesday case
// does not cross, and a flag of 1 cancels a crossing that would otherwise count.
TEST(NextRules, CrossingTheServersUpdate) {
  const struct {
    const char* start;  // 2024/01/09 is a Tuesday, 01/10 a Wednesday
    DateTime now;
    std::uint8_t manualAddClosed;
    bool crossed;
  } cases[] = {
      {"2024/01/09 12:40", at(2024, 1, 9, 13, 10), 0, true},
      {"2024/01/09 12:40", at(2024, 1, 9, 13, 10), 1, false},  // a manual add holds the draw
      {"2024/01/09 12:40", at(2024, 1, 9, 12, 50), 0, false},
      {"2024/01/09 12:54", at(2024, 1, 9, 12, 55), 0, true},
      {"2024/01/09 12:55", at(2024, 1, 9, 13, 10), 0, false},  // loaded inside the update minutes
      {"2024/01/10 12:40", at(2024, 1, 10, 13, 0), 0, false},  // Wednesday
      {"2024/01/12 08:00", at(2024, 1, 12, 19, 0), 0, true},   // Friday
  };
  // The flag is widened to int so the message prints a number rather than a raw byte.
  for (const auto& c : cases)
    EXPECT_EQ(crossedServerUpdate(c.start, c.now, c.manualAddClosed), c.crossed)
        << c.start << " -> " << dt::format(c.now, "hh:nn") << " flag " << int{c.manualAddClosed};
}

// Only 1 to 950 is accepted; both ends and the values just outside them are checked.
TEST(NextRules, FromDrawRange) {
  EXPECT_FALSE(fromDrawAccepted(0));
  EXPECT_TRUE(fromDrawAccepted(1));
  EXPECT_TRUE(fromDrawAccepted(950));
  EXPECT_FALSE(fromDrawAccepted(951));
}

// A missing final CRLF is added, and a run of trailing blank lines shrinks to one CRLF. Every <br>
// spelling, in any letter case and with or without " />", becomes CRLF.
TEST(NextRules, HistoryNormalForm) {
  EXPECT_EQ(normalisedHistory(",01,02,03,04,05,06,"), ",01,02,03,04,05,06,\r\n");
  EXPECT_EQ(normalisedHistory(",01,02,03,04,05,06,\r\n\r\n\r\n"), ",01,02,03,04,05,06,\r\n");
  EXPECT_EQ(normalisedHistory(",a,<br>,b,<BR />,c,<Br>"), ",a,\r\n,b,\r\n,c,\r\n");
}

// Mode 0 takes all the lines and mode 1 takes lastN. Mode 2 takes total − fromDraw + 1, so 1850 −
// 800 + 1 = 1051, and a fromDraw equal to the total gives 1. A fromDraw past the total gives no
// count, as in 1851 of 1850 and 950 of 900.
TEST(NextRules, LinesOfTheRange) {
  const struct {
    int mode, total, lastN, fromDraw;
    std::optional<int> lines;
  } cases[] = {
      {0, 1850, 300, 800, 1850}, {1, 1850, 300, 800, 300},  {2, 1850, 300, 800, 1051},
      {2, 1850, 300, 1850, 1},   {2, 1850, 300, 1851, std::nullopt}, {2, 900, 300, 950, std::nullopt},
      {7, 1850, 300, 800, 1051},  // any other stored mode cuts from the draw
  };
  for (const auto& c : cases)
    EXPECT_EQ(rangeLineCount(c.mode, c.total, c.lastN, c.fromDraw), c.lines) << c.mode << " " << c.fromDraw;
}

// The result keeps the CRLF of each line taken. Asking for more lines than the text has gives
// nullopt instead of a short result.
TEST(NextRules, FirstLinesEachWithItsLineEnd) {
  const std::string text = "a\r\nbb\r\nccc\r\n";
  EXPECT_EQ(firstLines(text, 2), "a\r\nbb\r\n");
  EXPECT_EQ(firstLines(text, 3), text);
  EXPECT_EQ(firstLines(text, 4), std::nullopt);
  int pumps = 0;
  // The first callable is counted as a pump and the second is the stop test, which turns true once
  // one pump has run. A count still at 1 afterwards shows the search pumped no more once it
  // stopped.
  const WalkControl walk{[&] { ++pumps; }, [&] { return pumps >= 1; }};
  firstLines(text, 3, walk);
  EXPECT_EQ(pumps, 1) << "a stop ends the search";
}

TEST(NextRules, WordValues) {
  const struct {
    const char* word;
    int value;
  } cases[] = {
      {"abc", 6},          // 7 + 8 + 9 = 24, 12, 6
      {"デフォルト", 6},
      {"\xEF\xBD\x9E", 2},  // "～", U+FF5E: 65374 read as -162
      {"PZd", 9},          // 80, 90, 100: every code ends in 0
      {"a", 7},
  };
  // The wide-character case checks that a code above 32767 is taken as a signed 16-bit value:
  // 65374 − 65536 = −162.
  for (const auto& c : cases) EXPECT_EQ(prcComputeWordValue(c.word), c.value) << c.word;
}

// --- manual update ------------------------------------------------------------------------------------------

TEST(ManualUpdateRules, OpeningHours) {
  // 2024-01-08 is a Monday.
  const struct {
    DateTime now;
    bool open;
  } cases[] = {
      {at(2024, 1, 8, 19, 30), false}, {at(2024, 1, 8, 19, 31), true},  {at(2024, 1, 9, 13, 4, 59), true},
      {at(2024, 1, 9, 13, 5), false},  {at(2024, 1, 10, 20, 0), false}, {at(2024, 1, 11, 23, 59), true},
      {at(2024, 1, 12, 0, 0), true},   {at(2024, 1, 13, 12, 0), false}, {at(2024, 1, 14, 20, 0), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(addOpenAtOpening(c.now), c.open) << dt::format(c.now, "yyyy/mm/dd hh:nn:ss");
}

TEST(ManualUpdateRules, AddHoursIncludeTheirBounds) {
  const struct {
    DateTime now;
    bool inside;
  } cases[] = {
      {at(2024, 1, 8, 19, 29), false}, {at(2024, 1, 8, 19, 30), true},  {at(2024, 1, 9, 13, 5, 59), true},
      {at(2024, 1, 9, 13, 6), false},  {at(2024, 1, 10, 12, 0), false}, {at(2024, 1, 11, 19, 30), true},
      {at(2024, 1, 12, 13, 5), true},  {at(2024, 1, 13, 10, 0), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(inAddHours(c.now), c.inside) << dt::format(c.now, "yyyy/mm/dd hh:nn:ss");
}

TEST(ManualUpdateRules, YearEndBreak) {
  EXPECT_FALSE(isYearEndBreak(at(2024, 12, 30, 23, 0)));
  EXPECT_TRUE(isYearEndBreak(at(2024, 12, 31, 0, 0)));
  EXPECT_TRUE(isYearEndBreak(at(2025, 1, 3, 20, 0)));
  EXPECT_FALSE(isYearEndBreak(at(2020, 1, 4, 20, 0))) << "only the yearly days";
}

TEST(ManualUpdateRules, TwentyFourHourBoundaries) {
  EXPECT_FALSE(openedOverADayAgo("2024/01/08 20:00:00", at(2024, 1, 9, 20, 59, 59)));
  EXPECT_TRUE(openedOverADayAgo("2024/01/08 20:59:59", at(2024, 1, 9, 21, 0)));
}

TEST(ManualUpdateRules, RecordsOfSixNumbers) {
  EXPECT_TRUE(hasDuplicate({"05", "12", "05", "20", "30", "40"}));
  EXPECT_TRUE(hasDuplicate({"01", "12", "15", "20", "30", "01"}));
  EXPECT_FALSE(hasDuplicate({"43", "01", "17", "09", "22", "38"}));
  const std::string record = drawRecordOf({"43", "01", "17", "09", "22", "38"});
  EXPECT_EQ(record, ",01,09,17,22,38,43,");
  EXPECT_EQ(numbersText(record), "01,09,17,22,38,43");
}

TEST(ManualUpdateRules, NewestDrawRaised) {
  const RaisedDraw raised = raisedDrawCaption("第1850回");
  EXPECT_EQ(raised.caption, "第1851回");
  EXPECT_EQ(raised.number, 1851);
  const RaisedDraw none = raisedDrawCaption("");
  EXPECT_EQ(none.caption, "");
  EXPECT_EQ(none.number, 0);
}

}  // namespace
}  // namespace kz::data_window
