// The one interface through which a front end attaches to the forms model, and the headless
// front end that tests and the scenario runner use.
//
// Model -> front end: the front end learns of every loaded form (with all its controls), of
// every property change (which control, which property), and of every unload. List items
// and grid cells are reported lazily: the first change after a sync sends one Items/Cells
// notification; the front end mirrors when it likes (for instance only for lists it shows)
// and calls Control::contentSynced() when it has. A control's contentRevision() tells whether
// anything changed since.
//
// Requests that block: message boxes, pop-up menus and file dialogs are shown by the front end
// and return the user's answer. pump() processes pending input once (doEvents).
//
// Front end -> model: user input goes through the automation surface (automation.h), which
// fires the events a real window system would, in its order.
//
// Every call happens on the one UI thread.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/runtime.h"
#include "forms/types.h"

namespace kz::forms {

class Form;
class Control;
class Menu;
class FileDialog;
class Grid;
struct GridRoom;

enum class FileDialogKind { Open, Save };

// A text box's selection by its ends, in the model's units: the caret moves, the anchor stays.
struct TextSelection {
  int anchor = 0;
  int caret = 0;
  bool operator==(const TextSelection&) const = default;
};

// A text that its control does not show whole: `control` is the control's id ("Label3",
// "Option5(0)"), `where` the list row, grid cell or tab ("row 3", "cell(2,4)", "tab 1"), empty
// for the control's own caption or text.
struct CutText {
  std::string control;
  std::string where;
  std::string text;
};

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  // The form has been loaded: it and all its controls exist (the form is still hidden). Read
  // Form::controls() for type, name, index, container, geometry and every visual property.
  virtual void formLoaded(Form& form) { (void)form; }
  // The form's Load handler has returned (or thrown); the form may have been unloaded by it.
  virtual void formLoadEnded(Form& form) { (void)form; }
  // The form is being unloaded; its controls are still readable during this call only.
  virtual void formUnloading(Form& form) { (void)form; }
  // The form's QueryUnload and Unload handlers have returned (or thrown), whether the form was
  // unloaded or stays loaded.
  virtual void formUnloadEnded(Form& form) { (void)form; }
  virtual void formChanged(Form& form, Prop prop) { (void)form, (void)prop; }
  virtual void controlChanged(Control& control, Prop prop) { (void)control, (void)prop; }
  virtual void bringToFront(Form& form) { (void)form; }
  virtual void startDrag(Form& form) { (void)form; }

  // A message box with the application's name as title; blocks until answered.
  virtual MsgResult messageBox(std::string_view text, int style, std::string_view title) = 0;
  // A pop-up menu at the pointer; blocks until the user picks an item (returned) or dismisses
  // the menu (nullptr). The runtime runs the item's Click.
  virtual Menu* popupMenu(Form& form, Menu& menu, int flags) = 0;
  // A file dialog; blocks; nullopt when cancelled.
  virtual std::optional<std::string> fileDialog(FileDialog& dialog, FileDialogKind kind) = 0;
  // The room `text` needs on a label in `font`, in twips (see text_measure.h): lines end at
  // line feeds and, when wrapWidth > 0, wrap at that width. The default is the runtime's
  // deterministic estimate; a front end that draws measures with its own fonts.
  virtual TextSize measureText(std::string_view text, const Font& font, int wrapWidth);
  // Every visible control of a shown form whose caption or text, as drawn (with its wrap), does
  // not fit its content rectangle, and every visible list item or grid cell its column cuts.
  // The default judges with the model's own measure (measureText) and the margins of
  // whole_check.h; a front end that draws judges what it draws.
  virtual std::vector<CutText> cutTexts(Form& form);
  // The room the grid's scrolling cells have on screen (grid.h). The default is the runtime's
  // estimate (estimatedGridRoom); a front end that draws answers with what it draws.
  virtual GridRoom gridRoom(const Grid& grid);
  // A caret key (an arrow, Home, End, Page Up or Page Down, with Shift or Ctrl or neither) in a
  // text or combo box that its KeyDown left alone: a front end that draws the box moves the
  // caret of its editor as the desktop's boxes do, with their layout (wrapped lines, the
  // column kept over short lines, a page as shown), and answers where the selection stands
  // now. nullopt: the model moves the caret by its own lines (the default).
  virtual std::optional<TextSelection> caretKey(Control& box, int keyCode, int shift) {
    (void)box, (void)keyCode, (void)shift;
    return std::nullopt;
  }
  // Processes pending input once and returns.
  virtual void pump() {}
  // endProgram() was called: leave the event loop once control returns to it.
  virtual void programEnding() {}
  // The height of the screen windows are placed on, in twips (768 pixels by default).
  virtual int screenHeight() const { return 768 * kTwipsPerPixel; }
  // Where a shown form's window stands on screen and its outer size, in twips; nullopt when
  // the front end draws no window for it (headless: the model's own values are the truth).
  virtual std::optional<WindowRect> windowRect(const Form& form) const {
    (void)form;
    return std::nullopt;
  }
};

