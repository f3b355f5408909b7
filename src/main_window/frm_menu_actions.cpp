// The three items of the search pop-up menu. They act on the window that showed the menu (the
// sum window while it is shown, else the count window), reading its lists and labels by name
// through the source tables (frm_menu_sources.h):
//   "「詳細」フォーム(&Z)": the source's value as a details request, the details window opened,
//     and closed again with one message when no draw matches;
//   "上を検索(&U)" / "下を検索(&D)": the list's selection moved to the nearest row above or below
//     with the same key; upwards past the first row onto the column's next-draw label.
// A control that is not there is skipped: each step checks, none throws.
#include "core/messages.h"
#include "core/small_files.h"
#include "core/state.h"
#include "forms/runtime.h"
#include "main_window/frm_menu.h"
#include "main_window/frm_menu_sources.h"
#include "shared_windows/frm_wait.h"

namespace kz::main_window {

namespace {

constexpr std::string_view kDetailsWindow = "frmJkn";
constexpr std::string_view kCountWindow = "frmKosu";
constexpr const char* kMoonAgeQuestion = "月齢の完全一致で絞り込みますか？";
constexpr const char* kNoDataMessage = "目的のデータが見つかりません。";
constexpr const char* kNoSelectionMessage = "リストが選択されていません。";
constexpr const char* kNotFoundMessage = "検索文字は見つかりませんでした。";
constexpr forms::Color kMarkedBack = 0xFF8080;
constexpr forms::Color kMarkedText = 0xFFFFFF;
constexpr forms::Color kUnmarkedBack = 0xFFFFFF;

template <class T>
T* controlOf(const MenuWindow& w, std::string_view id) {
  forms::Form* f = forms::findLoadedForm(w.form);
  return f && !id.empty() ? dynamic_cast<T*>(f->control(id)) : nullptr;
}

// The source's text: its list's selected item, or its label's caption.
std::string sourceText(const MenuWindow& w, const PopupSource& s) {
  if (s.role == SourceRole::List) {
    const auto* list = controlOf<forms::ListBox>(w, s.control);
    return list ? list->list(list->listIndex()) : std::string();
  }
  const auto* label = controlOf<forms::Label>(w, s.control);
  return label ? label->caption() : std::string();
}

void setLabelColours(forms::Label* label, forms::Color back, forms::Color text) {
  if (!label) return;
  label->setBackColor(back);
  label->setForeColor(text);
}

void notFound() {
  shared_windows::closeWaitWindow();
  tell(kNotFoundMessage, forms::kInformation);
}

// The row of a list-source search; false, after its message, when the list has none selected.
bool selectedRow(forms::ListBox* list, int& row) {
  row = list ? list->listIndex() : -1;
  if (row >= 0) return true;
  shared_windows::closeWaitWindow();
  tell(kNoSelectionMessage, forms::kInformation);
  return false;
}

}  // namespace

void frmMenu::mnuJkn_Click() {
  g.gDetailsCloseRequest = 0;
  const MenuWindow& w = menuWindow(g.gSumWindowState == 1);
  const PopupSource* s = popupSource(w, g.gPopupSource);
  if (!s) return;
  // The count window opens the details window only for a column with more than one row.
  if (w.countWindow && *s->columnList) {
    const auto* column = controlOf<forms::ListBox>(w, s->columnList);
    if (!column || column->list(1).empty()) return;
  }
  if (s->value == SourceValue::Trimmed || s->value == SourceValue::LastChar)
    g.gDetailsConditionValue = sourceValue(s->value, sourceText(w, *s));
  if (s->value != SourceValue::Nothing) {
    g.gDetailsContextKind = s->contextKind;
    g.gDetailsValueKind = s->valueKind;
  }
  if (s->moonAgeQuestion) {
    switch (ask(kMoonAgeQuestion)) {
      case forms::MsgResult::Yes:
        g.gMoonAgeExactMatch = 1;
        break;
      case forms::MsgResult::No:
        g.gMoonAgeExactMatch = 0;
        break;
      default:
        return;
    }
  }
  prcShowFormAndWait(kDetailsWindow);

  // Row 0 is the header; with no matching draw row 1 is the empty grey end row.
  if (forms::Form* details = forms::findLoadedForm(kDetailsWindow)) {
    auto* grid = dynamic_cast<forms::Grid*>(details->control("MSFlexGrid2"));
    if (grid && grid->rows() < 5) {
      grid->setRow(1);
      grid->setCol(0);
      if (grid->text().empty()) g.gDetailsCloseRequest = 1;
    }
  }
  if (g.gDetailsCloseRequest != 1) return;
  g.gDetailsCloseRequest = 0;
  forms::unloadIfLoaded(kDetailsWindow);
  if (w.countWindow) {
    if (forms::Form* count = forms::findLoadedForm(kCountWindow))
      count->setVisible(true);
    else
      prcShowFormAndWait(kCountWindow);
    g.gCountWindowState = 1;
  }
  tell(kNoDataMessage, forms::kInformation);
}

void frmMenu::mnuUp_Click() {
  const MenuWindow& w = menuWindow(g.gSumWindowState == 1);
  const PopupSource* s = popupSource(w, g.gPopupSource);
  if (!s || s->role != SourceRole::List) return;
  auto* list = controlOf<forms::ListBox>(w, s->columnList);
  int row = -1;
  if (!selectedRow(list, row)) return;
  const std::string key = searchKey(s->key, list->list(row));
  for (int r = row - 1; r >= 0; --r) {
    forms::doEvents();
    list = controlOf<forms::ListBox>(w, s->columnList);
    if (!list) break;
    if (searchKey(s->key, list->list(r)) == key) {
      list->setListIndex(r);
      return;
    }
    if (g.gQuitRequested == 1) break;
  }
  // Past the first row: the next-draw row above the table.
  if (auto* label = controlOf<forms::Label>(w, s->nextDrawLabel); label && searchKey(s->key, label->caption()) == key) {
    for (const char* id : w.deselectOrder)
      if (auto* column = controlOf<forms::ListBox>(w, id)) column->setListIndex(-1);
    setLabelColours(label, kMarkedBack, kMarkedText);
    return;
  }
  notFound();
}

void frmMenu::mnuDown_Click() {
  const MenuWindow& w = menuWindow(g.gSumWindowState == 1);
  const PopupSource* s = popupSource(w, g.gPopupSource);
  if (!s || (s->role != SourceRole::List && s->role != SourceRole::NextDrawLabel)) return;
  const bool fromLabel = s->role == SourceRole::NextDrawLabel;
  auto* list = controlOf<forms::ListBox>(w, s->columnList);
  std::string key;
  int start = 0;
  if (fromLabel) {
    const auto* label = controlOf<forms::Label>(w, s->control);
    key = searchKey(s->key, label ? label->caption() : std::string());
  } else {
    int row = -1;
    if (!selectedRow(list, row)) return;
    key = searchKey(s->key, list->list(row));
    start = row + 1;
  }
  const auto* counted = controlOf<forms::ListBox>(w, w.rowCountList);
  const int rows = counted ? counted->listCount() : 0;
  for (int r = start; r < rows; ++r) {
    forms::doEvents();
    list = controlOf<forms::ListBox>(w, s->columnList);
    if (!list) break;
    if (searchKey(s->key, list->list(r)) != key) continue;
    list->setListIndex(r);
    if (fromLabel) setLabelColours(controlOf<forms::Label>(w, s->control), kUnmarkedBack, forms::colors::kWindowText);
    return;
  }
  notFound();
}

}  // namespace kz::main_window
