// 設定２: the excluded numbers, the interval sum and the smallest and largest gap.
//
// Option4's index is the interval-sum code; each value of a code sits on its row with its
// spin (page_controls.cpp). The two list boxes hold comma-separated two-digit entries that
// stay in the boxes until "次へ(&P)" checks and stores them; the close stores them as well,
// tidied. The load puts the stored values in; every interval-sum spin it writes selects its
// code's option, so it keeps the stored code aside and selects that code's option last.
#include "core/condition_codes.h"
#include "core/state.h"
#include "count_window/frm_kosu.h"
#include "count_window/next_rules.h"
#include "count_window/window_parts.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace kz::count_window {

using forms::Event;

void frmKosu::bindListsAndGapsPage() { on(Option4, Event::Click, &frmKosu::Option4_Click); }

void frmKosu::Option4_Click() {
  const int k = firstSelected(Option4, 0, static_cast<int>(kIntervalSumCaptions.size()));
  if (k >= 0) g.gIntervalSumMode = static_cast<std::uint8_t>(k);
}

// --- load -----------------------------------------------------------------------------------------

// Load steps 12 and 13.
void frmKosu::loadIntervalSums(std::uint8_t keptMode) {
  for (const IntervalSumValue& v : intervalSumValues()) {
    const int value = corrected(g.*v.variable, v.range);
    if (auto* spin = dynamic_cast<forms::UpDown*>(control(v.spin))) spin->setValue(value);
    if (auto* label = dynamic_cast<forms::Label*>(control(v.label))) label->setCaption(num::str(std::int64_t{value}));
  }
  const std::string list = text::rtrim(g.gIntervalSumListText.str());
  if (!list.empty()) Text2->setText(list);
  g.gIntervalSumMode = keptMode;
  if (keptMode < kIntervalSumCaptions.size()) Option4(keptMode)->setValue(true);
}

// Load step 20: the switches as stored, whatever the value writes before them do.
void frmKosu::loadGaps() {
  const std::uint8_t minGapOn = g.gMinGapOn;
  const std::uint8_t maxGapOn = g.gMaxGapOn;
  Label33->setCaption(num::str(std::int64_t{corrected(g.gMinGap, kMinGapRange)}));
  UpDown18->setValue(g.gMinGap);
  Check1->setValue(minGapOn == 1 ? 1 : 0);
  Label34->setCaption(num::str(std::int64_t{corrected(g.gMaxGap, kMaxGapRange)}));
  UpDown19->setValue(g.gMaxGap);
  Check2->setValue(maxGapOn == 1 ? 1 : 0);
}

// Load step 21.
void frmKosu::loadExclusion() {
  if (g.gExcludeOn == 1) Check4->setValue(1);
  const std::string list = text::rtrim(g.gExcludedListText.str());
  if (!list.empty()) Text1->setText(list);
}

// --- "次へ(&P)" ------------------------------------------------------------------------------------

// What the list check of one box works with.
struct frmKosu::ListRules {
  ListKind kind;
  const Ctl<forms::TextBox>& box;
  std::uint8_t ModuleState::*count;
  void (frmKosu::*normalise)();
};

frmKosu::ListStep frmKosu::checkList(const ListRules& rules) {
  forms::ListBox& scratch = scratchList();
  const ListKind kind = rules.kind;
  auto current = [&rules] { return rules.box->text(); };
  auto refused = [&](const std::string& message) {
    g.*rules.count = 0;
    scratch.clear();
    refuse(message);
    return ListStep::Refused;
  };
  auto halted = [] { return g.gStopProcessing == 1 || g.gQuitRequested == 1; };
  auto stopped = [&] {
    g.*rules.count = 0;
    scratch.clear();
    stopQuietly();
    return ListStep::Stopped;
  };

  if (kind == ListKind::IntervalSums && listIsBlank(current())) {
    refuse(listMessages(kind).empty);
    return ListStep::Refused;
  }
  if (const Refusal r = listShapeRefusal(current(), kind)) return refused(*r);
  scratch.clear();
  forms::doEvents();
  const ListScan scan = scanList(current(), kind);
  for (const std::string& entry : scan.entries) scratch.addItem(entry);
  if (scan.refusal) return refused(*scan.refusal);
  if (halted()) return stopped();
  if (const Refusal r = listEdgeRefusal(current(), kind)) return refused(*r);
  if (halted()) return stopped();
  if (const Refusal r = listEntryRefusal(current(), kind)) return refused(*r);
  (this->*rules.normalise)();
  if (halted()) return stopped();
  forms::doEvents();
  std::vector<std::string> sorted;
  for (int i = 0; i < scratch.listCount(); ++i) sorted.push_back(scratch.list(i));
  if (const Refusal r = listBoundRefusal(sorted, kind)) return refused(*r);
  scratch.clear();
  if (halted()) return stopped();
  return ListStep::Passed;
}

