// The sum distribution window's frame: its load and the fill of head rows, bottom line, grid
// and settings from the sum window's table; the clear of all colours and the clicks that run
// it; "デフォルトに戻す(&X)"; the close, which never refuses and stores the settings; and the
// sum window minimised and restored with this window.
//
// Every walk pumps and stops when the window starts closing (gSdataCancel) or the program
// ends (gQuitRequested). A fill that meets them leaves the window unready; one that fails
// reports gStopProcessing 1 to the opener, which unloads the window.
#include <algorithm>
#include <bitset>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/help_page.h"
#include "core/messages.h"
#include "core/small_files.h"
#include "core/state.h"
#include "core/window_access.h"
#include "forms/runtime.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "shared_windows/frm_wait.h"
#include "sum_tools/frm_sdata.h"
#include "sum_tools/frm_sdata_parts.h"

namespace kz::sum_tools {

using forms::Event;

namespace {

constexpr std::string_view kDataCountPrefix = "データ数：";
constexpr int kLowestSum = 21, kHighestSum = 243;
constexpr int kBulkFallback = 20;

forms::ListBox& scratchList() { return core::windowList("frmMain", "List2"); }

// The number a text holds; a text that is no number fails the walk that reads it.
int numberIn(std::string_view text) {
  const auto v = num::strict(text);
  if (!v) throw std::runtime_error("not a number: " + std::string(text));
  return static_cast<int>(*v);
}

// The controls whose Click only wipes the colours: the frame of the unseen sums, the bottom
// line, the head rows and the two labels of X in the frame.
constexpr std::string_view kClearingControls[] = {"Frame6", "Label1", "Label3", "Label7", "Label47", "Label49"};

}  // namespace

frmSdata& sdataForm() { return forms::instance<frmSdata>(); }

forms::Form* loadedSumWindow() { return forms::findLoadedForm(kSumWindow); }

bool frmSdata::closingOrQuit() { return g.gSdataCancel == 1 || g.gQuitRequested == 1; }

void frmSdata::bind() {
  bindLifeCycle();
  bindMarking();
  bindUnseenSums();
  bindRedMarking();
  bindLottery();
}

void frmSdata::bindLifeCycle() {
  on(Event::Load, &frmSdata::Form_Load);
  on(Event::QueryUnload, &frmSdata::Form_QueryUnload);
  on(Event::Resize, &frmSdata::Form_Resize);
  on(Event::Click, [this] { prcClearAllColours(); });
  for (std::string_view id : kClearingControls) on(id, Event::Click, [this] { prcClearAllColours(); });
  for (std::string_view id : headLabels()) on(id, Event::Click, [this] { prcClearAllColours(); });

  on(Command1, Event::Click, [this] {
    g.gDrillDownBusy = 0;
    unload();
  });
  on(Command7, Event::Click, [this] {
    g.gDrillDownBusy = 0;
    runGuarded([this] { prcClearAllColours(); });
  });
  on(Command12, Event::Click, &frmSdata::Command12_Click);
  on(Command11, Event::Click, [] { prcMemoButton(DrillDown::Cleared); });
  on(Command16, Event::Click, [] { prcPageButton(helpPageUrl(), DrillDown::Cleared); });
}

bool frmSdata::walkCells(int firstColumn, const std::function<Visit(int row, int col)>& visit) {
  for (int c = firstColumn; c < mColumns; c += 2) {
    for (int r = 1; r <= kDataRows; ++r) {
      forms::doEvents();
      if (closingOrQuit()) return false;
      const Visit v = visit(r, c);
      if (v == Visit::EndColumn) break;
      if (v == Visit::EndAll) return true;
    }
  }
  return true;
}

void frmSdata::showDataCount(long long count) { Label1->setCaption(std::string(kDataCountPrefix) + num::str(static_cast<std::int64_t>(count))); }

// --- the load and the fill ---------------------------------------------------------------------------------

void frmSdata::Form_Load() {
  mLargestCount = 0;
  mColumns = 0;
  mPoolSize = 0;
  mRightClick = 0;
  mRowCount = 0;
  forms::doEvents();
  if (g.gSdataCancel == 1) {
    unload();
    return;
  }
  for (std::string_view id : headLabels()) {
    forms::Control* label = control(id);
    label->setTop(label->top() + kHeadLabelDrop);
  }
  prcFillSumDistribution();
}

void frmSdata::prcFillSumDistribution() { fill(); }

frmSdata::FillEnd frmSdata::fill() {
  FillEnd end = FillEnd::Failed;
  try {
    end = fillSteps() ? FillEnd::Complete : FillEnd::Abandoned;
  } catch (const std::exception&) {
    end = FillEnd::Failed;
  }
  scratchList().clear();
  if (end == FillEnd::Failed) {
    g.gStopProcessing = 1;
    return end;
  }
  if (end == FillEnd::Abandoned) {
    if (g.gQuitRequested == 1 && loaded() && !unloading()) unload();
    return end;
  }
  Command9->setEnabled(!Label4->caption().empty());
  Command16->setToolTipText(helpButtonToolTip());
  if (g.gQuitRequested == 1) {
    unload();
  } else {
    g.gSdataReady = 1;
  }
  return end;
}

bool frmSdata::fillSteps() {
  forms::doEvents();
  if (forms::Form* sum = loadedSumWindow()) sum->setEnabled(false);
  mLargestCount = 0;
  showHeadRows();
  mRowCount = core::windowList(kSumWindow, "List5").listCount();
  showBottomLine();

  // The distinct sums among the listed rows, counted in one pass; the candidates are then
  // gone through in order with a pump and a flag test each, so the window stays as responsive
  // as a scan of every candidate against every row would leave it.
  const forms::ListBox& sums = core::windowList(kSumWindow, "List1");
  std::bitset<kHighestSum + 1> present;
  for (int r = 0; r < g.gListedDrawCount; ++r) {
    const double v = num::val(sums.list(r));
    if (v >= kLowestSum && v <= kHighestSum && v == static_cast<int>(v)) present.set(static_cast<std::size_t>(v));
  }
  int distinct = 0;
  for (int s = kLowestSum; s <= kHighestSum; ++s) {
    forms::doEvents();
    if (present.test(static_cast<std::size_t>(s))) ++distinct;
    if (closingOrQuit()) return false;
  }

  mColumns = static_cast<std::uint8_t>(columnCountFor(distinct));
  if (!layOutSumGrid(grid(), mColumns, closingOrQuit)) return false;

  scratchList().clear();
  std::vector<int> sorted;
  sorted.reserve(static_cast<std::size_t>(mRowCount));
  for (int r = 0; r < mRowCount; ++r) {
    forms::doEvents();
    if (closingOrQuit()) return false;
    const std::string item = sums.list(r);
    if (!item.empty()) sorted.push_back(numberIn(item));
  }
  std::sort(sorted.begin(), sorted.end());
  if (closingOrQuit()) return false;
  std::vector<SumCount> runs = countRuns(sorted);
  if (runs.size() > static_cast<std::size_t>(distinct)) runs.resize(static_cast<std::size_t>(distinct));
  for (const SumCount& run : runs) mLargestCount = std::max(mLargestCount, run.count);
  if (!writeSumEntries(grid(), runs, closingOrQuit)) return false;

  putSettings();
  return true;
}

void frmSdata::showHeadRows() {
  for (const HeadRow& row : kHeadRows)
    for (const HeadCell& cell : row.cells)
      if (!cell.source.empty())
        core::windowLabel(name(), cell.label).setCaption(text::ltrim(core::windowLabel(kSumWindow, cell.source).caption()));
}

void frmSdata::showBottomLine() {
  std::string range;
  if (g.gDataRangeMode == 0) {
    range = "総データ ＞";
  } else if (g.gDataRangeMode == 1) {
    range = num::str(static_cast<std::int64_t>(g.gDataRangeLastN)) + "回データ ＞";
  } else {
    range = "第" + num::str(static_cast<std::int64_t>(g.gDataRangeFromDraw)) + "回以降 ＞";
  }
  Label7->setCaption(range);
  Label3->setCaption(core::windowLabel(kSumWindow, "Label109").caption());
  Label3->setLeft(Label7->left() + Label7->width() + 50);
  showDataCount(mRowCount);
  Label1->setLeft(Label3->left() + Label3->width() + 200);
}

// --- the settings into the controls -----------------------------------------------------------------------------
// Putting a value into a spin button, a text box or an option runs its handler only when the
// value really changes, so each spin row shows its label itself. A stored value the spin
// button cannot hold (a count above the largest count of a small table) is clamped by the
// spin button; the label and the variable then take the spin button's value, so that the
// three agree.

namespace {

int loadRule(const SpinSetting& s) {
  const int v = s.get();
  return v < s.loadLow || v > s.loadHigh ? s.fallback : v;
}

template <class Window>
void putSpin(Window& w, const SpinSetting& s) {
  s.set(loadRule(s));
  auto& spin = core::windowControl<forms::UpDown>(w.name(), s.spin);
  spin.setValue(s.get());
  core::windowLabel(w.name(), s.label).setCaption(num::str(static_cast<std::int64_t>(spin.value())));
  s.set(spin.value());
}

}  // namespace

void frmSdata::putSettings() {
  UpDown1->setMax(mLargestCount);
  const std::uint8_t condition = g.gSdataCondition;
  for (const SpinSetting& s : kConditionSpins) putSpin(*this, s);
  Text2->setText(g.gSdataExcludedSums);
  Text3->setText(g.gSdataExcludedDigits);
  g.gSdataCondition = condition;
  Option3(condition <= 11 ? condition : 12)->setValue(true);

  if (g.gSdataBulkValue < 0 || g.gSdataBulkValue > 255) g.gSdataBulkValue = kBulkFallback;
  Text1->setText(num::str(static_cast<std::int64_t>(g.gSdataBulkValue)));
  Option1(g.gSdataMarkColour <= 1 ? g.gSdataMarkColour : 2)->setValue(true);
  Option2(g.gSdataLotteryColour <= 2 ? g.gSdataLotteryColour : 3)->setValue(true);
  if (g.gSdataAdjustColour > 3) g.gSdataAdjustColour = 0;
  Option6(g.gSdataAdjustColour)->setValue(true);
  Command3->setEnabled(false);
  putSpin(*this, kUnseenSpin);
  putSpin(*this, kAdjustSpin);
  if (g.gAddUnseenSums == 1) {
    Option5(g.gSdataUnseenAddMode != 0 ? 1 : 0)->setValue(true);
  } else {
    for (int i = 0; i < 2; ++i) {
      Option5(i)->setValue(false);
      Option5(i)->setEnabled(false);
    }
    Label47->setEnabled(false);
    Label49->setEnabled(false);
    UpDown6->setEnabled(false);
  }
}

// --- clearing and back to the default ----------------------------------------------------------------------------

void frmSdata::prcClearAllColours() {
  forms::doEvents();
  forms::Grid& gr = grid();
  gr.setRedraw(false);
  for (int c = 0; c < mColumns; ++c) {
    for (int r = 1; r <= kDataRows; ++r) {
      forms::doEvents();
      if (closingOrQuit()) break;
      gr.setCellBackColorAt(r, c, c % 2 == 0 ? kUnmarkedSum : kClearedCount);
    }
  }
  gr.setRedraw(true);
  Command3->setEnabled(false);
}

void frmSdata::Command12_Click() {
  g.gDrillDownBusy = 0;
  if (g.gCommandBusy == 1) return;
  g.gCommandBusy = 1;
  prcClearAllColours();
  grid().setRedraw(false);
  grid().clear();
  const FillEnd end = fill();
  grid().setRedraw(true);
  shared_windows::closeWaitWindow();
  if (end == FillEnd::Complete) tell("デフォルトに設定しました。", forms::kInformation);
  // A failed fill has no opener here to reset the flag.
  if (end == FillEnd::Failed) g.gStopProcessing = 0;
  g.gCommandBusy = 0;
}

// --- the close and the window state ------------------------------------------------------------------------------

void frmSdata::Form_QueryUnload() {
  g.gSdataCancel = 1;
  g.gSdataExcludedSums = Text2->text();
  g.gSdataExcludedDigits = Text3->text();
  const auto byteOf = [](forms::Label& l) { return num::toByte(num::val(l.caption())).value_or(0); };
  g.gSdataCountMin = byteOf(*Label2);
  g.gSdataLastDigit = byteOf(*Label6);
  g.gSdataDigitSum = byteOf(*Label29);
  g.gSdataDigitCount = byteOf(*Label30);
  const std::string bulk = Text1->text();
  const double v = num::val(bulk);
  g.gSdataBulkValue = static_cast<std::int16_t>(bulk.empty() || v < 0 || v >= 10000 ? kBulkFallback : v);
  g.gSdataCancel = 1;
  g.gSdataReady = 0;
  g.gStopProcessing = 0;
  if (forms::Form* sum = loadedSumWindow()) sum->setEnabled(true);
  scratchList().clear();
  g.gCommandBusy = 0;
}

void frmSdata::Form_Resize() {
  forms::Form* sum = loadedSumWindow();
  if (!sum) return;
  sum->setWindowState(windowState() == forms::WindowState::Minimized ? forms::WindowState::Minimized
                                                                      : forms::WindowState::Normal);
}

}  // namespace kz::sum_tools
