// The details search: "検索(&R)" of the search panel marks in orange every cell that holds the
// typed text, in all cells or, under that column's input rules, in the column whose head was
// right-clicked, and reports what it found. Also the panel's text box, which keeps no line break,
// and the close button's hover colours. Every ending closes the panel (prcCloseSearchPanel).
//
// The window's close box does not wait for a running search: the walks pump before every cell,
// and once the window is gone the search stops there, touching nothing of it.
#include "core/messages.h"
#include "core/small_files.h"
#include "core/state.h"
#include "details_window/frm_jkn.h"
#include "details_window/search_rules.h"
#include "platform/text.h"
#include "shared_windows/frm_wait.h"

namespace kz::details_window {

namespace {
constexpr forms::Color kCloseHover = 0x0000FF;
constexpr forms::Color kPanelColour = 0xFFC0C0;
}  // namespace

void frmJkn::bindSearch() {
  using forms::Event;
  on(Text1, Event::Change, &frmJkn::Text1_Change);
  on(Command10, Event::Click, &frmJkn::Command10_Click);
  on(cmdSclose, Event::MouseMove, [this] { cmdSclose->setBackColor(kCloseHover); });
  const auto panelColour = [this] { cmdSclose->setBackColor(kPanelColour); };
  on(Event::MouseMove, panelColour);
  for (const char* id : {"Command4", "Frame1", "lblMds", "MSFlexGrid2"}) on(id, Event::MouseMove, panelColour);
  on(Option1, Event::MouseMove, panelColour);
}

// Enter in the multi-line box, or pasted line breaks, leave no trace; the write back raises
// Change once more, which finds nothing left. Writing the text puts the caret at 0, so the
// caret (and selection) goes back where the user left it, less the breaks before it: typing
// on after Enter continues his text.
void frmJkn::Text1_Change() {
  const std::string t = Text1->text();
  const std::string cleaned = text::withoutLineBreaks(t);
  if (cleaned == t) return;
  const int start = Text1->selStart(), end = start + Text1->selLength();
  Text1->setText(cleaned);
  const int newStart = placeWithoutLineBreaks(t, start);
  Text1->setSelStart(newStart);
  if (end > start) Text1->setSelLength(placeWithoutLineBreaks(t, end) - newStart);
}

void frmJkn::endSearch() {
  shared_windows::closeWaitWindow();
  prcCloseSearchPanel();
}

void frmJkn::Command10_Click() {
  if (g.gCommandBusy == 1) return;
  if (Text1->text().find("\r\n") != std::string::npos) Text1->setText(withoutCrLf(Text1->text()));
  if (blankSearchText(Text1->text())) return prcCloseSearchPanel();
  if (holdsSpace(Text1->text())) {
    if (g.gQuitRequested == 1 || ask(kSpaceQuestion) != forms::MsgResult::Yes) return prcCloseSearchPanel();
    Text1->setText(withoutSpaces(Text1->text()));
  }
  g.gCommandBusy = 1;
  const std::string searchText = Text1->text();
  forms::Grid& grid = *MSFlexGrid2;
  grid.setRedraw(false);

  // The user's orange marks: kept, or cleared before the search marks its own.
  const int rows = grid.rows(), cols = grid.cols();
  bool clearOrange = false, stop = false;
  for (int c = 0; c < cols && !stop; ++c)
    for (int r = 1; r <= rows - 2 && !stop; ++r) {
      grid.setRow(r);
      grid.setCol(c);
      if (grid.cellBackColor() == kOrange) {
        // No question while the program is ending: that ends the search as a quit does.
        if (g.gQuitRequested == 1 || ask(kOrangeQuestion) != forms::MsgResult::Yes) return endSearch();
        clearOrange = stop = true;
      }
      if (g.gQuitRequested == 1) stop = true;
    }
  if (g.gQuitRequested == 1) return endSearch();
  if (clearOrange)
    for (int c = 0; c < cols; ++c)
      for (int r = 1; r <= rows - 2; ++r) {
        grid.setRow(r);
        grid.setCol(c);
        if (grid.cellBackColor() == kOrange) grid.setCellBackColor(kCellWhite);
        if (g.gQuitRequested == 1) return endSearch();
      }

  // Nothing can cancel the search: the please-wait window comes without its button.
  auto& wait = forms::instance<shared_windows::frmWait>();
  wait.Command1->setEnabled(false);
  wait.Command1->setVisible(false);
  Frame1->setEnabled(false);
  wait.show();
  prcWaitFormLoaded(wait.name());
  if (!loaded()) return shared_windows::closeWaitWindow();

  if (g.gDetailsSearchScope == 1)
    searchAllCells(searchText);
  else
    searchOneColumn(searchText);
}

void frmJkn::searchAllCells(const std::string& searchText) {
  forms::Grid& grid = *MSFlexGrid2;
  const int rows = grid.rows(), cols = grid.cols();
  long long cellCount = 0, rowCount = 0;
  for (int r = 1; r <= rows - 2; ++r) {
    bool rowMatched = false;
    for (int c = 0; c < cols; ++c) {
      if (!pumpStillOpen()) return shared_windows::closeWaitWindow();
      grid.setRow(r);
      grid.setCol(c);
      if (!cellMatches(grid.text(), searchText)) continue;
      grid.setCellBackColor(kOrange);
      ++cellCount;
      rowMatched = true;
    }
    if (rowMatched) ++rowCount;
    if (g.gQuitRequested == 1) return endSearch();
  }
  endSearch();
  tell(allCellsResultMessage(searchText, cellCount, rowCount), forms::kInformation);
}

void frmJkn::searchOneColumn(const std::string& searchText) {
  const Layout layout = layoutOf(g.gDetailsContextKind);
  const std::optional<int> col = searchColumn(mSearchHeadText, layout);
  if (!col) return endSearch();
  if (const std::optional<std::string> refusal = columnRefusal(mSearchHeadText, layout, searchText)) {
    endSearch();
    tell(*refusal, forms::kInformation);
    return;
  }
  forms::Grid& grid = *MSFlexGrid2;
  const int rows = grid.rows();
  long long count = 0;
  for (int r = 1; r <= rows - 2; ++r) {
    if (!pumpStillOpen()) return shared_windows::closeWaitWindow();
    grid.setRow(r);
    grid.setCol(*col);
    if (!cellMatches(grid.text(), searchText)) continue;
    grid.setCellBackColor(kOrange);
    ++count;
  }
  endSearch();
  if (g.gQuitRequested == 1) return;
  tell(columnResultMessage(mSearchHeadText, searchText, count), forms::kInformation);
  // The message box pumps: the window may have gone meanwhile.
  if (loaded()) prcCloseSearchPanel();
}

}  // namespace kz::details_window
