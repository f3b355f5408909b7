// The behaviour of a past-draw table as the sum and count windows show it: eleven list
// columns that keep one selected row together, three head rows above them (next draw, newest
// draw, previous draw), the marks of the next-draw value labels, the hover colours of the head
// labels, the up-arrow step from the first row onto the next-draw row, the drill-downs into the
// details window frmJkn and the search pop-up menu of frmMenu.
//
// A window describes its table once, column by column (PastDrawColumn: the design of the
// column and the rules of its values), and says where its behaviour differs from the other
// window's (PastDrawTableOptions); a PastDrawTable object then binds every handler of the
// lists, caption labels and head labels and offers the two procedures the rest of the window
// calls, the clear-selection routine and the hover reset. It reaches the window's controls,
// frmJkn and frmMenu by name (core/window_access.h), so it needs no window class.
//
// Process-wide variables used (core/state.h): gDetailsFromList (the one-shot flag of a
// drill-down's own reselection), gDrillDownBusy, the details request (gDetailsConditionValue,
// gDetailsContextKind, gDetailsValueKind, gMoonAgeExactMatch, gDetailsCloseRequest),
// gPopupSource, gCommandBusy (as the count window's selection guard) and gQuitRequested.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/past_draw_table_design.h"
#include "forms/form.h"

namespace kz::core {

// Which part of a text (blanks around it removed first) a column sends or compares.
enum class TextPart : std::uint8_t {
  Whole,
  LastChar,
  MoonAgeDigits,  // the last two characters after "exact match" was answered Yes, else the last one
};

// "上を検索(&U)" in the pop-up of a list: offered on every row (the columns whose search goes on
// past row 0 to the next-draw label) or on every row but the first.
enum class SearchUp : std::uint8_t { Always, NotOnTopRow };

// What a mouse release on a column's list does.
enum class ListRelease : std::uint8_t {
  Popup,         // right button: the search pop-up; other buttons: unmark the next-draw labels
  NoPopup,       // right button: nothing; other buttons: unmark
  UnmarkAlways,  // every button unmarks; no pop-up
  None,          // no handler
};

// The rules of one column's values. A column without drillDown has no double-click, no
// pop-up and no hover on its head labels; a companion column's next-draw label stands for the
// row above row 0 (it can be marked, takes the hover colour and has a drill-down and pop-up).
struct PastDrawColumnRules {
  bool drillDown = false;
  bool companion = false;
  TextPart listValue = TextPart::Whole;   // the value a list drill-down sends, from the selected row
  TextPart labelValue = TextPart::Whole;  // the value a head-label drill-down sends, from the caption
  TextPart labelMatch = TextPart::Whole;  // how the head-label drill-down's presence scan compares rows
  TextPart popupMatch = TextPart::Whole;  // how the pop-up's presence test compares (when the window has one)
  bool moonAge = false;                   // drill-downs ask about the exact match first
  std::uint8_t contextKind = 0;
  std::uint8_t valueKind = 0;
  std::uint8_t listSource = 0;  // PopupSourceId of the list, 0 none
  std::uint8_t nextSource = 0;  // ... of the next-draw, newest and previous labels
  std::uint8_t newestSource = 0;
  std::uint8_t previousSource = 0;
  SearchUp up = SearchUp::NotOnTopRow;
  ListRelease release = ListRelease::Popup;
  // The count window closes the details window again when its grid has fewer rows than this
  // after a list drill-down (the draw double-clicked was the only one); 0: no such test.
  int detailsMinRows = 0;
};

struct PastDrawColumn {
  PastDrawColumnDesign design;
  PastDrawColumnRules rules;
};

// Appends the table's controls to a form design (see past_draw_table_design.h).
void addPastDrawTable(std::vector<forms::ControlDesign>& out, std::span<const PastDrawColumn> columns,
                      const PastDrawTableLayout& layout);

// Where the two windows' tables behave differently.
struct PastDrawTableOptions {
  std::string_view form;  // the window's name
  // How a list's Click keeps the nested Clicks of the other lists from copying the row again:
  // false, by itself (the sum window); true, through gCommandBusy, so that a Click while any
  // command runs selects the clicked list's row only (the count window).
  bool selectionGuardedByCommandBusy = false;
  // The Click of every list consumes gDetailsFromList (sum window), or only those of the
  // columns with a drill-down (count window).
  bool everyListConsumesDetailsFlag = true;
  // A press on row 0 of a list without a companion label sets the up-arrow count to 0 (sum
  // window); otherwise such a press leaves it alone.
  bool topRowPressResetsCount = true;
  // A key other than the up arrow released on row 0 sets the count to 0 (count window);
  // otherwise it leaves the count alone.
  bool otherKeysResetCount = false;
  // Head labels test that some listed row has their value before they show the pop-up, and
  // say "目的のデータが見つかりません。" when none has (count window).
  bool presenceTestBeforePopup = false;
  // Runs after a drill-down unloaded the details window at its request (the count window takes
  // itself back there).
  std::function<void()> afterDetailsClosed;
};

class PastDrawTable {
 public:
  PastDrawTable(std::span<const PastDrawColumn> columns, PastDrawTableOptions options);

