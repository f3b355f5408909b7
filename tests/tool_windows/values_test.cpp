// The tool windows' values without their windows: weights, the weight file, the memo files and
// the appearance table's geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include "platform/text.h"
#include "tool_windows/appearance_table.h"
#include "tool_windows/memo_files.h"
#include "tool_windows/weight_file.h"
#include "tool_windows/weights.h"

namespace kz::tool_windows {
namespace {

// Returns Weights with every entry set to w, the base for the cases below.
Weights filled(int w) {
  Weights x{};
  x.fill(w);
  return x;
}

// The expected weights follow count minus smallest count plus one, capped at 10000: with counts 5
// to 8, index 3 (count 8) gives 8 - 5 + 1 = 4; with one count of 0, a count of 7 gives 8; a count
// of 20000 stops at 10000; all counts zero gives 1 everywhere.
TEST(StartingWeights, FollowTheCountsFromTheRarestNumber) {
  Weights fiveUp{};
  // Counts cycle 5, 6, 7, 8 across the indexes, so the smallest count is 5 and index 0 holds it.
  for (std::size_t i = 0; i < fiveUp.size(); ++i) fiveUp[i] = 5 + static_cast<int>(i % 4);
  Weights neverDrawn = filled(7);
  neverDrawn[12] = 0;
  Weights huge = filled(0);
  huge[0] = 20000;
  const struct {
    const char* name;
    Weights counts;
    int index;
    int weight;
  } cases[] = {{"no draws listed", filled(0), 42, 1},   {"smallest count 5", fiveUp, 3, 4},
               {"smallest count 5, at it", fiveUp, 0, 1}, {"a number never drawn", neverDrawn, 0, 8},
               {"never drawn itself", neverDrawn, 12, 1}, {"the cap", huge, 0, 10000}};
  for (const auto& c : cases) EXPECT_EQ(startingWeights(c.counts)[static_cast<std::size_t>(c.index)], c.weight) << c.name;
}

// Counts accumulate across calls: 05 appears in both draws and ends at 2, while a short draw text
// adds only the numbers it holds.
TEST(StartingWeights, CountADrawByItsTwoDigitTexts) {
  Weights counts{};
  countDraw("01,05,12,20,33,41", counts);
  countDraw("05,06", counts);  // blank-filled
  for (int n = 1; n <= 43; ++n) {
    const int expected = n == 5 ? 2 : (n == 1 || n == 6 || n == 12 || n == 20 || n == 33 || n == 41) ? 1 : 0;
    EXPECT_EQ(counts[static_cast<std::size_t>(n - 1)], expected) << n;
  }
}

// Only "07", "7", "10" and "43" are counted, giving a total of 4; "007", " 7", the empty text and
// the values outside 1 to 43 add nothing.
TEST(CountBack, CountsAnItemByItsValue) {
  const Weights counts = countPool({"07", "7", "10", "43", "44", "0", "x", "007", " 7", ""});
  EXPECT_EQ(counts[6], 2);
  EXPECT_EQ(counts[9], 1);
  EXPECT_EQ(counts[42], 1);
  EXPECT_EQ(poolTotal(counts), 4);
}

// Either argument past 25000 is refused, and 25000 itself is still accepted, so the limit is
// inclusive.
TEST(PoolLimits, BothSidesOf25000) {
  EXPECT_FALSE(poolRefused(0, 25000));
  EXPECT_TRUE(poolRefused(0, 25001));
  EXPECT_TRUE(poolRefused(25001, 43));
  EXPECT_FALSE(poolRefused(25000, 43));
}

// Line breaks are dropped before the check, so "1\n2" keeps "12"; leading zeros stay in the kept
// text; an empty box keeps nothing and shows no message.
TEST(BulkBox, KeepsNothingOrAWholeNumberFrom1To3000) {
  const struct {
    const char* typed;
    const char* kept;
    const char* message;
  } cases[] = {{"12a", "", kBulkNotDigitsMessage}, {"-5", "", kBulkNotDigitsMessage}, {"0", "", kBulkRangeMessage},
               {"3000", "3000", nullptr},          {"3001", "", kBulkRangeMessage},     {"", "", nullptr},
               {"0012", "0012", nullptr},          {"12\r\n", "12", nullptr},            {"1\n2", "12", nullptr}};
  for (const auto& c : cases) {
    const BulkBoxCheck check = checkBulkText(c.typed);
    EXPECT_EQ(check.text, c.kept) << c.typed;
    EXPECT_STREQ(check.message, c.message) << c.typed;
  }
}

// Plays the scripted coin results in order and returns 2 once they run out; the lambda is mutable
// so each call pops from its own copy of the deque.
CoinFlip coins(std::deque<int> script) {
  return [script]() mutable {
    const int c = script.empty() ? 2 : script.front();
    if (!script.empty()) script.pop_front();
    return c;
  };
}

TEST(TopWeights, TiesOfTheLastWeightAreSettledByCoins) {
  Weights w = filled(1);
  w[0] = 50, w[1] = 40, w[2] = 40, w[3] = 40, w[4] = 30;
  // The first 40 keeps its place on a 1, the second loses it on a 2.
  Selection s = selectTopWeights(w, 3, coins({1, 2}));
  EXPECT_TRUE(s[0] && s[1] && !s[2] && s[3] && !s[4]);
  EXPECT_EQ(std::count(s.begin(), s.end(), true), 3);
  // A second pass when the first removes too few.
  s = selectTopWeights(w, 3, coins({1, 1, 1, 2}));
  EXPECT_TRUE(s[0] && !s[1] && s[2] && s[3]);
  // With no script every coin is 2, and the selection still holds exactly n entries whether n is
  // below, at or equal to all 43.
  const auto chosen = [&w](int n) {
    const Selection top = selectTopWeights(w, n, coins({}));
    return std::count(top.begin(), top.end(), true);
  };
  EXPECT_EQ(chosen(3), 3);
  EXPECT_EQ(chosen(43), 43);
  EXPECT_EQ(chosen(2), 2);
}

// From 0 a coin of 1 or 2 gives the next count; from 1 or 2 the count goes straight to the rank 3
// and never past it.
TEST(Emphasis, StepsEndExactlyAtTheRank) {
  EXPECT_EQ(nextEmphasisCount(0, 3, coins({1})), 1);
  EXPECT_EQ(nextEmphasisCount(1, 3, coins({})), 3);
  EXPECT_EQ(nextEmphasisCount(2, 3, coins({})), 3);
  EXPECT_EQ(nextEmphasisCount(0, 3, coins({2})), 2);
}

// --- the weight file -----------------------------------------------------------------------------

std::string line(const std::vector<std::string>& fields) {
  std::string t;
  for (const auto& f : fields) t += f + "#";
  return t;
}

// Builds the labels "1" to "43", with the field at index 9 and the last field replaceable so
// single bad fields can be tested.
std::vector<std::string> fields43(std::string at9 = "9", std::string last = "43") {
  std::vector<std::string> f;
  for (int n = 1; n <= 43; ++n) f.push_back(std::to_string(n));
  f[9] = at9;
  f[42] = last;
  return f;
}

// Each weight is written followed by "#", 43 of them, and reading the text back gives the same
// weights with a Read outcome.
TEST(WeightFile, WrittenAsTheLabelsWithAHashEach) {
  Weights w = filled(1);
  w[0] = 12, w[2] = 5, w[42] = 30;
  const std::string t = weightFileText(w);
  EXPECT_EQ(t.substr(0, 7), "12#1#5#");
  EXPECT_EQ(t.substr(t.size() - 3), "30#");
  const WeightFileContent back = readWeightFile(t);
  EXPECT_EQ(back.outcome, WeightFileRead::Read);
  EXPECT_EQ(back.weights, w);
}

// The reader takes only the first line and ignores anything after the 43rd "#"; a non-digit or
// empty field is Unreadable even when a later field is out of range, and a field is still read at
// 254 characters but not at 255.
TEST(WeightFile, ReaderChecksTheWholeLine) {
  using R = WeightFileRead;
  const std::string good = line(fields43());
  std::vector<std::string> fortyTwo = fields43();
  fortyTwo.pop_back();
  const struct {
    const char* name;
    std::string bytes;
    R outcome;
  } cases[] = {
      {"good line", good, R::Read},
      {"CR LF and a second line", good + "\r\n1#2#", R::Read},
      {"a 0 field", line(fields43("0")), R::Read},
      {"text after the 43rd #", good + "junk#5000#", R::Read},
      {"42 fields", line(fortyTwo), R::Unreadable},
      {"last # missing", good.substr(0, good.size() - 1), R::Unreadable},
      {"no # at all", "12345", R::Unreadable},
      {"one field", "5#", R::Unreadable},
      {"5a", line(fields43("5a")), R::Unreadable},
      {"empty field", line(fields43("")), R::Unreadable},
      {"3001", line(fields43("3001")), R::OutOfRange},
      {"-1", line(fields43("-1")), R::OutOfRange},
      {"3001 after a bad field", line(fields43("5a", "3001")), R::Unreadable},
      {"255 characters", line(fields43(std::string(254, '0') + "7")), R::Unreadable},
      {"254 characters", line(fields43(std::string(253, '0') + "7")), R::Read},
      {"not CP932", "\x81#", R::Unreadable},
  };
  for (const auto& c : cases) EXPECT_EQ(readWeightFile(c.bytes).outcome, c.outcome) << c.name;
  EXPECT_EQ(readWeightFile(line(fields43("0"))).weights[9], 0);
}

// Only the lower-case ".kzw" extension counts, and a bare "kzw" with no dot does not.
TEST(WeightFile, NamedFilesEndInLowerCaseKzw) {
  EXPECT_TRUE(hasWeightFileExtension("/a/b.kzw"));
  EXPECT_FALSE(hasWeightFileExtension("/a/b.KZW"));
  EXPECT_FALSE(hasWeightFileExtension("/a/b"));
  EXPECT_FALSE(hasWeightFileExtension("kzw"));
}

// --- the memo files ------------------------------------------------------------------------------

TEST(MemoFiles, MarksFromTheFirst43Characters) {
  // A "1" at a place marks that number and any other character leaves it unmarked; only the first
  // 43 characters count, a double-byte character fills one place, and undecodable bytes give no
  // marks.
  const struct {
    const char* name;
    std::string bytes;
    std::vector<int> marked;
  } cases[] = {{"one character", "1", {1}},
               {"50 characters", std::string(42, '0') + "1" + std::string(7, '1'), {43}},
               {"other characters", "2x1 1", {3, 5}},
               {"a double-byte character takes one place", *text::toCp932("あ1"), {2}}};
  for (const auto& c : cases) {
    const auto marks = memoMarksFromFile(c.bytes);
    ASSERT_TRUE(marks) << c.name;
    std::vector<int> got;
    for (int i = 0; i < 43; ++i)
      if ((*marks)[static_cast<std::size_t>(i)]) got.push_back(i + 1);
    EXPECT_EQ(got, c.marked) << c.name;
  }
  EXPECT_FALSE(memoMarksFromFile("\x81"));
  MemoMarks m{};
  m[0] = m[1] = m[42] = true;
  EXPECT_EQ(memoMarksText(m), "11" + std::string(40, '0') + "1");
}

// --- the appearance table ------------------------------------------------------------------------

TEST(AppearanceTable, RulerHeightByDraws) {
  // The expected heights are 270 per draw less 70 (10 draws: 2700 - 70 = 2630), stopping at 35
  // draws (9380), with 0 for no draws.
  const struct {
    int draws, height;
  } cases[] = {{3, 740}, {10, 2630}, {34, 9110}, {35, 9380}, {40, 9380}, {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(rulerHeight(c.draws), c.height) << c.draws;
}

// Both rulers disappear just below the last drawn row, between y 1049 and 1051 for 5 rows and
// after 9720 for 42; at x 529 neither shows, from 530 only the vertical does, at 400 only the
// horizontal, and at 12200 neither does, given a width of 12495.
TEST(AppearanceTable, RulerShowsOverTheDrawnRowsOnly) {
  const struct {
    int x, y, rows;
    bool horizontal, vertical;
  } cases[] = {{1000, 1049, 5, true, true},   {1000, 1051, 5, false, false}, {1000, 9720, 42, true, true},
               {1000, 9721, 42, false, false}, {529, 100, 42, false, false},   {530, 100, 42, false, true},
               {400, 600, 42, true, false},    {12200, 600, 42, false, false}};
  for (const auto& c : cases) {
    const RulerShown r = rulerAt(c.x, c.y, c.rows, 12495);
    EXPECT_EQ(r.horizontal, c.horizontal) << c.x << "," << c.y;
    EXPECT_EQ(r.vertical, c.vertical) << c.x << "," << c.y;
  }
}

// A field that is not a number reads as 0 and missing fields stay 0; condition codes map to option
// indexes as listed, with code 11 falling back to 0.
TEST(AppearanceTable, DrawNumbersAndKinds) {
  EXPECT_EQ(drawNumbers("01,05,12,20,33,41"), (std::array<int, 6>{1, 5, 12, 20, 33, 41}));
  EXPECT_EQ(drawNumbers("01,x5,12"), (std::array<int, 6>{1, 0, 12, 0, 0, 0}));
  const struct {
    int code, option;
  } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 0}, {4, 2}, {10, 8}, {11, 0}};
  for (const auto& c : cases) EXPECT_EQ(conditionOptionIndex(c.code), c.option) << c.code;
  EXPECT_EQ(sourceListName(TableSource::SumWindow, 2), "List10");
  EXPECT_EQ(sourceListName(TableSource::CountWindow, 5), "List3");
}

}  // namespace
}  // namespace kz::tool_windows
