// The statistics window's fill, boost and undo, its close and its minimise. The number pool is
// the main window's hidden List1; its copy before the first boost is kept on the details window
// (lstHozon), which outlives this window. Every rebuild of the pool ends the boost (gBoostApplied
// 0), so the undo never brings back a pool from before a rebuild.
#include <string>
#include <vector>

#include "core/help_page.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/window_access.h"
#include "details_window/frm_jkn.h"
#include "details_window/frm_tk.h"
#include "forms/runtime.h"
#include "platform/numbers.h"

namespace kz::details_window {

namespace {

forms::ListBox& numberPool() { return core::windowList("frmMain", "List1"); }

// The details window when it is loaded; never loads it.
frmJkn* loadedDetails() {
  frmJkn& w = detailsForm();
  return w.loaded() ? &w : nullptr;
}

}  // namespace

frmTk& statisticsForm() { return forms::instance<frmTk>(); }

void frmTk::bind() {
  using forms::Event;
  on(Event::Load, [this] {
    mBoostStop = 0;
    prcFillStatistics();
  });
  on(Event::QueryUnload, [this] {
    mBoostStop = 1;
    if (frmJkn* details = loadedDetails()) details->setEnabled(true);
    g.gStopProcessing = 0;
    g.gCommandBusy = 0;
  });
  on(Event::Resize, [this] {
    if (frmJkn* details = loadedDetails())
      details->setWindowState(windowState() == forms::WindowState::Minimized ? forms::WindowState::Minimized
                                                                             : forms::WindowState::Normal);
  });
  on(Command3, Event::MouseDown, [this] { boost(true); });
  on(Command3, Event::Click, [this] {
    if (g.gCommandBusy == 1) return;
    if (g.gDrillDownBusy == 1) {
      g.gDrillDownBusy = 0;
      return;
    }
    boost(false);
  });
  on(Command10, Event::Click, &frmTk::Command10_Click);
  bindTools();
}

Weights frmTk::weights() {
  Weights w{};
  for (int k = 0; k < kNumbers; ++k) w[static_cast<std::size_t>(k)] = static_cast<long long>(num::val(lblB(k)->caption()));
  return w;
}

void frmTk::prcFillStatistics() {
  forms::doEvents();
  frmJkn* details = loadedDetails();
  if (details) details->setEnabled(false);

  // The numbers column of the draws shown (the breadcrumb tells how many).
  std::vector<std::string> shown;
  if (details) {
    forms::Grid& grid = *details->MSFlexGrid2;
    const long long draws = breadcrumbDrawCount(details->Label1->caption());
    grid.setCol(3);
    for (long long r = 1; r <= draws; ++r) {
      forms::doEvents();
      grid.setRow(static_cast<int>(r));
      shown.push_back(grid.text());
      if (g.gQuitRequested == 1) break;
    }
  }
  forms::doEvents();
  const Weights counts = countNumbers(shown);
  for (int k = 0; k < kNumbers; ++k) lblB(k)->setCaption(num::str(std::int64_t{counts[static_cast<std::size_t>(k)]}));

  if (g.gTkLoopCount == 0 || g.gTkLoopCount > 3) g.gTkLoopCount = 3;
  UpDown1->setValue(g.gTkLoopCount);
  Label1->setCaption(num::str(std::int64_t{g.gTkLoopCount}));
  const std::pair<std::uint8_t*, forms::TextBox*> boxes[] = {
      {&g.gTkPlusValue, &*Text1}, {&g.gTkMinusValue, &*Text2}, {&g.gTkSetValue, &*Text3}};
  for (const auto& [value, box] : boxes) {
    if (*value == 0 || *value > 100) *value = 1;
    box->setText(num::str(std::int64_t{*value}));
  }
  if (g.gTkThreshold < 1 || g.gTkThreshold > 500) g.gTkThreshold = 1;
  UpDown2->setValue(g.gTkThreshold);
  Label3->setCaption(num::str(std::int64_t{g.gTkThreshold}));

  Shape2->setWidth(0);
  Command10->setEnabled(g.gBoostApplied == 1);
  Command11->setToolTipText(helpButtonToolTip());
}

// Every control but the close and undo buttons, the boost's own button, the boxes and labels.
void frmTk::setBoostControlsEnabled(bool enabled) {
  UpDown1->setEnabled(enabled);
  UpDown2->setEnabled(enabled);
  for (auto* b : {&Command12, &Command4, &Command5, &Command9, &Command2, &Command6, &Command7, &Command8, &Command11})
    (*b)->setEnabled(enabled);
}

void frmTk::boost(bool fromMouse) {
  if (g.gCommandBusy == 1) return;
  g.gCommandBusy = 1;
  mBoostStop = 0;
  // The Click that the same mouse press makes does nothing, however the run ends.
  const auto done = [fromMouse] {
    g.gCommandBusy = 0;
    g.gDrillDownBusy = fromMouse ? 1 : 0;
  };
  Shape2->setWidth(0);
  setBoostControlsEnabled(false);
  forms::doEvents();

  const Weights w = weights();
  for (long long v : w)
    if (v > kMaxBoostWeight) {
      closeWaitAndTell("100以上の値のあるラベルがあります。", forms::kInformation);
      setBoostControlsEnabled(true);
      done();
      return;
    }
  Shape2->setWidth(0);
  forms::doEvents();

  // The pool as this boost finds it, unless it holds a boost already: one undo takes back every
  // boost since the pool was last built. Taken here rather than when the window opens, as the
  // pool may be rebuilt while it is open.
  if (g.gBoostApplied == 0) {
    const forms::ListBox& pool = numberPool();
    std::vector<std::string> copy;
    for (int i = 0; i < pool.listCount(); ++i) copy.push_back(pool.list(i));
    detailsForm().lstHozon = std::move(copy);
  }

  std::size_t appended = 0;
  const int loops = g.gTkLoopCount;
  for (int loop = 1; loop <= loops; ++loop) {
    appended += prcBoostStep();
    Shape2->setWidth(Shape2->width() + Shape1->width() / loops);
    if (mBoostStop == 1 || g.gQuitRequested == 1) break;
  }
  if (mBoostStop == 1 || g.gQuitRequested == 1) {
    setBoostControlsEnabled(true);
    // Items already appended can be taken back.
    if (appended > 0) {
      g.gBoostApplied = 1;
      Command10->setEnabled(true);
    }
    mBoostStop = 0;
    done();
    return;
  }
  Shape2->setWidth(Shape1->width());
  closeWaitAndTell("「この統計で確率アップ」コマンドが完了しました。", forms::kInformation);
  g.gBoostApplied = 1;
  Command10->setEnabled(true);
  setBoostControlsEnabled(true);
  done();
}

std::size_t frmTk::prcBoostStep() {
  forms::doEvents();
  const Weights w = lowered(weights());
  for (int k = 0; k < kNumbers; ++k) lblB(k)->setCaption(num::str(std::int64_t{w[static_cast<std::size_t>(k)]}));

  forms::ListBox& pool = numberPool();
  if (pool.listCount() > kPoolLimit) {
    closeWaitAndTell("リストの限界値に近くなりました、これ以上はデータを追加できません。", forms::kInformation);
    Shape2->setWidth(Shape1->width());
    mBoostStop = 1;
    return 0;
  }
  std::size_t appended = 0;
  for (int k = 0; k < kNumbers; ++k) {
    forms::doEvents();
    for (long long i = 0; i < w[static_cast<std::size_t>(k)]; ++i) pool.addItem(num::str(std::int64_t{k + 1}));
    appended += static_cast<std::size_t>(std::max<long long>(w[static_cast<std::size_t>(k)], 0));
    if (g.gQuitRequested == 1) break;
  }
  return appended;
}

void frmTk::Command10_Click() {
  g.gDrillDownBusy = 0;
  if (g.gCommandBusy == 1) return;
  g.gCommandBusy = 1;
  // The pool was rebuilt since the boost: it stays, and there is nothing left to take back.
  if (g.gBoostApplied != 1) {
    Command10->setEnabled(false);
    g.gCommandBusy = 0;
    return;
  }
  forms::ListBox& pool = numberPool();
  pool.clear();
  if (const auto& backup = detailsForm().lstHozon; !backup.empty() && !backup[0].empty()) {
    for (const std::string& item : backup) {
      forms::doEvents();
      pool.addItem(item);
    }
  }
  Shape2->setWidth(0);
  closeWaitAndTell("「確率アップの取り消し」を行いました。", forms::kInformation);
  Command10->setEnabled(false);
  g.gBoostApplied = 0;
  g.gCommandBusy = 0;
}

}  // namespace kz::details_window
