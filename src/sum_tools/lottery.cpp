// "総数の決定": the lottery of "総数を抽選(&T)", which puts every sum of the chosen colour into
// the pool (the main window's sorted scratch list) once per unit of its count, stirs it and
// draws one, under the please-wait window with this window disabled; and "総数を決定して次へ
// (&U)", which decides the drawn sum: the sum window in its fixed-sum mode with the sum's
// digits, this window closed, the sum window hidden and the count window shown (and, when the
// count window's load fails, the sum window back).
#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/messages.h"
#include "core/random_stirring.h"
#include "core/small_files.h"
#include "core/sound_cue.h"
#include "core/state.h"
#include "core/web_access.h"
#include "core/weekday_sets.h"
#include "core/window_access.h"
#include "forms/runtime.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "shared_windows/frm_wait.h"
#include "sum_tools/frm_sdata.h"
#include "sum_tools/frm_sdata_parts.h"
#include "sum_tools/sum_lottery.h"

namespace kz::sum_tools {

using forms::Event;
using shared_windows::closeWaitWindow;

namespace {

constexpr int kLeftButton = 1;
constexpr std::string_view kDrawing = "抽選中…";

forms::ListBox& poolList() { return core::windowList("frmMain", "List2"); }

bool runStopped() { return g.gSdataCancel == 1 || g.gStopProcessing == 1 || g.gQuitRequested == 1; }

// A count or a sum read from a cell; a text that is no 16-bit number fails the run.
int cellNumber(std::string_view text) {
  const auto v = num::strict(text);
  const auto n = v ? num::toInt16(*v) : std::nullopt;
  if (!n) throw std::runtime_error("a cell that is no number");
  return *n;
}

}  // namespace

void frmSdata::bindLottery() {
  // A mouse press runs the lottery and leaves gDrillDownBusy at 1, so that the Click of the
  // same left press only clears it; Alt+T and the keyboard raise the Click alone, which runs.
  on(Command8, Event::MouseDown, [this](forms::EventArgs& e) {
    g.gDrillDownBusy = 0;
    prcDrawSumLottery();
    if (e.button == kLeftButton) g.gDrillDownBusy = 1;
  });
  on(Command8, Event::Click, [this] {
    if (g.gDrillDownBusy == 1) {
      g.gDrillDownBusy = 0;
      return;
    }
    prcDrawSumLottery();
  });
  on(Option2, Event::Click, [this] {
    const int k = firstSelected(Option2, 4);
    if (k >= 0) g.gSdataLotteryColour = static_cast<std::uint8_t>(k);
  });
  on(Command9, Event::Click, [this] { prcDecideSum(); });
}

void frmSdata::prcDrawSumLottery() {
  if (g.gCommandBusy == 1) return;
  g.gCommandBusy = 1;
  g.gStopProcessing = 0;
  auto& wait = forms::instance<shared_windows::frmWait>();
  wait.show();
  prcWaitFormLoaded(wait.name());
  setEnabled(false);

  // Every ending: the please-wait window gone, the window back and the guard given back.
  const auto finish = [this] {
    closeWaitWindow();
    setEnabled(true);
    g.gCommandBusy = 0;
  };
  const auto emptyResult = [this] {
    Label4->setCaption("");
    Shape24->setVisible(false);
  };
  forms::ListBox& pool = poolList();
  try {
    const int choice = firstSelected(Option2, 4);
    const ColourChoice& colour = kColourChoices[static_cast<std::size_t>(choice < 0 ? 3 : choice)];
    Label4->setCaption(kDrawing);
    Label4->setForeColor(colour.result);
    pool.clear();
    mPoolSize = 0;
    const int cellTotal = (mColumns - 1) / 2 * kDataRows;
    Shape24->setVisible(true);

    if (choice >= 0) {
      Shape24->setFillColor(colour.bar);
      forms::Grid& gr = grid();
      int visited = 0;
      for (int c = colour.countCells ? 1 : 0; c < mColumns - 1 && !runStopped(); c += 2) {
        for (int r = 1; r <= kDataRows; ++r) {
          forms::doEvents();
          if (gr.textMatrix(r, c).empty()) break;
          ++visited;
          Shape24->setWidth(Shape23->width() * visited / std::max(cellTotal, 1));
          if (gr.cellBackColorAt(r, c) != colour.mark) continue;
          const int sumCol = colour.countCells ? c - 1 : c;
          const int count = cellNumber(gr.textMatrix(r, sumCol + 1));
          const std::string sum = num::str(static_cast<std::int64_t>(cellNumber(gr.textMatrix(r, sumCol))));
          for (int n = 0; n < count; ++n) {
            forms::doEvents();
            if (runStopped()) break;
            if (mPoolSize >= kLotteryPoolLimit) throw std::runtime_error("the pool passes its limit");
            pool.addItem(sum);
            ++mPoolSize;
          }
        }
      }
      if (mPoolSize == 0) {
        pool.clear();
        Label4->setCaption("");
        Label4->setForeColor(kColourChoices[0].result);
        Command9->setEnabled(false);
        finish();
        Shape24->setVisible(false);
        if (!runStopped()) {
          tell(colour.notFound, forms::kInformation);
          setFocus();
        }
        return;
      }
      if (runStopped()) {
        pool.clear();
        finish();
        emptyResult();
        setFocus();
        return;
      }
    }

    std::vector<std::int16_t> items;
    for (int i = 0; i < pool.listCount(); ++i) items.push_back(static_cast<std::int16_t>(cellNumber(pool.list(i))));
    const RandomWalk passes{forms::doEvents, prcReseedRandom, runStopped};
    const RandomWalk picks{forms::doEvents, prcReseedRandom,
                           [] { return g.gQuitRequested == 1 || g.gSdataCancel == 1; }};
    const LotteryDraw draw = drawFromPool(items, g.gWordValue, passes, picks, [&pool](const std::vector<std::int16_t>& now) {
      for (std::size_t j = 0; j < now.size(); ++j) pool.setList(static_cast<int>(j), num::str(static_cast<std::int64_t>(now[j])));
    });
    pool.clear();
    if (draw.end != LotteryDraw::End::Drawn) {
      Label4->setCaption("");
      Command9->setEnabled(false);
      finish();
      Shape24->setVisible(false);
      setFocus();
      return;
    }
    Label4->setCaption(num::str(static_cast<std::int64_t>(draw.sum)));
    mPoolSize = draw.position;
    if (g.gSoundOn == 1) soundCuePlay();
    Shape24->setWidth(Shape23->width());
    Command9->setEnabled(true);
    finish();
    setFocus();
  } catch (const std::exception&) {
    pool.clear();
    finish();
    emptyResult();
    Command9->setEnabled(false);
    if (g.gSdataCancel == 1) {
      g.gSdataCancel = 0;
      setFocus();
      return;
    }
    tell("「総数を抽選」中にエラーしました。", forms::kWarning);
    setFocus();
  }
}

// --- the decision -------------------------------------------------------------------------------------------------

void frmSdata::prcDecideSum() {
  g.gDrillDownBusy = 0;
  if (g.gCommandBusy == 1) return;
  g.gCommandBusy = 1;
  g.gStopProcessing = 0;
  if (!prcCheckClockOrTell()) {
    g.gCommandBusy = 0;
    return;
  }
  const std::string drawn = Label4->caption();
  if (drawn.empty()) {
    closeWaitAndTell("総数が決定されていません。", forms::kInformation);
    g.gCommandBusy = 0;
    return;
  }

  core::windowControl<forms::OptionButton>(kSumWindow, "Option1(7)").setValue(true);
  g.gTargetSum = static_cast<std::int16_t>(num::val(drawn));
  const int hundreds = drawn.size() == 3 ? drawn[0] - '0' : 0;
  const std::string_view lastTwo = std::string_view(drawn).substr(drawn.size() - 2);
  struct Digit {
    std::uint8_t ModuleState::*variable;
    std::string_view spin;
    int value;
  };
  const Digit digits[] = {{&ModuleState::gSumFixedHundreds, "UpDown11", hundreds},
                          {&ModuleState::gSumFixedTens, "UpDown12", lastTwo[0] - '0'},
                          {&ModuleState::gSumFixedOnes, "UpDown13", lastTwo[1] - '0'}};
  for (const Digit& d : digits) {
    g.*d.variable = static_cast<std::uint8_t>(d.value);
    core::windowControl<forms::UpDown>(kSumWindow, d.spin).setValue(d.value);
  }
  if (const auto weekdayData = weekdayDataOfSet(core::windowLabel(kSumWindow, "Label109").caption()))
    g.gWeekdayData = *weekdayData;
  prcShowFormAndWait(shared_windows::frmWait::design().name);

  // From here on this window is gone: only the sum and count windows are touched.
  unload();
  if (forms::Form* sum = loadedSumWindow()) sum->hide();
  g.gSumWindowState = 0;
  prcShowFormAndWait(kCountWindow);
  g.gCountWindowState = 1;
  if (forms::Form* count = forms::findLoadedForm(kCountWindow)) count->bringToFront();
  if (g.gStopProcessing == 1) {
    g.gClosingCountWindow = 1;
    g.gStopProcessing = 0;
    forms::unloadIfLoaded(kCountWindow);
    if (forms::Form* sum = loadedSumWindow()) sum->show();
    g.gSumWindowState = 1;
  }
  g.gCommandBusy = 0;
}

}  // namespace kz::sum_tools
