// The simple controls: labels, buttons, check and option boxes, frames, picture boxes,
// shapes, text boxes, spin buttons, the tab control, menus and the file dialog.
// List boxes and combo boxes are in list_box.h, the grid in grid.h.
//
// Setting a value from code fires the control's own event exactly as a user change does,
// synchronously, and only when the value really changes: CheckBox/OptionButton Click,
// TextBox Change, UpDown Change, TabControl Click. Handlers may re-enter (a Change handler
// that rewrites its own text runs again, nested, before the write returns).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "forms/control.h"
#include "forms/text_edit.h"

namespace kz::forms {

// With AutoSize the label has the size its caption needs in its font, measured by the front
// end (text_measure.h) whenever the caption, the font, the size or AutoSize itself changes;
// so code reads the width the user sees. The left and top edges stay where they are put; a
// size written by code gives way to the measure at once. With WordWrap as well, the width is
// the label's own and the height fits the wrapped lines. Turning AutoSize off keeps the size.
class Label : public Control {
 public:
  Label();
  bool autoSize() const { return autoSize_; }
  void setAutoSize(bool b);
  bool wordWrap() const { return wordWrap_; }
  void setWordWrap(bool b);

 protected:
  void textLayoutChanged() override { fit(); }

 private:
  void fit();
  bool autoSize_ = false;
  bool wordWrap_ = false;
  bool fitting_ = false;
};

// Style 1 (graphical) shows BackColor.
class CommandButton : public Control {
 public:
  CommandButton();
  bool isDefault() const { return default_; }
  void setDefault(bool b);
  bool isCancel() const { return cancel_; }
  void setCancel(bool b);
  // Runs Click as pressing the button does (the windows' "Value = True").
  void press();

 private:
  bool default_ = false;
  bool cancel_ = false;
};

// Value 0 unchecked, 1 checked, 2 grayed. Click fires when the value changes.
class CheckBox : public Control {
 public:
  CheckBox();
  int value() const { return value_; }
  void setValue(int v);

 private:
  int value_ = 0;
};

// Option buttons with the same container form one group: selecting one clears the others
// (without events for them). Click fires on the button that becomes selected.
class OptionButton : public Control {
 public:
  OptionButton();
  bool value() const { return value_; }
  void setValue(bool v);

 private:
  friend struct InputAccess;
  bool value_ = false;
};

class Frame : public Control {
 public:
  Frame();
};

class PictureBox : public Control {
 public:
  PictureBox();
};

// A drawn shape: Shape 0 rectangle, 1 square, 2 oval, 3 circle, 4 rounded rectangle,
// 5 rounded square. FillStyle 0 solid, 1 transparent. It receives no input.
class Shape : public Control {
 public:
  Shape();
  int shape() const { return shape_; }
  void setShape(int s);
  Color fillColor() const { return fillColor_; }
  void setFillColor(Color c);
  int fillStyle() const { return fillStyle_; }
  void setFillStyle(int s);
  Color borderColor() const { return borderColor_; }
  void setBorderColor(Color c);
  int borderWidth() const { return borderWidth_; }
  void setBorderWidth(int w);

 private:
  int shape_ = 0;
  Color fillColor_ = colors::kBlack;
  int fillStyle_ = 1;
  Color borderColor_ = colors::kWindowText;
  int borderWidth_ = 1;
};

// Text box. Setting Text from code ignores MaxLength and puts the caret at 0; typing (through
// the automation surface) runs KeyPress first, obeys MaxLength and Locked, then changes the text.
// A key or a paste beyond MaxLength is refused, or cut to the room left, with a beep. Text or
// SelText set by the box's own handlers while they take a user's edit (its Change) is the
// program's answer to that edit: it joins the edit's undo step. Set at any other time, it
// starts the undo history anew.
class TextBox : public Control {
 public:
  TextBox();
  const std::string& text() const { return edit_.text(); }
  void setText(std::string_view text);
  int selStart() const { return edit_.selStart(); }
  void setSelStart(int v);  // also sets SelLength to 0
  int selLength() const { return edit_.selLength(); }
  void setSelLength(int v);
  std::string selText() const { return edit_.selText(); }
  void setSelText(std::string_view text);  // replaces the selection; Change fires
  int maxLength() const { return maxLength_; }  // 0: no limit
  void setMaxLength(int n);
  bool multiLine() const { return multiLine_; }
  void setMultiLine(bool b);
  int scrollBars() const { return scrollBars_; }  // 0 none, 1 horizontal, 2 vertical, 3 both
  void setScrollBars(int s);
  bool locked() const { return locked_; }
  void setLocked(bool b);
  int imeMode() const { return imeMode_; }  // 4 hiragana, 8 half-width alphanumeric
  void setImeMode(int m);
  const TextEdit& edit() const { return edit_; }

