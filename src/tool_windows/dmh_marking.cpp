// What the user does with the built appearance table: the ruler that follows the pointer, marks
// by clicks (header numbers green, draw numbers violet, body cells, whole columns or rows in the
// painting colour), the condition strip at a clicked mark, the copy of the green numbers into
// the memo's marks, and the clearing of every colour.
#include "core/messages.h"
#include "core/small_files.h"
#include "core/state.h"
#include "tool_windows/frm_dmh.h"
#include "tool_windows/frm_memo.h"

namespace kz::tool_windows {

using forms::Event;

// A mouse-down moves the current cell to (0, 0) before the mouse-up selects the cell that is
// actually under the pointer.
void frmDmh::bindMarking() {
  on(msfg1, Event::MouseMove, &frmDmh::msfg1_MouseMove);
  on(msfg1, Event::MouseDown, [this] {
    msfg1->setRow(0);
    msfg1->setCol(0);
  });
  on(msfg1, Event::MouseUp, &frmDmh::msfg1_MouseUp);
  // Moving over the form off the grid hides the ruler, and clicking the form hides the condition
  // strip.
  on(Event::MouseMove, [this] { hideRuler(); });
  on(Event::Click, [this] { Frame3->setVisible(false); });
  on(Command3, Event::Click, &frmDmh::Command3_Click);
  on(Command4, Event::Click, &frmDmh::Command4_Click);
}

void frmDmh::hideRuler() {
  lineX->setVisible(false);
  lineY->setVisible(false);
}

// The draws are rows 1 to rows - 2, between the header row and the last row; the result is never
// below 0.
int frmDmh::drawCount() { return std::max(0, msfg1->rows() - 2); }

// --- the ruler --------------------------------------------------------------------------------------

void frmDmh::msfg1_MouseMove(forms::EventArgs& e) {
  const int x = static_cast<int>(e.x), y = static_cast<int>(e.y);
  // The lines follow the pointer even while the ruler is off, so when it is turned on they appear
  // where the pointer is.
  if (y > 320 && y < lineY->top() + lineY->height()) lineX->setTop(y);
  if (x > lineX->left() && x < lineX->left() + lineX->width()) lineY->setLeft(x);
  if (g.gDmhRuler != 1) return hideRuler();
  const RulerShown shown = rulerAt(x, y, msfg1->rows(), msfg1->width());
  lineX->setVisible(shown.horizontal);
  lineY->setVisible(shown.vertical);
}

// --- marking -------------------------------------------------------------------------------------

void frmDmh::msfg1_MouseUp(forms::EventArgs& e) {
  forms::Grid& grid = *msfg1;
  const auto done = [this, &grid] {
    grid.setRedraw(true);
    Frame3->setVisible(false);
  };
  // Redraw stays off while cells are recoloured; every exit below turns it back on.
  grid.setRedraw(false);
  forms::doEvents();
  const int row = grid.mouseRow(), col = grid.mouseCol();
  grid.setRow(row);
  grid.setCol(col);
  // Header numbers toggle between pink and green, and draw numbers between yellow and violet; the
  // corner cell changes nothing.
  if (row == 0 && col > 0) {
    grid.setCellBackColor(grid.cellBackColor() == kHeaderMarked ? kHeaderColour : kHeaderMarked);
  } else if (row == 0) {
    return done();
  } else if (col == 0) {
    grid.setCellBackColor(grid.cellBackColor() == kLabelColour ? kLabelMarked : kLabelColour);
  } else if (col == grid.cols() - 1 || row == grid.rows() - 1) {
    grid.setCellBackColor(0);
    return done();
  } else {
    const forms::Color colour = paintColour(g.gDmhColour);
    // Column select paints the clicked column over all draws, and row select paints all 43 number
    // columns of the clicked row; the row is set again because the column loop leaves it on the
    // last draw.
    if (g.gDmhColumnSelect == 1) {
      for (int r = 1; r <= drawCount(); ++r) {
        grid.setRow(r);
        grid.setCellBackColor(colour);
        forms::doEvents();
      }
    }
    if (g.gDmhRowSelect == 1) {
      grid.setRow(row);
      for (int c = 1; c <= 43; ++c) {
        grid.setCol(c);
        grid.setCellBackColor(colour);
        forms::doEvents();
      }
    }
    if (g.gDmhColumnSelect != 1 && g.gDmhRowSelect != 1) grid.setCellBackColor(colour);
  }
  grid.setRedraw(true);
  // A header click ends here with the strip hidden.
  if (grid.row() == 0) return Frame3->setVisible(false);
  forms::doEvents();
  if (g.gDmhShowCondition != 1) return;
  // The strip opens only over a cell that holds the mark; it is placed at the pointer and is as
  // wide as the label.
  if (grid.text() != kMark) return Frame3->setVisible(false);
  Frame3->setVisible(true);
  Label1->setCaption(conditionText(row));
  Frame3->move(static_cast<int>(e.x), static_cast<int>(e.y), Label1->width(), Frame3->height());
}

// --- the copy into the memo and the clearing --------------------------------------------------------

void frmDmh::Command3_Click() {
  runGuarded([this] {
    forms::Grid& grid = *msfg1;
    // The green header cells are read twice: once to refuse when there are none, and again after
    // the memo is shown and the user has confirmed.
    const auto greenHeaders = [&grid] {
      std::array<bool, 43> green{};
      grid.setRedraw(false);
      grid.setRow(0);
      forms::doEvents();
      for (int c = 1; c <= 43; ++c) green[static_cast<std::size_t>(c - 1)] = grid.cellBackColorAt(0, c) == kHeaderMarked;
      grid.setRedraw(true);
      return green;
    };
    if (const auto green = greenHeaders(); std::find(green.begin(), green.end(), true) == green.end())
      return tell("「出目表」に上部数値の選択がありません。", forms::kInformation);
    if (!prcIsFormLoaded("frmMemo")) prcShowFormAndWait("frmMemo");
    forms::doEvents();
    frmMemo& memo = memoForm();
    const MemoMarks before = memo.marks();
    // Existing memo marks are overwritten without asking while a quit is pending.
    if (std::find(before.begin(), before.end(), true) != before.end() && g.gQuitRequested == 0 &&
        ask("「メモ」に数値がありますが、このまま数値を変更しますか？") != forms::MsgResult::Yes)
      return;
    const auto green = greenHeaders();
    // Header column j feeds memo button j - 1.
    for (int j = 1; j <= 43; ++j)
      memo.cmdD(j - 1)->setBackColor(green[static_cast<std::size_t>(j - 1)] ? kMemoMarked : kMemoUnmarked);
    // The memo's reset button tells at once that marks exist.
    memo.prcUpdateResetButton();
  });
}

void frmDmh::Command4_Click() {
  runGuarded([this] {
    forms::Grid& grid = *msfg1;
    const int last = grid.rows() - 1;
    grid.setRedraw(false);
    forms::doEvents();
    bool marked = false;
    // The search ends at the first mark it finds: a green header, a violet draw label or any
    // coloured body cell.
    for (int c = 1; c <= 43 && !marked; ++c) marked = grid.cellBackColorAt(0, c) == kHeaderMarked;
    for (int r = 1; r <= last && !marked; ++r) {
      forms::doEvents();
      marked = grid.cellBackColorAt(r, 0) == kLabelMarked;
      for (int c = 1; c <= 43 && !marked; ++c) marked = isBodyMark(grid.cellBackColorAt(r, c));
    }
    if (marked && (g.gQuitRequested == 1 || ask("すべての色選択及び条件をクリアーしますか？") == forms::MsgResult::Yes)) {
      forms::doEvents();
      // Headers go back to pink, draw labels to yellow, and body cells to 0 on rows 1 to the last
      // row.
      for (int c = 1; c <= 43; ++c) grid.setCellBackColorAt(0, c, kHeaderColour);
      for (int r = 1; r <= last; ++r) {
        forms::doEvents();
        grid.setCellBackColorAt(r, 0, kLabelColour);
        for (int c = 1; c <= 43; ++c) grid.setCellBackColorAt(r, c, 0);
      }
      Frame3->setVisible(false);
      grid.setRedraw(true);
      return;
    }
    // When nothing was cleared, either because there was no mark or because the user declined, the
    // ruler lines show again if the ruler is on.
    grid.setRedraw(true);
    if (g.gDmhRuler == 1) {
      lineX->setVisible(true);
      lineY->setVisible(true);
    }
  });
}

}  // namespace kz::tool_windows
