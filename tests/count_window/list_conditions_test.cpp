// The two list boxes of 設定２ as the user types in them (the key filter and the running check
// of each), and what "次へ(&P)" calls on them: the normalisers and the exclusion totals.
#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

#include "core/window_access.h"
#include "count_window/list_rules.h"
#include "count_window/next_rules.h"
#include "case_printer.h"
#include "count_window_fixture.h"
#include "platform/text.h"

namespace kz::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// --- the key filter ----------------------------------------------------------------------------------------

struct KeyCase {
  int code;
  bool passes;
};

// A printable key as its character, any other code as its number.
void PrintTo(const KeyCase& c, std::ostream* os) {
  if (c.code > ' ' && c.code < 127) {
    *os << '\'' << static_cast<char>(c.code) << '\'';
  } else {
    *os << c.code;
  }
}

class ListKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ListKey, DigitsCommasControlCodesAndDoubleByteCharactersPass) {
  EXPECT_EQ(count_window::listKeyPasses(GetParam().code), GetParam().passes) << GetParam().code;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListKey,
    ::testing::Values(KeyCase{'0', true}, KeyCase{'9', true}, KeyCase{',', true}, KeyCase{'-', true},
                      KeyCase{'.', true}, KeyCase{8, true} /* Backspace */, KeyCase{13, true}, KeyCase{3, true},
                      KeyCase{22, true} /* paste */, KeyCase{0, true}, KeyCase{31, true}, KeyCase{' ', false},
                      KeyCase{'!', false}, KeyCase{'+', false}, KeyCase{'/', false}, KeyCase{':', false},
                      KeyCase{'A', false}, KeyCase{'a', false}, KeyCase{127, false},
                      // Double-byte characters arrive negative: "０" is 0x824F.
                      KeyCase{static_cast<std::int16_t>(0x824F), true}, KeyCase{-1, true},
                      // A code read as a signed 16-bit value: 0x10030 is "0".
                      KeyCase{0x10030, true}, KeyCase{0xFFFF, true}));

// --- the running check, typed key by key ---------------------------------------------------------------------

class ListBoxes : public OpenCountWindow {
 protected:
  void SetUp() override {
    OpenCountWindow::SetUp();
    ASSERT_TRUE(showPage(1));
    front.clearLogs();
  }
  bool type(std::string_view box, std::string_view keys) {
    return ua::typeText("frmKosu", box, keys).done();
  }
  std::string boxText(std::string_view box) { return kosu(box, "text"); }
};

constexpr const char* kComma = "２桁の数値とカンマの組み合わせのみ有効です。";
constexpr const char* kExcludedRange = "２桁の数値は01～43以外は有効でありません。";
constexpr const char* kIntervalRange = "２桁の数値は05～42以外は有効でありません。";

struct TypedCase {
  const char* keys;
  const char* excludedText;               // Text1 afterwards
  std::optional<std::string> excludedBox;  // its message
  const char* intervalText;               // Text2 afterwards
  std::optional<std::string> intervalBox;
};

void PrintTo(const TypedCase& c, std::ostream* os) { printValues(os, c.keys); }

