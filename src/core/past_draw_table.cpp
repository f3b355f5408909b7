/*
 * Runs a window's past-draw table: parallel list columns kept on one shared row, with next, newest
 * and previous head labels above each column. bind attaches each column's handlers as its rules
 * choose. A list Click moves the other lists to its row, while double-clicks and pop-up menus put
 * a condition value into the shared globals and open the details window through
 * prcShowFormAndWait. gCommandBusy or syncing_ holds off nested Clicks, gDrillDownBusy holds off
 * nested drill-downs, and gDetailsFromList carries a double-click over into the Click that its own
 * reselection raises.
 */
#include "core/past_draw_table.h"

#include <algorithm>

#include "core/small_files.h"
#include "core/state.h"
#include "core/window_access.h"
#include "forms/runtime.h"
#include "platform/text.h"

namespace kz::core {

using forms::Event;
using forms::EventArgs;

namespace {

constexpr std::string_view kDetailsWindow = "frmJkn";
constexpr std::string_view kDetailsGrid = "MSFlexGrid2";
constexpr std::string_view kMenuWindow = "frmMenu";
// The pop-up's items answer to the right mouse button too.
constexpr int kPopupRightButton = 2;

// Puts a flag back to 0 on every way out of a handler.
class ResetOnExit {
 public:
  // Holds a reference, so the flag must outlive the guard.
  explicit ResetOnExit(std::uint8_t& flag) : flag_(flag) {}
  ~ResetOnExit() { flag_ = 0; }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  std::uint8_t& flag_;
};

void closeWaitWindow() {
  if (const auto& close = moduleHooks().closeWaitWindow) close();
}

// nullptr when the menu window is not loaded or the control is not a Menu.
forms::Menu* menuItem(std::string_view id) {
  forms::Form* f = windowForm(kMenuWindow);
  return f ? dynamic_cast<forms::Menu*>(f->control(id)) : nullptr;
}

void setMenuItemVisible(std::string_view id, bool visible) {
  if (forms::Menu* item = menuItem(id)) item->setVisible(visible);
}

}  // namespace

// With exactMoonAge false only the last digit counts: " 12" and "2" both give "2"; with it true "
// 12" gives "12".
std::string textPart(TextPart part, std::string_view text, bool exactMoonAge) {
  const std::string t = text::trim(text);
  switch (part) {
    case TextPart::Whole:
      return t;
    case TextPart::LastChar:
      return text::right(t, 1);
    case TextPart::MoonAgeDigits:
      return text::right(t, exactMoonAge ? 2 : 1);
  }
  // Reached only for a value outside the enum's named cases.
  return t;
}

// Forwards only each column's design to the overload that builds the controls.
void addPastDrawTable(std::vector<forms::ControlDesign>& out, std::span<const PastDrawColumn> columns,
                      const PastDrawTableLayout& layout) {
  std::vector<PastDrawColumnDesign> designs;
  designs.reserve(columns.size());
  for (const PastDrawColumn& c : columns) designs.push_back(c.design);
  addPastDrawTable(out, designs, layout);
}

// bind captures this and pointers into columns_, so the table must stay alive and in place for as
// long as its handlers can fire.
PastDrawTable::PastDrawTable(std::span<const PastDrawColumn> columns, PastDrawTableOptions options)
    : columns_(columns.begin(), columns.end()), options_(std::move(options)) {}

forms::ListBox& PastDrawTable::list(const PastDrawColumn& c) const { return windowList(options_.form, c.design.list); }

forms::Label& PastDrawTable::label(std::string_view id) const { return windowLabel(options_.form, id); }

// --- binding ---------------------------------------------------------------------------------------

void PastDrawTable::bind(const Binder& on) {
  auto hover = [this](EventArgs&) { resetHoverColours(); };
  auto clear = [this](EventArgs&) { clearSelection(); };
  for (const PastDrawColumn& col : columns_) {
    const PastDrawColumn* c = &col;
    const PastDrawColumnDesign& d = col.design;
    const PastDrawColumnRules& r = col.rules;

    on(d.list, Event::Click, [this, c](EventArgs&) { listClick(*c); });
    on(d.list, Event::MouseDown, [this, c](EventArgs&) { listMouseDown(*c); });
    on(d.list, Event::MouseMove, hover);
    // MouseUp is bound only for columns with a release rule; None leaves the event unhandled.
    if (r.release != ListRelease::None)
      on(d.list, Event::MouseUp, [this, c](EventArgs& e) { listMouseUp(*c, e); });
    if (r.drillDown) on(d.list, Event::DblClick, [this, c](EventArgs&) { listDoubleClick(*c); });
    if (r.companion) on(d.list, Event::KeyUp, [this, c](EventArgs& e) { listKeyUp(*c, e); });

    on(d.captionLabel, Event::Click, clear);
    on(d.captionLabel, Event::MouseMove, hover);

    // Head labels with a drill-down: hover, double-click, pop-up; the others only clear.
    const std::pair<const char*, HeadRow> heads[] = {
        {d.nextLabel, HeadRow::Next}, {d.newestLabel, HeadRow::Newest}, {d.previousLabel, HeadRow::Previous}};
    for (const auto& head : heads) {
      const char* id = head.first;
      const HeadRow row = head.second;  // a plain copy: lambdas below capture it
      // The next-draw label drills down only for a column that has a companion rule.
      const bool drill = r.drillDown && (row != HeadRow::Next || r.companion);
      if (!drill) {
        on(id, Event::Click, clear);
        on(id, Event::MouseMove, hover);
        continue;
      }
      on(id, Event::MouseMove, [this, c, row](EventArgs&) { headMouseMove(*c, row); });
      on(id, Event::MouseUp, [this, c, row](EventArgs& e) { headMouseUp(*c, row, e); });
      on(id, Event::DblClick, [this, c, row](EventArgs&) { headDoubleClick(*c, row); });
      // Pressing the next-draw label marks it before its MouseUp shows the menu.
      if (row == HeadRow::Next) on(id, Event::MouseDown, [this, c](EventArgs&) { markNextDrawLabel(*c); });
    }
  }
}

// --- selection, marks and colours ----------------------------------------------------------------------

void PastDrawTable::clearSelection() {
  // Index -1 deselects every list; the next-draw labels then lose their marks as well.
  for (const PastDrawColumn& c : columns_) list(c).setListIndex(-1);
  resetNextDrawLabels();
}

void PastDrawTable::resetNextDrawLabels() {
  for (const PastDrawColumn& c : columns_) {
    if (!c.rules.companion) continue;
    forms::Label& l = label(c.design.nextLabel);
    l.setBackColor(kNextBack);
    l.setForeColor(forms::colors::kWindowText);
  }
}

void PastDrawTable::resetHoverColours() {
  for (const PastDrawColumn& c : columns_)
    if (c.rules.companion) {
      forms::Label& l = label(c.design.nextLabel);
      // A marked next-draw label keeps its colour; only unmarked ones go back to kNextBack.
      if (l.backColor() != kMarkedBack) l.setBackColor(kNextBack);
    }
  for (const PastDrawColumn& c : columns_)
    if (c.rules.drillDown) label(c.design.newestLabel).setBackColor(kNewestBack);
  for (const PastDrawColumn& c : columns_)
    if (c.rules.drillDown) label(c.design.previousLabel).setBackColor(kPreviousBack);
}

void PastDrawTable::mark(const PastDrawColumn& c) {
  forms::Label& l = label(c.design.nextLabel);
  l.setBackColor(kMarkedBack);
  l.setForeColor(kMarkedText);
}

// --- lists ----------------------------------------------------------------------------------------------

void PastDrawTable::listClick(const PastDrawColumn& c) {
  // Setting the other lists' rows runs their Clicks inside this one; they have nothing to add.
  if (options_.selectionGuardedByCommandBusy) {
    // In this mode any busy command drops the click, and so do the nested Clicks that this click
    // raises.
    if (g.gCommandBusy == 1) return;
    g.gCommandBusy = 1;
  } else if (syncing_) {
    return;
  }
  // Clears the guard on every return, the early consume included.
  struct EndOfClick {
    PastDrawTable& t;
    ~EndOfClick() {
      t.syncing_ = false;
      if (t.options_.selectionGuardedByCommandBusy) g.gCommandBusy = 0;
    }
  } end{*this};
  // Set before the other lists are moved, so their nested Clicks return at once.
  syncing_ = true;

  // A drill-down's reselection of its own row: consumed here, the other lists stay unselected.
  const bool consumes = options_.everyListConsumesDetailsFlag || c.rules.drillDown;
  // listDoubleClick sets gDetailsFromList just before it reselects its own row.
  if (consumes && g.gDetailsFromList == 1) {
    g.gDetailsFromList = 0;
    return;
  }
  // Row -1, no selection, deselects the other lists too.
  const int row = list(c).listIndex();
  for (const PastDrawColumn& other : columns_)
    if (&other != &c) list(other).setListIndex(row);
  resetNextDrawLabels();
}

void PastDrawTable::listMouseDown(const PastDrawColumn& c) {
  resetNextDrawLabels();
  // Only a press on the top row changes the Up count.
  if (list(c).listIndex() != 0) return;
  // A companion list starts at 1, so a single Up key on the top row reaches 2 and marks the
  // next-draw label.
  if (c.rules.companion)
    mTopRowUpCount = 1;
  else if (options_.topRowPressResetsCount)
    mTopRowUpCount = 0;
}

void PastDrawTable::listMouseUp(const PastDrawColumn& c, const EventArgs& e) {
  const bool right = e.button == forms::kRightButton;
  switch (c.rules.release) {
    case ListRelease::Popup:
      if (right)
        listPopup(c);
      else
        resetNextDrawLabels();
      break;
    case ListRelease::NoPopup:
      if (!right) resetNextDrawLabels();
      break;
    case ListRelease::UnmarkAlways:
      resetNextDrawLabels();
      break;
    case ListRelease::None:
      break;
  }
}

void PastDrawTable::listPopup(const PastDrawColumn& c) {
  // The menu acts on the list's selected row, not on the row under the pointer.
  forms::ListBox& l = list(c);
  const int row = l.listIndex();
  // Up is offered when the rule allows it always or the row is not the top one; down when the row
  // is not the last.
  const bool up = c.rules.up == SearchUp::Always || row != 0;
  const bool down = row + 1 != l.listCount();
  g.gPopupSource = c.rules.listSource;
  // Without a selected row the items are set all the same, but no menu shows.
  if (row != -1) return showSearchMenu(up, down, true);
  // With no selected row the items are still set, but no menu opens.
  setMenuItemVisible("mnuUp", up);
  setMenuItemVisible("mnuDown", down);
  setMenuItemVisible("Sep1", true);
}

void PastDrawTable::showSearchMenu(bool up, bool down, bool separator) {
  setMenuItemVisible("mnuUp", up);
  setMenuItemVisible("mnuDown", down);
  setMenuItemVisible("Sep1", separator);
  forms::Menu* menu = menuItem("mnuSearch");
  forms::Form* self = forms::findLoadedForm(options_.form);
  // The menu pops up only when both the menu item and this table's window are loaded.
  if (menu && self) self->popupMenu(*menu, kPopupRightButton);
}

void PastDrawTable::listKeyUp(const PastDrawColumn& c, const EventArgs& e) {
  if (list(c).listIndex() != 0) {
    mTopRowUpCount = 0;
    return;
  }
  // A key other than Up on the top row clears the count only when the options ask for it.
  if (e.keyCode != forms::keys::kUp) {
    if (options_.otherKeysResetCount) mTopRowUpCount = 0;
    return;
  }
  // Only 0, 1 and "2 or more" matter; the count stops there.
  mTopRowUpCount = static_cast<std::uint8_t>(std::min(mTopRowUpCount + 1, 2));
  // From 0, the first Up gives 1 and returns here; the second gives 2 and marks the label.
  if (mTopRowUpCount < 2) return;
  clearSelection();
  mark(c);
}

void PastDrawTable::listDoubleClick(const PastDrawColumn& c) {
  if (g.gDrillDownBusy == 1) return;
  g.gDrillDownBusy = 1;
  // Clears gDrillDownBusy on every return below.
  ResetOnExit notBusy(g.gDrillDownBusy);

  forms::ListBox& l = list(c);
  // A double-click beside the rows selects none: there is no value to ask for.
  const int row = l.listIndex();
  // A list with fewer than two rows offers no drill-down.
  if (l.listCount() < 2 || row < 0) return;
  g.gDetailsCloseRequest = 0;
  // Cancel, or a quit request, ends the drill-down without opening the details window.
  if (c.rules.moonAge && !askMoonAgeMatch()) return;
  g.gDetailsConditionValue = textPart(c.rules.listValue, l.list(row), g.gMoonAgeExactMatch == 1);

  // Only this list keeps its row while the details window is open.
  clearSelection();
  g.gDetailsFromList = 1;
  // This reselection raises a Click, which listClick consumes through gDetailsFromList.
  list(c).setListIndex(row);

  openDetails(c, true);
}

// --- head labels ------------------------------------------------------------------------------------------

void PastDrawTable::headMouseMove(const PastDrawColumn& c, HeadRow row) {
  resetHoverColours();
  forms::Label& l = label(row == HeadRow::Next       ? c.design.nextLabel
                          : row == HeadRow::Newest ? c.design.newestLabel
                                                   : c.design.previousLabel);
  // A marked next-draw label keeps its mark under the pointer.
  if (row != HeadRow::Next || l.backColor() == kNextBack) l.setBackColor(kHoverBack);
}

void PastDrawTable::markNextDrawLabel(const PastDrawColumn& c) {
  // Row 0 and back to none moves every list to its first rows.
  forms::ListBox& l = list(c);
  l.setListIndex(0);
  list(c).setListIndex(-1);
  // The focus moves to the list so that a following Up key reaches listKeyUp.
  list(c).setFocus();
  clearSelection();
  mark(c);
}

void PastDrawTable::headMouseUp(const PastDrawColumn& c, HeadRow row, const EventArgs& e) {
  // The next-draw row keeps the mark that its MouseDown set.
  if (row != HeadRow::Next) clearSelection();
  if (e.button != forms::kRightButton) return;
  const char* id = row == HeadRow::Next     ? c.design.nextLabel
                   : row == HeadRow::Newest ? c.design.newestLabel
                                            : c.design.previousLabel;
  // When the options ask for it, the pop-up opens only if some listed row matches the label's
  // value.
  if (options_.presenceTestBeforePopup) {
    bool stopped = false;
    const std::string key = textPart(c.rules.popupMatch, label(id).caption(), g.gMoonAgeExactMatch == 1);
    const bool found = columnHas(c, c.rules.popupMatch, key, stopped);
    // A quit request during the search ends the click silently.
    if (stopped) return;
    if (!found) {
      forms::msgBox("目的のデータが見つかりません。", forms::kInformation);
      return;
    }
  }
  // Head rows never offer a search upward.
  setMenuItemVisible("mnuUp", false);
  g.gPopupSource = row == HeadRow::Next     ? c.rules.nextSource
                   : row == HeadRow::Newest ? c.rules.newestSource
                                            : c.rules.previousSource;
  // Searching down from the next-draw row starts at row 0; the other rows offer the details only.
  showSearchMenu(false, row == HeadRow::Next, row == HeadRow::Next);
}

void PastDrawTable::headDoubleClick(const PastDrawColumn& c, HeadRow row) {
  clearSelection();
  // The selection is cleared even when a drill-down is already busy.
  if (g.gDrillDownBusy == 1) return;
  g.gDrillDownBusy = 1;
  ResetOnExit notBusy(g.gDrillDownBusy);

  if (list(c).listCount() < 2) return;
  if (c.rules.moonAge && !askMoonAgeMatch()) return;
  const char* id = row == HeadRow::Next     ? c.design.nextLabel
                   : row == HeadRow::Newest ? c.design.newestLabel
                                            : c.design.previousLabel;
  g.gDetailsCloseRequest = 0;
  g.gDetailsConditionValue = textPart(c.rules.labelValue, label(id).caption(), g.gMoonAgeExactMatch == 1);

  // The head rows may show a draw the table does not list (a day filter): ask only for
  // values some listed row has.
  bool stopped = false;
  // The value, already cut by labelValue, is cut again by labelMatch for the comparison.
  if (!columnHas(c, c.rules.labelMatch, g.gDetailsConditionValue, stopped)) {
    closeWaitWindow();
    g.gDrillDownBusy = 0;
    if (g.gQuitRequested != 1) forms::msgBox("リストに一致するデータがありません。", forms::kInformation);
    return;
  }
  openDetails(c, false);
}

bool PastDrawTable::columnHas(const PastDrawColumn& c, TextPart part, std::string_view value, bool& stopped) const {
  // The exact-match setting is read once, so every row is compared the same way.
  const bool exact = g.gMoonAgeExactMatch == 1;
  const std::string key = textPart(part, value, exact);
  bool found = false;
  const int rows = list(c).listCount();
  // Pumps once per row and stops at the first match.
  for (int r = 0; r < rows && !found; ++r) {
    forms::doEvents();
    // A quit request sets stopped and returns false; callers test stopped before they read the
    // result.
    if (g.gQuitRequested == 1) {
      stopped = true;
      return false;
    }
    found = textPart(part, list(c).list(r), exact) == key;
  }
  return found;
}

// --- the details window ---------------------------------------------------------------------------------

bool PastDrawTable::askMoonAgeMatch() {
  if (g.gQuitRequested == 1) return false;
  // Yes and No set the exact-match flag and go on; Cancel, or any other answer, stops the
  // drill-down.
  switch (forms::msgBox("月齢を完全一致で絞り込みますか？", forms::kYesNoCancel)) {
    case forms::MsgResult::Yes:
      g.gMoonAgeExactMatch = 1;
      return true;
    case forms::MsgResult::No:
      g.gMoonAgeExactMatch = 0;
      return true;
    default:
      return false;
  }
}

void PastDrawTable::openDetails(const PastDrawColumn& c, bool fromList) {
  // Only a drill-down from a list passes its minimum row count; head rows pass 0, so no grid check
  // is made.
  requestDetails(c.rules.contextKind, c.rules.valueKind, fromList ? c.rules.detailsMinRows : 0);
}

void PastDrawTable::requestDetails(std::uint8_t contextKind, std::uint8_t valueKind, int minRows) {
  g.gDetailsContextKind = contextKind;
  g.gDetailsValueKind = valueKind;
  prcShowFormAndWait(kDetailsWindow);
  if (minRows > 0) {
    forms::Form* details = forms::findLoadedForm(kDetailsWindow);
    auto* grid = details ? dynamic_cast<forms::Grid*>(details->control(kDetailsGrid)) : nullptr;
    // A grid with fewer rows than the minimum closes the details window at once.
    if (grid && grid->rows() < minRows) g.gDetailsCloseRequest = 1;
  }
  // The window closes whenever the flag is 1 at this point, whatever set it.
  if (g.gDetailsCloseRequest != 1) return;
  forms::unloadIfLoaded(kDetailsWindow);
  g.gDetailsCloseRequest = 0;
  // The hook is optional and runs only after a close.
  if (options_.afterDetailsClosed) options_.afterDetailsClosed();
}

}  // namespace kz::core
