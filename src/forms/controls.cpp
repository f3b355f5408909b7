/*
 * Implements the concrete control types on top of the base's change-then-notify pattern, with some
 * setters also firing events. Labels re-measure their caption and resize through move(). Option
 * buttons keep one selected per container. Text boxes route user edits and program writes
 * differently through their edit buffer, using the answering_ flag. Up-downs hold their value
 * inside a range whose ends may be given in either order. Tab controls keep per-page vectors, and
 * file dialogs hand off to the front end.
 */
#include "forms/controls.h"

#include <algorithm>

#include "forms/form.h"
#include "forms/frontend.h"
#include "forms/runtime_state.h"
#include "forms/text_measure.h"
#include "platform/text.h"

namespace kz::forms {

// --- Label, CommandButton, CheckBox, OptionButton, Frame, PictureBox -----------------------------

Label::Label() : Control(ControlType::Label) {}

void Label::setAutoSize(bool b) {
  if (!change(autoSize_, b)) return;
  // Changes to AutoSize and WordWrap are reported as a Style change, then the label refits.
  notify(Prop::Style);
  fit();
}

void Label::setWordWrap(bool b) {
  if (!change(wordWrap_, b)) return;
  notify(Prop::Style);
  fit();
}

void Label::fit() {
  if (!autoSize_ || !live() || fitting_) return;
  fitting_ = true;  // the move below reports its size change back here
  // With word wrap, the current width is kept as the wrap limit and only the height comes from
  // measuring. Without it, the measure uses 0 as the limit and both sizes come from the text.
  const TextSize need = measureText(captionText(caption()), font(), wordWrap_ ? width() : 0);
  move(left(), top(), wordWrap_ ? width() : need.width, need.height);
  fitting_ = false;
}

CommandButton::CommandButton() : Control(ControlType::CommandButton) {}

void CommandButton::setDefault(bool b) { change(default_, b); }
void CommandButton::setCancel(bool b) { change(cancel_, b); }

void CommandButton::press() {
  if (live()) fire(Event::Click);
}

CheckBox::CheckBox() : Control(ControlType::CheckBox) {}

void CheckBox::setValue(int v) {
  // Values outside 0..2 are ignored. A program write that changes the value fires Click, just as a
  // user click does.
  if (v < 0 || v > 2) return;
  if (!change(value_, v)) return;
  notify(Prop::Value);
  fire(Event::Click);
}

OptionButton::OptionButton() : Control(ControlType::OptionButton) {}

void OptionButton::setValue(bool v) {
  if (!change(value_, v)) return;
  if (v) {
    // One selected button per container: the others are cleared quietly.
    for (Control* c : form()->controls()) {
      if (c == this || c->type() != ControlType::OptionButton || c->container() != container()) continue;
      auto* other = static_cast<OptionButton*>(c);
      if (other->value_) {
        // Other buttons are cleared by direct field writes: each is notified but fires no Click.
        other->value_ = false;
        other->notify(Prop::Value);
      }
    }
  }
  notify(Prop::Value);
  // Clearing a button fires no Click and selects no other button.
  if (v) fire(Event::Click);
}

Frame::Frame() : Control(ControlType::Frame) { initBorder(1); }
PictureBox::PictureBox() : Control(ControlType::PictureBox) { initBorder(1); }

// --- Shape ---------------------------------------------------------------------------------------

Shape::Shape() : Control(ControlType::Shape) {
  initLook(colors::kWindowBackground, colors::kWindowText, 0);
  initBorder(1);  // a solid outline
}

void Shape::setShape(int s) {
  if (change(shape_, s)) notify(Prop::ShapeLook);
}
void Shape::setFillColor(Color c) {
  if (change(fillColor_, c)) notify(Prop::ShapeLook);
}
void Shape::setFillStyle(int s) {
  if (change(fillStyle_, s)) notify(Prop::ShapeLook);
}
void Shape::setBorderColor(Color c) {
  if (change(borderColor_, c)) notify(Prop::ShapeLook);
}
void Shape::setBorderWidth(int w) {
  if (change(borderWidth_, w)) notify(Prop::ShapeLook);
}

// --- TextBox ---------------------------------------------------------------------------------------------

TextBox::TextBox() : Control(ControlType::TextBox) {
  initLook(colors::kWindowBackground, colors::kWindowText);
  initBorder(1);
}

void TextBox::setText(std::string_view text) {
  // A write made while answering_ is set goes through answerText. Any other write replaces the
  // text with the selection at start 0, length 0. Text and Selection are both notified before
  // Change fires.
  if (!live() || edit_.text() == text) return;
  if (answering_)
    edit_.answerText(text);
  else
    edit_.assign(std::string(text), 0, 0);
  notify(Prop::Text);
  notify(Prop::Selection);
  fire(Event::Change);
}

void TextBox::userReplace(int start, int count, std::string_view insert, EditKind kind) {
  if (!live()) return;
  // edited() runs, and fires Change, while this object is in scope.
  const Answering answering(answering_, edit_.history());
  edited(edit_.edit(start, count, insert, kind, multiLine_));
}

void TextBox::userReplay(bool redo) {
  if (!live()) return;
  const Answering answering(answering_, edit_.history());
  edited(edit_.replay(redo));
}

void TextBox::edited(bool changed) {
  // The selection is reported even when the text did not change, since the caret may have moved.
  // Text and Change follow only on a real change.
  notify(Prop::Selection);
  if (!changed) return;
  notify(Prop::Text);
  fire(Event::Change);
}

void TextBox::setSelStart(int v) {
  if (!live()) return;
  // Setting SelStart collapses the selection to length 0; SelLength keeps the current start.
  edit_.select(v, 0);
  notify(Prop::Selection);
}

void TextBox::setSelLength(int v) {
  if (!live()) return;
  edit_.select(edit_.selStart(), v);
  notify(Prop::Selection);
}

void TextBox::setSelText(std::string_view text) {
  if (!live()) return;
  // Text the program sets: the history starts again, as after Text, but for an answer to the
  // user's edit.
  bool changed = false;
  if (answering_) {
    changed = edit_.answerReplace(edit_.selStart(), edit_.selLength(), text);
  } else {
    changed = edit_.replace(edit_.selStart(), edit_.selLength(), text);
    // A program replacement clears the undo history; the answer path leaves the history to
    // answerReplace.
    if (changed) edit_.history().clear();
  }
  edited(changed);
}

void TextBox::setMaxLength(int n) {
  // A negative MaxLength is stored as 0.
  if (change(maxLength_, std::max(n, 0))) notify(Prop::Editing);
}
void TextBox::setMultiLine(bool b) {
  if (change(multiLine_, b)) notify(Prop::Editing);
}
void TextBox::setScrollBars(int s) {
  if (change(scrollBars_, s)) notify(Prop::Editing);
}
void TextBox::setLocked(bool b) {
  if (change(locked_, b)) notify(Prop::Editing);
}
void TextBox::setImeMode(int m) {
  if (change(imeMode_, m)) notify(Prop::Editing);
}

// --- UpDown -----------------------------------------------------------------------------------------

UpDown::UpDown() : Control(ControlType::UpDown) {}

void UpDown::setValue(int v) {
  // Min and max may be given in either order. An out-of-range value is clamped by hold(), which
  // fires no Change. Example: min 10, max 0, setValue(15) → 10.
  if (v < std::min(min_, max_) || v > std::max(min_, max_)) return hold(v);
  if (!change(value_, v)) return;
  notify(Prop::Value);
  fire(Event::Change);
}

void UpDown::hold(int v) {
  if (change(value_, std::clamp(v, std::min(min_, max_), std::max(min_, max_)))) notify(Prop::Value);
}

void UpDown::setMin(int v) {
  if (!change(min_, v)) return;
  notify(Prop::SpinRange);
  // After the range changes, the current value is pulled back inside it.
  hold(value_);
}

void UpDown::setMax(int v) {
  if (!change(max_, v)) return;
  notify(Prop::SpinRange);
  hold(value_);
}

void UpDown::setIncrement(int v) {
  if (change(increment_, std::max(v, 1))) notify(Prop::SpinRange);
}
void UpDown::setWrap(bool b) {
  if (change(wrap_, b)) notify(Prop::SpinRange);
}
void UpDown::setOrientation(int o) {
  if (change(orientation_, o)) notify(Prop::SpinRange);
}

void UpDown::spin(int steps) {
  if (!live() || steps == 0) return;
  // long long keeps value + increment × steps from overflowing int. When max is below min,
  // spinning moves the value downward.
  const long long lo = std::min(min_, max_), hi = std::max(min_, max_);
  const long long dir = max_ >= min_ ? 1 : -1;
  long long target = value_ + dir * increment_ * steps;
  // Wrapping jumps to the opposite end rather than carrying the remainder. Example: 0..10,
  // increment 3, value 9, spin(1) → 12, which becomes 0 with wrap and 10 without.
  if (target > hi) target = wrap_ ? lo : hi;
  if (target < lo) target = wrap_ ? hi : lo;
  setValue(static_cast<int>(target));
}

// --- TabControl -----------------------------------------------------------------------------------

TabControl::TabControl() : Control(ControlType::TabControl) { setCaptionsFromDesign("Tab 0|Tab 1|Tab 2"); }

// Splits on '|': an empty string gives one empty caption, and "a||b" gives three pages with an
// empty middle. Every page becomes visible and enabled, and the current tab is clamped. Neither a
// live check nor a notification is made.
void TabControl::setCaptionsFromDesign(std::string_view captions) {
  captions_.clear();
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = captions.find('|', start);
    captions_.emplace_back(captions.substr(start, bar == std::string_view::npos ? bar : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  visible_.assign(captions_.size(), 1);
  enabled_.assign(captions_.size(), 1);
  tab_ = std::clamp(tab_, 0, tabs() - 1);
}

void TabControl::setTabs(int n) {
  if (!live() || n < 1 || n == tabs()) return;
  // New pages get captions "Tab n"; shrinking drops trailing pages. Pages that remain keep their
  // flags, and new pages start visible and enabled.
  for (int t = tabs(); t < n; ++t) captions_.push_back("Tab " + std::to_string(t));
  captions_.resize(n);
  visible_.resize(n, 1);
  enabled_.resize(n, 1);
  notify(Prop::Tabs);
  // Tabs is notified first. If the current page was removed, the last page is selected, which
  // fires Click.
  if (tab_ >= n) setTab(n - 1);
}

void TabControl::setTab(int t) {
  if (!live() || t < 0 || t >= tabs() || t == tab_) return;
  EventArgs args;
  // The old tab is recorded before the switch, and Click fires after the change has been notified.
  args.previousTab = tab_;
  tab_ = t;
  notify(Prop::Tab);
  fire(Event::Click, args);
}

std::string TabControl::tabCaption(int t) const { return t >= 0 && t < tabs() ? captions_[t] : std::string(); }

void TabControl::setTabCaption(int t, std::string_view caption) {
  if (t < 0 || t >= tabs()) return;
  if (change(captions_[t], caption)) notify(Prop::Tabs);
}

bool TabControl::tabVisible(int t) const { return t >= 0 && t < tabs() && visible_[t]; }

void TabControl::setTabVisible(int t, bool b) {
  if (t < 0 || t >= tabs()) return;
  // The flags are stored as char, so the cast makes change() compare like with like.
  if (change(visible_[t], static_cast<char>(b))) notify(Prop::Tabs);
}

bool TabControl::tabEnabled(int t) const { return t >= 0 && t < tabs() && enabled_[t]; }

void TabControl::setTabEnabled(int t, bool b) {
  if (t < 0 || t >= tabs()) return;
  if (change(enabled_[t], static_cast<char>(b))) notify(Prop::Tabs);
}

char32_t TabControl::tabAccessKey(int t) const { return accessKeyOf(tabCaption(t)); }

// --- Menu -----------------------------------------------------------------------------------------

Menu::Menu() : Control(ControlType::Menu) {}

void Menu::setChecked(bool b) {
  if (change(checked_, b)) notify(Prop::Checked);
}

std::vector<Menu*> Menu::items() const {
  std::vector<Menu*> out;
  if (!live()) return out;
  for (Control* c : form()->controls())
    if (c->type() == ControlType::Menu && c->container() == this) out.push_back(static_cast<Menu*>(c));
  return out;
}

void Menu::choose() {
  if (live()) fire(Event::Click);
}

// --- FileDialog -------------------------------------------------------------------------------------

FileDialog::FileDialog() : Control(ControlType::FileDialog) {}

void FileDialog::setFilter(std::string_view f) { change(filter_, f); }
void FileDialog::setFilterIndex(int i) { change(filterIndex_, i); }
void FileDialog::setFileName(std::string_view f) { change(fileName_, f); }
void FileDialog::setDialogTitle(std::string_view t) { change(title_, t); }
void FileDialog::setInitDir(std::string_view d) { change(initDir_, d); }
void FileDialog::setDefaultExt(std::string_view e) { change(defaultExt_, e); }
void FileDialog::setFlags(int f) { change(flags_, f); }
void FileDialog::setCancelError(bool b) { change(cancelError_, b); }

bool FileDialog::showOpen() { return show(false); }
bool FileDialog::showSave() { return show(true); }

bool FileDialog::show(bool save) {
  // cancelled_ is set before every early return, so a refused or failed show reads as cancelled.
  cancelled_ = true;
  FrontEnd* fe = detail::state().frontEnd;
  if (!live() || programEnding() || !fe) return false;
  detail::DispatchScope scope;
  auto chosen = fe->fileDialog(*this, save ? FileDialogKind::Save : FileDialogKind::Open);
  // The form may be unloaded while the dialog is open, so liveness is checked again. The file name
  // is stored directly, with no notification.
  if (!chosen || !live()) return false;
  cancelled_ = false;
  fileName_ = *chosen;
  return true;
}

}  // namespace kz::forms
