// Colour marks on the grid and what a mouse release over it does: a left or middle click
// toggles a data cell's mark in the chosen colour, a right click on a header opens the search
// panel for that column, a right click on a data cell shows the pop-up menu, and a release on
// the grey end row or the spacer column closes the panel and clears every mark. A mark is
// nothing but the cell's back colour. Also the search panel's opening and closing, which the
// details search relies on.
#include <cmath>

#include "core/state.h"
#include "details_window/frm_jkn.h"
#include "details_window/search_rules.h"
#include "details_window/summary_panel.h"

namespace kz::details_window {

namespace {
constexpr int kPanelHeightWithScopes = 850;
constexpr int kPanelHeightAllCells = 600;
constexpr int kImeHalfWidth = 8;
constexpr int kImeHiragana = 4;
constexpr int kPopupEitherButton = 2;

// The columns whose search text is typed half-width: 回数, 日付, 出目, 総数 or 間隔合計, 月齢, 平均上下.
bool halfWidthColumn(int col, Layout layout) {
  const int sumColumn = layout == Layout::Sum ? 4 : 5;
  return col == 0 || col == 1 || col == 3 || col == sumColumn || col == 8 || col == 9;
}
}  // namespace

void frmJkn::bindMarking() {
  using forms::Event;
  on(MSFlexGrid2, Event::MouseUp, &frmJkn::MSFlexGrid2_MouseUp);
  on(Command1, Event::Click, &frmJkn::Command1_Click);
  on(Option1, Event::Click, &frmJkn::Option1_Click);
  on(Option2, Event::Click, &frmJkn::Option2_Click);
  on(cmdSclose, Event::Click, &frmJkn::cmdSclose_Click);
  on(mnuAll, Event::Click, &frmJkn::prcOpenSearchPanelAll);
  // A press on the window's free area or a click on the breadcrumb or a panel label clears the marks.
  on(Event::MouseDown, &frmJkn::prcClearMarks);
  on(Label1, Event::Click, &frmJkn::prcClearMarks);
  for (const PanelColumn& c : kPanelColumns)
    for (const char* label : c.labels) on(label, Event::Click, &frmJkn::prcClearMarks);
}

void frmJkn::MSFlexGrid2_MouseUp(forms::EventArgs& e) {
  if (g.gCommandBusy == 1) return;
  g.gCommandBusy = 1;
  mLastMouseX = std::lround(e.x);
  mLastMouseY = std::lround(e.y);
  forms::Grid& grid = *MSFlexGrid2;
  grid.setRow(grid.mouseRow());
  grid.setCol(grid.mouseCol());
  const int row = grid.row(), col = grid.col();

  if (col >= kSpacerColumn || grid.rows() == row + 1) {
    cmdSclose_Click();
    prcClearMarks();
    g.gCommandBusy = 0;
    return;
  }
  grid.setRedraw(false);
  Text1->setText("");

  if (e.button == forms::kRightButton && row == 0) {
    Option2(0)->setVisible(true);
    Option2(1)->setVisible(true);
    Frame1->setHeight(kPanelHeightWithScopes);
    Frame1->setEnabled(true);
    Frame1->move(mLastMouseX, grid.top() + mLastMouseY, Frame1->width(), Frame1->height());
    mSearchHeadText = grid.text();
    lblMds->setCaption(g.gDetailsSearchScope != 0 ? "すべてから検索" : mSearchHeadText + "から検索");
    disablePanelCommands(true);
    if (g.gDetailsSearchScope == 0)
      Text1->setImeMode(halfWidthColumn(col, layoutOf(g.gDetailsContextKind)) ? kImeHalfWidth : kImeHiragana);
    Text1->setFocus();
    g.gCommandBusy = 0;
    grid.setRedraw(true);
    return;
  }
  if (e.button == forms::kRightButton) {
    mnuRef->setVisible(col != 2 && col != 3);
    popupMenu(mnuPopup, kPopupEitherButton);
    g.gCommandBusy = 0;
    MSFlexGrid2->setRedraw(true);
    closeIfAsked();
    return;
  }
  if (row > 0 && g.gDetailsMarkColour < std::size(kMarkColours)) {
    const forms::Color mark = kMarkColours[g.gDetailsMarkColour];
    grid.setCellBackColor(grid.cellBackColor() == mark ? kCellWhite : mark);
  }
  grid.setRedraw(true);
  g.gCommandBusy = 0;
}

void frmJkn::Option1_Click() {
  for (int i = 0; i < 4; ++i)
    if (Option1(i)->value()) {
      g.gDetailsMarkColour = static_cast<std::uint8_t>(i);
      return;
    }
}

void frmJkn::Command1_Click() {
  if (g.gCommandBusy == 1) return;
  g.gCommandBusy = 1;
  forms::Grid& grid = *MSFlexGrid2;
  const int rows = grid.rows();
  grid.setRedraw(false);
  for (int r = 1; r <= rows - 2; ++r) {
    if (!pumpStillOpen()) break;
    for (int c = 0; c <= 10; ++c) grid.setCellBackColorAt(r, c, kCellWhite);
    if (g.gQuitRequested == 1) break;
  }
  grid.setRedraw(true);
  g.gCommandBusy = 0;
}

// Takes no guard: a label click clears the marks also while a command runs.
void frmJkn::prcClearMarks() {
  forms::Grid& grid = *MSFlexGrid2;
  const int rows = grid.rows(), cols = grid.cols();
  grid.setRedraw(false);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      if (!pumpStillOpen()) return;
      if (r != 0 && r != rows - 1 && grid.cellBackColorAt(r, c) != kCellWhite) grid.setCellBackColorAt(r, c, kCellWhite);
    }
  grid.setRow(rows - 1);
  grid.setCol(cols - 1);
  grid.setRedraw(true);
}

