// The checks of "次へ(&P)" as values, without the window: the numbers decided in advance against
// each other, the sum, the odd/even split and the gaps; the two list boxes; the previous draw.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "case_printer.h"
#include "count_window/next_rules.h"

namespace kz::count_window {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// One row of the fixed-number checks: the numbers decided in advance, one setting whose meaning
// depends on the suite, and the expected refusal text, where nullopt means the check passes.
struct FixedCase {
  std::vector<int> numbers;
  int setting;  // target sum, odd/even code or gap, as the test reads it
  std::optional<std::string> refusal;
};

// Names a failing row in the test output by its numbers and setting only, leaving out the long
// refusal text; {7, 12} with 28 prints as "{7 12 | 28}".
std::ostream& operator<<(std::ostream& os, const FixedCase& c) {
  os << "{";
  for (int n : c.numbers) os << n << " ";
  return os << "| " << c.setting << "}";
}

// --- the sum ---------------------------------------------------------------------------------------------

class SumBounds : public ::testing::TestWithParam<FixedCase> {};

// The whole optional is compared, so a row fails both when a refusal is missing and when one
// appears that the row does not expect.
TEST_P(SumBounds, TheRestOfTheSumMustLieWithinTheGroupsBounds) {
  EXPECT_EQ(fixedSumRefusal(GetParam().numbers, GetParam().setting), GetParam().refusal);
}

// Numbers inside a message are written with two digits, so 1 appears as 「01」 and 7 as 「07」.
const std::string kOneTooBig = "「1つ決定」の数値「43」が大きすぎます数値を変えるか総数を変えて下さい。";
const std::string kOneTooSmall = "「1つ決定」の数値「01」が小さすぎます数値を変えるか総数を変えて下さい。";
const std::string kTwoTooBig =
    "「２つ決定」の「07」と「12」の合計が大きすぎます、２つの数値の合計をもう少し小さくするか総数を変えて下さい。";
const std::string kThreeTooBig =
    "「３つ決定」の「01」と「20」と「30」の合計が大きすぎます、３つの数値の合計をもう少し小さくするか総数を変えて下さい。";
const std::string kThreeTooBig10 =
    "「３つ決定」の「10」と「20」と「30」の合計が大きすぎます、３つの数値の合計をもう少し小さくするか総数を変えて下さい。";
const std::string kThreeTooSmall =
    "「３つ決定」の「10」と「20」と「30」の合計が小さすぎます、３つの数値の合計をもう少し大きくするか総数を変えて下さい。";
const std::string kFourTooBig =
    "「４つ決定」の「02」と「10」と「20」と「30」の合計が大きすぎます、４つの数値の合計をもう少し小さくするか総数を変えて下さい。";
const std::string kFourTooSmall =
    "「４つ決定」の「05」と「10」と「20」と「30」の合計が小さすぎます、４つの数値の合計をもう少し大きくするか総数を変えて下さい。";

// The rows come in pairs on either side of a bound, and the bounds fit six numbers from 1 to 43.
// For {43} the other five are at least 1+2+3+4+5 = 15, so the lowest total is 58 and 57 is
// refused. For {1} they are at most 43+42+41+40+39 = 205, so the highest total is 206 and 207 is
// refused. For {7, 12} the lowest is 19+10 = 29 and the highest is 19+166 = 185.
INSTANTIATE_TEST_SUITE_P(
    Cases, SumBounds,
    ::testing::Values(FixedCase{{43}, 57, kOneTooBig}, FixedCase{{43}, 58, std::nullopt},
                      FixedCase{{1}, 207, kOneTooSmall}, FixedCase{{1}, 206, std::nullopt},
                      FixedCase{{7, 12}, 28, kTwoTooBig}, FixedCase{{7, 12}, 29, std::nullopt},
                      FixedCase{{7, 12}, 185, std::nullopt},
                      // A 1 among three raises the lowest rest to 9, a 2 to 8, a 3 to 7.
                      FixedCase{{1, 20, 30}, 59, kThreeTooBig}, FixedCase{{1, 20, 30}, 60, std::nullopt},
                      FixedCase{{20, 3, 30}, 60, std::nullopt},
                      FixedCase{{10, 20, 30}, 65, kThreeTooBig10},
                      FixedCase{{10, 20, 30}, 66, std::nullopt}, FixedCase{{10, 20, 30}, 186, std::nullopt},
                      FixedCase{{10, 20, 30}, 187, kThreeTooSmall},
                      // Among four, a 1 raises it to 5, a 2 to 4, a 3 or 4 to 3.
                      FixedCase{{2, 10, 20, 30}, 65, kFourTooBig}, FixedCase{{2, 10, 20, 30}, 66, std::nullopt},
                      FixedCase{{5, 10, 20, 30}, 68, std::nullopt}, FixedCase{{5, 10, 20, 30}, 150, std::nullopt},
                      FixedCase{{5, 10, 20, 30}, 151, kFourTooSmall}));

// The message names the group by the size of the vector. The duplicate need not be adjacent, as
// {1, 2, 1} shows, and a single number can never be refused.
TEST(FixedNumbers, TwoEqualNumbersAreRefusedByTheirCount) {
  EXPECT_EQ(fixedDuplicateRefusal(std::vector<int>{5, 5}), "「２つ決定」に同じ数値が設定されています。");
  EXPECT_EQ(fixedDuplicateRefusal(std::vector<int>{1, 2, 1}), "「３つ決定」に同じ数値が設定されています。");
  EXPECT_EQ(fixedDuplicateRefusal(std::vector<int>{1, 2, 3, 3}), "「４つ決定」に同じ数値が設定されています。");
  EXPECT_EQ(fixedDuplicateRefusal(std::vector<int>{1, 2, 3, 4}), std::nullopt);
  EXPECT_EQ(fixedDuplicateRefusal(std::vector<int>{7}), std::nullopt);
}

// --- the odd/even split ---------------------------------------------------------------------------------------

class OddEvenRules : public ::testing::TestWithParam<FixedCase> {};

// Here the setting is the odd/even code. The rules are tried in order, and the first that matches
// gives the message, which names only the numbers that rule looks at.
TEST_P(OddEvenRules, TheFirstRuleThatMatchesRefusesNamingItsNumbers) {
  EXPECT_EQ(fixedOddEvenRefusal(GetParam().numbers, GetParam().setting), GetParam().refusal);
}

// {1, 3, 8} with code 2 names 01 and 03 but not 08. {2, 4, 6} with code 6 names only 02 and 04,
// because that two-even rule is tried before the three-number rule. The three-number and
// four-number general messages differ in one word (設定 and 選択), and each is pinned exactly.
INSTANTIATE_TEST_SUITE_P(
    Cases, OddEvenRules,
    ::testing::Values(
        FixedCase{{12}, 1, "「12」が偶数で決まっているので「すべて奇数」には出来ません。"},
        FixedCase{{12}, 7, std::nullopt},
        FixedCase{{13}, 7, "「13」が奇数で決まっているので「すべて偶数」には出来ません。"},
        FixedCase{{3, 5}, 2, "「03」と「05」が決まっているので「奇数１、偶数５」には出来ません。"},
        FixedCase{{3, 5}, 6, std::nullopt},
        FixedCase{{3, 4}, 1, "「03」と「04」が決まっているので「すべて奇数」には出来ません。"},
        FixedCase{{3, 4}, 7, "「03」と「04」が決まっているので「すべて偶数」には出来ません。"},
        FixedCase{{4, 8}, 6, "「04」と「08」が決まっているので「奇数５、偶数１」には出来ません。"},
        FixedCase{{1, 3, 8}, 2, "「01」と「03」が決まっているので「奇数１、偶数５」には出来ません。"},  // rule 6
        FixedCase{{1, 3, 8}, 6, std::nullopt},
        FixedCase{{2, 4, 6}, 5, "「02」と「04」と「06」が決まっているので「奇数偶数割合」をその設定には出来ません。"},
        FixedCase{{2, 4, 6}, 6, "「02」と「04」が決まっているので「奇数５、偶数１」には出来ません。"},  // rule 3 first
        FixedCase{{1, 3, 5}, 3, "「01」と「03」と「05」が決まっているので「奇数偶数割合」をその設定には出来ません。"},
        FixedCase{{1, 2, 3, 4}, 4, std::nullopt},
        FixedCase{{2, 4, 6, 8}, 4,
                  "「02」と「04」と「06」と「08」が決まっているので「奇数偶数割合」をその選択には出来ません。"},
        FixedCase{{1, 3, 5, 8}, 1,
                  "「01」と「03」と「05」と「08」が決まっているので「奇数偶数割合」をその選択には出来ません。"},
        FixedCase{{1, 3, 5, 7}, 10,
                  "「01」と「03」と「05」と「07」が決まっているので「奇数偶数割合」をその選択には出来ません。"},
        FixedCase{{1, 2, 4, 6}, 5, "「02」と「04」と「06」が決まっているので「奇数４、偶数２」には出来ません。"},  // rule 18
        FixedCase{{1, 3, 5, 8}, 3, "「01」と「03」と「05」が決まっているので「奇数２、偶数４」には出来ません。"},  // rule 19
        FixedCase{{1, 3, 5, 8}, 0, std::nullopt}, FixedCase{{2, 4, 6, 8}, 12, std::nullopt}));

// --- the gaps ----------------------------------------------------------------------------------------------------

TEST(FixedNumbers, GapsAreTheDistanceOfTwoOrTheNeighbourDifferencesOfMore) {
  // Every gap message begins with this subject, so each expected text is built by appending to it.
  const std::string subject = "「出目の間隔の最小最大値」の";
  const std::string minTwo = subject + "「最小値を設定する」と「数値の個別設定」との条件が一致しません。";
  const std::string minMore = subject + "「最小値を設定する」と「数値の個別設定」の数値の条件が一致しません。";
  const std::string maxTwo = subject + "「最大値を設定する」と「数値の個別設定」との条件が一致しません。";
  const std::string maxThree = subject + "「最大値を設定する」と「数値の個別設定」の数値の条件が一致しません。";
  const std::string maxFour = subject + "「最大値を設定する」の数値の条件が一致しません。";
  using V = std::vector<int>;
  // The arguments are the numbers, an optional smallest gap and an optional largest gap. With two
  // numbers the gap is their distance: 12−10 = 2 is below 3 and refused, while 13−10 = 3 passes,
  // so the minimum counts as met.
  EXPECT_EQ(fixedGapRefusal(V{10, 12}, 3, std::nullopt), minTwo);
  EXPECT_EQ(fixedGapRefusal(V{10, 13}, 3, std::nullopt), std::nullopt);
  // With more than two numbers, the gaps are taken between neighbours after sorting: 5, 7, 30 has
  // a gap of 2. In the next row, 5, 8, 30 has gaps of 3 and 22 and passes.
  EXPECT_EQ(fixedGapRefusal(V{5, 30, 7}, 3, std::nullopt), minMore);  // 05, 07, 30: a gap of 2
  EXPECT_EQ(fixedGapRefusal(V{5, 30, 8}, 3, std::nullopt), std::nullopt);
  // 40−1 = 39 is over 10. Each count of numbers (two, three, four) has its own largest-gap
  // message.
  EXPECT_EQ(fixedGapRefusal(V{1, 40}, std::nullopt, 10), maxTwo);
  EXPECT_EQ(fixedGapRefusal(V{1, 5, 30}, std::nullopt, 10), maxThree);
  EXPECT_EQ(fixedGapRefusal(V{1, 5, 9, 30}, std::nullopt, 10), maxFour);
  // Sorted, the numbers are 1, 10, 20, 30, with gaps 9, 10 and 10. A gap equal to the largest
  // allowed passes.
  EXPECT_EQ(fixedGapRefusal(V{30, 1, 20, 10}, std::nullopt, 10), std::nullopt);
  // When both limits are set and both fail, the smallest-gap refusal is reported.
  EXPECT_EQ(fixedGapRefusal(V{10, 12}, 3, 1), minTwo);  // the smallest gap first
  // One number has no gap, so neither limit applies.
  EXPECT_EQ(fixedGapRefusal(V{7}, 8, 10), std::nullopt);
}

// --- the list boxes ---------------------------------------------------------------------------------------------

// The first refusal of the checks that read the text alone, in the command's order.
std::optional<std::string> firstRefusal(const std::string& text, ListKind kind) {
  // Each check runs only if every earlier check has passed, so a text with several faults expects
  // the message of the earliest check that catches it.
  if (auto r = listShapeRefusal(text, kind)) return r;
  if (auto r = scanList(text, kind).refusal) return r;
  if (auto r = listEdgeRefusal(text, kind)) return r;
  return listEntryRefusal(text, kind);
}

// One row for both list boxes. Instead of a text, it holds a pointer to the ListMessages field to
// expect, because the two boxes word the same fault differently.
struct ListCase {
  const char* text;
  std::string ListMessages::*refusal;  // nullptr: passes
};

// Rows are printed by their text alone.
void PrintTo(const ListCase& c, std::ostream* os) { kz::testing::printValues(os, c.text); }

class ListChecks : public ::testing::TestWithParam<ListCase> {};

TEST_P(ListChecks, TheFirstMalformedThingRefusesWithEitherBoxsMessage) {
  for (ListKind kind : {ListKind::IntervalSums, ListKind::Excluded}) {
    // The member pointer is resolved against each box's own message set, so the same row checks
    // both wordings.
    const auto expected =
        GetParam().refusal ? std::optional<std::string>(listMessages(kind).*GetParam().refusal) : std::nullopt;
    EXPECT_EQ(firstRefusal(GetParam().text, kind), expected) << GetParam().text;
  }
}

// Order does not matter at this stage ("38,12,05" passes), and a single entry passes too. "99" as
// an eleventh entry passes even though it is larger than any number, because the value bound is a
// separate check (listBoundRefusal) that firstRefusal does not run.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListChecks,
    ::testing::Values(ListCase{"05,12,38", nullptr}, ListCase{"38,12,05", nullptr}, ListCase{"42", nullptr},
                      ListCase{"05,123", &ListMessages::moreThanTwoDigits}, ListCase{"123", &ListMessages::moreThanTwoDigits},
                      ListCase{"05,00,12", &ListMessages::doubleZero}, ListCase{"05,123,12", &ListMessages::betweenCommas},
                      ListCase{",05", &ListMessages::startsWithComma}, ListCase{"05,", &ListMessages::endsWithComma},
                      ListCase{"5", &ListMessages::addZero},
                      // No entry is dropped and no garbage is stored: every entry must be two digits.
                      ListCase{"05,12,4", &ListMessages::addZero}, ListCase{"3,,05", &ListMessages::addZero},
                      ListCase{"05,,12", &ListMessages::betweenCommas}, ListCase{"123,05", &ListMessages::betweenCommas},
                      ListCase{"0a,12", &ListMessages::betweenCommas}, ListCase{"05,１２", &ListMessages::betweenCommas},
                      ListCase{"01,02,03,04,05,06,07,08,09,10,9x", &ListMessages::betweenCommas},
                      ListCase{"01,02,03,04,05,06,07,08,09,10,99", nullptr}));

