// The probability settings window's rows and the commands on the weights: the load with the
// starting weights, the close, the spinners, the outright and relative changes, the defaults,
// the count-back of the pool, Apply and OK with the pool's rebuild, and the page and memo
// buttons.
#include <algorithm>

#include "core/help_page.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/window_access.h"
#include "platform/numbers.h"
#include "tool_windows/frm_est.h"

namespace kz::tool_windows {

using forms::Event;
using namespace est_frame;

frmEst& estForm() { return forms::instance<frmEst>(); }

namespace {

constexpr std::string_view kCountWindow = "frmKosu";

// The pool that Apply rebuilds, one item per unit of weight as prcBuildNumberPoolFromWeights
// writes it.
forms::ListBox& numberPool() { return core::windowList("frmMain", "List1"); }

std::string numberText(std::int64_t v) { return num::str(v); }

void tellInfo(std::string_view text) { closeWaitAndTell(text, forms::kInformation); }

}  // namespace

void runEstCommand(frmEst& w, int frame, const std::function<void()>& command) {
  // The drill-down flag is cleared before the command unless the frame carries kKeepsDrillDown.
  if ((frame & kKeepsDrillDown) == 0) g.gDrillDownBusy = 0;
  runGuarded([&w, frame, &command] {
    const bool disables = (frame & kStaysEnabled) == 0;
    if (disables) w.setEnabled(false);
    struct Enable {
      frmEst& w;
      bool on;
      // The destructor re-enables the window however command leaves, by return or by an exception
      // passing through, but only if the window is still loaded: OK unloads it, and then nothing
      // is re-enabled.
      ~Enable() {
        if (on && w.loaded()) w.setEnabled(true);
      }
    } enable{w, disables};
    command();
  });
}

void frmEst::bind() {
  bindWeights();
  bindFiles();
  bindSelection();
}

void frmEst::bindWeights() {
  on(Event::Load, &frmEst::Form_Load);
  on(Event::Resize, &frmEst::Form_Resize);
  on(Event::QueryUnload, &frmEst::Form_QueryUnload);
  on(Upd, Event::Change, &frmEst::Upd_Change);
  on(Text1, Event::Change, &frmEst::Text1_Change);
  on(Command12, Event::Click, &frmEst::Command12_Click);
  on(Command13, Event::Click, &frmEst::Command13_Click);
  on(Command18, Event::Click, &frmEst::Command18_Click);
  on(Command15, Event::Click, &frmEst::Command15_Click);
  on(Command16, Event::Click, &frmEst::Command16_Click);
  on(Command6, Event::Click, [this] { runEstCommand(*this, kUsual, [this] { prcShowDefaultWeights(); }); });
  on(Command7, Event::Click, &frmEst::Command7_Click);
  on(Command4, Event::Click, &frmEst::Command4_Click);
  on(Command1, Event::Click, &frmEst::Command1_Click);
  on(Command2, Event::Click, [this] { runEstCommand(*this, kStaysEnabled, [this] { unload(); }); });
  on(Command8, Event::Click, [] { prcMemoButton(DrillDown::Cleared); });
  on(Command22, Event::Click, [] { prcPageButton(helpPageUrl(), DrillDown::Cleared); });
  on(Command19, Event::Click, [] { prcPageButton(weatherPageUrl(), DrillDown::Kept); });
  on(UpDown1, Event::Change, [this] {
    // Each spinner writes its global through a narrowing cast (std::int16_t for the threshold,
    // std::uint8_t for the others) and mirrors its value in its label.
    g.gEstThreshold = static_cast<std::int16_t>(UpDown1->value());
    Label1->setCaption(numberText(UpDown1->value()));
  });
  on(UpDown2, Event::Change, [this] {
    g.gEstTopCount = static_cast<std::uint8_t>(UpDown2->value());
    Label2->setCaption(numberText(UpDown2->value()));
  });
  on(UpDown3, Event::Change, [this] {
    g.gEstEmphasisRank = static_cast<std::uint8_t>(UpDown3->value());
    Label3->setCaption(numberText(UpDown3->value()));
  });
}

// --- the rows --------------------------------------------------------------------------------------

int frmEst::weight(int i) { return static_cast<int>(num::val(lblD(i)->caption())); }

// Built from the labels, which may hold values the spinners cannot.
Weights frmEst::weights() {
  Weights w{};
  for (int i = 0; i < kNumbers; ++i) w[static_cast<std::size_t>(i)] = weight(i);
  return w;
}

// A row's selection lives only in lblD's back colour; setSelected writes it and this compares it.
bool frmEst::selected(int i) { return lblD(i)->backColor() == kRowSelected; }

void frmEst::setSelected(int i, bool on) { lblD(i)->setBackColor(on ? kRowSelected : kRowUnselected); }

// The label is the weight; a spinner that cannot hold it (a 0 beside its minimum 1) stays put,
// so every change of a weight enables Apply here, not only through the spinner's Change.
void frmEst::setWeight(int i, int w) {
  if (w != weight(i)) Command4->setEnabled(true);
  lblD(i)->setCaption(numberText(w));
  Upd(i)->setValue(w);  // held at its nearer end, quietly, outside 1 to 3000
}

// A relative change starts from the weight shown, not from where its spinner rests: a 0 raised
// by 1 is 1. The change display adds the step, and Apply waits.
void frmEst::stepWeight(int i, int by) {
  // Ignored until mWeightsReady is 1, so spinner changes made while the weights are being set
  // count as no step.
  if (mWeightsReady == 0) return;
  const int w = weight(i);
  int v = w + by;
  // Example: w = kMaxWeight - 5 raised by 10 gives kMaxWeight; a w already above kMaxWeight stays
  // w. Lowering is not capped here.
  if (by > 0) v = std::min(v, std::max(w, kMaxWeight));  // no step raises a weight past the top
  // The display grows by the real change v - w, so in the example above it grows by 5, not 10.
  lblE(i)->setCaption(numberText(static_cast<std::int64_t>(num::val(lblE(i)->caption())) + v - w));
  Command4->setEnabled(true);
  setWeight(i, v);
}

void frmEst::clearChanges() {
  for (int i = 0; i < kNumbers; ++i) lblE(i)->setCaption("");
}

void frmEst::clearSelection() {
  for (int i = 0; i < kNumbers; ++i) setSelected(i, false);
}

// An arrow is a step from where the spinner rested: the weight shown, held within its range.
void frmEst::Upd_Change(int i) {
  if (mWeightsReady == 0) return;
  // Example: weight 0 leaves the spinner at its minimum 1; an up arrow makes the value 2, rested
  // is 1, and the step of 1 gives weight 1.
  const int rested = std::clamp(weight(i), Upd(i)->min(), Upd(i)->max());
  stepWeight(i, Upd(i)->value() - rested);
}

// --- load and close ----------------------------------------------------------------------------------

void frmEst::Form_Load() {
  mWeightsReady = 0;
  // mFirstLoad limits the one-time spinner setup to the first fill; later defaults refill the rows
  // without moving the spinners again.
  mFirstLoad = 1;
  prcSetWeightsFromCounts();
  mFirstLoad = 0;
}

void frmEst::prcSetWeightsFromCounts() {
  // Zero for the whole fill, so setWeight's spinner updates are not taken as arrow steps.
  mWeightsReady = 0;
  forms::Form* count = forms::findLoadedForm(kCountWindow);
  // The count window stays disabled until this window's Form_QueryUnload.
  if (count) count->setEnabled(false);
  forms::doEvents();
  if (mFirstLoad == 1) {
    for (int i = 0; i < kNumbers; ++i) {
      Upd(i)->setTop(Upd(i)->top() - 30);
      Upd(i)->setMax(kMaxWeight);
      Upd(i)->setIncrement(1);
    }
  }
  Weights counts{};
  if (count) {
    const forms::ListBox& draws = core::windowList(kCountWindow, "List1");
    for (int r = 0; r < draws.listCount(); ++r) {
      countDraw(draws.list(r), counts);
      forms::doEvents();
      // A quit mid-count returns with mWeightsReady still 0, leaving the rows unchanged and every
      // arrow and step inert.
      if (g.gQuitRequested == 1) return;
    }
  }
  // Without a count window no draw is counted.
  const Weights start = startingWeights(counts);
  for (int i = 0; i < kNumbers; ++i) setWeight(i, start[static_cast<std::size_t>(i)]);
  // Stored settings outside their ranges fall back to 1, 5 and 18 in turn; 3 to 21 bounds the
  // emphasis rank.
  if (g.gEstThreshold < 1 || g.gEstThreshold > kMaxWeight) g.gEstThreshold = 1;
  if (g.gEstTopCount < 1 || g.gEstTopCount > kNumbers) g.gEstTopCount = 5;
  if (g.gEstEmphasisRank < 3 || g.gEstEmphasisRank > 21) g.gEstEmphasisRank = 18;
  const struct {
    forms::Label* label;
    forms::UpDown* spin;
    int value;
  } settings[] = {{Label1.get(), UpDown1.get(), g.gEstThreshold},
                  {Label2.get(), UpDown2.get(), g.gEstTopCount},
                  {Label3.get(), UpDown3.get(), g.gEstEmphasisRank}};
  for (const auto& s : settings) {
    s.label->setCaption(numberText(s.value));
    s.spin->setValue(s.value);
  }
  Command22->setToolTipText(helpButtonToolTip());
  mWeightsReady = 1;
}

// The count window follows this window into and out of the task bar.
void frmEst::Form_Resize() {
  if (forms::Form* count = forms::findLoadedForm(kCountWindow))
    count->setWindowState(windowState() == forms::WindowState::Minimized ? forms::WindowState::Minimized
                                                                        : forms::WindowState::Normal);
}

void frmEst::Form_QueryUnload() {
  // The frmMain list is cleared only when frmMain is loaded; gCommandBusy is cleared on every
  // close.
  if (forms::findLoadedForm("frmMain")) core::windowList("frmMain", "List2").clear();
  if (forms::Form* count = forms::findLoadedForm(kCountWindow)) count->setEnabled(true);
  g.gCommandBusy = 0;
}

// --- outright changes -------------------------------------------------------------------------------

void frmEst::Command12_Click() {
  runEstCommand(*this, kUsual, [this] {
    // setWeight enables Apply only if some row was not already 1.
    for (int i = 0; i < kNumbers; ++i) setWeight(i, 1);
    clearChanges();
    tellInfo("すべてを１に設定しました。");
  });
}

void frmEst::Command13_Click() {
  runEstCommand(*this, kKeepsDrillDown, [this] {
    if (Text1->text().empty()) return tellInfo("コマンドの左側のテキストボックスに数値を入力して下さい。");
    const int w = static_cast<int>(num::val(Text1->text()));
    for (int i = 0; i < kNumbers; ++i) {
      // Only selected rows take the value, and their change displays are emptied.
      if (!selected(i)) continue;
      setWeight(i, w);
      lblE(i)->setCaption("");
    }
  });
}

void frmEst::Text1_Change() {
  const BulkBoxCheck check = checkBulkText(Text1->text());
  if (check.message) tellInfo(check.message);
  if (check.text != Text1->text()) Text1->setText(check.text);
}

void frmEst::prcShowDefaultWeights() {
  // Apply is enabled before the refill whether or not any weight changes.
  Command4->setEnabled(true);
  clearSelection();
  prcSetWeightsFromCounts();
  clearChanges();
  // No success message when the stop flag is set; the flag is cleared here.
  if (g.gStopProcessing == 1) {
    g.gStopProcessing = 0;
    return;
  }
  tellInfo("デフォルトの値を表示しました。");
}

void frmEst::Command7_Click() {
  runEstCommand(*this, kUsual, [this] {
    Command4->setEnabled(true);
    clearSelection();
    const forms::ListBox& pool = numberPool();
    std::vector<std::string> items;
    items.reserve(static_cast<std::size_t>(pool.listCount()));
    for (int k = 0; k < pool.listCount(); ++k) {
      // Items are copied out first so countPool gets the whole pool; a quit returns with the rows
      // untouched.
      items.push_back(pool.list(k));
      forms::doEvents();
      if (g.gQuitRequested == 1) return;
    }
    const Weights counts = countPool(items);
    // The pool's counts become the weights as they stand.
    for (int i = 0; i < kNumbers; ++i) setWeight(i, counts[static_cast<std::size_t>(i)]);
    clearChanges();
    tellInfo("現在の設定状況を表示しました。");
  });
}

// --- relative changes ------------------------------------------------------------------------------

void frmEst::Command18_Click() {
  runEstCommand(*this, kUsual, [this] {
    const Weights w = weights();
    // All or nothing: one weight within 10 of kMaxWeight refuses the raise for every row, so w =
    // kMaxWeight - 5 anywhere stops it.
    if (std::any_of(w.begin(), w.end(), [](int x) { return x + 10 > kMaxWeight; }))
      return tellInfo("一つのアップダウンコントロールの上限は3000までとしています。");
    for (int i = 0; i < kNumbers; ++i) stepWeight(i, 10);
  });
}

void frmEst::prcRaiseSelectedWeights() {
  for (int i = 0; i < kNumbers; ++i)
    if (selected(i) && weight(i) < kRaiseLimit) stepWeight(i, 1);
}

void frmEst::Command15_Click() {
  runEstCommand(*this, kStaysEnabled, [this] { prcRaiseSelectedWeights(); });
}

void frmEst::Command16_Click() {
  runEstCommand(*this, kStaysEnabled, [this] {
    // All or nothing again: one selected weight below 2 lowers none; otherwise every selected
    // weight above 1 drops by 1.
    for (int i = 0; i < kNumbers; ++i)
      if (selected(i) && weight(i) < 2) return;
    for (int i = 0; i < kNumbers; ++i)
      if (selected(i) && weight(i) > 1) stepWeight(i, -1);
  });
}

// --- Apply and OK --------------------------------------------------------------------------------

void frmEst::prcBuildNumberPoolFromWeights() {
  forms::ListBox& pool = numberPool();
  pool.clear();
  for (int i = 0; i < kNumbers; ++i) {
    forms::doEvents();
    const std::string item = num::format00(i + 1);
    // Example: weights 3, 0 and 2 for the first three numbers add number 1's text three times and
    // number 3's twice; a weight of 0 leaves its number out.
    for (int k = weight(i); k > 0; --k) pool.addItem(item);
  }
  // A statistics boost of the old pool can no longer be undone.
  g.gBoostApplied = 0;
}

void frmEst::Command4_Click() {
  runEstCommand(*this, kUsual, [this] {
    // poolRefused is given the pool's current size and the new total; on refusal Apply stays
    // enabled.
    if (poolRefused(numberPool().listCount(), poolTotal(weights())))
      return tellInfo("リストの限界値に近くなりました、データを適用出来ません。合計が25000以内になる様に設定して下さい。");
    // Apply is turned off before the rebuild, so an enabled Apply means changes not yet in the
    // pool.
    Command4->setEnabled(false);
    prcBuildNumberPoolFromWeights();
    clearChanges();
  });
}

// The weights are tested, not the spinners: a weight above 3000 lives in its label only.
void frmEst::Command1_Click() {
  runEstCommand(*this, kUsual, [this] {
    const Weights w = weights();
    if (std::any_of(w.begin(), w.end(), [](int x) { return x > kMaxWeight; }))
      return tellInfo("数値の上限は3000までとしています。");
    if (poolRefused(numberPool().listCount(), poolTotal(w)))
      return tellInfo("リストの限界値に近くなりました、データを適用出来ません。");
    // The pool is rebuilt only when Apply is enabled, that is when changes are pending; unload
    // then leaves runEstCommand's guard nothing to re-enable.
    if (Command4->enabled()) prcBuildNumberPoolFromWeights();
    unload();
  });
}

}  // namespace kz::tool_windows
