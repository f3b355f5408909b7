// The analysis frame "出目の解析": how many listed draws fall into each number, interval sum
// or odd/even split (the view), their average and the counts at or above it in red; rows
// selected one by one, all, none or by the threshold; the view switch; and the rows' own
// details requests and pop-up. The counting is table_values.h's; this file lays out and
// colours the 43 rows.
//
// Row colours carry the state: white a row of the view, orange a selected one, the frame's
// colour a row the view does not use.
#include <string>
#include <vector>

#include "core/calendar_procs.h"
#include "core/draw_attributes.h"
#include "core/messages.h"
#include "core/next_draw_row.h"
#include "core/state.h"
#include "count_window/frm_kosu.h"
#include "count_window/table_values.h"
#include "count_window/window_parts.h"
#include "forms/runtime.h"
#include "platform/numbers.h"
#include "shared_windows/frm_wait.h"

namespace kz::count_window {

using forms::Event;

namespace {

constexpr forms::Color kRowBack = 0xFFFFFF;
constexpr forms::Color kSelectedBack = 0xC0E0FF;
constexpr forms::Color kIdle = forms::colors::kButtonFace;
constexpr forms::Color kHeadText = 0x00FF00;
constexpr forms::Color kCountText = 0x000000;
constexpr forms::Color kHighCountText = 0x0000FF;
constexpr int kRows = 43;
constexpr int kWideRows = 7;         // the odd/even view's rows, widened over both columns
constexpr int kCoveredFrom = 30;     // the second column's rows that the widened rows cover
constexpr int kShift = 20;           // the load's nudge of the counts (and the average in view 0)

bool flagSet() { return g.gStopProcessing == 1 || g.gQuitRequested == 1; }

}  // namespace

void frmKosu::bindAnalysisFrame() {
  on(Option5, Event::Click, &frmKosu::Option5_Click);
  on(lblH, Event::Click, [this](int k) { analysisRow_Click(k, false); });
  on(lblB, Event::Click, [this](int k) { analysisRow_Click(k, true); });
  on(lblH, Event::DblClick, &frmKosu::analysisRow_DblClick);
  on(lblB, Event::DblClick, &frmKosu::analysisRow_DblClick);
  on(lblH, Event::MouseUp, [this](forms::EventArgs& e) { analysisRow_MouseUp(e.index, e); });
  on(lblB, Event::MouseUp, [this](forms::EventArgs& e) { analysisRow_MouseUp(e.index, e); });
  on(Command9, Event::Click, &frmKosu::Command9_Click);
  on(Command2, Event::Click, &frmKosu::Command2_Click);
  on(Command10, Event::Click, &frmKosu::Command10_Click);
  on(Command8, Event::Click, &frmKosu::Command8_Click);
}

// --- rows ---------------------------------------------------------------------------------------------

int frmKosu::shownAnalysisView() const { return firstSelected(Option5, 0, 3); }

// The odd/even view's rows behind its widened rows answer no click either.
bool frmKosu::usedAnalysisRow(int view, int k) const { return k >= 0 && k < analysisView(view).rows; }

bool frmKosu::selectedAnalysisRow(int k) { return lblH(k)->backColor() == kSelectedBack; }

void frmKosu::setAnalysisRowBack(int k, forms::Color back) {
  lblH(k)->setBackColor(back);
  lblB(k)->setBackColor(back);
}

// Rows 0 to 6 back in their column, the second column's rows in front of them.
void frmKosu::restoreNarrowRows() {
  for (int k = kCoveredFrom; k < kCoveredFrom + kWideRows; ++k) {
    lblH(k)->zOrder(0);
    lblB(k)->zOrder(0);
  }
  for (int k = 0; k < kWideRows; ++k) {
    lblH(k)->setWidth(lblH(kWideRows)->width());
    lblB(k)->setLeft(lblB(kWideRows)->left());
    lblB(k)->setWidth(lblB(kWideRows)->width());
  }
}

void frmKosu::blankAnalysisRows(int from, int to, bool sendBehind) {
  for (int k = from; k < to; ++k) {
    for (forms::Label* l : {&*lblH(k), &*lblB(k)}) {
      l->setCaption("");
      l->setBackColor(kIdle);
      if (sendBehind) l->zOrder(1);
    }
  }
}

void frmKosu::writeAnalysisCounts(int view, const std::vector<std::int64_t>& counts) {
  for (int k = 0; k < analysisView(view).rows; ++k) lblB(k)->setCaption(num::str(counts[static_cast<std::size_t>(k)]));
}

// --- the three procedures -------------------------------------------------------------------------------

// The first layout, once per load: the counts nudged right (and the average widened in the
// number view), or the odd/even rows' counts in front.
void frmKosu::prcLayoutAnalysisView() {
  forms::doEvents();
  const int view = std::min<int>(g.gAnalysisView, kOddEvenView);
  for (int k = 0; k < kRows && !flagSet(); ++k) {
    if (view == kOddEvenView) {
      if (k < kWideRows) lblB(k)->zOrder(0);
      continue;
    }
    lblB(k)->setLeft(lblB(k)->left() + kShift);
    if (usedAnalysisRow(view, k)) setAnalysisRowBack(k, kRowBack);
  }
  if (view == kNumbersView) {
    Label11->setWidth(Label11->width() + kShift);
    lblAve->setWidth(lblAve->width() + kShift);
  }
}

void frmKosu::prcShowAnalysisView() {
  if (g.gQuitRequested == 1) return;
  const int view = std::min<int>(g.gAnalysisView, kOddEvenView);
  const AnalysisViewLayout& layout = analysisView(view);
  forms::doEvents();
  if (view == kOddEvenView) {
    blankAnalysisRows(kWideRows, kRows, true);
    for (int k = 0; k < kWideRows; ++k) {
      lblH(k)->setWidth(975);
      lblB(k)->setLeft(lblB(kWideRows)->left() + 600);
      lblB(k)->setWidth(600);
    }
    forms::doEvents();
    if (flagSet()) return;
    for (int k = 0; k < kRows; ++k) lblB(k)->setForeColor(kCountText);
  } else {
    restoreNarrowRows();
    forms::doEvents();
    if (flagSet()) return;
  }
  for (int k = 0; k < layout.rows; ++k) {
    lblH(k)->setCaption(analysisRowHead(view, k));
    setAnalysisRowBack(k, kRowBack);
    if (view == kIntervalView) lblB(k)->setForeColor(kCountText);
  }
  // The number view's counts come with prcCountAnalysisView; the others count here.
  if (view != kNumbersView) {
    const AnalysisCounts c = countAnalysisRows(view, columnItems(layout.column), stateWalk());
    if (c.stopped) return;
    writeAnalysisCounts(view, c.counts);
    if (view == kIntervalView) blankAnalysisRows(layout.rows, kRows, false);
  }
  Frame5->setCaption(layout.frameCaption);
}

void frmKosu::prcCountAnalysisView() {
  const int view = std::min<int>(g.gAnalysisView, kOddEvenView);
  const AnalysisViewLayout& layout = analysisView(view);
  const AnalysisCounts c = countAnalysisRows(view, columnItems(layout.column), stateWalk());
  if (c.stopped) return;
  forms::doEvents();
  writeAnalysisCounts(view, c.counts);
  const AnalysisAverage average = analysisAverage(c.counts);
  lblAve->setCaption(average.text);
  forms::doEvents();
  for (int k = 0; k < kRows; ++k) {
    if (k >= layout.rows) {
      if (view == kNumbersView) continue;
      for (forms::Label* l : {&*lblH(k), &*lblB(k)}) {
        l->setBackColor(kIdle);
        l->setForeColor(kIdle);
      }
      continue;
    }
    setAnalysisRowBack(k, kRowBack);
    if (view != kOddEvenView) lblH(k)->setForeColor(kHeadText);
    const std::int64_t count = c.counts[static_cast<std::size_t>(k)];
    lblB(k)->setForeColor(average.categories > 0 && count >= average.threshold ? kHighCountText : kCountText);
  }
}

// --- the view switch and the selections ------------------------------------------------------------------

void frmKosu::Option5_Click(int) {
  if (g.gCommandBusy == 1) return;
  g.gCommandBusy = 1;
  forms::doEvents();
  // The view left loses its selection.
  const int left = std::min<int>(g.gAnalysisView, kOddEvenView);
  for (int k = 0; k < analysisView(left).rows; ++k) setAnalysisRowBack(k, kRowBack);
  if (left == kIntervalView) blankAnalysisRows(analysisView(left).rows, kRows, false);
  const int chosen = shownAnalysisView();
  if (chosen >= 0) g.gAnalysisView = static_cast<std::uint8_t>(chosen);

  if (List4->listCount() == 0 || List1->list(0).empty() || List2->list(0).empty() || List3->list(0).empty()) {
    for (void (*build)() : {prcBuildDrawAttributeLists, prcFillRokuyo, prcFillMoonAge}) {
      build();
      if (flagSet()) return endAfterFailedSwitch();
    }
  }
  prcShowAnalysisView();
  if (flagSet()) return endAfterFailedSwitch();
  prcCountAnalysisView();
  g.gCommandBusy = 0;
}

void frmKosu::endAfterFailedSwitch() {
  shared_windows::closeWaitWindow();
  g.gCommandBusy = 0;
  tell("何らかのエラーです、終了します。", forms::kWarning);
  if (const auto& end = moduleHooks().endProgram) end();
}

void frmKosu::analysisRow_Click(int k, bool countLabel) {
  runGuarded([&] {
    prcResetHoverColours();
    if (!usedAnalysisRow(std::min<int>(g.gAnalysisView, kOddEvenView), k)) return;
    const forms::Label& decides = countLabel ? *lblB(k) : *lblH(k);
    setAnalysisRowBack(k, decides.backColor() == kSelectedBack ? kRowBack : kSelectedBack);
  });
}

void frmKosu::Command9_Click() {
  runGuarded([this] {
    forms::doEvents();
    for (int k = 0; k < analysisView(g.gAnalysisView).rows; ++k) setAnalysisRowBack(k, kSelectedBack);
  });
}

void frmKosu::Command2_Click() {
  runGuarded([this] {
    prcResetHoverColours();
    forms::doEvents();
    const AnalysisViewLayout& layout = analysisView(g.gAnalysisView);
    for (int k = 0; k < layout.rows; ++k) setAnalysisRowBack(k, kRowBack);
    if (std::min<int>(g.gAnalysisView, kOddEvenView) == kIntervalView)
      for (int k = layout.rows; k < kRows; ++k) setAnalysisRowBack(k, kIdle);
  });
}

void frmKosu::Command10_Click() {
  runGuarded([this] {
    const std::int64_t threshold = static_cast<std::int64_t>(num::val(Label58->caption()));
    forms::doEvents();
    for (int k = 0; k < analysisView(g.gAnalysisView).rows; ++k) {
      setAnalysisRowBack(k, kRowBack);
      if (num::val(lblB(k)->caption()) >= static_cast<double>(threshold)) setAnalysisRowBack(k, kSelectedBack);
    }
  });
}

// --- the rows' details request and pop-up ----------------------------------------------------------------

// The view of a row that answers a request, none for a row the view does not use or no view
// chosen; a row without a draw says so (its message) and gives none either.
const AnalysisViewLayout* frmKosu::requestingAnalysisRow(int k, std::string_view noDraw, bool closeWait) {
  const int view = shownAnalysisView();
  if (view < 0 || !usedAnalysisRow(view, k)) return nullptr;
  if (num::val(lblB(k)->caption()) == 0) {
    if (closeWait) shared_windows::closeWaitWindow();
    tell(noDraw, forms::kInformation);
    return nullptr;
  }
  g.gDetailsConditionValue = analysisRowValue(view, k);
  return &analysisView(view);
}

void frmKosu::analysisRow_DblClick(int k) {
  const AnalysisViewLayout* layout = requestingAnalysisRow(k, "データがありません。", true);
  if (!layout) return;
  g.gDetailsCloseRequest = 0;
  mTable.requestDetails(layout->contextKind, layout->valueKind);
}

void frmKosu::analysisRow_MouseUp(int k, const forms::EventArgs& e) {
  prcTidyAfterMouseUp();
  if (e.button != forms::kRightButton) return;
  const AnalysisViewLayout* layout = requestingAnalysisRow(k, "目的のデータが見つかりません。", false);
  if (!layout) return;
  g.gPopupSource = layout->popupSource;
  g.gDetailsContextKind = layout->contextKind;
  g.gDetailsValueKind = layout->valueKind;
  mTable.showSearchMenu(false, false, false);
}

}  // namespace kz::count_window