// Headless front end: answers message boxes, menus and file dialogs from queues and logs all
// of them. A box with no queued answer is logged as unanswered and gets Cancel (styles with a
// Cancel button), No (Yes/No) or OK; a menu with no queued pick picks nothing; a file dialog
// with no queued answer is cancelled.
class HeadlessFrontEnd : public FrontEnd {
 public:
  struct MessageBoxRecord {
    int style = 0;
    std::string text;
    std::string title;
    MsgResult answer = MsgResult::Ok;
    bool answered = false;  // an answer came from the queue
    bool fits = true;       // the queued answer is one of the box's buttons (else it got the default)
  };
  struct PopupRecord {
    std::string form;                // the form that showed it
    std::string menu;                // the menu's control id
    std::vector<std::string> items;  // ids of the visible items
    std::string picked;              // id of the picked item, "" for none
    std::string request;             // the queued pick, "" when none was queued
  };
  struct FileDialogRecord {
    FileDialogKind kind = FileDialogKind::Open;
    std::string filter;
    std::optional<std::string> result;
    bool answered = false;  // an answer (a path or Cancel) came from the queue
  };

  // --- message boxes ---
  void queueAnswer(MsgResult answer, int count = 1);
  std::size_t pendingAnswers() const { return answers_.size(); }
  const std::vector<MessageBoxRecord>& messageBoxes() const { return boxes_; }
  // --- pop-up menus: an item id ("mnuRef"), or its caption with or without the "&" ---
  void queueMenuPick(std::string item);
  std::size_t pendingMenuPicks() const { return picks_.size(); }
  const std::vector<PopupRecord>& popups() const { return popups_; }
  // --- file dialogs: a path, or nullopt for Cancel ---
  void queueFileDialog(std::optional<std::string> path);
  const std::vector<FileDialogRecord>& fileDialogs() const { return dialogs_; }
  // --- pump ---
  std::uint64_t pumpCount() const { return pumps_; }
  // Runs inside every pump, as pending input would (e.g. a click on a cancel button).
  void setPumpHook(std::function<void()> hook) { pumpHook_ = std::move(hook); }
  // --- what the model reported ---
  std::uint64_t changeCount(Prop prop) const;
  std::uint64_t formsLoadedCount() const { return formsLoaded_; }
  // Window requests, in order: "front:frmKosu", "drag:frmWait".
  const std::vector<std::string>& windowRequests() const { return requests_; }
  bool endingSeen() const { return ending_; }
  void clearLogs();

  MsgResult messageBox(std::string_view text, int style, std::string_view title) override;
  Menu* popupMenu(Form& form, Menu& menu, int flags) override;
  std::optional<std::string> fileDialog(FileDialog& dialog, FileDialogKind kind) override;
  void pump() override;
  void formLoaded(Form& form) override;
  void formChanged(Form& form, Prop prop) override;
  void controlChanged(Control& control, Prop prop) override;
  void programEnding() override { ending_ = true; }
  void bringToFront(Form& form) override;
  void startDrag(Form& form) override;

 private:
  std::deque<MsgResult> answers_;
  std::vector<MessageBoxRecord> boxes_;
  std::deque<std::string> picks_;
  std::vector<PopupRecord> popups_;
  std::deque<std::optional<std::string>> files_;
  std::vector<FileDialogRecord> dialogs_;
  std::uint64_t pumps_ = 0;
  std::function<void()> pumpHook_;
  std::vector<std::uint64_t> changes_;
  std::uint64_t formsLoaded_ = 0;
  std::vector<std::string> requests_;
  bool ending_ = false;
  bool inHook_ = false;
  void count(Prop prop);
};

// The answer a message box gets when nobody answers it: Cancel, No or OK by its buttons.
MsgResult defaultAnswer(int style);
// Whether an answer is one of the box's buttons.
bool answerFits(int style, MsgResult answer);

}  // namespace kz::forms