class TypedList : public ListBoxes, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedList, IsJudgedAsFarAsItGoes) {
  const TypedCase& c = GetParam();
  for (const bool excluded : {true, false}) {
    SCOPED_TRACE(excluded ? "Text1" : "Text2");
    front.clearLogs();
    const char* box = excluded ? "Text1" : "Text2";
    ASSERT_TRUE(type(box, c.keys));
    EXPECT_EQ(boxText(box), excluded ? c.excludedText : c.intervalText);
    const std::optional<std::string>& message = excluded ? c.excludedBox : c.intervalBox;
    if (message) {
      EXPECT_THAT(boxes(), ElementsAre(Box{64, *message}));
    } else {
      EXPECT_THAT(boxes(), IsEmpty());
    }
    count().Text1->setText("");
    count().Text2->setText("");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypedList,
    ::testing::Values(
        TypedCase{"05,12,", "05,12,", std::nullopt, "05,12,", std::nullopt},
        TypedCase{"05,12,4", "05,12,4", std::nullopt, "05,12,4", std::nullopt},
        TypedCase{"05,12,44", "", kExcludedRange, "", kIntervalRange},
        TypedCase{"5", "", kExcludedRange, "", kIntervalRange},
        TypedCase{",", "", kExcludedRange, "", kIntervalRange},
        TypedCase{"123", "", kComma, "", kComma},
        TypedCase{"43", "43", std::nullopt, "", kIntervalRange},
        TypedCase{"42", "42", std::nullopt, "42", std::nullopt},
        TypedCase{"44", "", kExcludedRange, "", kIntervalRange},
        TypedCase{"00", "", kExcludedRange, "", kIntervalRange},
        TypedCase{"04", "04", std::nullopt, "", kIntervalRange},
        TypedCase{"1,", "1,", std::nullopt, "", kIntervalRange},
        // "-" and "." pass the filter and empty the box without a word.
        TypedCase{"05-", "", std::nullopt, "", std::nullopt},
        TypedCase{"05.", "", std::nullopt, "", std::nullopt},
        // "/", a blank or a letter is refused at the key: nothing is typed.
        TypedCase{"05/", "05", std::nullopt, "05", std::nullopt},
        TypedCase{"0 5", "05", std::nullopt, "05", std::nullopt},
        TypedCase{"05a", "05", std::nullopt, "05", std::nullopt},
        // A double-byte digit passes the filter and empties the box.
        TypedCase{"05,１", "", std::nullopt, "", std::nullopt}));

// Values of 1 to 4 pass in Text1 only; "3," is 3.
TEST_F(ListBoxes, AnEntryEndingInACommaHasTheValueOfItsDigit) {
  ASSERT_TRUE(type("Text1", "3,,05"));
  EXPECT_EQ(boxText("Text1"), "3,,05");
  EXPECT_THAT(boxes(), IsEmpty());
}

TEST_F(ListBoxes, APassingIntervalListSelectsTheListOption) {
  ASSERT_TRUE(type("Text2", "5"));
  EXPECT_EQ(kosu("Option4(9)", "value"), "False");
  ASSERT_TRUE(type("Text2", "4"));
  EXPECT_EQ(kosu("Option4(9)", "value"), "True");
  EXPECT_EQ(g.gIntervalSumMode, 9);
  // Text1 selects nothing.
  count().Option4(0)->setValue(true);
  ASSERT_TRUE(type("Text1", "42"));
  EXPECT_EQ(kosu("Option4(9)", "value"), "False");
}

TEST_F(ListBoxes, RefusedKeysBeep) {
  ASSERT_TRUE(type("Text1", "0/5 a"));
  EXPECT_EQ(boxText("Text1"), "05");
  EXPECT_EQ(std::count(desktop->calls.begin(), desktop->calls.end(), "beep"), 3);
}

// Ten entries within the box's range, then ",99": past 29 characters nothing is judged.
TEST_F(ListBoxes, ALongTextIsNeverJudged) {
  ASSERT_TRUE(type("Text1", "01,02,03,04,05,06,07,08,09,10,99"));
  EXPECT_EQ(boxText("Text1"), "01,02,03,04,05,06,07,08,09,10,99");
  ASSERT_TRUE(type("Text2", "05,06,07,08,09,10,11,12,13,14,99"));
  EXPECT_EQ(boxText("Text2"), "05,06,07,08,09,10,11,12,13,14,99");
  EXPECT_THAT(boxes(), IsEmpty());
}

struct PastedCase {
  const char* pasted;
  const char* excludedText;
  std::optional<std::string> message;
  bool listSelected;  // Text2
};

void PrintTo(const PastedCase& c, std::ostream* os) { printValues(os, c.pasted); }

class PastedList : public ListBoxes, public ::testing::WithParamInterface<PastedCase> {};

// Set as a value (a scenario's write) or pasted from the keyboard: either way one change.
TEST_P(PastedList, IsJudgedWhole) {
  for (const bool keyboard : {false, true})
  for (const char* box : {"Text1", "Text2"}) {
    SCOPED_TRACE(std::string(box) + (keyboard ? " pasted" : " set"));
    front.clearLogs();
    count().Option4(0)->setValue(true);
    if (keyboard) {
      ASSERT_TRUE(ua::paste("frmKosu", box, GetParam().pasted).done());
    } else {
      ASSERT_TRUE(set(box, GetParam().pasted));
    }
    EXPECT_EQ(boxText(box), GetParam().excludedText);
    if (GetParam().message) {
      EXPECT_THAT(boxes(), ElementsAre(Box{64, *GetParam().message}));
    } else {
      EXPECT_THAT(boxes(), IsEmpty());
    }
    if (std::string_view(box) == "Text2") {
      EXPECT_EQ(kosu("Option4(9)", "value"), GetParam().listSelected ? "True" : "False");
    }
    count().Text1->setText("");
    count().Text2->setText("");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PastedList,
    ::testing::Values(
        // The second entry is not judged while the text ends in a comma.
        PastedCase{"05,04,", "05,04,", std::nullopt, true},
        // Line breaks go before the text is judged.
        PastedCase{"05\r\n12", "", kComma, false}, PastedCase{"05\n,12", "05,12", std::nullopt, true},
        PastedCase{"05,\r12", "05,12", std::nullopt, true},
        // Lines joined: the second line's entries are judged with the first's.
        PastedCase{"05,06\r\n07,08", "", kComma, false},
        PastedCase{"05,06,\r\n07,08", "05,06,07,08", std::nullopt, true},
        // A character that is no digit or comma empties the whole text, without a word.
        PastedCase{"05,1a,12", "", std::nullopt, false},
        // Over 29 characters once the breaks are gone: it stands whatever it holds.
        PastedCase{"01,02,03,04,05,06,07,08,09,1x\r\n,ab", "01,02,03,04,05,06,07,08,09,1x,ab", std::nullopt, false}));

TEST_F(ListBoxes, ANestedChangeDuringThePumpIsJudgedFirst) {
  // A key typed while the check pumps: the nested run empties the box, the outer one then
  // judges the empty box.
  bool typed = false;
  front.setPumpHook([&] {
    if (!typed) {
      typed = true;
      count().Text1->setText("0a");
    }
  });
  ASSERT_TRUE(set("Text1", "05"));
  front.setPumpHook(nullptr);
  EXPECT_EQ(boxText("Text1"), "");
  EXPECT_THAT(boxes(), IsEmpty());
}

TEST_F(ListBoxes, AfterTheSecondPumpTheNewTextIsJudged) {
  int pumps = 0;
  front.setPumpHook([&] {
    if (++pumps == 2) count().Text1->setText("01,02,03,04,05,06,07,08,09,10,1a");  // unjudged, then read
  });
  ASSERT_TRUE(set("Text1", "05"));
  front.setPumpHook(nullptr);
  // The outer run's last steps read the long text: its entry "1a" is not valued, nothing fails.
  EXPECT_EQ(boxText("Text1"), "01,02,03,04,05,06,07,08,09,10,1a");
  EXPECT_THAT(boxes(), IsEmpty());
}

TEST_F(ListBoxes, WhileQuittingAFailingTextGoesWithoutAMessage) {
  g.gQuitRequested = 1;
  ASSERT_TRUE(set("Text1", "44"));
  g.gQuitRequested = 0;
  EXPECT_EQ(boxText("Text1"), "");
  EXPECT_THAT(boxes(), IsEmpty());
}

TEST_F(ListBoxes, ThePleaseWaitWindowIsClosedBeforeTheMessage) {
  prcShowFormAndWait("frmWait");
  bool waitUpAtTheMessage = true;
  front.setPumpHook([&] { waitUpAtTheMessage = forms::isLoaded("frmWait"); });
  ASSERT_TRUE(set("Text2", "04"));
  front.setPumpHook(nullptr);
  EXPECT_FALSE(forms::isLoaded("frmWait"));
  EXPECT_THAT(boxes(), ElementsAre(Box{64, kIntervalRange}));
}

TEST_F(ListBoxes, AMouseReleaseTidiesTheSelections) {
  count().List8->addItem("01,02,03,04,05,06");
  count().List8->setListIndex(0);
  ASSERT_TRUE(ua::mouseUp("frmKosu", "Text1").done());
  EXPECT_EQ(count().List8->listIndex(), -1);
}

// --- the normalisers -----------------------------------------------------------------------------------------

struct NormaliseCase {
  const char* typed;  // the box, and its entries in the sort scratch list
  const char* box;    // afterwards
  int count;
  bool repeated;
};

void PrintTo(const NormaliseCase& c, std::ostream* os) { printValues(os, c.typed); }

class Normalise : public ListBoxes, public ::testing::WithParamInterface<NormaliseCase> {
 protected:
  void fillScratch(std::string_view list) {
    scratch().clear();
    for (const std::string& entry : text::split(list, ",")) scratch().addItem(entry);
  }
  forms::ListBox& scratch() { return core::windowList("frmMain", "List2"); }
};

TEST_P(Normalise, SortsTheBoxAndRefusesARepeat) {
  const NormaliseCase& c = GetParam();
  struct Box_ {
    forms::TextBox& box;
    void (count_window::frmKosu::*normalise)();
    std::uint8_t ModuleState::*count;
    const char* repeated;
  };
  for (const Box_& b : {Box_{*count().Text1, &count_window::frmKosu::prcNormaliseExcludedList, &ModuleState::gExcludedCount,
                             "「除外する出目」に２桁の同じ数字が２つ以上あります。"},
                        Box_{*count().Text2, &count_window::frmKosu::prcNormaliseIntervalSumList,
                             &ModuleState::gIntervalSumListCount,
                             "「出目の間隔合計」の「固定複数」に２桁の同じ数字が２つ以上あります。"}}) {
    front.clearLogs();
    g.gStopProcessing = 0;
    g.gCommandBusy = 1;
    g.*b.count = 9;
    b.box.setText(c.typed);
    fillScratch(c.typed);
    (count().*b.normalise)();
    EXPECT_EQ(b.box.text(), c.box);
    EXPECT_EQ(g.*b.count, c.count);
    if (c.repeated) {
      EXPECT_THAT(boxes(), ElementsAre(Box{64, b.repeated}));
      EXPECT_EQ(g.gStopProcessing, 1);
      EXPECT_EQ(g.gCommandBusy, 0);
      EXPECT_EQ(scratch().listCount(), 0);
    } else {
      EXPECT_THAT(boxes(), IsEmpty());
      EXPECT_EQ(g.gStopProcessing, 0);
      EXPECT_EQ(scratch().listCount(), c.count);  // kept for the caller's bound check
    }
  }
  g.gStopProcessing = 0;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Normalise,
    ::testing::Values(NormaliseCase{"07", "07", 1, false}, NormaliseCase{"40,05,33", "05,33,40", 3, false},
                      NormaliseCase{"33,40,05", "05,33,40", 3, false}, NormaliseCase{"12,05,12", "05,12,12", 0, true},
                      NormaliseCase{"42,41,40,39,38,37,36,35,34,33,32,31,30,29,28",
                                    "28,29,30,31,32,33,34,35,36,37,38,39,40,41,42", 15, false}));

TEST_F(Normalise, WhileQuittingARepeatIsRefusedWithoutAMessage) {
  g.gQuitRequested = 1;
  count().Text1->setText("12,12");
  fillScratch("12,12");
  count().prcNormaliseExcludedList();
  g.gQuitRequested = 0;
  EXPECT_THAT(boxes(), IsEmpty());
  EXPECT_EQ(g.gStopProcessing, 1);
  EXPECT_EQ(g.gExcludedCount, 0);
  g.gStopProcessing = 0;
}

// Entries that are not two half-width digits would be dropped ("4") or misread ("1," read as
// 1 by the totals, as nothing by the checks): refused with the box's between-commas message,
// the box left as typed.
TEST_F(Normalise, EntriesOfOtherThanTwoDigitsAreRefused) {
  for (const char* typed : {"05,12,4", "1,,02", "01,02,03,04,05,06,07,08,09,10,1a"}) {
    SCOPED_TRACE(typed);
    front.clearLogs();
    g.gCommandBusy = 1;
    count().Text1->setText(typed);
    fillScratch(typed);
    count().prcNormaliseExcludedList();
    EXPECT_EQ(count().Text1->text(), typed);
    EXPECT_THAT(boxes(), ElementsAre(Box{64, count_window::listMessages(count_window::ListKind::Excluded).betweenCommas}));
    EXPECT_EQ(g.gStopProcessing, 1);
    EXPECT_EQ(g.gExcludedCount, 0);
    EXPECT_EQ(g.gCommandBusy, 0);
    g.gStopProcessing = 0;
  }
}

// --- the exclusion totals --------------------------------------------------------------------------------------

struct TotalsCase {
  const char* excluded;
  int target;
  std::optional<std::string> message;
};

void PrintTo(const TotalsCase& c, std::ostream* os) { printValues(os, c.excluded, c.target); }

constexpr const char* kRaise =
    "除外した数値の条件では残りの出目を選出できません。総数の値を上げるか「除外する出目」の数値を変える、もしくは低い数値の個数を減らして下さい。";
constexpr const char* kLower =
    "除外した数値の条件では残りの出目を選出できません。総数の値を下げるか「除外する出目」の数値を変える、もしくは高い数値の個数を減らして下さい。";

class ExclusionTotals : public ListBoxes, public ::testing::WithParamInterface<TotalsCase> {
 protected:
  void exclude(std::string_view list) {
    for (std::string& e : g.gExcludedNumbers) e = "  ";
    int k = 0;
    for (const std::string& entry : text::split(list, ","))
      if (!entry.empty()) g.gExcludedNumbers[k++] = entry;
  }
};

TEST_P(ExclusionTotals, TheSixSmallestAndLargestLeftMustReachTheSum) {
  g.gExcludeOn = 1;
  g.gIgnoreSum = 0;
  g.gFixedNumbersOn = 1;
  exclude(GetParam().excluded);
  g.gTargetSum = static_cast<std::int16_t>(GetParam().target);
  prcShowFormAndWait("frmWait");
  count().prcCheckExclusionTotals();
  if (GetParam().message) {
    EXPECT_THAT(boxes(), ElementsAre(Box{64, *GetParam().message}));
    EXPECT_EQ(g.gStopProcessing, 1);
    EXPECT_FALSE(forms::isLoaded("frmWait"));
  } else {
    EXPECT_THAT(boxes(), IsEmpty());
    EXPECT_EQ(g.gStopProcessing, 0);
  }
  g.gStopProcessing = 0;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExclusionTotals,
    ::testing::Values(TotalsCase{"", 21, std::nullopt}, TotalsCase{"", 243, std::nullopt},
                      TotalsCase{"01,02,03,04,05,06,07,08,09,10,11,12,13,14,15", 110, kRaise},
                      TotalsCase{"01,02,03,04,05,06,07,08,09,10,11,12,13,14,15", 111, std::nullopt},
                      TotalsCase{"29,30,31,32,33,34,35,36,37,38,39,40,41,42,43", 154, kLower},
                      TotalsCase{"29,30,31,32,33,34,35,36,37,38,39,40,41,42,43", 153, std::nullopt},
                      TotalsCase{"01,02,03,04,05,06", 21, kRaise}));

TEST_F(ExclusionTotals, OnlyWithTheExclusionOnTheSumRestrictedAndNumbersFixed) {
  exclude("01,02,03,04,05,06");
  g.gTargetSum = 21;
  struct Flags {
    std::uint8_t excludeOn, ignoreSum, fixedOn;
  };
  for (const Flags f : {Flags{0, 0, 1}, Flags{1, 1, 1}, Flags{1, 0, 0}}) {
    g.gExcludeOn = f.excludeOn;
    g.gIgnoreSum = f.ignoreSum;
    g.gFixedNumbersOn = f.fixedOn;
    count().prcCheckExclusionTotals();
    EXPECT_THAT(boxes(), IsEmpty());
    EXPECT_EQ(g.gStopProcessing, 0);
  }
}

TEST_F(ExclusionTotals, WhileQuittingTheRefusalIsSilent) {
  g.gExcludeOn = g.gFixedNumbersOn = 1;
  g.gIgnoreSum = 0;
  exclude("01,02,03,04,05,06");
  g.gTargetSum = 21;
  g.gQuitRequested = 1;
  count().prcCheckExclusionTotals();
  g.gQuitRequested = 0;
  EXPECT_THAT(boxes(), IsEmpty());
  EXPECT_EQ(g.gStopProcessing, 1);
  g.gStopProcessing = 0;
}

// --- the history's third draw ------------------------------------------------------------------------------------

TEST_F(ListBoxes, TheThirdDrawIsCutFromTheHistory) {
  const std::string three = ",01,02,03,04,05,06,\r\n,07,08,09,10,11,12,\r\n,13,14,15,16,17,18,\r\n";
  EXPECT_EQ(count().prcDrawRecordNumbers(three), "13,14,15,16,17,18");
  EXPECT_EQ(count().prcDrawRecordNumbers(three.substr(0, 50)), "13,14,1");
  EXPECT_EQ(count().prcDrawRecordNumbers(three.substr(0, 43)), "");
}

}  // namespace
}  // namespace kz::testing
