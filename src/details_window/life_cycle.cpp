// How the details window ends (its close button, the title bar, an unload by its opener or by
// the program's end) and how it takes its opener along when minimised and restored.
#include "core/state.h"
#include "forms/runtime.h"
#include "details_window/frm_jkn.h"

namespace kz::details_window {

namespace {

// The opener to enable again: the sum distribution window while it is up (sum layout only),
// else the sum or count window of the kind.
std::string_view openerToEnable(int kind) {
  if (sumLayout(kind) && g.gSdataReady == 1) return "frmSdata";
  return openerWindow(kind);
}

// The opener minimised and restored with the window, whatever the kind.
std::string_view openerToMinimise() {
  if (g.gSdataReady != 0) return "frmSdata";
  return g.gSumWindowState == 1 ? "frmSosu" : "frmKosu";
}

}  // namespace

void frmJkn::bindLifeCycle() {
  on(forms::Event::QueryUnload, &frmJkn::Form_QueryUnload);
  on(forms::Event::Resize, &frmJkn::Form_Resize);
  // Under the guard, which a close that fails (its handler throws) gives back too.
  on(Command2, forms::Event::Click, [this] { runGuarded([this] { unload(); }); });
}

void frmJkn::Form_QueryUnload() {
  if (forms::Form* opener = forms::findLoadedForm(openerToEnable(g.gDetailsContextKind))) opener->setEnabled(true);
  mNarrowSlot = {};
  mSavedNarrowSlot = {};
  mLastNarrowValue.clear();
  mLevelCaption = {};
  mSearchHeadText.clear();
  forms::unloadIfLoaded("frmTk");
  g.gDetailsContextKind = 0;
  g.gMoonAgeNarrowed = 0;
  g.gDetailsCloseRequest = 1;
  g.gCommandBusy = 0;
}

void frmJkn::Form_Resize() {
  // Only once loaded: the first showing's resize must not load a missing opener.
  forms::Form* opener = forms::findLoadedForm(openerToMinimise());
  if (!opener) return;
  opener->setWindowState(windowState() == forms::WindowState::Minimized ? forms::WindowState::Minimized
                                                                        : forms::WindowState::Normal);
}

}  // namespace kz::details_window
