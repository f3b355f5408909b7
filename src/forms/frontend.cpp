/*
 * Implements the headless front end, which answers message boxes, pop-up menus and file dialogs
 * from FIFO queues and appends one log record per request, answered or not. A queued box answer
 * that is not one of the box's buttons is still consumed but replaced by defaultAnswer. Property
 * changes are tallied per Prop value. clearLogs resets logs and counters but keeps the queues and
 * the loaded-form count.
 */
#include "forms/frontend.h"

#include "forms/form.h"
#include "forms/grid.h"
#include "forms/text_measure.h"

namespace kz::forms {

MsgResult defaultAnswer(int style) {
  // The low three bits select the button set, so style 36 (36 & 7 = 4) gets No, and style 3 gets
  // Cancel.
  switch (style & 7) {
    case 0: return MsgResult::Ok;
    case 4: return MsgResult::No;  // Yes/No
    default: return MsgResult::Cancel;
  }
}

bool answerFits(int style, MsgResult answer) {
  switch (style & 7) {
    case 0: return answer == MsgResult::Ok;
    case 1: return answer == MsgResult::Ok || answer == MsgResult::Cancel;
    case 3: return answer == MsgResult::Yes || answer == MsgResult::No || answer == MsgResult::Cancel;
    case 4: return answer == MsgResult::Yes || answer == MsgResult::No;
    // Button sets 2 and 5 to 7 accept only Cancel.
    default: return answer == MsgResult::Cancel;
  }
}

TextSize FrontEnd::measureText(std::string_view text, const Font& font, int wrapWidth) {
  return estimateTextSize(text, font, wrapWidth);
}

GridRoom FrontEnd::gridRoom(const Grid& grid) { return estimatedGridRoom(grid); }

void HeadlessFrontEnd::queueAnswer(MsgResult answer, int count) {
  // A count of zero or less queues nothing.
  for (int i = 0; i < count; ++i) answers_.push_back(answer);
}

void HeadlessFrontEnd::queueMenuPick(std::string item) { picks_.push_back(std::move(item)); }

void HeadlessFrontEnd::queueFileDialog(std::optional<std::string> path) { files_.push_back(std::move(path)); }

MsgResult HeadlessFrontEnd::messageBox(std::string_view text, int style, std::string_view title) {
  MessageBoxRecord record;
  record.style = style;
  record.text = text;
  record.title = title;
  if (!answers_.empty()) {
    record.answer = answers_.front();
    answers_.pop_front();
    record.answered = true;
    record.fits = answerFits(style, record.answer);
    if (!record.fits) record.answer = defaultAnswer(style);
  } else {
    record.answer = defaultAnswer(style);
  }
  boxes_.push_back(record);
  return record.answer;
}

namespace {

// The visible, non-separator items under a menu, depth first (items of visible sub-menus too).
void collectItems(const Menu& menu, std::vector<Menu*>* out) {
  for (Menu* item : menu.items()) {
    if (!item->visible() || item->isSeparator()) continue;
    // An item with sub-items is descended into and never listed itself.
    const auto sub = item->items();
    if (sub.empty())
      out->push_back(item);
    else
      collectItems(*item, out);
  }
}

}  // namespace

Menu* HeadlessFrontEnd::popupMenu(Form& form, Menu& menu, int /*flags*/) {
  PopupRecord record;
  record.form = form.name();
  record.menu = menu.id();
  std::vector<Menu*> items;
  collectItems(menu, &items);
  for (const Menu* item : items) record.items.push_back(item->id());
  Menu* chosen = nullptr;
  if (!picks_.empty()) {
    record.request = picks_.front();
    picks_.pop_front();
    for (Menu* item : items) {
      // The first item whose id, raw caption or caption as given by captionText equals the request
      // ends the search.
      if (item->id() == record.request || item->caption() == record.request ||
          captionText(item->caption()) == record.request) {
        // A disabled match picks nothing, yet its pick is still consumed and `picked` stays empty.
        if (item->enabled()) chosen = item;
        break;
      }
    }
  }
  if (chosen) record.picked = chosen->id();
  popups_.push_back(std::move(record));
  return chosen;
}

std::optional<std::string> HeadlessFrontEnd::fileDialog(FileDialog& dialog, FileDialogKind kind) {
  FileDialogRecord record;
  record.kind = kind;
  record.filter = dialog.filter();
  if (!files_.empty()) {
    record.answered = true;
    // A queued nullopt is an answered Cancel; an empty queue leaves the dialog unanswered with no
    // result.
    record.result = files_.front();
    files_.pop_front();
  }
  dialogs_.push_back(record);
  return record.result;
}

void HeadlessFrontEnd::pump() {
  ++pumps_;
  // The pump is counted even when the hook is skipped.
  if (!pumpHook_ || inHook_) return;  // a pump inside the hook does not run it again
  struct Guard {
    bool& flag;
    ~Guard() { flag = false; }
  } guard{inHook_ = true};
  pumpHook_();
}

void HeadlessFrontEnd::formLoaded(Form&) { ++formsLoaded_; }

void HeadlessFrontEnd::bringToFront(Form& form) { requests_.push_back("front:" + form.name()); }

void HeadlessFrontEnd::startDrag(Form& form) { requests_.push_back("drag:" + form.name()); }

void HeadlessFrontEnd::formChanged(Form&, Prop prop) { count(prop); }

void HeadlessFrontEnd::controlChanged(Control&, Prop prop) { count(prop); }

void HeadlessFrontEnd::count(Prop prop) {
  const auto i = static_cast<std::size_t>(prop);
  // Grows on demand, indexed by the enum's value: a first change to Prop 5 makes six counters.
  if (changes_.size() <= i) changes_.resize(i + 1, 0);
  ++changes_[i];
}

std::uint64_t HeadlessFrontEnd::changeCount(Prop prop) const {
  const auto i = static_cast<std::size_t>(prop);
  // A Prop never reported counts 0.
  return i < changes_.size() ? changes_[i] : 0;
}

void HeadlessFrontEnd::clearLogs() {
  boxes_.clear();
  popups_.clear();
  dialogs_.clear();
  changes_.clear();
  requests_.clear();
  pumps_ = 0;
}

}  // namespace kz::forms
