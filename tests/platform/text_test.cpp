#include "platform/text.h"

#include <gtest/gtest.h>

namespace kz::text {
namespace {

// "𠮷" lies outside the BMP: two UTF-16 units, four UTF-8 bytes.
constexpr std::string_view kOutsideBmp = "\xF0\xA0\xAE\xB7";

// Each character CP932 holds is written under its code and reads back looking as it went: a
// character with a second code ("〜" and "～") as the one CP932 reads that code as, the yen sign
// and the overline as their full-width forms (as the backslash and the tilde they would read
// back as "\1,980" and "~"), while the bytes 5C and 7E still read as the backslash and "~".
TEST(TextCp932, EncodesEachCharacterAndReadsItBack) {
  const struct {
    std::string_view utf8;
    std::string_view cp932;
    std::string_view readsBack;
  } cases[] = {
      {"出目データ.txt", "\x8F\x6F\x96\xDA\x83\x66\x81\x5B\x83\x5E.txt", "出目データ.txt"},
      {"①", "\x87\x40", "①"},
      {"～", "\x81\x60", "～"},  // full-width tilde, as Windows has it
      {"髙", "\xFB\xFC", "髙"},
      {"ｶﾅ", "\xB6\xC5", "ｶﾅ"},
      {"abc,01,02#@", "abc,01,02#@", "abc,01,02#@"},
      {"C:\\data\\~x", "C:\\data\\~x", "C:\\data\\~x"},
      {"¥1,980", "\x81\x8F" "1,980", "￥1,980"},
      {"‾", "\x81\x50", "￣"},
      {"¥\\‾~￥￣", "\x81\x8F\\\x81\x50~\x81\x8F\x81\x50", "￥\\￣~￥￣"},
      {"〜", "\x81\x60", "～"},
      {"−－", "\x81\x7C\x81\x7C", "－－"},
      {"‖", "\x81\x61", "∥"},
      {"¢£¬", "\x81\x91\x81\x92\x81\xCA", "￠￡￢"},
      {"—", "\x81\x5C", "―"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    const auto bytes = toCp932(c.utf8);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, c.cp932);
    const auto back = fromCp932(c.cp932);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, c.readsBack);
  }
}

TEST(TextCp932, UnmappableCharacterIsAnErrorNotAQuestionMark) {
  for (std::string_view s : {std::string_view("a\xF0\x9F\x98\x80" "b"), std::string_view("吉𠮷"),
                             std::string_view("\xC3\xA9t\xC3\xA9")}) {
    EXPECT_FALSE(toCp932(s)) << s;
    EXPECT_FALSE(fitsCp932(s)) << s;
  }
  // A lone surrogate left by a cut through a pair cannot be written either.
  EXPECT_FALSE(toCp932(left(kOutsideBmp, 1)));
  EXPECT_TRUE(fitsCp932("①～髙"));
}

// What a file in CP932 keeps of a text: every character it cannot hold as one "?", a
// character outside the BMP (two units) too, every other character as it is.
TEST(TextCp932, WithinCp932KeepsWhatItCanAndMarksTheRest) {
  const struct {
    const char* name;
    std::string_view utf8;
    std::string_view kept;
  } cases[] = {
      {"accented letter", "caf\xC3\xA9 au lait", "caf? au lait"},
      {"en dash", "10\xE2\x80\x93" "20", "10?20"},
      {"bullet", "\xE2\x80\xA2 メモ", "? メモ"},
      {"white heart", "好き\xE2\x99\xA1", "好き?"},
      {"trade mark", "Loto\xE2\x84\xA2", "Loto?"},
      {"emoji, one ? for its pair", "a\xF0\x9F\x98\x80" "b", "a?b"},
      {"outside the BMP", "吉𠮷家", "吉?家"},
      {"several in a row", "\xC3\xA9\xC3\xA8\xF0\x9F\x98\x80", "???"},
      {"what CP932 holds stays", "①～髙〜¬ 漢字\r\nかな", "①～髙〜¬ 漢字\r\nかな"},
      {"ASCII", "old memo", "old memo"},
      {"empty", "", ""},
      {"no UTF-8", "ab\xFF" "c", "ab?c"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string kept = withinCp932(c.utf8);
    EXPECT_EQ(kept, c.kept);
    EXPECT_TRUE(fitsCp932(kept));
  }
  // A lone surrogate left by a cut through a pair is one "?".
  EXPECT_EQ(withinCp932(left(kOutsideBmp, 1) + "x"), "?x");
  // A long text with one such character far in keeps every other character.
  const std::string longText = repeat("メモ\r\n", 20000) + "\xC3\xA9" + repeat("あ", 5000);
  EXPECT_EQ(withinCp932(longText), repeat("メモ\r\n", 20000) + "?" + repeat("あ", 5000));
}

// What a box whose text a file keeps takes: each character as reading the file back gives it,
// one character for one, so that a value worked out from the text is the same in a later run.
TEST(TextCp932, AsCp932KeepsGivesWhatTheFileGivesBack) {
  const struct {
    const char* name;
    std::string_view utf8;
    std::string_view kept;
  } cases[] = {
      {"wave dash and minus sign", "〜−", "～－"},
      {"default word and wave dash", "デフォルト〜", "デフォルト～"},
      {"yen sign and overline", "¥1,980 ‾", "￥1,980 ￣"},
      {"double vertical line, cent, pound, not, em dash", "‖¢£¬—", "∥￠￡￢―"},
      {"emoji", "a\xF0\x9F\x98\x80", "a?"},
      {"not held", "caf\xC3\xA9\xE2\x80\xA8\xC2\x85", "caf???"},
      {"kept as it is", "～－∥￥ \\~\t\v①髙ｶﾅ", "～－∥￥ \\~\t\v①髙ｶﾅ"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string kept = asCp932Keeps(c.utf8);
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(asCp932Keeps(kept), kept) << "taken twice";
  }
}

TEST(TextEdit, LineBreaksGo) {
  EXPECT_EQ(withoutLineBreaks("12\r\n"), "12");
  EXPECT_EQ(withoutLineBreaks("1\n2\r3\r\n"), "123");
  EXPECT_EQ(withoutLineBreaks("さくら\r\n"), "さくら");
  EXPECT_EQ(withoutLineBreaks("言葉"), "言葉");
}

TEST(TextCp932, BrokenBytesAreAnError) {
  EXPECT_FALSE(fromCp932("\x82"));        // lead byte without its trail byte
  EXPECT_FALSE(fromCp932("ab\x85\x40"));  // unassigned code
  EXPECT_FALSE(toCp932("ab\xFF"));        // not UTF-8
}

TEST(TextDecode, CharsetNames) {
  const std::string sjis = "\x8F\x6F\x96\xDA";  // 出目
  for (std::string_view name : {"Shift_JIS", "shift_jis", "x-sjis", "windows-31j", "CP932", "\"Shift_JIS\""}) {
    const auto t = decode(sjis, name);
    ASSERT_TRUE(t) << name;
    EXPECT_EQ(*t, "出目") << name;
  }
  EXPECT_EQ(decode("出目", ""), "出目");
  EXPECT_EQ(decode("出目", "UTF-8"), "出目");
  EXPECT_EQ(decode("\xEF\xBB\xBFok", "utf-8"), "ok");
  EXPECT_EQ(decode("\xBD\xD0", "EUC-JP"), "出");
  EXPECT_EQ(decode("caf\xE9", "ISO-8859-1"), "caf\xC3\xA9");
  EXPECT_FALSE(decode(sjis, "utf-8"));  // Shift_JIS bytes are no UTF-8
  EXPECT_FALSE(decode("x", "no-such-charset"));
  EXPECT_FALSE(decode("x\xE9", "ascii//TRANSLIT"));
}

TEST(TextUnits, LengthsCountUtf16Units) {
  const struct {
    std::string_view s;
    std::size_t units;
  } cases[] = {
      {"", 0}, {"abc", 3}, {"出目データ.txt", 9}, {kOutsideBmp, 2}, {"a𠮷b", 4},
      {"ｶﾅ", 2}, {"\xFF", 1}, {"a\xE3\x81", 3},  // broken bytes count one unit each
  };
  for (const auto& c : cases) {
    EXPECT_EQ(len(c.s), c.units) << c.s;
    EXPECT_EQ(toU16(c.s).size(), c.units) << c.s;
  }
}

TEST(TextUnits, LeftMidRight) {
  const struct {
    std::string_view s;
    std::size_t start, n;
    std::string_view mid, left, right;  // left(s, n) and right(s, n)
  } cases[] = {
      {"abcdef", 2, 3, "bcd", "abc", "def"},
      {"abcdef", 6, 5, "f", "abcde", "bcdef"},
      {"abcdef", 7, 1, "", "a", "f"},
      {"abcdef", 1, 0, "", "", ""},
      {"abc", 1, 99, "abc", "abc", "abc"},
      {"", 1, 1, "", "", ""},
      {"出目データ.txt", 3, 3, "データ", "出目デ", "txt"},
      {"a𠮷b", 2, 3, "𠮷b", "a𠮷", "𠮷b"},
      {"a𠮷b", 2, 2, "𠮷", "a\xED\xA1\x82", "\xED\xBE\xB7" "b"},  // a cut keeps the half
      {"a𠮷b", 4, 1, "b", "a", "b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mid(c.s, c.start, c.n), c.mid) << c.s << " " << c.start;
    EXPECT_EQ(left(c.s, c.n), c.left) << c.s << " " << c.n;
    EXPECT_EQ(right(c.s, c.n), c.right) << c.s << " " << c.n;
  }
  EXPECT_EQ(mid("abcdef", 3), "cdef");
  EXPECT_EQ(mid("出目データ", 2), "目データ");
}

TEST(TextUnits, CutThroughASurrogatePairKeepsUnitsConsistent) {
  const std::string s = "a" + std::string(kOutsideBmp) + "b";  // units: a, hi, lo, b
  const std::string head = left(s, 2);
  const std::string tail = mid(s, 3);
  EXPECT_EQ(len(head), 2u);
  EXPECT_EQ(len(tail), 2u);
  EXPECT_EQ(toU16(head) + toU16(tail), toU16(s));
  EXPECT_EQ(fromU16(toU16(head) + toU16(tail)), s);  // rejoined halves form the character again
  EXPECT_EQ(mid(s, 3, 1), fromU16(std::u16string(1, toU16(s)[2])));
}

TEST(TextSearch, InStr) {
  const struct {
    std::string_view hay, needle;
    std::size_t start;
    bool ignoreCase;
    std::size_t expected;
  } cases[] = {
      {"abcabc", "c", 1, false, 3},
      {"abcabc", "c", 4, false, 6},
      {"abcabc", "c", 7, false, 0},
      {"abcabc", "C", 1, false, 0},
      {"abcabc", "C", 1, true, 3},
      {"abc", "", 2, false, 2},
      {"abc", "", 4, false, 4},
      {"abc", "", 5, false, 0},
      {"", "a", 1, false, 0},
      {"出目データ", "データ", 1, false, 3},
      {"出目データ", "データ", 4, false, 0},
      {"a𠮷b出目", "出", 1, false, 5},
      {"a𠮷b出目", "b", 3, false, 4},
      {"x<Br>y<BR>", "<br>", 3, true, 7},
      {"奇数５偶数１", "5", 1, true, 3},  // width is ignored with the text comparison
      {"奇数５偶数１", "5", 1, false, 0},
      {"U3D3", "u", 1, true, 1},
      {"ﾃﾞｰﾀ", "ﾃ", 1, false, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(inStr(c.hay, c.needle, c.start, c.ignoreCase), c.expected)
        << c.hay << " / " << c.needle << " from " << c.start << (c.ignoreCase ? " (text)" : "");
}

TEST(TextSearch, InStrRev) {
  EXPECT_EQ(inStrRev("a,b,c", ","), 4u);
  EXPECT_EQ(inStrRev("a,b,c", ";"), 0u);
  EXPECT_EQ(inStrRev("出目,出目", "出目"), 4u);
  EXPECT_EQ(inStrRev("𠮷x𠮷x", "x"), 6u);
  EXPECT_EQ(inStrRev("abc", ""), 3u);
}

TEST(TextSearch, ReplaceAll) {
  const struct {
    std::string_view s, find, with;
    bool ignoreCase;
    std::string_view expected;
  } cases[] = {
      {"1<BR>2<br>3<Br />", "<br>", "\r\n", true, "1\r\n2\r\n3<Br />"},
      {"1<BR>2<br>3", "<br>", "\r\n", false, "1<BR>2\r\n3"},
      {"aaa", "aa", "b", false, "ba"},
      {"abc", "", "x", false, "abc"},
      {"出目、出目", "出目", "数", false, "数、数"},
      {"ＡＢ-ab", "ab", "x", true, "x-x"},
      {"", "a", "b", false, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(replaceAll(c.s, c.find, c.with, c.ignoreCase), c.expected) << c.s;
}

TEST(TextCompare, TextComparisonIgnoresCaseAndWidth) {
  EXPECT_TRUE(equalsIgnoreCase("AbC", "aBc"));
  EXPECT_TRUE(equalsIgnoreCase("Ｕ３Ｄ３", "u3d3"));
  EXPECT_TRUE(equalsIgnoreCase("ｶﾀｶﾅ", "カタカナ"));
  EXPECT_TRUE(equalsIgnoreCase("　", " "));
  EXPECT_FALSE(equalsIgnoreCase("カ", "か"));  // kana type still counts
  EXPECT_FALSE(equalsIgnoreCase("ab", "abc"));
  EXPECT_LT(compareText("100", "21"), 0);  // as texts, so 100 sorts before 21
  EXPECT_GT(compareText("b", "A"), 0);
  EXPECT_EQ(compareText("ABC", "abc"), 0);
  EXPECT_LT(compareText("ab", "abc"), 0);
  EXPECT_LT(compareText("出", "目"), 0);
}

TEST(TextCase, AsciiOnly) {
  EXPECT_EQ(toUpper("ab-Ｚz出"), "AB-ＺZ出");
  EXPECT_EQ(toLower("AB-ｚZ出"), "ab-ｚz出");
}

TEST(TextTrim, BlanksOnly) {
  const struct {
    std::string_view s, both, l, r;
  } cases[] = {
      {"  a b  ", "a b", "a b  ", "  a b"},
      {"\ta\t", "\ta\t", "\ta\t", "\ta\t"},
      {"　a　", "　a　", "　a　", "　a　"},  // full-width spaces stay
      {"a\r\n ", "a\r\n", "a\r\n ", "a\r\n"},
      {"   ", "", "", ""},
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(trim(c.s), c.both);
    EXPECT_EQ(ltrim(c.s), c.l);
    EXPECT_EQ(rtrim(c.s), c.r);
  }
}

TEST(TextFixed, PadOrCutToUnits) {
  EXPECT_EQ(fixedText("ab", 4), "ab  ");
  EXPECT_EQ(fixedText("abcdef", 4), "abcd");
  EXPECT_EQ(fixedText("出目データ", 3), "出目デ");
  EXPECT_EQ(fixedText("出目", 3), "出目 ");
  EXPECT_EQ(fixedText("", 2), "  ");
  EXPECT_EQ(len(fixedText("a𠮷", 2)), 2u);
  EXPECT_EQ(zeroText(3), std::string(3, '\0'));
  EXPECT_EQ(len(zeroText(44)), 44u);
}

TEST(TextSplit, EveryOccurrence) {
  using V = std::vector<std::string>;
  EXPECT_EQ(split("a,,b", ","), (V{"a", "", "b"}));
  EXPECT_EQ(split("", ","), (V{""}));
  EXPECT_EQ(split(",01,02,", ","), (V{"", "01", "02", ""}));
  EXPECT_EQ(split("1\r\n2\r\n", "\r\n"), (V{"1", "2", ""}));
  EXPECT_EQ(join(V{"01", "02", "03"}, ","), "01,02,03");
  EXPECT_EQ(join(V{}, ","), "");
  EXPECT_EQ(repeat("ab", 3), "ababab");
}

TEST(TextU16, RoundTrip) {
  for (std::string_view s : {"", "abc", "出目データ", "a𠮷b", "①～髙"}) EXPECT_EQ(fromU16(toU16(s)), s);
  EXPECT_EQ(toU16("a𠮷"), std::u16string(u"a\xD842\xDFB7"));
  EXPECT_EQ(fromU16(u"\xFFFD"), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace kz::text
