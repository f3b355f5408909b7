// The past-draw table's side of the count window: its behaviour bound from the shared
// PastDrawTable with this window's columns (frm_kosu_design.cpp) and differences, the three
// tidy-up procedures the other handlers call, the next-draw row, and the number pool built
// from the listed draws.
#include <string>
#include <vector>

#include "core/calendar_procs.h"
#include "core/draw_attributes.h"
#include "core/next_draw_row.h"
#include "core/state.h"
#include "count_window/frm_kosu.h"
#include "count_window/table_values.h"
#include "count_window/window_parts.h"
#include "forms/runtime.h"

namespace kz::count_window {

using forms::Event;

namespace {

// The controls of the table side (and the two list text boxes, which the pages leave) whose
// mouse release only tidies the selections, and those whose pointer moves only put the head
// rows' colours back (the table's own controls and the analysis rows bind more).
constexpr const char* kTidyOnMouseUp[] = {"Text1", "Text2", "Frame5",   "Frame13",   "Label11",   "Label58",   "lblAve",
                                          "SSTab1",   "Option5",   "Command2",  "Command8",  "Command9",
                                          "Command10", "Command5", "Command6",  "Command7",  "Command11",
                                          "Command13", "Command14", "Command15", "Command17"};
constexpr const char* kHoverResetOnMouseMove[] = {
    "Frame5",   "Frame13",  "Label11",   "Label58",   "lblAve",    "lblB",      "lblH",
    "Option5",  "Command2", "Command8",  "Command9",  "Command10", "Command5",  "Command6",
    "Command7", "Command11", "Command12", "Command13", "Command14", "Command15", "Command17"};

}  // namespace

core::PastDrawTableOptions frmKosu::tableOptions() {
  core::PastDrawTableOptions o;
  o.form = kCountWindowName;
  o.selectionGuardedByCommandBusy = true;
  o.everyListConsumesDetailsFlag = false;
  o.topRowPressResetsCount = false;
  o.otherKeysResetCount = true;
  o.presenceTestBeforePopup = true;
  // The details window asked to be closed: this window visible again, loaded anew if it went.
  o.afterDetailsClosed = [this] { backToWindow(); };
  return o;
}

void frmKosu::bindTableSide() {
  mTable.bind([this](std::string_view control, Event event, forms::Handler handler) {
    on(control, event, std::move(handler));
  });
  for (const char* name : kTidyOnMouseUp) on(name, Event::MouseUp, [this] { prcTidyAfterMouseUp(); });
  for (const char* name : kHoverResetOnMouseMove) on(name, Event::MouseMove, [this] { prcResetHoverColours(); });
  bindAnalysisFrame();
  bindDayButtons();
  bindToolButtons();
}

// --- tidy-up ----------------------------------------------------------------------------------------

void frmKosu::prcClearHistorySelection() { mTable.clearSelection(); }

void frmKosu::prcResetHoverColours() { mTable.resetHoverColours(); }

// No text selected in the three combo boxes, no item in the sample list.
void frmKosu::prcTidyAfterMouseUp() {
  Combo1->setSelLength(0);
  Combo2->setSelLength(0);
  Combo3->setSelLength(0);
  List8->setListIndex(-1);
}

// --- the next-draw row ------------------------------------------------------------------------------

// From the newest row alone: the same row whatever the day the window opens.
void frmKosu::prcShowNextDrawRow() {
  forms::doEvents();
  const NextDrawRow next = nextDrawRow(Label43->caption(), Label44->caption(), Label45->caption(),
                                       Label49->caption(), stateWalk());
  Label38->setCaption(" " + std::to_string(next.number));
  Label65->setCaption(" " + dt::format(next.date, "yy/mm/dd"));
  Label66->setCaption(" " + next.weekday);
  Label67->setCaption(" " + next.branch);
  g.gNextDrawTarget = 2;
  prcFillRokuyo();
  prcFillMoonAge();
  g.gNextDrawTarget = 0;
}

// --- the number pool --------------------------------------------------------------------------------

// The pool is replaced whole, and only once every weight is known: a stop while the draws are
// counted leaves it as it was, and repeated day buttons or narrowings never let it grow past
// what one table gives. A statistics boost of the old pool can no longer be undone.
void frmKosu::prcBuildNumberPoolFromCounts() {
  const std::vector<std::string> rows = columnItems("List1");
  const auto weights = poolWeights(rows, stateWalk());
  scratchList().clear();
  if (!weights) return;
  forms::ListBox& pool = mainControl<forms::ListBox>("List1");
  pool.clear();
  for (const std::string& item : poolItems(*weights)) pool.addItem(item);
  g.gBoostApplied = 0;
}

std::vector<std::string> frmKosu::columnItems(std::string_view list) {
  const forms::ListBox& l = core::windowList(kCountWindowName, list);
  std::vector<std::string> items;
  items.reserve(static_cast<std::size_t>(l.listCount()));
  for (int i = 0; i < l.listCount(); ++i) items.push_back(l.list(i));
  return items;
}

}  // namespace kz::count_window
