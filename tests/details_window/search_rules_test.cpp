// The details search's rules as values: every column's input rules with their messages in both
// layouts, the walk between separators, the text comparison of the containment test, the
// cleaning of the search text and the undo button's rule.
#include "details_window/search_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/text.h"

namespace kz::details_window {
namespace {

// A null pointer stands for "no refusal". shown() prints it the same way as an empty optional, so
// the two compare equal.
constexpr const char* kPass = nullptr;

// One text typed under one column head, with the refusal expected in each layout. kNoColumn marks
// a layout that has no such head.
struct RuleCase {
  const char* head;
  const char* text;
  const char* sumLayout;       // the refusal in the sum layout; kPass when searched
  const char* intervalLayout;  // ... in the interval layout
};

// Gives the actual optional and the expected pointer one printed form, so a failure shows both
// messages side by side.
std::string shown(const std::optional<std::string>& refusal) { return refusal ? *refusal : std::string("(searched)"); }
std::string shown(const char* expected) { return expected ? std::string(expected) : std::string("(searched)"); }

constexpr const char* kEmpty = "検索した文字(文字列)が見つかりませんでした。";
constexpr const char* kNotDigit = "数字以外が含まれています。";
constexpr const char* kDateRange = "「日付」に使われない範囲の数値が含まれています。";
constexpr const char* kThree = "3桁以上の数値があります。";
constexpr const char* kPad = "10以下の数値は01の様に前に0を付けて下さい。";
constexpr const char* kUpDownFormat = "「平均上下」のフォーマットではありません。(例:U4D2)";
// Compared by pointer, not by text, in the loop below, so only this constant marks a column as
// absent.
constexpr const char* kNoColumn = "(no column)";

// Some messages differ by layout. For example, the nine-character date "05/10/051" is refused for
// its length in the sum layout but by the three-digit rule in the interval layout.
TEST(ColumnRules, EachRuleWithItsMessageInBothLayouts) {
  const RuleCase cases[] = {
      // 回数
      {"回数", "12", kPass, kPass},
      {"回数", "", kEmpty, kEmpty},
      {"回数", "1a", kNotDigit, kNotDigit},
      {"回数", "１２", kPass, kPass},  // a full-width digit is a digit under the text comparison
      // 日付
      {"日付", "05/10/05", kPass, kPass},
      {"日付", "", kEmpty, kEmpty},
      {"日付", "05/10/051", "「日付」に8文字以上はありません。", kThree},
      {"日付", "123", "「日付」に31以上が含まれています。", "「日付」に31以上が含まれています。"},
      {"日付", "31", kPass, kPass},
      {"日付", "12", kPass, kPass},
      {"日付", "/", "スラッシュのみになっています。", "スラッシュのみになっています。"},
      {"日付", "05//10", "連続でスラッシュが含まれています。", "連続でスラッシュが含まれています。"},
      {"日付", "05/1/05", "スラッシュで挟んだ数値は2桁の数値になる様にして下さい。",
       "スラッシュで挟んだ数値は2桁の数値になる様にして下さい。"},
      {"日付", "99/99/99", kDateRange, kDateRange},
      {"日付", "10/35", kDateRange, kDateRange},
      {"日付", "a/b", "数字がありません。", "数字がありません。"},
      {"日付", "1a/10", "数字とスラッシュ以外が含まれています。", "数字とスラッシュ以外が含まれています。"},
      {"日付", "1/10/101", "「日付」のスラッシュの位置が正しくありません。", "「日付」のスラッシュの位置が正しくありません。"},
      {"日付", "10/13/05", "「日付」の月の値が正しくありません。", "「日付」の月の値が正しくありません。"},
      {"日付", "10/00/05", "「日付」の月の値が正しくありません。", "「日付」の月の値が正しくありません。"},
      {"日付", "10/10/00", "「日付」の日にちの値が正しくありません。", "「日付」の日にちの値が正しくありません。"},
      {"日付", "00/02/30", "「日付」の日にちの値が正しくありません。", "「日付」の日にちの値が正しくありません。"},
      {"日付", "24/02/29", kPass, kPass},  // a leap day
      {"日付", "23/02/29", "「日付」の日にちの値が正しくありません。", "「日付」の日にちの値が正しくありません。"},
      {"日付", "00/10/04", "「日付」の00/10/05より以前のデータはありません。",
       "「日付」の00/10/05より以前のデータはありません。"},
      {"日付", "00/10/05", kPass, kPass},
      {"日付", "30/01/05", kPass, kPass},  // 2030, not 1930
      {"日付", "2010/10", "スラッシュとスラッシュの間隔は2桁の数値でなければなりません。",
       "スラッシュとスラッシュの間隔は2桁の数値でなければなりません。"},
      {"日付", "1/123/0", "スラッシュとスラッシュの間隔は2桁の数値でなければなりません。",
       "スラッシュとスラッシュの間隔は2桁の数値でなければなりません。"},
      {"日付", "10/123", kThree, kThree},
      {"日付", "05/10/0510", "「日付」に8文字以上はありません。", kThree},
      {"日付", "10/05", kPass, kPass},
      {"日付", "/05", kPass, kPass},
      // 曜日
      {"曜日", "木", kPass, kPass},
      {"曜日", "", kEmpty, kEmpty},
      {"曜日", "火", "「曜日」以外の文字が含まれています。", "「曜日」以外の文字が含まれています。"},
      {"曜日", "月木", "「曜日」には1文字以上はありません。", "「曜日」には1文字以上はありません。"},
      // 過去の出目データ
      {"過去の出目データ", "01,02,03", kPass, kPass},
      {"過去の出目データ", ",", "カンマのみです。", "カンマのみです。"},
      {"過去の出目データ", "01,,02", "カンマが2つ続いて含まれています。", "カンマが2つ続いて含まれています。"},
      {"過去の出目データ", "01,123,02", "カンマとカンマの間隔は2桁の数値でなければなりません。",
       "カンマとカンマの間隔は2桁の数値でなければなりません。"},
      {"過去の出目データ", "01,123", kThree, kThree},
      {"過去の出目データ", "05,5", kPad, kPad},
      {"過去の出目データ", "01,5,02", kPad, kPad},
      {"過去の出目データ", "01,44", "01～43以上の数値があります。", "01～43以上の数値があります。"},
      {"過去の出目データ", "44", "43以上の数値が含まれています。", "43以上の数値が含まれています。"},
      {"過去の出目データ", "43", kPass, kPass},
      {"過去の出目データ", "123", kThree, kThree},
      {"過去の出目データ", "", kEmpty, kEmpty},
      {"過去の出目データ", "0a", "半角数字とカンマ以外が含まれています。", "半角数字とカンマ以外が含まれています。"},
      // 総数 (sum layout only) and 間隔合計 (interval layout only)
      {"総数", "243", kPass, kNoColumn},
      {"総数", "", kEmpty, kNoColumn},
      {"総数", "0", "「総数」は先頭に0を付けずに入力して下さい。", kNoColumn},
      {"総数", "05", "「総数」は先頭に0を付けずに入力して下さい。", kNoColumn},
      {"総数", "1000", "「総数」が3文字以上の数値になっています。", kNoColumn},
      {"総数", "1a", kNotDigit, kNoColumn},
      {"総数", "244", "243以上の数字が含まれています。", kNoColumn},
      {"間隔合計", "42", kNoColumn, kPass},
      {"間隔合計", "43", kNoColumn, "42以上の数字が含まれています。"},
      {"間隔合計", "042", kNoColumn, "2桁以上の数字が含まれています。"},
      {"間隔合計", "4x", kNoColumn, kNotDigit},
      {"間隔合計", "", kNoColumn, kEmpty},
      // 奇数偶数割合
      {"奇数偶数割合", "奇数5", kPass, kPass},
      {"奇数偶数割合", "すべて偶数", kPass, kPass},
      {"奇数偶数割合", "6", "「奇数偶数割合」に使われていない文字が含まれています。",
       "「奇数偶数割合」に使われていない文字が含まれています。"},
      {"奇数偶数割合", "", kEmpty, kEmpty},
      // 干支 and 六曜: the length messages differ between the layouts
      {"干支", "子", kPass, kPass},
      {"干支", "", kEmpty, kEmpty},
      {"干支", "月", "「干支」以外の文字が含まれています。", "「干支」以外の文字が含まれています。"},
      {"干支", "子丑", "「干支」には1文字以上はありません。", "「干支」は1文字以上はありません。"},
      {"六曜", "大安", kPass, kPass},
      {"六曜", "", kEmpty, kEmpty},
      {"六曜", "大吉", "「六曜」以外の文字が含まれています。", "「六曜」以外の文字が含まれています。"},
      {"六曜", "大安仏", "「六曜」は2文字以上はありません。", "「六曜」には2桁以上の文字はありません。"},
      // 月齢
      {"月齢", "0", kPass, kPass},
      {"月齢", "29", kPass, kPass},
      {"月齢", "", kEmpty, kEmpty},
      {"月齢", "05", "「月齢」の数値は先頭に0を付けないで下さい。", "「月齢」の数値は先頭に0を付けないで下さい。"},
      {"月齢", "30", "「月齢」の数値が29以上はありません。", "「月齢」の数値が29以上はありません。"},
      {"月齢", "123", "「月齢」は2文字以上はありません。", "「月齢」は2文字以上はありません。"},
      {"月齢", "1.", "「月齢」の数値表記で数値以外の文字が含まれています。",
       "「月齢」の数値表記で数値以外の文字が含まれています。"},
      // 平均上下
      {"平均上下", "U4D2", kPass, kPass},
      {"平均上下", "u4", kPass, kPass},
      {"平均上下", "", kEmpty, kEmpty},
      {"平均上下", "u4d2", kUpDownFormat, kUpDownFormat},
      {"平均上下", "UD42", kUpDownFormat, kUpDownFormat},
      {"平均上下", "U7", "「平均上下」以外の文字が含まれています。", "「平均上下」以外の文字が含まれています。"},
      {"平均上下", "U4D2U", "「平均上下」で4文字以上はありません。", "「平均上下」で4文字以上はありません。"},
      // 新規
      {"新規", "n", kPass, kPass},
      {"新規", "常", kPass, kPass},
      {"新規", "", kEmpty, kEmpty},
      {"新規", "x", "「常」「N」以外の文字が含まれています。", "「常」「N」以外の文字が含まれています。"},
      {"新規", "常N", "「新規」で1文字以上はありません。", "「新規」で1文字以上はありません。"},
  };
  // SCOPED_TRACE tags every failure with its head and text, and each case runs in both layouts.
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(std::string(c.head) + " " + c.text);
    for (const Layout layout : {Layout::Sum, Layout::Interval}) {
      const char* expected = layout == Layout::Sum ? c.sumLayout : c.intervalLayout;
      // First checks that the head exists in this layout exactly when a message or kPass is
      // expected. The continue on the next line then skips the rule check for a missing column.
      const bool present = searchColumn(c.head, layout).has_value();
      EXPECT_EQ(present, expected != kNoColumn) << (layout == Layout::Sum ? "sum layout" : "interval layout");
      if (!present) continue;
      // columnRefusal yields nullopt for an accepted text, otherwise the message to show.
      EXPECT_EQ(shown(columnRefusal(c.head, layout, c.text)), shown(expected))
          << (layout == Layout::Sum ? "sum layout" : "interval layout");
    }
  }
}

// The same head can sit at a different index per layout (the odd/even ratio is at 5 in the sum
// layout and 4 in the interval layout), and an empty head has no column.
TEST(ColumnRules, TheColumnOfEachHeadInEachLayout) {
  EXPECT_EQ(searchColumn("回数", Layout::Sum), 0);
  EXPECT_EQ(searchColumn("総数", Layout::Sum), 4);
  EXPECT_EQ(searchColumn("奇数偶数割合", Layout::Sum), 5);
  EXPECT_EQ(searchColumn("奇数偶数割合", Layout::Interval), 4);
  EXPECT_EQ(searchColumn("間隔合計", Layout::Interval), 5);
  EXPECT_EQ(searchColumn("新規", Layout::Interval), 10);
  EXPECT_EQ(searchColumn("", Layout::Sum), std::nullopt);
}

TEST(SearchText, TheSeparatorWalk) {
  struct Case {
    const char* text;
    const char* separator;
    bool tooWide;
  };
  const Case cases[] = {
      {"05/10/05", "/", false}, {"2010/10", "/", true},  {"1/123/0", "/", true}, {"10/123", "/", false},  {"123/", "/", false},
      {"12/", "/", false},      {"/05", "/", false},     {"1234/5", "/", true},  {"01,02,03", ",", false},
      {"01,123", ",", false},    {"1234,5", ",", true},   {"5,5", ",", false},    {"", ",", false},
  };
  // Flags a middle group of three digits ("1/123/0") and a leading group of four ("2010/10",
  // "1234/5"). A trailing or leading group of three ("10/123", "123/") is not flagged; the column
  // table shows those fall to the three-digit rule. Empty text is never too wide.
  for (const Case& c : cases) EXPECT_EQ(separatorGapTooWide(c.text, c.separator), c.tooWide) << c.text;
}

// The cell comes first and the search text second. Case and width are both folded ("U3D3" contains
// "u", and full-width ５ matches 5), but 常 never matches N, and an empty cell matches nothing.
TEST(SearchText, TheContainmentFoldsCaseAndWidth) {
  EXPECT_TRUE(cellMatches("U3D3", "u"));
  EXPECT_TRUE(cellMatches("奇数５偶数１", "5"));
  EXPECT_TRUE(cellMatches("奇数５偶数１", "奇数5"));
  EXPECT_TRUE(cellMatches("N", "n"));
  EXPECT_TRUE(cellMatches("01,05,12,20,33,41", "05,12"));
  EXPECT_FALSE(cellMatches("常", "N"));
  EXPECT_FALSE(cellMatches("", "1"));
}

TEST(SearchText, LineBreaksAndSpaces) {
  EXPECT_EQ(text::withoutLineBreaks("12\r\n34"), "1234");
  EXPECT_EQ(text::withoutLineBreaks("12\n34\r"), "1234");
  EXPECT_EQ(text::withoutLineBreaks("\r\r\n5\n\n"), "5");
  // withoutLineBreaks drops every CR and LF, while withoutCrLf drops only CR LF pairs and leaves a
  // lone CR or LF in place.
  EXPECT_EQ(withoutCrLf("1\r\n2\r3\n"), "12\r3\n");
  // The caret moves back by the breaks before it, whatever follows.
  const struct {
    const char* text;
    int place, expected;
  } places[] = {{"26/\r\n", 5, 3}, {"26/\r\n12", 5, 3}, {"\r\n26\n/", 3, 1},
                {"\r\r\n5\n\n", 6, 1}, {"12\r\n", 1, 1},   {"日付\r\n", 4, 2}, {"12", 0, 0}};
  for (const auto& c : places) EXPECT_EQ(placeWithoutLineBreaks(c.text, c.place), c.expected) << c.text;
  // Blank means empty or made only of spaces of either width. holdsSpace and withoutSpaces treat
  // both widths alike, and withoutSpaces removes every space wherever it sits.
  EXPECT_TRUE(blankSearchText(""));
  EXPECT_TRUE(blankSearchText("  "));
  EXPECT_TRUE(blankSearchText("　 　"));
  EXPECT_FALSE(blankSearchText(" 1 "));
  EXPECT_TRUE(holdsSpace("0 1"));
  EXPECT_TRUE(holdsSpace("0　1"));
  EXPECT_FALSE(holdsSpace("01"));
  EXPECT_EQ(withoutSpaces(" 0 　1　"), "01");
}

TEST(SearchText, NumbersReadTheLeadingHalfWidthDigits) {
  // Reads only half-width digits from the start of the text and stops at the first other
  // character; with none it gives 0, as for "x42", full-width "４２" or "".
  EXPECT_EQ(leadingNumber("243"), 243);
  EXPECT_EQ(leadingNumber("42x"), 42);
  EXPECT_EQ(leadingNumber("x42"), 0);
  EXPECT_EQ(leadingNumber("４２"), 0);
  EXPECT_EQ(leadingNumber(""), 0);
}

TEST(SearchPanelRules, TheUndoButtonCountsEverySeparator) {
  struct Case {
    const char* crumb;
    bool enabled;
  };
  const Case cases[] = {
      {"", false},
      {"総データ ＞ 月木データ ＞ 総数：118   データ数：20", false},
      {"総データ ＞ 月木データ ＞ 総数：118 ＞ 子   データ数：3", true},
      {"総データ ＞ 月木データ ＞ 選択した絞り込み条件 ＞ 子   データ数：3", false},
      {"総データ ＞ 月木データ ＞ 選択した絞り込み条件 ＞ 子 ＞ 大安   データ数：1", true},
  };
  // Three ＞ marks enable undo after a "総数" crumb, but the same count after "選択した絞り込み条件" does not,
  // and there a fourth mark is needed. An empty crumb disables the button.
  for (const Case& c : cases) EXPECT_EQ(undoAvailable(c.crumb), c.enabled) << c.crumb;
}

TEST(SearchPanelRules, ResultMessages) {
  // Both messages only fill fixed templates with the text and counts; nothing checks that the cell
  // and row counts agree.
  EXPECT_EQ(allCellsResultMessage("u", 12, 7), "「u」の文字を含むセルが「12」個と「7」行見つかりました。");
  EXPECT_EQ(columnResultMessage("曜日", "木", 0), "「曜日」で「木」の文字が0個見つかりました。");
}

}  // namespace
}  // namespace kz::details_window