TEST(ListChecks, TheScanSortsTwoCharacterEntriesAndAThirdCharacterSendsThemAgain) {
  // The entries keep the order they were typed in; nothing is reordered here.
  EXPECT_THAT(scanList("38,12,05", ListKind::Excluded).entries, ElementsAre("38", "12", "05"));
  // The first two characters of "123" are stored, and the third character makes that same entry
  // "12" be stored a second time before "05".
  EXPECT_THAT(scanList("123,05", ListKind::Excluded).entries, ElementsAre("12", "12", "05"));
}

// Each box has its own largest entry: "43" is refused for the interval sums but accepted for the
// excluded numbers, which refuse "44" instead.
TEST(ListChecks, EachBoxHasItsLargestEntry) {
  const std::vector<std::string> sorted{"05", "43"};
  EXPECT_EQ(listBoundRefusal(sorted, ListKind::IntervalSums),
            "「出目の間隔合計」の「固定複数」に２桁の数字が４２より大きい値はありません。");
  EXPECT_EQ(listBoundRefusal(sorted, ListKind::Excluded), std::nullopt);
  EXPECT_EQ(listBoundRefusal(std::vector<std::string>{"05", "44"}, ListKind::Excluded),
            "「除外する出目」に２桁の数字が４３より大きい値はありません。");
  // Text made only of spaces counts as blank.
  EXPECT_TRUE(listIsBlank("   "));
  EXPECT_EQ(listMessages(ListKind::IntervalSums).empty, "「出目の間隔合計」で「固定複数」の数値が入力されていません。");
}