// The colour options and the commands that the open search panel leaves out (the close button
// and the grid stay usable); closing gives "戻る(&N)" the state the breadcrumb asks for.
void frmJkn::disablePanelCommands(bool disable) {
  for (int i = 0; i < 4; ++i) Option1(i)->setEnabled(!disable);
  for (auto* b : {&Command4, &Command1, &Command8, &Command7, &Command9, &Command11, &Command12, &Command3})
    (*b)->setEnabled(!disable);
  Command5->setEnabled(!disable && undoAvailable(Label1->caption()));
  Command6->setEnabled(!disable);
}

void frmJkn::prcCloseSearchPanel() {
  Frame1->setEnabled(false);
  Frame1->setLeft(kParkedPanelLeft);
  Text1->setText("");
  MSFlexGrid2->setEnabled(true);
  MSFlexGrid2->setRedraw(true);
  disablePanelCommands(false);
  g.gCommandBusy = 0;
}

void frmJkn::prcOpenSearchPanelAll() {
  Frame1->setHeight(kPanelHeightAllCells);
  Option2(1)->setValue(true);
  Option2(0)->setVisible(false);
  Option2(1)->setVisible(false);
  lblMds->setCaption("すべてから検索");
  disablePanelCommands(true);
  Frame1->setEnabled(true);
  Frame1->move(mLastMouseX, MSFlexGrid2->top() + mLastMouseY, Frame1->width(), Frame1->height());
  Text1->setFocus();
}

void frmJkn::Option2_Click() {
  if (Option2(0)->value()) {
    g.gDetailsSearchScope = 0;
    lblMds->setCaption(mSearchHeadText + "から検索");
  } else {
    g.gDetailsSearchScope = 1;
    lblMds->setCaption("すべてから検索");
  }
}

void frmJkn::cmdSclose_Click() {
  Frame1->setEnabled(false);
  Frame1->setLeft(kParkedPanelLeft);
  Text1->setText("");
  prcCloseSearchPanel();
}

}  // namespace kz::details_window