  // The window's way of binding a handler to a control by name (Form::on is the window's own).
  using Binder = std::function<void(std::string_view control, forms::Event event, forms::Handler handler)>;
  // Binds the handlers of the eleven lists, the caption labels and the head labels.
  void bind(const Binder& on);

  // The clear-selection routine: no row selected in any list, the next-draw labels unmarked.
  void clearSelection();
  // The hover reset: the head rows back to their colours; a marked next-draw label stays marked.
  void resetHoverColours();
  // The five next-draw value labels back to white with the window-text colour.
  void resetNextDrawLabels();

  // A details request the window prepared itself (its own controls beside the table): the
  // kinds set, frmJkn shown and waited for, closed again when its grid has fewer than
  // `minRows` rows (0: no such test) or when it asks to be closed, and the window taken back.
  void requestDetails(std::uint8_t contextKind, std::uint8_t valueKind, int minRows = 0);
  // The search pop-up of frmMenu over the window, "上を検索(&U)", "下を検索(&D)" and the
  // separator shown as asked ("「詳細」フォーム(&Z)" always is); returns after the chosen item ran.
  void showSearchMenu(bool up, bool down, bool separator);

  // Up-arrow releases on row 0 of a list with a companion label (form-level, not reset by a load).
  std::uint8_t topRowUpCount() const { return mTopRowUpCount; }

  std::span<const PastDrawColumn> columns() const { return columns_; }

  // Colours of the head rows (&HBBGGRR).
  static constexpr forms::Color kNextBack = 0xFFFFFF;
  static constexpr forms::Color kNewestBack = 0xC0FFFF;
  static constexpr forms::Color kPreviousBack = 0xC0FFC0;
  static constexpr forms::Color kHoverBack = 0xFFC0FF;
  static constexpr forms::Color kMarkedBack = 0xFF8080;
  static constexpr forms::Color kMarkedText = 0xFFFFFF;

 private:
  enum class HeadRow { Next, Newest, Previous };

  forms::ListBox& list(const PastDrawColumn& c) const;
  forms::Label& label(std::string_view id) const;

  void listClick(const PastDrawColumn& c);
  void listMouseDown(const PastDrawColumn& c);
  void listMouseUp(const PastDrawColumn& c, const forms::EventArgs& e);
  void listKeyUp(const PastDrawColumn& c, const forms::EventArgs& e);
  void listDoubleClick(const PastDrawColumn& c);
  void listPopup(const PastDrawColumn& c);

  void headMouseMove(const PastDrawColumn& c, HeadRow row);
  void headMouseUp(const PastDrawColumn& c, HeadRow row, const forms::EventArgs& e);
  void headDoubleClick(const PastDrawColumn& c, HeadRow row);
  void markNextDrawLabel(const PastDrawColumn& c);  // the mouse's marking
  void mark(const PastDrawColumn& c);

  // Asks about the moon age's exact match; false on Cancel or while the program is ending.
  static bool askMoonAgeMatch();
  // Shows the details window, waits, and unloads it again when it asks to be closed.
  void openDetails(const PastDrawColumn& c, bool fromList);
  bool columnHas(const PastDrawColumn& c, TextPart part, std::string_view value, bool& stopped) const;

  std::vector<PastDrawColumn> columns_;
  PastDrawTableOptions options_;
  std::uint8_t mTopRowUpCount = 0;
  bool syncing_ = false;  // a list's Click is copying its row to the others
};

// The part of a text the rules name, blanks around the text removed first. `exactMoonAge` is
// the answer to the moon-age question (gMoonAgeExactMatch).
std::string textPart(TextPart part, std::string_view text, bool exactMoonAge);

}  // namespace kz::core