// Step 4: the interval-sum code from the options (none of the first nine selected: the list),
// the values of the code from their labels, a range whose right end is not above its left
// refused, the list checked; the values are stored before they are compared.
bool frmKosu::readIntervalSum() {
  const int selected = firstSelected(Option4, 0, kIntervalSumListMode);
  const int mode = selected >= 0 ? selected : kIntervalSumListMode;
  g.gIntervalSumMode = static_cast<std::uint8_t>(mode);
  constexpr int kOnesDigit = 7, kTensDigit = 8;  // kept current by their spins
  if (mode != kOnesDigit && mode != kTensDigit) {
    std::vector<int> values;
    for (const IntervalSumValue& v : intervalSumValues()) {
      if (v.mode != mode) continue;
      auto* label = dynamic_cast<forms::Label*>(control(v.label));
      g.*v.variable = labelByte(*label);
      values.push_back(g.*v.variable);
    }
    if (values.size() == 2 && values[1] <= values[0])
      return refuse(mode == 2 ? "「範囲指定」の○○～○○の右側の数値を左側よりも大きい値に設定して下さい。"
                              : "「出目の間隔合計」で「範囲指定」○○～○○の右側の数値を左側よりも大きい値に設定して下さい。");
  }
  if (mode == kIntervalSumListMode) {
    const ListRules rules{ListKind::IntervalSums, Text2, &ModuleState::gIntervalSumListCount,
                          &frmKosu::prcNormaliseIntervalSumList};
    if (checkList(rules) != ListStep::Passed) return false;
    g.gIntervalSumListText = Text2->text();
  }
  g.gSavedIntervalSumMode = g.gIntervalSumMode;
  return true;
}

// Step 6: the switches and values as the page shows them.
void frmKosu::readGaps() {
  g.gMinGapOn = Check1->value() == 1 ? 1 : 0;
  g.gMinGap = labelByte(*Label33);
  g.gMaxGapOn = Check2->value() == 1 ? 1 : 0;
  g.gMaxGap = labelByte(*Label34);
}

// Step 7. Switched off, the box is stored as it stands; switched on with an empty box, the
// switch goes off and the cross-checks are skipped; otherwise the list is checked and its
// entries are stored one by one.
frmKosu::ExclusionRead frmKosu::readExclusion() {
  if (Check4->value() != 1) {
    g.gExcludeOn = 0;
    g.gExcludedCount = 0;
    g.gExcludedListText = Text1->text();
    return ExclusionRead::CrossCheck;
  }
  if (Text1->text().empty()) {
    Check4->setValue(0);
    Text1->setText("");
    g.gExcludedCount = 0;
    g.gExcludedListText = "";
    return ExclusionRead::SkipCrossCheck;
  }
  const ListRules rules{ListKind::Excluded, Text1, &ModuleState::gExcludedCount, &frmKosu::prcNormaliseExcludedList};
  if (checkList(rules) != ListStep::Passed) return ExclusionRead::Ended;
  forms::doEvents();
  for (std::string& entry : g.gExcludedNumbers) entry = "  ";
  g.gExcludedListText = Text1->text();
  const std::string& list = g.gExcludedListText.str();
  for (int k = 0; k < g.gExcludedCount; ++k) g.gExcludedNumbers[k] = text::mid(list, 3 * k + 1, 2);
  g.gExcludeOn = 1;
  return ExclusionRead::CrossCheck;
}

// --- close ------------------------------------------------------------------------------------------

namespace {

// The close's tidying of a list box: blanks of either width go, and a text of five or more
// characters that does not begin with an entry, a comma and the first character of another
// is emptied. Every write runs the box's own change handler.
void tidyListBox(forms::TextBox& box) {
  for (const char* blank : {" ", "　"})
    if (box.text().find(blank) != std::string::npos) box.setText(text::replaceAll(box.text(), blank, ""));
  const std::u16string u = text::toU16(box.text());
  if (u.size() >= 5 && (u[2] != u',' || u[0] == u',' || u[1] == u',' || u[3] == u',' || u[4] == u','))
    box.setText("");
}

}  // namespace

void frmKosu::storeExcludedListOnClose() {
  tidyListBox(*Text1);
  g.gExcludedListText = Text1->text();
}

void frmKosu::storeIntervalSumListOnClose() {
  tidyListBox(*Text2);
  g.gIntervalSumListText = Text2->text();
}

}  // namespace kz::count_window
