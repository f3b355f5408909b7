// The search window's layout and handlers. A search disables everything but the stop and memo
// buttons and the text box, checks the text (search_text.h), counts the matching rows of the
// sum window's sum or numbers column, pumping at each row, and shows the count; a refusal, a
// stop and a completed search all end with the controls enabled and the scratch list empty.
// A close while it runs (the close box, the program's end) ends the search at its next pump
// without touching the closed window.
#include "sum_tools/frm_search.h"

#include <string>
#include <vector>

#include "core/help_page.h"
#include "core/messages.h"
#include "core/random_stirring.h"
#include "core/small_files.h"
#include "core/state.h"
#include "core/window_access.h"
#include "forms/runtime.h"
#include "platform/numbers.h"
#include "platform/services.h"
#include "platform/text.h"
#include "sum_tools/frm_sdata.h"
#include "sum_tools/search_text.h"

namespace kz::sum_tools {

using forms::Event;

namespace {

using T = forms::ControlType;
constexpr int kWhite = 0xFFFFFF;

// The scratch list lives in frmMain. Both the end of a search and the window's close clear it.
forms::ListBox& scratchList() { return core::windowList("frmMain", "List2"); }

// The controls a search disables, in the order the search enables them again.
constexpr std::string_view kSearchControls[] = {"Option1(0)", "Option1(1)", "Option2(0)", "Option2(1)",
                                                "Command1",   "Command2",   "Command3",   "Command6"};

std::vector<forms::ControlDesign> windowControls() {
  std::vector<forms::ControlDesign> c;
  const auto add = [&c](T type, const char* name, int index, const char* container, int left, int top, int width,
                        int height, const char* caption = "", std::vector<forms::Setting> settings = {}) {
    c.emplace_back(type, name, index, container, left, top, width, height, caption, std::move(settings));
  };
  add(T::OptionButton, "Option1", 0, "", 240, 240, 1500, 300, "総数(&A)",
      {{"ToolTipText", "「総数決定画面」の「総数」のリストに関しての検索を行います"}});
  add(T::Label, "Label4", -1, "", 1800, 285, 3000, 240, "例(125) 例(1)");
  add(T::OptionButton, "Option1", 1, "", 240, 600, 2280, 300, "過去の出目データ(&B)",
      {{"ToolTipText", "「総数決定画面」の「過去の出目データ」に関する検索を行います"}});
  add(T::Label, "Label5", -1, "", 2580, 645, 4900, 240,
      "例(23) 例(23,05) 例(12,15,22,25,30,42) ※自動的にソートされます。");
  add(T::Label, "Label1", -1, "", 240, 1065, 960, 240, "検索文字：");
  // The search text box accepts at most 17 characters.
  add(T::TextBox, "Text1", -1, "", 1200, 1000, 2400, 330, "", {{"MaxLength", 17}});
  add(T::Label, "Label6", -1, "", 3720, 1065, 3600, 240, "(半角数字およびカンマを入力可能)");
  // Option2's positions are relative to the borderless Picture1 that contains them.
  add(T::PictureBox, "Picture1", -1, "", 240, 1440, 7080, 360, "", {{"BorderStyle", 0}});
  add(T::OptionButton, "Option2", 0, "Picture1", 0, 30, 3120, 300, "検索文字を含む場合(&C)");
  add(T::OptionButton, "Option2", 1, "Picture1", 3240, 30, 3600, 300, "検索文字と一致する場合(&D)");
  add(T::Label, "Label2", -1, "", 240, 2025, 960, 240, "検索回数：");
  add(T::Label, "Label3", -1, "", 1200, 1980, 1200, 300, "", {{"BackColor", kWhite}, {"Alignment", 2}});
  add(T::CommandButton, "Command6", -1, "", 240, 2700, 255, 255, "？",
      {{"FontBold", true}, {"FontName", "ＭＳ Ｐゴシック"}, {"FontSize", 9}, {"Style", 1}, {"BackColor", kWhite}});
  add(T::CommandButton, "Command4", -1, "", 720, 2620, 1080, 420, "中止(&I)");
  add(T::CommandButton, "Command3", -1, "", 1920, 2620, 1080, 420, "リセット(&H)");
  add(T::CommandButton, "Command5", -1, "", 3120, 2620, 1080, 420, "メモ(&G)",
      {{"ToolTipText", std::string(kMemoButtonToolTip)}});
  add(T::CommandButton, "Command2", -1, "", 4320, 2620, 1080, 420, "検索(&F)", {{"ToolTipText", "検索開始"}});
  add(T::CommandButton, "Command1", -1, "", 5520, 2620, 1080, 420, "閉じる(&E)",
      {{"ToolTipText", "「総数と過去の出目データの検索」を閉じます"}});
  return c;
}

void sayAndClose(std::string_view message) { closeWaitAndTell(message, forms::kInformation); }

}  // namespace

const forms::FormDesign& frmSearch::design() {
  static const forms::FormDesign d{"frmSearch",
                                   "Kazusora  総数と過去の出目データの検索",
                                   0,
                                   0,
                                   7632,
                                   3480,
                                   {{"BorderStyle", 1}, {"MaxButton", false}, {"MinButton", true}, {"StartUpPosition", 2}},
                                   windowControls()};
  return d;
}

void frmSearch::bind() {
  on(Event::Load, &frmSearch::Form_Load);
  on(Event::QueryUnload, &frmSearch::Form_QueryUnload);
  // A minimized search window minimizes the sum window. Any other state, including maximized, puts
  // the sum window back to Normal.
  on(Event::Resize, [this] {
    if (forms::Form* sum = loadedSumWindow())
      sum->setWindowState(windowState() == forms::WindowState::Minimized ? forms::WindowState::Minimized
                                                                          : forms::WindowState::Normal);
  });
  on(Command2, Event::Click, &frmSearch::prcSearch);
  // The click only sets the flag. A running search notices it at its next check, after a pump.
  on(Command4, Event::Click, [] { g.gStopProcessing = 1; });
  on(Command3, Event::Click, [this] {
    Text1->setText("");
    Label3->setCaption("");
  });
  on(Command1, Event::Click, [this] { unload(); });
  on(Option1, Event::Click, &frmSearch::Option1_Click);
  // gSearchExact becomes 0 when "contains" (Option2(0)) is chosen and 1 otherwise.
  on(Option2, Event::Click, [this] { g.gSearchExact = Option2(0)->value() ? 0 : 1; });
  // A rejected key is turned into 0 so that it is not typed, and a beep follows only when a
  // desktop service exists.
  on(Text1, Event::KeyPress, [](forms::EventArgs& e) {
    if (searchKeyAccepted(e.keyAscii)) return;
    e.keyAscii = 0;
    if (services().desktop) services().desktop->beep();
  });
  on(Text1, Event::Change, [this] {
    if (Text1->text().empty()) return;
    // A close during the pump changes mLife, so the handler stops without touching the closed
    // window's text box.
    const int life = mLife;
    forms::doEvents();
    if (life != mLife) return;
    if (!searchTextAllowed(Text1->text())) Text1->setText("");
  });
  on(Command5, Event::Click, [] { prcMemoButton(DrillDown::Kept); });
  on(Command6, Event::Click, [] { prcPageButton(helpPageUrl(), DrillDown::Kept); });
}

void frmSearch::Form_Load() {
  // Each load or close bumps mLife, which is how any handler waiting in a pump finds out that the
  // window has gone. A stored value of 0 selects the first option of each pair, and any other
  // value selects the second.
  ++mLife;
  if (forms::Form* sum = loadedSumWindow()) sum->setEnabled(false);
  Option1(g.gSearchTarget == 0 ? 0 : 1)->setValue(true);
  Option2(g.gSearchExact == 0 ? 0 : 1)->setValue(true);
  Command6->setToolTipText(helpButtonToolTip());
}

void frmSearch::Form_QueryUnload() {
  // Clearing gCommandBusy here lets the next search start even though prcSearch returns early
  // without resetting it after a close.
  ++mLife;
  g.gStopProcessing = 0;
  if (forms::Form* sum = loadedSumWindow()) sum->setEnabled(true);
  scratchList().clear();
  g.gCommandBusy = 0;
}

void frmSearch::Option1_Click() {
  // Choosing the numbers column only records the choice. Choosing the sum checks the current text
  // and leaves it unchanged even when it is refused, for example "1234" or "1,2".
  if (!Option1(0)->value()) {
    g.gSearchTarget = 1;
    return;
  }
  g.gSearchTarget = 0;
  const std::string t = Text1->text();
  if (text::len(t) > 3) {
    sayAndClose("総数は３文字以内のみ有効です。");
  } else if (t.find(',') != std::string::npos) {
    sayAndClose(messageOf(SearchRefusal::CommaInSum));
  }
}

void frmSearch::setSearchControlsEnabled(bool enabled) {
  // An id that control() does not resolve is skipped.
  for (std::string_view id : kSearchControls)
    if (forms::Control* c = control(id)) c->setEnabled(enabled);
}

void frmSearch::prcEnableSearchControls() { setSearchControlsEnabled(true); }

void frmSearch::endSearch() {
  prcEnableSearchControls();
  scratchList().clear();
}

void frmSearch::prcSearch() {
  // gCommandBusy keeps a second click from starting a nested search while the first one is still
  // pumping events.
  if (g.gCommandBusy == 1) return;
  g.gCommandBusy = 1;
  g.gStopProcessing = 0;
  const int life = mLife;
  forms::doEvents();
  if (life != mLife) return;
  searchSteps(life);
  if (life != mLife) return;
  g.gCommandBusy = 0;
}

void frmSearch::searchSteps(int life) {
  const auto closed = [this, life] { return life != mLife; };
  setSearchControlsEnabled(false);
  // The row count is read once, before any pumping, and the loop below uses that value.
  const int rows = g.gListedDrawCount;
  Text1->setText(text::trim(Text1->text()));
  Label3->setCaption("");
  // The numbers column is searched when Option1(0) is off, and an exact match is used when
  // Option2(0) is off. Both choices are saved for the next load.
  const bool numbers = !Option1(0)->value();
  const bool exact = !Option2(0)->value();
  g.gSearchTarget = numbers ? 1 : 0;
  g.gSearchExact = exact ? 1 : 0;

  const auto stoppedOrClosed = [closed] { return closed() || g.gStopProcessing == 1 || g.gQuitRequested == 1; };
  // After a close, QueryUnload has already reset the state, so the closure does nothing. Otherwise
  // it enables the controls again, empties the list and clears the stop flag so the next search
  // can run.
  const auto stopExit = [this, closed] {
    if (closed()) return;
    endSearch();
    g.gStopProcessing = 0;
  };
  const SearchTextCheck check = checkSearchText(Text1->text(), numbers, exact, {forms::doEvents, {}, stoppedOrClosed});
  if (closed()) return;
  // The rewritten text goes back into the box before the stop or refusal is handled, so it is
  // shown either way.
  if (check.rewritten) Text1->setText(check.text);
  if (check.end == SearchTextCheck::End::Stopped) return stopExit();
  if (check.end == SearchTextCheck::End::Refused) {
    if (check.refusal == SearchRefusal::Empty) Text1->setText("");
    sayAndClose(messageOf(check.refusal));
    // The message may pump events, so closed() is checked again before touching the window.
    if (!closed()) endSearch();
    return;
  }

  const std::string needle = text::rtrim(check.text);
  // List6 is searched for numbers and List1 for the sum, both in the sum window.
  const forms::ListBox& column = core::windowList(kSumWindow, numbers ? "List6" : "List1");
  int count = 0;
  for (int r = 0; r < rows; ++r) {
    forms::doEvents();
    if (rowMatches(column.list(r), needle, exact)) ++count;
    // The stop check comes after the match, so the row whose pump brought a stop is still counted.
    // Even so, the count is never shown once a stop has been seen.
    if (stoppedOrClosed()) break;
  }
  // A stop seen on the last row also discards the count and skips the completion message.
  if (stoppedOrClosed()) return stopExit();
  Label3->setCaption(num::str(static_cast<std::int64_t>(count)));
  sayAndClose(kSearchDone);
  if (!closed()) endSearch();
}

}  // namespace kz::sum_tools
