// The appearance table's build from its source, its settings with their check boxes and option
// buttons, the condition kind, and how the window opens, follows its source window into the task
// bar and closes.
#include "core/help_page.h"
#include "core/messages.h"
#include "core/small_files.h"
#include "core/state.h"
#include "core/window_access.h"
#include "platform/numbers.h"
#include "shared_windows/frm_wait.h"
#include "tool_windows/frm_dmh.h"

namespace kz::tool_windows {

using forms::Event;

frmDmh& appearanceTableForm() { return forms::instance<frmDmh>(); }

namespace {

// Whenever this window is loaded it outranks the sum and count windows: the build and
// conditionText both test it first.
constexpr std::string_view kDetailsWindow = "frmJkn";
constexpr int kColumns = 45;  // the label column, 43 numbers, a hidden one
constexpr int kRowHeight = 265;

forms::Grid& detailsGrid() { return core::windowControl<forms::Grid>(kDetailsWindow, "MSFlexGrid2"); }

std::string tableCaption(std::string_view tail) { return "Kazusora　出目表　" + std::string(tail); }

// The condition kind's code of the selected Option2; unchanged when none is selected.
void storeSelectedKind(const forms::CtlArray<forms::OptionButton>& options) {
  const auto kinds = conditionKinds();
  // Option2 index k pairs with conditionKinds()[k]; the loop never stops early, so if several were
  // selected the highest index would win.
  for (std::size_t k = 0; k < kinds.size(); ++k)
    if (options(static_cast<int>(k))->value()) g.gDmhConditionKind = static_cast<std::uint8_t>(kinds[k].code);
}

}  // namespace

void frmDmh::bind() {
  bindTable();
  bindMarking();
}

void frmDmh::bindTable() {
  on(Event::Load, &frmDmh::Form_Load);
  on(Event::Resize, &frmDmh::Form_Resize);
  on(Event::QueryUnload, &frmDmh::Form_QueryUnload);
  on(Command2, Event::Click, [this] { unload(); });
  on(Check1, Event::Click, &frmDmh::Check1_Click);
  on(Check2, Event::Click, &frmDmh::Check2_Click);
  on(Check3, Event::Click, &frmDmh::Check3_Click);
  on(Check4, Event::Click, &frmDmh::Check4_Click);
  // Indexes 0 to 2 are stored as they are and any higher index as 3; the build maps back the same
  // way, so a stored 7 selects option 3.
  on(Option1, Event::Click, [](int index) { g.gDmhColour = static_cast<std::uint8_t>(index <= 2 ? index : 3); });
  on(Option2, Event::Click, &frmDmh::Option2_Click);
  on(Command1, Event::Click, [] { prcMemoButton(DrillDown::Kept); });
  on(Command5, Event::Click, [] { prcPageButton(helpPageUrl(), DrillDown::Kept); });
}

// --- the source -------------------------------------------------------------------------------------

forms::Form* frmDmh::sourceWindow() { return forms::findLoadedForm(sourceWindowName(mTableSource)); }

std::string frmDmh::sourceCell(int row, int code) {
  // The details grid is read by row and column; a list source holds one list per code, and table
  // row r is list index r - 1 because grid row 0 is the header.
  if (mTableSource == TableSource::DetailsWindow) return detailsGrid().textMatrix(row, code);
  return core::windowList(sourceWindowName(mTableSource), sourceListName(mTableSource, code)).list(row - 1);
}

// A draw's text for the chosen condition kind: the details grid's while the details window is
// loaded, else the list of the sum window while it is shown, else the count window's.
std::string frmDmh::conditionText(int row) {
  const int code = g.gDmhConditionKind;
  // The source is chosen afresh from the windows as they stand now, not from mTableSource, so the
  // strip can read from a different window than the table was built from.
  if (prcIsFormLoaded(kDetailsWindow)) return detailsGrid().textMatrix(row, code);
  const TableSource lists = g.gSumWindowState == 1 ? TableSource::SumWindow : TableSource::CountWindow;
  return core::windowList(sourceWindowName(lists), sourceListName(lists, code)).list(row - 1);
}

// --- the build ----------------------------------------------------------------------------------------

void frmDmh::Form_Load() {
  mTableSource = TableSource::CountWindow;
  prcBuildAppearanceTable();
}

// A stop leaves the table as far as it got for the opener to unload; the details grid draws again.
bool frmDmh::buildStopped() {
  if (g.gQuitRequested != 1 && g.gStopProcessing != 1) return false;
  shared_windows::closeWaitWindow();
  // Only the details grid's redraw comes back; the table grid keeps redraw off, a disabled source
  // stays disabled until Form_QueryUnload, and gStopProcessing stays 1.
  if (mTableSource == TableSource::DetailsWindow && prcIsFormLoaded(kDetailsWindow)) detailsGrid().setRedraw(true);
  return true;
}

void frmDmh::prcBuildAppearanceTable() {
  prcShowFormAndWait("frmWait");
  if (prcIsFormLoaded(kDetailsWindow)) {
    mTableSource = TableSource::DetailsWindow;
    // The details window is disabled before its grid is read; a list source is disabled only after
    // every row is in.
    if (forms::Form* details = sourceWindow()) details->setEnabled(false);
  } else {
    mTableSource = g.gSumWindowState == 1 ? TableSource::SumWindow : TableSource::CountWindow;
  }
  const bool fromDetails = mTableSource == TableSource::DetailsWindow;
  const ListSourceLabels labels = listSourceLabels(mTableSource);
  const int listed = fromDetails ? 0 : core::windowList(sourceWindowName(mTableSource), labels.counted).listCount();
  // Rows are the header, one per draw and a hidden last row; the floor of 2 keeps those two rows
  // when nothing is listed. Example: 100 listed draws give rows 102 and draws 100.
  const int rows = std::max(2, fromDetails ? detailsGrid().rows() : listed + 2);
  const int draws = rows - 2;

  forms::Grid& grid = *msfg1;
  grid.setRedraw(false);
  grid.setCols(kColumns);
  grid.setRows(rows);
  for (int c = 0; c < kColumns; ++c) {
    // Column 0 is the wider label corner, columns 1 to 43 take the header colour and their number,
    // and the last gets width 0; a stop is checked after each column.
    if (c == 0) {
      grid.setCellBackColorAt(0, 0, kCornerColour);
      grid.setColWidth(0, 530);
    } else if (c < kColumns - 1) {
      grid.setCellBackColorAt(0, c, kHeaderColour);
      grid.setColWidth(c, 265);
      grid.setTextMatrix(0, c, num::format00(c));
    } else {
      grid.setColWidth(c, 0);
    }
    if (c < kColumns - 1) grid.setColAlignment(c, forms::align::kCenterCenter);
    if (buildStopped()) return;
  }
  grid.setRowHeight(0, kRowHeight);
  // Pending events run here and before each row, which is how a stop request can reach
  // buildStopped during the fill.
  forms::doEvents();
  if (fromDetails) detailsGrid().setRedraw(false);
  // Row by row rather than column by column: each draw's numbers are read once.
  for (int r = 1; r <= draws; ++r) {
    forms::doEvents();
    grid.setTextMatrix(r, 0, sourceCell(r, kDrawNumberCode));
    grid.setCellBackColorAt(r, 0, kLabelColour);
    for (int n : drawNumbers(sourceCell(r, kNumbersCode)))
      if (n >= 1 && n <= 43) grid.setTextMatrix(r, n, kMark);
    grid.setRowHeight(r, kRowHeight);
    if (buildStopped()) return;
  }
  grid.setRowHeight(rows - 1, 0);
  // The current cell ends in the hidden row, which holds no mark.
  grid.setRow(rows - 1);
  grid.setCol(kColumns - 2);

  if (fromDetails) {
    setCaption(tableCaption(core::windowLabel(kDetailsWindow, "Label1").caption()));
  } else {
    const std::string_view window = sourceWindowName(mTableSource);
    setCaption(tableCaption(core::windowLabel(window, labels.range).caption() +
                       core::windowLabel(window, labels.weekdays).caption() + "　データ数：" + num::str(std::int64_t{listed})));
  }
  if (forms::Form* source = sourceWindow()) source->setEnabled(false);
  grid.setRedraw(true);
  // Tested again because the details window could have closed while events ran during the fill.
  if (fromDetails && prcIsFormLoaded(kDetailsWindow)) detailsGrid().setRedraw(true);

  lineY->move(lineY->left(), kRulerTop, lineY->width(), rulerHeight(draws));
  lineX->move(kRulerLeft, lineX->top(), kRulerWidth, lineX->height());
  lineX->zOrder(0);
  lineY->zOrder(0);

  // Check1 to Check3 are only ever ticked here, never unticked, while Check4 is set either way
  // from its flag.
  if (g.gDmhRuler == 1) Check1->setValue(1);
  if (g.gDmhColumnSelect == 1) Check2->setValue(1);
  Check4->setValue(g.gDmhShowCondition == 1 ? 1 : 0);
  if (g.gDmhRowSelect == 1) Check3->setValue(1);
  Option1(g.gDmhColour <= 2 ? g.gDmhColour : 3)->setValue(true);

  const auto kinds = conditionKinds();
  for (std::size_t k = 0; k < kinds.size(); ++k)
    Option2(static_cast<int>(k))->setCaption(g.gSumWindowState == 1 ? kinds[k].sumCaption : kinds[k].countCaption);
  Option2(conditionOptionIndex(g.gDmhConditionKind))->setValue(true);

  Command5->setToolTipText(helpButtonToolTip());
  hideRuler();
  shared_windows::closeWaitWindow();
  g.gStopProcessing = 0;
}

// --- the settings ---------------------------------------------------------------------------------

void frmDmh::Check1_Click() {
  g.gDmhRuler = Check1->value() == 1 ? 1 : 0;
  if (g.gDmhRuler == 0) hideRuler();
}

// Painting whole columns or rows and the condition strip are never on together.
void frmDmh::Check2_Click() {
  g.gDmhColumnSelect = Check2->value() == 1 ? 1 : 0;
  if (g.gDmhColumnSelect == 1) Check4->setValue(0);
}

void frmDmh::Check3_Click() {
  g.gDmhRowSelect = Check3->value() == 1 ? 1 : 0;
  if (g.gDmhRowSelect == 1) Check4->setValue(0);
}

void frmDmh::Check4_Click() {
  // Unticking hides the strip and clears the flag; ticking shows it, then unticks each colour
  // selection that is on with its own message, so both messages may appear.
  if (Check4->value() != 1) {
    Frame3->setVisible(false);
    g.gDmhShowCondition = 0;
    return;
  }
  Frame3->setVisible(true);
  g.gDmhShowCondition = 1;
  const struct {
    forms::CheckBox* box;
    const char* message;
  } painting[] = {{Check2.get(), "縦の色選択のチェックを外します。"}, {Check3.get(), "横の色選択のチェックを外します。"}};
  for (const auto& p : painting) {
    if (p.box->value() != 1) continue;
    tell(p.message, forms::kInformation);
    p.box->setValue(0);
  }
}

void frmDmh::Option2_Click() {
  storeSelectedKind(Option2);
  // The kind is stored first, so it changes even while the strip is off.
  if (g.gDmhShowCondition != 1) return Frame3->setVisible(false);
  Frame3->setVisible(true);
  forms::Grid& grid = *msfg1;
  // The strip stays only while the current cell holds a mark; otherwise it is hidden right after
  // being shown.
  if (grid.text() != kMark) return Frame3->setVisible(false);
  // With the details window loaded the text is refreshed only when the pointer's row is below the
  // header; otherwise Label1 keeps its old text.
  if (!prcIsFormLoaded(kDetailsWindow) || grid.mouseRow() > 0) Label1->setCaption(conditionText(grid.row()));
  Frame3->setWidth(Label1->width());
}

// --- minimise and close ---------------------------------------------------------------------------

void frmDmh::Form_Resize() {
  // Any state other than minimised, maximised included, puts the source back to Normal.
  if (forms::Form* source = sourceWindow())
    source->setWindowState(windowState() == forms::WindowState::Minimized ? forms::WindowState::Minimized
                                                                         : forms::WindowState::Normal);
}

void frmDmh::Form_QueryUnload() {
  // The kind is kept only while the sum or count window state is 1; the source is enabled and
  // focused again, and gCommandBusy is cleared on every close.
  if (g.gSumWindowState == 1 || g.gCountWindowState == 1) storeSelectedKind(Option2);
  if (forms::Form* source = sourceWindow()) {
    source->setEnabled(true);
    source->setFocus();
  }
  g.gCommandBusy = 0;
}

}  // namespace kz::tool_windows