 private:
  friend struct InputAccess;
  // A user's edit: `count` units from `start` replaced, the caret after the insert, kept in
  // the history as `kind`.
  void userReplace(int start, int count, std::string_view insert, EditKind kind);
  void userReplay(bool redo);  // an undo or redo
  void edited(bool changed);
  TextEdit edit_;
  int answering_ = 0;  // a user's edit is being taken: its handlers' text joins its undo step
  int maxLength_ = 0;
  bool multiLine_ = false;
  int scrollBars_ = 0;
  bool locked_ = false;
  int imeMode_ = 0;
};

// Spin button without a buddy. Value always lies between Min and Max; Min may be the larger,
// which turns the arrows round (up still goes towards Max).
//   - A value written inside the range is taken; Change fires when it differs from the old one.
//   - A value written outside the range is held as the nearer end, quietly: no Change, even
//     when the value moved. A window that shows a value the spinner cannot take (a weight of 0
//     beside a spinner from 1) keeps it in its label, since no handler rewrites the label.
//   - A Min or Max change that leaves the value outside moves it to the nearer end, quietly.
//   - An arrow step goes Increment towards Max (up) or Min (down); a step that would pass the
//     end stops at the end, or with Wrap goes to the other end; Change fires when it moved.
class UpDown : public Control {
 public:
  UpDown();
  int value() const { return value_; }
  void setValue(int v);
  int min() const { return min_; }
  void setMin(int v);
  int max() const { return max_; }
  void setMax(int v);
  int increment() const { return increment_; }
  void setIncrement(int v);
  bool wrap() const { return wrap_; }
  void setWrap(bool b);
  int orientation() const { return orientation_; }  // 0 vertical, 1 horizontal
  void setOrientation(int o);
  // What the arrows do: `steps` increments towards Max (negative: towards Min).
  void spin(int steps);

 private:
  void hold(int v);  // the nearest value in range, without Change
  int value_ = 0;
  int min_ = 0;
  int max_ = 10;
  int increment_ = 1;
  bool wrap_ = false;
  int orientation_ = 0;
};

// Tab control with pages 0..Tabs-1. Controls whose container is a page are shown only while
// that page is the current Tab. Click fires when the page changes (previousTab in EventArgs).
// In a design table the captions are the caption text split at "|".
class TabControl : public Control {
 public:
  TabControl();
  int tabs() const { return static_cast<int>(captions_.size()); }
  void setTabs(int n);
  int tab() const { return tab_; }
  void setTab(int t);
  std::string tabCaption(int t) const;
  void setTabCaption(int t, std::string_view caption);
  bool tabVisible(int t) const;
  void setTabVisible(int t, bool b);
  bool tabEnabled(int t) const;
  void setTabEnabled(int t, bool b);
  // The access key of a page's caption, upper-cased; 0 when none.
  char32_t tabAccessKey(int t) const;

 private:
  friend class Form;
  void setCaptionsFromDesign(std::string_view captions);
  std::vector<std::string> captions_;
  std::vector<char> visible_;
  std::vector<char> enabled_;
  int tab_ = 0;
};

// A menu item. Items nest through their container (the parent menu); a top-level menu with
// Visible false is a hidden menu used only as a pop-up (Form::popupMenu). Caption "-" is a
// separator.
class Menu : public Control {
 public:
  Menu();
  bool checked() const { return checked_; }
  void setChecked(bool b);
  bool isSeparator() const { return caption() == "-"; }
  // The items directly under this menu, in design order.
  std::vector<Menu*> items() const;
  // Runs Click as choosing the item does.
  void choose();

 private:
  bool checked_ = false;
};

// The common file dialog. showOpen/showSave block until the user decides (the front end
// shows it; headless runs take the answer from a queue) and return false when cancelled.
class FileDialog : public Control {
 public:
  FileDialog();
  const std::string& filter() const { return filter_; }
  void setFilter(std::string_view f);
  int filterIndex() const { return filterIndex_; }
  void setFilterIndex(int i);
  const std::string& fileName() const { return fileName_; }
  void setFileName(std::string_view f);
  const std::string& dialogTitle() const { return title_; }
  void setDialogTitle(std::string_view t);
  const std::string& initDir() const { return initDir_; }
  void setInitDir(std::string_view d);
  const std::string& defaultExt() const { return defaultExt_; }
  void setDefaultExt(std::string_view e);
  int flags() const { return flags_; }
  void setFlags(int f);
  bool cancelError() const { return cancelError_; }
  void setCancelError(bool b);
  bool showOpen();
  bool showSave();
  bool cancelled() const { return cancelled_; }  // the last show was cancelled

 private:
  bool show(bool save);
  std::string filter_, fileName_, title_, initDir_, defaultExt_;
  int filterIndex_ = 1;
  int flags_ = 0;
  bool cancelError_ = false;
  bool cancelled_ = false;
};

}  // namespace kz::forms