// --- the previous draw -------------------------------------------------------------------------------------------

struct PreviousCase {
  // The text that shows which days the data holds.
  const char* days;
  // The day character of the newest draw.
  const char* newestDay;
  // The day character of the previous draw.
  const char* previousDay;
  // The expected result: "newest", "previous" or "third".
  const char* taken;
};

// The expected result is left out of the printed name.
void PrintTo(const PreviousCase& c, std::ostream* os) {
  kz::testing::printValues(os, c.days, c.newestDay, c.previousDay);
}

class PreviousDraw : public ::testing::TestWithParam<PreviousCase> {};

TEST_P(PreviousDraw, TheNewerOfTheTwoNewestOnTheDaysShownElseTheThirdDraw) {
  const PreviousCase& c = GetParam();
  // The newest and previous draws are passed with their day characters, and the third draw is
  // passed as a callable, which can be asked for only when neither draw fits.
  EXPECT_EQ(previousDrawText(c.days, c.newestDay, "newest", c.previousDay, "previous", [] { return "third"; }), c.taken);
}

// The rows require this order: the newest draw when its day is shown, otherwise the previous draw
// when its day is shown, otherwise the third draw. "月木データ" shows both days, so the newest draw is
// taken.
INSTANTIATE_TEST_SUITE_P(Cases, PreviousDraw,
                         ::testing::Values(PreviousCase{"月木データ", "木", "月", "newest"},
                                           PreviousCase{"月データ", "月", "木", "newest"},
                                           PreviousCase{"月データ", "木", "月", "previous"},
                                           PreviousCase{"月データ", "木", "木", "third"},
                                           PreviousCase{"木データ", "月", "木", "previous"},
                                           PreviousCase{"木データ", "月", "月", "third"}));

}  // namespace
}  // namespace kz::count_window
