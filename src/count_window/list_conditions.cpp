// The procedures "次へ(&P)" calls on the two list boxes: the normalisers that count the
// entries the list check left in the sort scratch list, the cross-check of the excluded
// numbers against the sum, and the numbers of the history's third draw.
//
// For now the normalisers only count the entries (they neither sort the box nor look for a
// repeated entry) and the exclusion totals report nothing; the keystroke filters and running
// checks of the boxes come with them.
#include "core/state.h"
#include "count_window/frm_kosu.h"
#include "count_window/window_parts.h"
#include "forms/runtime.h"
#include "platform/text.h"

namespace kz::count_window {

namespace {

constexpr int kMostEntries = 15;

// 1 + the highest of the first fifteen items that holds anything (1 when at most the first does).
std::uint8_t scratchEntries() {
  forms::ListBox& scratch = scratchList();
  int n = 1;
  for (int i = 0; i < kMostEntries && i < scratch.listCount(); ++i)
    if (!scratch.list(i).empty()) n = i + 1;
  return static_cast<std::uint8_t>(n);
}

}  // namespace

void frmKosu::prcNormaliseIntervalSumList() { g.gIntervalSumListCount = scratchEntries(); }

void frmKosu::prcNormaliseExcludedList() { g.gExcludedCount = scratchEntries(); }

void frmKosu::prcCheckExclusionTotals() {}

// Characters 44 to 60 of the history: the six numbers of its third record.
std::string frmKosu::prcDrawRecordNumbers(std::string_view history) {
  forms::doEvents();
  return text::mid(history, 44, 17);
}

}  // namespace kz::count_window
