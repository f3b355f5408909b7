// Work on the grid by hand: marking sums with the mouse (a cell toggles, a dragged rectangle
// only adds marks), the search pop-up and the details window for a sum, taking one colour
// away, and the count edits: the bulk value for the green sums, plus or minus X on the counts
// of one colour, and plus 1 on every count. Counts stay between 1 and 80: an edit that would
// leave that range is refused before any count changes.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/messages.h"
#include "core/small_files.h"
#include "core/state.h"
#include "core/window_access.h"
#include "forms/runtime.h"
#include "platform/numbers.h"
#include "shared_windows/frm_wait.h"
#include "sum_tools/frm_sdata.h"
#include "sum_tools/frm_sdata_parts.h"

namespace kz::sum_tools {

using forms::Event;

namespace {

// Mouse button codes as they arrive in the grid's mouse events; the right button opens the search
// pop-up and any other button marks.
constexpr int kRightButton = 2;
constexpr int kLeftButton = 1;
// The highest count a cell may hold; every count edit below refuses a result above it.
constexpr int kMostCount = 80;
// Stored in gPopupSource just before the search pop-up opens from the grid.
constexpr std::uint8_t kGridPopupSource = 37;
constexpr std::string_view kMenuWindow = "frmMenu";
constexpr std::string_view kDetailsWindow = "frmJkn";
constexpr std::string_view kAboveMost = "数値は80以下まで可能です。";
constexpr std::string_view kNotAboveZero = "0以下の設定は出来ません。";

// Background colours that mark a sum cell; a double-click on one of them takes the cell's own text
// as the sum.
bool isSumColour(forms::Color c) { return c == kLightBlue || c == kPink || c == kGreen || c == kUnmarkedSum; }
// Background colours of a count cell, 0 included; a double-click on one takes the sum from the
// cell to its left.
bool isCountColour(forms::Color c) { return c == kRedCount || c == kClearedCount || c == 0; }

// Does nothing when the menu window is not found or the id is not a menu item.
void setMenuItemVisible(std::string_view id, bool visible) {
  if (forms::Form* menu = core::windowForm(kMenuWindow))
    if (auto* item = dynamic_cast<forms::Menu*>(menu->control(id))) item->setVisible(visible);
}

}  // namespace

void frmSdata::bindMarking() {
  on(MSFlexGrid1, Event::MouseUp, &frmSdata::grid_MouseUp);
  on(MSFlexGrid1, Event::DblClick, &frmSdata::grid_DblClick);
  on(Option1, Event::Click, [this] {
    const int k = firstSelected(Option1, 2);
    // With neither of the two options set, index 2 is stored, the same index putSettings selects
    // for any stored value above 1.
    g.gSdataMarkColour = static_cast<std::uint8_t>(k < 0 ? 2 : k);
  });
  on(Option6, Event::Click, [this] {
    const int k = firstSelected(Option6, 3);
    // With none of the first three set, 3 is stored; putSettings selects Option6 by this value.
    g.gSdataAdjustColour = static_cast<std::uint8_t>(k < 0 ? 3 : k);
  });
  // The variable and Label50 both take the spin button's value, so the two always agree.
  on(UpDown7, Event::Change, [this] {
    g.gSdataAdjustX = static_cast<std::int16_t>(UpDown7->value());
    Label50->setCaption(num::str(static_cast<std::int64_t>(UpDown7->value())));
  });
  struct Taker {
    const Ctl<CommandButton>& button;
    forms::Color colour;
    bool countColumns;
  };
  // Command3 clears red from the count columns; the other three clear a mark colour from the sum
  // columns.
  const Taker takers[] = {{Command3, kRedCount, true},
                          {Command4, kLightBlue, false},
                          {Command5, kGreen, false},
                          {Command6, kPink, false}};
  for (const Taker& t : takers)
    on(t.button, Event::Click, [this, colour = t.colour, counts = t.countColumns] { takeColourAway(colour, counts); });
  on(Command10, Event::Click, &frmSdata::Command10_Click);
  on(Text1, Event::Change, &frmSdata::Text1_Change);
  on(Command14, Event::Click, &frmSdata::Command14_Click);
  on(Command15, Event::Click, &frmSdata::Command15_Click);
}

// --- the mouse ---------------------------------------------------------------------------------------------------

void frmSdata::grid_MouseUp(forms::EventArgs& e) {
  if (e.button == kRightButton) {
    showSearchMenu();
  } else {
    markWithMouse();
  }
}

void frmSdata::markWithMouse() {
  // Cleared so that a later double-click is no longer blocked by an earlier right-click.
  mRightClick = 0;
  forms::Grid& gr = grid();
  const int anchorRow = gr.row(), anchorCol = gr.col();
  // A press on the head row, the hidden row or the last column only wipes every colour.
  if (anchorRow == 0 || anchorRow == kHiddenRow || anchorCol == mColumns - 1) {
    prcClearAllColours();
    return;
  }
  gr.setRedraw(false);
  const forms::Color mark = markColourFor(g.gSdataMarkColour);
  const int endRow = gr.mouseRow(), endCol = gr.mouseCol();
  if (anchorRow == endRow && anchorCol == endCol) {
    // The colour is read once, so a cell just given the mark is not turned back by the second
    // test; a cell of another mark colour stays as it is.
    const forms::Color now = gr.cellBackColorAt(anchorRow, anchorCol);
    if (!gr.textMatrix(anchorRow, anchorCol).empty()) {
      if (now == kUnmarkedSum) gr.setCellBackColorAt(anchorRow, anchorCol, mark);
      if (now == mark) gr.setCellBackColorAt(anchorRow, anchorCol, kUnmarkedSum);
    }
  } else {
    // The rectangle is normalised whatever the drag direction: anchor (5,4) and release (2,2) give
    // rows 2 to 5 and columns 2 to 4; only filled, unmarked cells take the mark.
    const int top = std::min(anchorRow, endRow), bottom = std::max(anchorRow, endRow);
    const int left = std::min(anchorCol, endCol), right = std::max(anchorCol, endCol);
    for (int c = left; c <= right; ++c) {
      for (int r = top; r <= bottom; ++r) {
        forms::doEvents();
        if (!gr.textMatrix(r, c).empty() && gr.cellBackColorAt(r, c) == kUnmarkedSum) gr.setCellBackColorAt(r, c, mark);
      }
      // The stop is tested once per column, after the column is done.
      if (closingOrQuit()) break;
    }
  }
  gr.setRedraw(true);
}

void frmSdata::showSearchMenu() {
  forms::Grid& gr = grid();
  gr.setRow(gr.mouseRow());
  gr.setCol(gr.mouseCol());
  // Set before any return, so the double-click that may follow is ignored.
  mRightClick = 1;
  if (gr.row() == 0) {
    setFocus();
    return;
  }
  // An odd column holds counts, so the cursor steps left to the sum beside it: column 3 becomes 2.
  if (gr.col() % 2 != 0) gr.setCol(gr.col() - 1);
  const std::string sum = gr.text();
  if (sum.empty()) {
    tell("数値が何も選択されていません。", forms::kInformation);
    return;
  }
  g.gDetailsConditionValue = sum;
  const forms::ListBox& sums = core::windowList(kSumWindow, "List1");
  bool found = false;
  // The sum must equal a row text of the sum window's List1 exactly.
  for (int i = 0; i < sums.listCount() && !found; ++i) {
    forms::doEvents();
    found = sums.list(i) == sum;
    if (g.gStopProcessing == 1 || g.gQuitRequested == 1) break;
  }
  if (!found) {
    tell(core::windowLabel(kSumWindow, "Label108").caption() + core::windowLabel(kSumWindow, "Label109").caption() +
             "のデータには目的の総数は見つかりませんでした。",
         forms::kInformation);
    return;
  }
  // Up, down and their separator are hidden before the search menu pops up.
  for (std::string_view id : {"mnuUp", "mnuDown", "Sep1"}) setMenuItemVisible(id, false);
  g.gPopupSource = kGridPopupSource;
  if (forms::Form* menuWindow = core::windowForm(kMenuWindow))
    if (auto* menu = dynamic_cast<forms::Menu*>(menuWindow->control("mnuSearch"))) popupMenu(*menu, kRightButton);
}

void frmSdata::grid_DblClick() {
  // Ignored while another command holds the guard, or after a right-click has opened the pop-up.
  if (g.gCommandBusy == 1 || mRightClick == 1) return;
  g.gCommandBusy = 1;
  g.gDetailsCloseRequest = 0;
  forms::Grid& gr = grid();
  gr.setRedraw(false);
  gr.setRow(gr.mouseRow());
  gr.setCol(gr.mouseCol());
  std::string sum;
  if (gr.row() != 0) {
    const forms::Color colour = gr.cellBackColor();
    if (isSumColour(colour)) sum = gr.text();
    if (isCountColour(colour) && !gr.text().empty()) sum = gr.textMatrix(gr.row(), gr.col() - 1);
  }
  if (!sum.empty()) {
    g.gDetailsConditionValue = sum;
    g.gDetailsContextKind = 2;
    g.gDetailsValueKind = 1;
    if (forms::Form* sumWindow = loadedSumWindow()) sumWindow->setEnabled(false);
    prcShowFormAndWait(kDetailsWindow);
    // The details window may ask to be closed; it is unloaded here once the wait returns.
    if (g.gDetailsCloseRequest == 1) {
      forms::unloadIfLoaded(kDetailsWindow);
      g.gDetailsCloseRequest = 0;
    }
  }
  gr.setRedraw(true);
  g.gCommandBusy = 0;
}

// --- taking one colour away --------------------------------------------------------------------------------------

void frmSdata::takeColourAway(forms::Color colour, bool countColumns) {
  g.gDrillDownBusy = 0;
  runGuarded([this, colour, countColumns] {
    forms::Grid& gr = grid();
    gr.setRedraw(false);
    // The cleared colour follows the same scheme prcClearAllColours uses: counts one colour, sums
    // another.
    const forms::Color cleared = countColumns ? kClearedCount : kUnmarkedSum;
    walkCells(countColumns ? 1 : 0, [&](int r, int c) {
      // In count columns the walk takes an empty count as the end of that column.
      if (countColumns && gr.textMatrix(r, c).empty()) return Visit::EndColumn;
      if (gr.cellBackColorAt(r, c) == colour) gr.setCellBackColorAt(r, c, cleared);
      return Visit::Next;
    });
    gr.setRedraw(true);
    if (countColumns) Command3->setEnabled(false);
  });
}

// --- the counts --------------------------------------------------------------------------------------------------

void frmSdata::Command10_Click() {
  g.gDrillDownBusy = 0;
  if (g.gCommandBusy == 1) return;
  const std::string value = Text1->text();
  // Empty text and a leading zero are refused here; Text1_Change already keeps the text to at most
  // three digits and no more than 80.
  if (value.empty()) return closeWaitAndTell("数値を入力して下さい。", forms::kInformation);
  if (value.front() == '0') return closeWaitAndTell("数値の左側は0以外にして下さい。", forms::kInformation);
  shared_windows::closeWaitWindow();
  if (ask("緑色選択したセルの回数を一括変更しますか？") != forms::MsgResult::Yes) return;

  g.gCommandBusy = 1;
  setEnabled(false);
  forms::Grid& gr = grid();
  gr.setRedraw(false);
  bool found = false;
  long long total = 0;
  // Walks the sum columns; a green sum's count, one column right, takes the value. The total adds
  // every filled count: counts 3 and 5 with the 5 green and value 10 give 13.
  walkCells(0, [&](int r, int c) {
    if (gr.textMatrix(r, c).empty()) return Visit::Next;
    if (gr.cellBackColorAt(r, c) == kGreen) {
      gr.setTextMatrix(r, c + 1, value);
      found = true;
    }
    total += static_cast<long long>(num::val(gr.textMatrix(r, c + 1)));
    return Visit::Next;
  });
  if (found) {
    showDataCount(total);
  } else if (!closingOrQuit()) {
    closeWaitAndTell(kColourChoices[1].notFound, forms::kInformation);
  }
  gr.setRedraw(true);
  setEnabled(true);
  g.gCommandBusy = 0;
}

void frmSdata::Text1_Change() {
  const std::string t = Text1->text();
  const bool digitsOnly = t.find_first_not_of("0123456789") == std::string::npos;
  // Empty text passes, since find_first_not_of finds nothing in it.
  if (!digitsOnly) {
    closeWaitAndTell("1～80の数字以外は使用できません。", forms::kInformation);
    Text1->setText("");
    return;
  }
  // Four digits or more, or a value above 80, clears the box; "0" passes here and is refused by
  // Command10_Click.
  if (t.size() > 3 || num::val(t) > kMostCount) {
    closeWaitAndTell("1～80までの数値のみ使用出来ます。", forms::kInformation);
    Text1->setText("");
  }
}

void frmSdata::Command14_Click() {
  g.gDrillDownBusy = 0;
  if (g.gCommandBusy == 1) return;
  g.gCommandBusy = 1;
  forms::Grid& gr = grid();
  gr.setRedraw(false);
  // No option set falls back to choice 3, as the lottery does.
  const int k = firstSelected(Option6, 4);
  const ColourChoice& choice = kColourChoices[static_cast<std::size_t>(k < 0 ? 3 : k)];
  const int x = g.gSdataAdjustX;

  // Every target and its new count first: one count out of range refuses them all.
  struct Target {
    int row, col, count;
  };
  std::vector<Target> targets;
  const bool walked = walkCells(choice.countCells ? 1 : 0, [&](int r, int c) {
    if (gr.cellBackColorAt(r, c) != choice.mark) return Visit::Next;
    // On a sum colour the count sits one column to the right; on a count colour it is the cell
    // itself.
    const int col = choice.countCells ? c : c + 1;
    const std::string count = gr.textMatrix(r, col);
    if (count.empty()) return Visit::EndColumn;
    targets.push_back({r, col, static_cast<int>(num::val(count)) + x});
    return Visit::Next;
  });
  const auto end = [&] {
    gr.setRedraw(true);
    g.gCommandBusy = 0;
  };
  // A walk cut short by a close or quit leaves every count unchanged.
  if (!walked) return end();
  for (const Target& t : targets) {
    // With X = 3 a count of 78 gives 81 and is refused; with X = -2 a count of 2 gives 0 and is
    // refused; either way no cell is written.
    if (t.count > kMostCount || t.count <= 0) {
      closeWaitAndTell(t.count > kMostCount ? kAboveMost : kNotAboveZero, forms::kInformation);
      return end();
    }
  }
  if (targets.empty()) {
    end();
    if (!closingOrQuit()) closeWaitAndTell(choice.notFound, forms::kInformation);
    return;
  }
  long long total = 0;
  for (const Target& t : targets) {
    gr.setTextMatrix(t.row, t.col, num::str(static_cast<std::int64_t>(t.count)));
    total += t.count;
  }
  gr.setRedraw(true);
  showDataCount(total);
  g.gCommandBusy = 0;
}

void frmSdata::Command15_Click() {
  g.gDrillDownBusy = 0;
  if (g.gCommandBusy == 1) return;
  g.gCommandBusy = 1;
  // Colours are wiped first, so no mark survives the edit.
  prcClearAllColours();
  forms::Grid& gr = grid();
  gr.setRedraw(false);
  // The filled count cells, column by column; the first column with an empty cell is the last.
  std::vector<std::pair<int, int>> cells;
  bool refused = false;
  // Starts past every column, so all count columns are walked until one has an empty cell; e.g. an
  // empty row 7 in column 5 makes column 5 the last, and column 7 ends the walk.
  int lastColumn = mColumns;
  walkCells(1, [&](int r, int c) {
    if (c > lastColumn) return Visit::EndAll;
    const std::string count = gr.textMatrix(r, c);
    if (count.empty()) {
      lastColumn = c;
      return Visit::EndColumn;
    }
    // Any count already at 80 refuses the whole edit before a cell changes.
    if (num::val(count) + 1 > kMostCount) {
      refused = true;
      return Visit::EndAll;
    }
    cells.emplace_back(r, c);
    return Visit::Next;
  });
  if (refused) {
    closeWaitAndTell(kAboveMost, forms::kInformation);
  } else if (!closingOrQuit()) {
    for (const auto& [r, c] : cells)
      gr.setTextMatrix(r, c, num::str(static_cast<std::int64_t>(num::val(gr.textMatrix(r, c))) + 1));
    const std::string shown = Label1->caption();
    const std::size_t colon = shown.find("：");
    // The old total is read back from Label1 after the full-width colon; each changed cell adds
    // one, so "データ数：120" with 30 cells shows 150.
    const long long before =
        colon == std::string::npos ? 0 : static_cast<long long>(num::val(shown.substr(colon + std::string("：").size())));
    showDataCount(before + static_cast<long long>(cells.size()));
  }
  gr.setRedraw(true);
  g.gCommandBusy = 0;
}

}  // namespace kz::sum_tools
