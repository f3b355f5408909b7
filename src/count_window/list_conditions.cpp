// The two list boxes of 設定２ (Text1 the excluded numbers, Text2 the allowed interval sums):
// the key filter and the running check while the user types, and what "次へ(&P)" calls on them:
// the normalisers that sort a box and refuse a repeated entry, the cross-check of the excluded
// numbers against the sum, and the numbers of the history's third draw.
//
// The running check judges a text only as far as it goes, so a list still being typed stands;
// it never repairs one. A foreign character empties the box silently, a misplaced comma or an
// entry out of range empties it with a message. Texts over 29 characters are left unjudged:
// "次へ(&P)" checks every text in full. The check pumps twice and reads the box afresh after
// each pump, as a key typed meanwhile runs the check again, nested, before this run goes on.
#include <algorithm>
#include <string>
#include <vector>

#include "core/messages.h"
#include "core/state.h"
#include "count_window/frm_kosu.h"
#include "count_window/list_rules.h"
#include "count_window/window_parts.h"
#include "forms/runtime.h"
#include "platform/services.h"
#include "platform/text.h"
#include "shared_windows/frm_wait.h"

namespace kz::count_window {

using forms::Event;

struct frmKosu::TypedListBox {
  Ctl<forms::TextBox> frmKosu::*box;
  const TypedListRange& range;
  bool selectsList;  // a passing text selects "固定複数" (Option4(9))
};

struct frmKosu::ListNormaliser {
  Ctl<forms::TextBox> frmKosu::*box;
  std::uint8_t ModuleState::*count;
  ListKind kind;
  const char* repeated;
};

namespace {

constexpr int kListOption = 9;

const frmKosu::TypedListBox& typedBox(bool excluded);

}  // namespace

void frmKosu::bindListBoxes() {
  for (const bool excluded : {true, false}) {
    const TypedListBox& box = typedBox(excluded);
    const forms::SlotBase& slot = this->*box.box;
    on(slot, Event::KeyPress, &frmKosu::listBox_KeyPress);
    on(slot, Event::Change, [this, &box] { listBox_Change(box); });
    on(slot, Event::MouseUp, [this] { prcTidyAfterMouseUp(); });
    if (box.selectsList) selectsOption(slot.name(), "Option4(" + std::to_string(kListOption) + ")");
  }
}

void frmKosu::listBox_KeyPress(forms::EventArgs& e) {
  if (listKeyPasses(e.keyAscii)) return;
  if (services().desktop) services().desktop->beep();
  e.keyAscii = 0;
}

void frmKosu::listBox_Change(const TypedListBox& list) {
  forms::TextBox& box = *(this->*list.box);
  for (std::string_view lineBreak : kLineBreaks)
    if (box.text().find(lineBreak) != std::string::npos) box.setText(text::replaceAll(box.text(), lineBreak, ""));
  if (box.text().empty() || text::len(box.text()) > kLongestJudgedList) return;
  auto fail = [&box](std::string_view message) {
    closeWaitAndTell(message, forms::kInformation);
    box.setText("");
  };
  forms::doEvents();
  switch (scanTypedList(box.text())) {
    case TypedScan::Fine: break;
    case TypedScan::Foreign: box.setText(""); return;
    case TypedScan::CommaMissing: fail(kListCommaMessage); return;
    case TypedScan::OutOfRange: fail(list.range.message); return;
  }
  forms::doEvents();
  if (typedListOutOfRange(box.text(), list.range)) {
    fail(list.range.message);
    return;
  }
  if (list.selectsList) Option4(kListOption)->setValue(true);
}

namespace {

const frmKosu::TypedListBox& typedBox(bool excluded) {
  static const frmKosu::TypedListBox kExcluded{&frmKosu::Text1, kExcludedRange, false};
  static const frmKosu::TypedListBox kIntervalSums{&frmKosu::Text2, kIntervalSumRange, true};
  return excluded ? kExcluded : kIntervalSums;
}

const frmKosu::ListNormaliser kIntervalSumNormaliser{&frmKosu::Text2, &ModuleState::gIntervalSumListCount,
                                                     ListKind::IntervalSums,
                                                     "「出目の間隔合計」の「固定複数」に２桁の同じ数字が２つ以上あります。"};
const frmKosu::ListNormaliser kExcludedNormaliser{&frmKosu::Text1, &ModuleState::gExcludedCount, ListKind::Excluded,
                                                  "「除外する出目」に２桁の同じ数字が２つ以上あります。"};

constexpr int kMostEntries = 15;

}  // namespace

void frmKosu::prcNormaliseIntervalSumList() { normaliseList(kIntervalSumNormaliser); }

void frmKosu::prcNormaliseExcludedList() { normaliseList(kExcludedNormaliser); }

// The entries stand in the sort scratch list, ascending. The box is rewritten from them before
// the repeat test, so it shows the sorted list also when the test refuses it; a single entry
// leaves the box as typed. A box whose entries are not all two half-width digits would lose
// or misread them, so it is refused and left as typed ("次へ(&P)" refuses such a box first).
void frmKosu::normaliseList(const ListNormaliser& list) {
  forms::TextBox& box = *(this->*list.box);
  if (!allTwoDigitEntries(box.text())) return refuseList(list, listMessages(list.kind).betweenCommas);
  forms::ListBox& scratch = scratchList();
  int n = 1;
  for (int k = kMostEntries - 1; k >= 1; --k) {
    if (!scratch.list(k).empty()) {
      n = k + 1;
      break;
    }
  }
  if (n >= 2) {
    std::vector<std::string> entries;
    for (int k = 0; k < n; ++k) entries.push_back(scratch.list(k));
    box.setText(text::join(entries, ","));
    if (std::adjacent_find(entries.begin(), entries.end()) != entries.end()) return refuseList(list, list.repeated);
  }
  g.*list.count = static_cast<std::uint8_t>(n);
}

void frmKosu::refuseList(const ListNormaliser& list, std::string_view message) {
  closeWaitAndTell(message, forms::kInformation);
  scratchList().clear();
  g.gStopProcessing = 1;
  g.*list.count = 0;
  g.gCommandBusy = 0;
}

// Only with the exclusion on, the sum restricted and numbers decided in advance.
void frmKosu::prcCheckExclusionTotals() {
  forms::doEvents();
  const Refusal refusal = exclusionTotalsRefusal({g.gExcludedNumbers.begin(), g.gExcludedNumbers.end()}, g.gTargetSum);
  forms::doEvents();
  if (g.gExcludeOn != 1 || g.gIgnoreSum != 0 || g.gFixedNumbersOn != 1 || !refusal) return;
  closeWaitAndTell(*refusal, forms::kInformation);
  g.gStopProcessing = 1;
}

// Characters 44 to 60 of the history: the six numbers of its third record.
std::string frmKosu::prcDrawRecordNumbers(std::string_view history) {
  forms::doEvents();
  return text::mid(history, 44, 17);
}

}  // namespace kz::count_window
