// The values behind the sum distribution and search windows, without the windows: the grid's
// places, the red-marking conditions and their list parser, the search text's checks and
// filters, and the sum lottery's draw with an injected generator.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/random_stirring.h"
#include "platform/services.h"
#include "platform/test_doubles.h"
#include "scripted_random.h"
#include "sum_tools/search_text.h"
#include "sum_tools/sum_conditions.h"
#include "sum_tools/sum_grid.h"
#include "sum_tools/sum_lottery.h"

namespace kz::sum_tools {
namespace {

// --- the grid ------------------------------------------------------------------------------------------

TEST(SumGrid, ColumnsAndPlacesFollowTheDistinctSums) {
  // Each case gives a count of distinct sums, the column count expected for it, and the place
  // expected for the sum at that position.
  struct Case {
    int distinct, columns;
    CellPlace last;  // of the last sum
  };
  // The cases show 35 sums to a column, with places two columns apart and rows 1 to 35. For
  // example, position 36 goes to {1, 2} and position 211 goes to {1, 12}. The column count is one
  // more than twice the number of 35-sum blocks, and is never under one block: 0 gives 3, 36 gives
  // 5, and 211 gives 15.
  const Case cases[] = {{0, 3, {}}, {35, 3, {35, 0}}, {36, 5, {1, 2}}, {70, 5, {35, 2}}, {210, 13, {35, 10}},
                        {211, 15, {1, 12}}};
  for (const Case& c : cases) {
    EXPECT_EQ(columnCountFor(c.distinct), c.columns) << c.distinct;
    if (c.distinct > 0) {
      EXPECT_EQ(sumCellOf(c.distinct), c.last) << c.distinct;
    }
  }
  // The first sum sits at row 1, not row 0.
  EXPECT_EQ(sumCellOf(1), (CellPlace{1, 0}));
}

// Only neighbouring equal sums merge into a sum and its count, and the pairs keep the order the
// sums came in.
TEST(SumGrid, RunsCountEqualNeighbours) {
  const std::vector<int> sums = {57, 57, 100, 130, 130, 130};
  EXPECT_EQ(countRuns(sums), (std::vector<SumCount>{{57, 2}, {100, 1}, {130, 3}}));
  // A count above a byte is a plain count.
  EXPECT_EQ(countRuns(std::vector<int>(300, 120)), (std::vector<SumCount>{{120, 300}}));
}

// --- the conditions --------------------------------------------------------------------------------------

// The texts of `cells` the condition marks.
std::vector<std::string> marked(int condition, const ConditionParameters& p, const std::vector<std::string>& cells,
                                std::vector<int> entries = {}) {
  // Each cell is tested on its own, so the order of `out` follows the order of `cells`.
  std::vector<std::string> out;
  // The condition is chosen by its index in kSumConditions and gets the cell text, the parameters
  // and the entry list together.
  for (const std::string& c : cells)
    if (kSumConditions[static_cast<std::size_t>(condition)].holds({c, p, entries})) out.push_back(c);
  return out;
}

TEST(SumConditions, TheExamplesMarkWhatTheyShould) {
  // The parameters pile up over the test, so each later call still carries every field set before
  // it.
  ConditionParameters p;
  p.countMin = 3;
  p.countMax = 3;
  EXPECT_EQ(marked(0, p, {"2", "3", "5"}), (std::vector<std::string>{"3", "5"}));
  EXPECT_EQ(marked(1, p, {"2", "3", "5"}), (std::vector<std::string>{"2", "3"}));

  const std::vector<std::string> sums = {"21", "30", "39", "48", "50", "59", "75", "99", "100", "129", "138", "150",
                                         "159", "240"};
  p.lastDigit = 0;
  EXPECT_EQ(marked(2, p, sums), (std::vector<std::string>{"30", "50", "100", "150", "240"}));
  EXPECT_EQ(marked(8, p, sums), (std::vector<std::string>{"30", "48", "50", "100", "138", "150", "240"}));
  // With digitSum 12, condition 3 marks only the sums whose digits add to 12. For example, 129
  // gives 1+2+9 = 12, while 159 gives 15 and is left out.
  p.digitSum = 12;
  EXPECT_EQ(marked(3, p, sums), (std::vector<std::string>{"39", "48", "75", "129", "138"}));
  EXPECT_EQ(marked(7, p, {"21"}), (std::vector<std::string>{"21"}));
  EXPECT_EQ(marked(6, p, {"150"}), (std::vector<std::string>{"150"}));
  // Only the two-digit sums pass with digitCount 2. Both 100 and 243 are left out.
  p.digitCount = 2;
  EXPECT_EQ(marked(4, p, {"21", "99", "100", "243"}), (std::vector<std::string>{"21", "99"}));
  // The tens digit is read whatever the hundreds digit is, so 150 and 159 pass like 50 and 59,
  // while 49 and 160 do not.
  p.tensDigit = 5;
  EXPECT_EQ(marked(5, p, {"49", "50", "59", "150", "159", "160"}), (std::vector<std::string>{"50", "59", "150", "159"}));
  // Equal low and high bounds make a range of one value, and both ends count.
  p.rangeLow = 100;
  p.rangeHigh = 100;
  EXPECT_EQ(marked(10, p, {"99", "100", "101"}), (std::vector<std::string>{"100"}));
  // Condition 11 marks the cells not in the entry list, so only 99 is left.
  EXPECT_EQ(marked(11, p, {"99", "100", "150", "200"}, {100, 150, 200}), (std::vector<std::string>{"99"}));
  // Condition 12 leaves out cells whose last digit is in the entries. Here 20 ends in 0 and 25 and
  // 35 end in 5, so only 31 is marked.
  EXPECT_EQ(marked(12, p, {"20", "25", "31", "35"}, {0, 5}), (std::vector<std::string>{"31"}));
  EXPECT_EQ(digitsOf("75").sum, 12);
  EXPECT_EQ(digitsOf("150").sum, 6);
  // A first bound above the second is refused, and equal bounds pass.
  EXPECT_TRUE(rangeRefusal(150, 100).has_value());
  EXPECT_FALSE(rangeRefusal(100, 100).has_value());
}

// Each text is picked to trip one check before the later ones. For example, "100,,150" is refused
// for the doubled comma before any range check, and "1000,21" is refused on range even though 21
// is in range.
TEST(SumConditions, TheListParserRefusesInOrder) {
  struct Case {
    const char* text;
    const EntryListRules* rules;
    const char* refusal;  // "" accepted
  };
  const EntryListRules* sums = &kExcludedSumsRules;
  const EntryListRules* digits = &kExcludedDigitsRules;
  // A lone "5" and an empty text share one message, while "20,100", "300" and "1000" get the range
  // message. Eight entries go over the limit of seven. A repeat in a two-entry text gets a message
  // naming the value, while "100,150,100" gets the general one.
  const Case cases[] = {
      {"100,,150", sums, "カンマが2つ連続しています。"},
      {"1000", sums, "総数の範囲は21～243です。"},
      {"20,100", sums, "総数の範囲は21～243です。"},
      {"300", sums, "総数の範囲は21～243です。"},
      {"21,22,23,24,25,26,27,28", sums, "総数を21～243の範囲で複数の場合は7つ以内、カンマ区切りで入力して下さい。"},
      {"100,100", sums, "「特定の総数以外」で100が重複しています。"},
      {"100,150,100", sums, "「特定の総数以外」で重複した数値があります。"},
      {"5", sums, "総数を21～243の範囲で複数の場合は7つまでカンマ区切りで入力して下さい。"},
      {"", sums, "総数を21～243の範囲で複数の場合は7つまでカンマ区切りで入力して下さい。"},
      {"100,", sums, "テキストボックスの右終端は数値で終わる様にして下さい。"},
      {",100", sums, "テキストボックスの左端は数値で始まる様にして下さい。"},
      {"1000,21", sums, "総数の範囲は21～243です。"},
      {"100,150,200", sums, ""},
      {"3,3", digits, "「総数の下1桁以外」で3が重複しています。"},
      {"12", digits, "総数の下1ケタの範囲は0～9です。"},
      {"", digits, "総数の下１桁を0～9の範囲で複数の場合は7つまでカンマ区切りで入力して下さい。"},
      {"1,2,3,4,5,6,7,8", digits, "総数の下１桁を0～9の範囲で複数の場合は7つ以内、カンマ区切りで入力して下さい。"},
      {"0,5", digits, ""},
  };
  for (const Case& c : cases) {
    // The same parser serves both lists, and only the rules passed in differ.
    const ParsedEntries parsed = parseEntryList(c.text, *c.rules);
    // An accepted text has no refusal, and value_or("") turns that into the empty string the table
    // uses for acceptance.
    EXPECT_EQ(parsed.refusal.value_or(""), c.refusal) << c.text;
  }
  // Accepted entries come back as ints in the order they were typed.
  EXPECT_EQ(parseEntryList("100,150,200", kExcludedSumsRules).entries, (std::vector<int>{100, 150, 200}));
}

// --- the search text -----------------------------------------------------------------------------------------

struct SearchCase {
  const char* text;
  bool numbers, exact;
  // Tells whether the check refused, went on to search, or was stopped.
  SearchTextCheck::End end;
  SearchRefusal refusal;
  // The check may rewrite the box, so this is compared on every case, refused or not.
  const char* shown;  // the box's text afterwards
};

TEST(SearchText, EveryRefusalComesFromItsCheck) {
  using E = SearchTextCheck::End;
  using R = SearchRefusal;
  // Rewrites show in `shown`. Numbers are sorted ("23,05" becomes "05,23"), and a one-digit first
  // entry is dropped from "1,23,41" but kept in "1,23". Without exact, "0" goes on to search,
  // while "20" with exact is refused as below 21.
  const SearchCase cases[] = {
      {"", false, false, E::Refused, R::Empty, ""},
      {"5,,6", true, false, E::Refused, R::DoubleComma, "5,,6"},
      {"12,5,34", true, false, E::Refused, R::CommaPlace, "12,5,34"},
      {"1,2,3", false, false, E::Refused, R::CommaPlace, "1,2,3"},  // 2.3 before 2.4.1
      {"12,34", false, false, E::Refused, R::CommaInSum, "12,34"},
      {"1234,5", true, false, E::Refused, R::CommaPlace, "1234,5"},
      {",", true, false, E::Refused, R::CommaOnly, ","},
      {"1234", false, false, E::Refused, R::SumTooLong, "1234"},
      {"05", false, false, E::Refused, R::SumLeadingZero, "05"},
      {"244", false, true, E::Refused, R::SumAbove243, "244"},
      {"20", false, true, E::Refused, R::SumBelow21, "20"},
      {"12,345", true, false, E::Refused, R::NumberTooLong, "12,345"},
      {"123", true, false, E::Refused, R::NumberTooLong, "123"},
      {"10,00", true, false, E::Refused, R::DoubleZero, "10,00"},
      {"12,345,67", true, false, E::Refused, R::CommaSpacing, "12,345,67"},
      {"01,02,03,04,05", true, true, E::Refused, R::ExactLength, "01,02,03,04,05"},
      {",01,02,03,04,05,0", true, true, E::Refused, R::ExactLeftComma, ",01,02,03,04,05,0"},
      {"01,02,03,04,05,06,", true, true, E::Refused, R::ExactRightComma, "01,02,03,04,05,06,"},
      {"01,02,03,04,05,44", true, true, E::Refused, R::Above43, "01,02,03,04,05,44"},
      {"44", true, false, E::Refused, R::Above43, "44"},
      {"01,01", true, false, E::Refused, R::Repeated, "01,01"},
      {"21", false, true, E::Search, R::Empty, "21"},
      {"243", false, true, E::Search, R::Empty, "243"},
      {"0", false, false, E::Search, R::Empty, "0"},
      {"23,05", true, false, E::Search, R::Empty, "05,23"},
      {"06,05,04,03,02,01", true, true, E::Search, R::Empty, "01,02,03,04,05,06"},
      {",12,", true, false, E::Search, R::Empty, ",12,"},
      {"1,23", true, false, E::Search, R::Empty, "1,23"},
      {"1,23,45", true, false, E::Refused, R::Above43, "23,45"},  // rewritten, then 45 refused
      {"1,23,41", true, false, E::Search, R::Empty, "23,41"},
      {"3", true, false, E::Search, R::Empty, "3"},
  };
  for (const SearchCase& c : cases) {
    // An empty walk is passed, so nothing can stop the check part way.
    const SearchTextCheck check = checkSearchText(c.text, c.numbers, c.exact, {});
    EXPECT_EQ(check.end, c.end) << c.text;
    // The refusal is only compared when the check refused.
    if (c.end == E::Refused) {
      EXPECT_EQ(check.refusal, c.refusal) << c.text;
    }
    EXPECT_EQ(check.text, c.shown) << c.text;
  }
  // Every refusal has its own message row.
  EXPECT_EQ(messageOf(SearchRefusal::Repeated), "「過去の出目データ」の検索に２桁の同じ数字が二つ以上あります。");
  EXPECT_EQ(messageOf(SearchRefusal::Empty), "検索文字を入力して下さい。");
}

TEST(SearchText, AStopDuringTheScanEndsTheCheck) {
  int pumps = 0;
  // The first callable counts each pump, and the third reports a stop once three pumps have run.
  const RandomWalk walk{[&pumps] { ++pumps; }, {}, [&pumps] { return pumps >= 3; }};
  const SearchTextCheck check = checkSearchText("05,12,23", true, false, walk);
  // The stop ends the check at once with Stopped, so no further pump runs and the count stays at
  // 3.
  EXPECT_EQ(check.end, SearchTextCheck::End::Stopped);
  EXPECT_EQ(pumps, 3);
}

TEST(SearchText, KeysAndCharactersTheBoxTakes) {
  std::string accepted;
  // Codes from 32 up are gathered in order, so the string lists exactly the printable characters
  // the key filter lets through.
  for (int k = -1; k <= 255; ++k)
    if (searchKeyAccepted(k) && k >= 32) accepted += static_cast<char>(k);
  EXPECT_EQ(accepted, ",-.0123456789");
  // Every code below 32, -1 included, is let through.
  for (int k = -1; k < 32; ++k) EXPECT_TRUE(searchKeyAccepted(k)) << k;
  EXPECT_TRUE(searchKeyAccepted(-32001));  // a CP932 character reads negative
  EXPECT_TRUE(searchTextAllowed("01,23"));
  // A hyphen and a dot pass the key filter but are refused by the text check, which lets only
  // digits and commas through.
  EXPECT_FALSE(searchTextAllowed("01-23"));
  EXPECT_FALSE(searchTextAllowed("1.5"));
  // Without exact, the search text must appear as one unbroken piece of the row. So "05,23"
  // matches where the two are neighbours but not where 12 sits between them.
  EXPECT_TRUE(rowMatches("03,05,23,30,41,43", "05,23", false));
  EXPECT_FALSE(rowMatches("03,05,12,23,30,41", "05,23", false));
  EXPECT_TRUE(rowMatches("120", "120", true));
  // With exact, the whole row must equal the text, so "12" does not match "120".
  EXPECT_FALSE(rowMatches("120", "12", true));
}

// --- the lottery ---------------------------------------------------------------------------------------------

class SumLottery : public ::testing::Test {
 protected:
  // The global services are saved and the scripted generator is put in, so every draw in these
  // tests uses numbers the test sets.
  void SetUp() override {
    saved_ = services();
    services().random = random;
  }
  // The services are restored, so no later test sees this fixture's generator.
  void TearDown() override { services() = saved_; }
  std::shared_ptr<testing::ScriptedRandom> random = std::make_shared<testing::ScriptedRandom>();
  Services saved_;
};

TEST_F(SumLottery, WeightsOneAndThreeAreDrawnAQuarterAndThreeQuartersOfTheTime) {
  // A seeded generator replaces the scripted one here, so the draws spread out the way real draws
  // would.
  services().random = std::make_shared<SeededRandom>(7);
  std::map<int, int> drawn;
  constexpr int kRuns = 4000;
  for (int i = 0; i < kRuns; ++i) {
    // The pool is rebuilt on each run because drawFromPool takes it by reference and can change
    // it, as the stopped case below shows.
    std::vector<std::int16_t> pool = {100, 200, 200, 200};
    const LotteryDraw d = drawFromPool(pool, 3, {}, {});
    ASSERT_EQ(d.end, LotteryDraw::End::Drawn);
    ++drawn[d.sum];
  }
  // The tolerance is kRuns/20 = 200, so 100 must come up 800 to 1200 times and 200 must come up
  // 2800 to 3200 times.
  EXPECT_NEAR(drawn[100], kRuns / 4, kRuns / 20);
  EXPECT_NEAR(drawn[200], kRuns * 3 / 4, kRuns / 20);
}

TEST_F(SumLottery, OneItemAlwaysAndThePassesFromOneToTheWordValue) {
  std::vector<std::int16_t> one = {156};
  // Even the highest random number draws the one item there is.
  random->value = 0.999;
  EXPECT_EQ(drawFromPool(one, 9, {}, {}).sum, 156);

  struct Case {
    std::uint8_t word;
    double r;
    int passes;
  };
  // The pass count falls between one and the word, and a word of 0 still gives one pass. A first
  // number of 0.0 gives one pass, and 0.999 with word 9 gives nine.
  for (const Case c : {Case{0, 0.999, 1}, Case{1, 0.999, 1}, Case{9, 0.0, 1}, Case{9, 0.999, 9}}) {
    random->script = {c.r};
    random->value = 0.0;
    std::vector<std::int16_t> pool = {21, 22};
    int passes = 0;
    // The callback runs once per pass, so its count must match the passes the draw reports.
    const LotteryDraw d = drawFromPool(pool, c.word, {}, {}, [&passes](const auto&) { ++passes; });
    EXPECT_EQ(d.passes, c.passes) << int(c.word);
    EXPECT_EQ(passes, c.passes) << int(c.word);
  }
}

TEST_F(SumLottery, AStopDuringThePassesStillDrawsAndAStoppedShuffleDrawsNothing) {
  std::vector<std::int16_t> pool = {30, 40, 50};
  random->script = {0.999};  // nine passes
  int turns = 0;
  // This walk reports a stop after two turns, which cuts the nine scripted passes short.
  const RandomWalk passes{[&turns] { ++turns; }, {}, [&turns] { return turns >= 2; }};
  int shuffles = 0;
  const LotteryDraw d = drawFromPool(pool, 9, passes, {}, [&shuffles](const auto&) { ++shuffles; });
  // A stop during the passes still ends in a drawn sum, and the shuffle runs once.
  EXPECT_EQ(d.end, LotteryDraw::End::Drawn);
  EXPECT_EQ(shuffles, 1);

  std::vector<std::int16_t> stopped = {30, 40, 50};
  // A stop that is always true ends the picking at once.
  const RandomWalk picks{{}, {}, [] { return true; }};
  EXPECT_EQ(drawFromPool(stopped, 1, {}, picks).end, LotteryDraw::End::Emptied);
  // The stopped pick leaves the caller's pool empty and gives back End::Emptied, not a sum.
  EXPECT_TRUE(stopped.empty());
}

}  // namespace
}  // namespace kz::sum_tools
