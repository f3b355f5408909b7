// The details window's load, which answers a details request: the opener's head rows into the
// summary panel (rearranged for the count window), the window sized to the panel, the matching
// draws into the grid, the breadcrumb and the level-1 backup; and the grid's two layouts.
//
// The load disables its opener (and hides the count window while it fills the grid); a load
// that cannot finish asks its opener to unload it again (gDetailsCloseRequest 1).
#include <stdexcept>

#include "core/help_page.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/window_access.h"
#include "details_window/frm_jkn.h"
#include "details_window/summary_panel.h"
#include "platform/text.h"

namespace kz::details_window {

namespace {

constexpr std::string_view kSumWindow = "frmSosu";
constexpr std::string_view kCountWindow = "frmKosu";
constexpr std::string_view kSumDistributionWindow = "frmSdata";
// The room right of the panel for the colour options and the commands, and the grid's margin.
constexpr int kCommandColumnRoom = 2130;
constexpr int kGridMargin = 320;

forms::Control& part(frmJkn& w, std::string_view id) {
  forms::Control* c = w.control(id);
  if (!c) throw std::logic_error("frmJkn has no control " + std::string(id));
  return *c;
}

void setDisabled(std::string_view window) {
  if (forms::Form* f = core::windowForm(window)) f->setEnabled(false);
}

}  // namespace

void frmJkn::bindLoad() { on(forms::Event::Load, &frmJkn::Form_Load); }

void frmJkn::Form_Load() {
  forms::doEvents();
  g.gCommandBusy = 0;
  mNarrowSlot = {};
  mSavedNarrowSlot = {};
  mLastNarrowValue.clear();
  mCountWindowHidden = 0;
  mCloseWhenDone = false;
  mBackup = {};
  // A fresh start: an earlier window's level no longer blocks the double-click.
  g.gDetailsUndoLevel = 1;
  Option2(g.gDetailsSearchScope != 0 ? 1 : 0)->setValue(true);
  try {
    runLoad();
  } catch (const std::exception&) {
    closeWaitAndTell("「詳細」のフォームを起動中にエラーしました。", forms::kWarning);
    g.gDetailsCloseRequest = 1;
    mCountWindowHidden = 0;
    MSFlexGrid2->setRedraw(true);
  }
}

void frmJkn::runLoad() {
  Command5->setEnabled(false);
  const int kind = g.gDetailsContextKind;
  const bool fromSum = sumLayout(kind);
  g.gSumWindowState = fromSum ? 1 : 0;
  g.gCountWindowState = fromSum ? 0 : 1;
  forms::doEvents();
  fillSummaryPanel(fromSum);
  int draws = 0;
  if (fromSum) {
    draws = core::windowList(kSumWindow, "List1").listCount();
  } else {
    arrangePanelForCountWindow();
    if (forms::Form* count = core::windowForm(kCountWindow)) count->setVisible(false);
    g.gCountWindowState = 0;
    mCountWindowHidden = 1;
    draws = core::windowList(kCountWindow, "List7").listCount();
  }
  if (g.gQuitRequested == 1) {
    g.gDetailsCloseRequest = 1;
    return;
  }
  sizeWindow();

  MSFlexGrid2->setRedraw(false);
  std::string note;
  if (!fromSum) {
    const std::string caption = core::windowLabel(kCountWindow, "Label42").caption();
    if (!text::trim(caption).empty()) note = caption;
  }
  forms::doEvents();

  if (const ContextKind* k = contextKind(kind)) {
    if (kind == 2 && g.gSdataReady == 1) setDisabled(kSumDistributionWindow);
    setDisabled(openerWindow(kind));
    prcSetupLayout();
    int rows = 0;
    fillGrid(*k, draws, rows);
    if (g.gQuitRequested == 1) {
      g.gDetailsCloseRequest = 1;
      return;
    }
    const std::string weekdaySet =
        core::windowLabel(openerWindow(kind), fromSum ? "Label109" : "Label31").caption();
    const std::string condition =
        *conditionText(static_cast<int>(k->condition), g.gDetailsConditionValue, g.gMoonAgeExactMatch == 1);
    Label1->setCaption(composeBreadcrumb({rangePart(g.gDataRangeMode, g.gDataRangeLastN, g.gDataRangeFromDraw),
                                          weekdaySet, note, condition, {}, rows - 1}));
    if (k->match == Match::MoonAge) g.gMoonAgeNarrowed = 1;
  }

  mLevelCaption[0] = Label1->caption();
  g.gStopProcessing = 0;
  prcBackupLevel(1);
  Option1(g.gDetailsMarkColour <= 2 ? g.gDetailsMarkColour : 3)->setValue(true);
  MSFlexGrid2->setRedraw(true);

  if (g.gStopProcessing == 1) {
    closeWaitAndTell(kBackupFailedMessage, forms::kWarning);
    g.gDetailsCloseRequest = 1;
    return;
  }
  if (g.gQuitRequested == 1) {
    g.gDetailsCloseRequest = 1;
    return;
  }
  if (mCountWindowHidden == 1) {
    if (forms::Form* count = core::windowForm(kCountWindow)) count->setVisible(true);
    g.gCountWindowState = 1;
  }
  Command6->setToolTipText(helpButtonToolTip());
  Label1->setCaption(mLevelCaption[0]);
}

void frmJkn::fillSummaryPanel(bool fromSumWindow) {
  const std::string_view opener = fromSumWindow ? kSumWindow : kCountWindow;
  for (const PanelSource& s : kPanelSources) {
    const char* from = fromSumWindow ? s.fromSum : s.fromCount;
    part(*this, s.label).setCaption(from ? text::ltrim(core::windowLabel(opener, from).caption()) : "次回");
  }
  for (const PanelColumn& c : kPanelColumns)
    for (const char* id : c.labels) {
      forms::Control& l = part(*this, id);
      l.setTop(l.top() + 40);
    }
}

// The count window's column order: the interval sum right of the odd/even ratio, wider, and
// everything right of them 300 twips further right.
void frmJkn::arrangePanelForCountWindow() {
  const PanelColumn& sum = kPanelColumns[kSumColumn];
  const PanelColumn& oddEven = kPanelColumns[kOddEvenColumn];
  constexpr int kIntervalSumWidth = 915;
  constexpr int kShift = 300;
  for (int row = 0; row < kPanelRows; ++row) {
    forms::Control& sumShape = part(*this, sum.shapes[row]);
    forms::Control& oddEvenShape = part(*this, oddEven.shapes[row]);
    oddEvenShape.setLeft(sumShape.left());
    sumShape.setLeft(oddEvenShape.left() + oddEvenShape.width() - 10);
    sumShape.setWidth(kIntervalSumWidth);
  }
  part(*this, sum.labels[0]).setCaption("間隔合計");
  for (const PanelColumn* c : {&sum, &oddEven})
    for (int row = 0; row < kPanelRows; ++row) {
      forms::Control& shape = part(*this, c->shapes[row]);
      forms::Control& label = part(*this, c->labels[row]);
      label.setLeft(shape.left() + shape.width() / 2 - label.width() / 2);
    }
  for (std::size_t i = kOddEvenColumn + 1; i < std::size(kPanelColumns); ++i)
    for (int row = 0; row < kPanelRows; ++row)
      for (const char* id : {kPanelColumns[i].shapes[row], kPanelColumns[i].labels[row]}) {
        forms::Control& c = part(*this, id);
        c.setLeft(c.left() + kShift);
      }
}

// The window as wide as the panel's caption row and the command column; returns that row's
// right edge W, where the commands stand.
int frmJkn::sizeWindow() {
  int w = part(*this, kPanelColumns[0].shapes[0]).left();
  for (const PanelColumn& c : kPanelColumns) w += part(*this, c.shapes[0]).width();
  move(left(), top(), w + kCommandColumnRoom);
  MSFlexGrid2->setLeft(MSFlexGrid2->left() - 10);
  MSFlexGrid2->setWidth(w - kGridMargin);
  for (int i = 0; i < 4; ++i) Option1(i)->setLeft(w);
  for (auto* b : {&Command1, &Command2, &Command3, &Command4, &Command5, &Command8, &Command9, &Command11,
                  &Command12, &Command7})
    (*b)->setLeft(w);
  Command6->setLeft(Command2->left() + 1560);
  return w;
}

// Rows 1 on: every draw of the opener's table whose item of the kind's list matches, in the
// table's order, then the end row (grey, 0 high). `rows` is the row counter after the scan: the
// number of draws written plus one.
void frmJkn::fillGrid(const ContextKind& k, int draws, int& rows) {
  const Layout layout = sumLayout(k.kind) ? Layout::Sum : Layout::Interval;
  const std::string_view opener = openerWindow(k.kind);
  const forms::ListBox& scanned = core::windowList(opener, k.list);
  std::array<const forms::ListBox*, 11> shown{};
  const auto lists = layoutLists(layout);
  for (std::size_t c = 0; c < shown.size(); ++c) shown[c] = &core::windowList(opener, lists[c]);
  const bool exact = g.gMoonAgeExactMatch == 1;
  forms::Grid& grid = *MSFlexGrid2;

  int r = 1;
  bool quit = false;
  for (int i = 0; i < draws && !quit; ++i) {
    forms::doEvents();
    if (!matches(k.match, scanned.list(i), g.gDetailsConditionValue, exact)) continue;
    for (int c = 0; c < 11; ++c) {
      grid.setRows(r + 1);
      grid.setRow(r);
      grid.setCol(c);
      grid.setCellAlignment(forms::align::kCenterTop);
      grid.setText(shown[static_cast<std::size_t>(c)]->list(i));
      grid.setCellBackColor(kCellWhite);
      if (g.gQuitRequested == 1) {
        quit = true;
        break;
      }
    }
    ++r;
  }
  rows = r;
  grid.setRows(grid.rows() + 1);
  forms::doEvents();
  const int last = grid.rows() - 1;
  grid.setRow(last);
  for (int c = 0; c < kGridColumns; ++c) {
    grid.setCol(c);
    grid.setCellBackColor(kEndRowGrey);
  }
  grid.setRowHeight(last, 0);
}

// --- the grid layouts ---------------------------------------------------------------------------------

void frmJkn::prcSetupLayout() { writeLayout(layoutOf(g.gDetailsContextKind), true); }

// The header row of a layout; with `endRow` (after a load or a narrowing) one grey row is
// appended, without it (an undo's restore) the spacer column's header cell is grey and the
// column 20 twips wide.
void frmJkn::writeLayout(Layout layout, bool endRow) {
  forms::Grid& grid = *MSFlexGrid2;
  grid.setCols(kGridColumns);
  grid.setRow(0);
  if (endRow) forms::doEvents();
  const auto columns = layoutColumns(layout);
  for (int c = 0; c < kGridColumns; ++c) {
    grid.setCol(c);
    grid.setCellAlignment(forms::align::kCenterTop);
    grid.setCellBackColor(kHeaderFace);
    if (c == kSpacerColumn) {
      grid.setColWidth(c, 5);
      continue;
    }
    const LayoutColumn& col = columns[static_cast<std::size_t>(c)];
    if (col.width > 0) grid.setColWidth(c, col.width);
    grid.setText(col.header);
  }
  if (!endRow) {
    grid.setCol(grid.cols() - 1);
    grid.setCellBackColor(kEndRowGrey);
    grid.setColWidth(grid.cols() - 1, 20);
    return;
  }
  grid.setRows(grid.rows() + 1);
  grid.setRow(grid.rows() - 1);
  forms::doEvents();
  for (int c = 0; c < kGridColumns; ++c) {
    grid.setCol(c);
    grid.setCellBackColor(kEndRowGrey);
  }
}

}  // namespace kz::details_window
