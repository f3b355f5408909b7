// 設定３: the pool of numbers to choose from, the identical past draw and adjacency.
//
// Each of the 43 number boxes mirrors one element of gNumberChecked; the pool switches itself
// on with the first ticked number and off with the last, and a label warns while fewer than
// seven are ticked. The select-all box ticks or clears them all; the memo import ticks the
// numbers marked in the memo window (its buttons' back colour).
#include "core/condition_codes.h"
#include "core/messages.h"
#include "core/small_files.h"
#include "core/state.h"
#include "count_window/frm_kosu.h"
#include "count_window/window_parts.h"
#include "forms/runtime.h"
#include "platform/numbers.h"
#include "shared_windows/frm_wait.h"

namespace kz::count_window {

using forms::Event;

namespace {

constexpr int kNumbers = 43;
constexpr forms::Color kMemoMark = 0xC0FFC0;
constexpr const char* kFewerThanSeven = "最低７つ以上の出目にチェックを入れて下さい。";

// A number the memo window marks: its button i (number i + 1) in the marking colour.
bool markedInMemo(int i) {
  return core::windowControl<forms::CommandButton>(kMemoWindow, "cmdD(" + std::to_string(i) + ")").backColor() ==
         kMemoMark;
}

}  // namespace

void frmKosu::bindChooseFromPage() {
  on(Check9, Event::Click, &frmKosu::Check9_Click);
  on(Check11, Event::Click, &frmKosu::Check11_Click);
  on(Command16, Event::Click, &frmKosu::Command16_Click);
}

void frmKosu::Check9_Click(int index) {
  g.gNumberChecked[index] = Check9(index)->value() == 1 ? 1 : 0;
  forms::doEvents();
  int ticked = 0;
  for (std::uint8_t n : g.gNumberChecked) ticked += n == 1 ? 1 : 0;
  lblSevenCheck->setCaption(ticked >= 1 && ticked <= 6 ? kFewerThanSeven : "");
  Check10->setValue(ticked == 0 ? 0 : 1);
}

void frmKosu::Check11_Click() {
  const bool all = Check11->value() == 1;
  forms::doEvents();
  for (int i = 0; i < kNumbers; ++i) Check9(i)->setValue(all ? 1 : 0);
  if (all) return;
  lblSevenCheck->setCaption("");
  Check10->setValue(0);
}

void frmKosu::Command16_Click() { runGuarded([this] { importMemoMarks(); }); }

void frmKosu::importMemoMarks() {
  if (!prcIsFormLoaded(kMemoWindow)) prcShowFormAndWait(kMemoWindow);
  forms::doEvents();
  bool anyTicked = false, anyMarked = false;
  for (int i = 0; i < kNumbers; ++i) {
    anyTicked = anyTicked || Check9(i)->value() == 1;
    anyMarked = anyMarked || markedInMemo(i);
  }
  if (!anyMarked) return closeWaitAndTell("「メモ」に数値のチェックが一つもありません。", forms::kInformation);
  if (anyTicked && g.gQuitRequested == 0) {
    shared_windows::closeWaitWindow();
    if (ask("チェックがすでに入っていますが、すべてチェックを外しますか？") == forms::MsgResult::Yes) {
      forms::doEvents();
      for (int i = 0; i < kNumbers; ++i) Check9(i)->setValue(0);
    }
  }
  forms::doEvents();
  for (int i = 0; i < kNumbers; ++i)
    if (markedInMemo(i)) Check9(i)->setValue(1);
  Check10->setValue(1);
}

// Load steps 22 to 24. An adjacency code beyond the items falls back to 0 like the other
// codes, rather than leaving the box without a code's text.
void frmKosu::loadChooseFromPage() {
  showComboCode(*Combo2, kAdjacencyItems, g.gAdjacencyMode);
  Combo2->setSelLength(0);
  if (g.gAdjacencyMode < kFirstRolledAdjacency) {
    lblPrb->setEnabled(false);
    UpDown1->setEnabled(false);
    Label1->setEnabled(false);
  }
  lblPrb->setCaption(num::str(std::int64_t{corrected(g.gAdjacencyPercent, kAdjacencyPercentRange)}));
  UpDown1->setValue(g.gAdjacencyPercent);

  Check3->setValue(g.gSkipPastDraws == 1 ? 1 : 0);

  // A stored tick switches the pool on through the boxes' own handler, whatever was stored.
  forms::doEvents();
  for (int i = 0; i < kNumbers; ++i)
    if (g.gNumberChecked[i] == 1) Check9(i)->setValue(1);
  if (g.gChooseFromOn == 1) Check10->setValue(1);
}

}  // namespace kz::count_window
