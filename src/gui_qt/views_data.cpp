// Views of the controls with content or editing: list boxes, text boxes, combo boxes, grids.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QStyleHints>
#include <QMouseEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTableView>
#include <QTextBlock>
#include <algorithm>
#include <cmath>

#include "gui_qt/convert.h"
#include "gui_qt/design_font.h"
#include "gui_qt/form_window.h"
#include "gui_qt/item_text.h"
#include "gui_qt/item_models.h"
#include "gui_qt/qt_front_end.h"
#include "gui_qt/views.h"
#include "platform/text.h"

namespace kz::gui {

namespace au = forms::automation;
using forms::Prop;

namespace {

constexpr forms::Color kHighlight = 0x8000000D;  // system highlight colour
constexpr int kFrameSide = 2;                      // pixels of a grid's current-cell frame

// The clipboard's text as the windows hold text: programs here end lines with LF (rarely CR),
// the windows' text with CR LF; and a clipboard text ends at its first NUL.
std::string clipboardText(QClipboard::Mode mode) {
  QString t = QGuiApplication::clipboard()->text(mode);
  if (const qsizetype nul = t.indexOf(QChar(0)); nul >= 0) t.truncate(nul);
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(u'\r', u'\n');
  t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return utf8(t);
}

}  // namespace

// --- list boxes -------------------------------------------------------------------------------------------

QSize CompactDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize s = QStyledItemDelegate::sizeHint(option, index);
  s.setHeight(rowHeight);
  return s;
}

void CompactDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  paintItem(*painter, option, index, listTextRect(option.rect));
  paintItemFocus(*painter, option, option.rect);
}

ListView::ListView(FormWindow& window, forms::ListBox& list, QWidget* parent) : ControlView(window, list) {
  view_ = new QListView(parent);
  model_ = new ListItemsModel(this, true);
  model_->attach(&list);
  view_->setModel(model_);
  delegate_ = new CompactDelegate(view_);
  view_->setItemDelegate(delegate_);
  view_->setUniformItemSizes(true);  // a visible list of thousands lays out at once
  view_->setSelectionMode(QAbstractItemView::NoSelection);  // the model's ListIndex is drawn instead
  // The view's current item only says where the focus is drawn (showSelection); it never
  // scrolls the list, whose TopIndex is the model's.
  view_->setAutoScroll(false);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  view_->setTextElideMode(Qt::ElideNone);
  view_->setContextMenuPolicy(Qt::NoContextMenu);
  view_->setFocusPolicy(Qt::StrongFocus);
  setWidget(view_);
  watch(view_->viewport());
  connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int first) {
    if (updating_ || !control_) return;
    forms::Control* c = control_;
    deliver([&] { au::scroll(*c, first); });
  });
}

void ListView::detach() {
  model_->attach(nullptr);
  ControlView::detach();
}

void ListView::applyOwn(Prop p) {
  const auto& l = static_cast<const forms::ListBox&>(*control_);
  switch (p) {
    case Prop::ListIndex: showSelection(); break;
    case Prop::TopIndex:
      if (!contentWaiting()) view_->verticalScrollBar()->setValue(l.topIndex());
      break;
    case Prop::BackColor:
    case Prop::ForeColor: setColors(view_, QPalette::Base, l.backColor(), QPalette::Text, l.foreColor(), false); break;
    case Prop::Font:
      delegate_->rowHeight = designLinePx(l.font().size, scale().dpi);
      view_->setFont(toQFont(l.font()));
      view_->doItemsLayout();
      break;
    case Prop::Style: view_->setFrameShape(l.borderStyle() == 0 ? QFrame::NoFrame : QFrame::StyledPanel); break;
    default: break;
  }
}

void ListView::showSelection() {
  const int now = static_cast<const forms::ListBox&>(*control_).listIndex();
  model_->selectionMoved(shownIndex_, now);
  shownIndex_ = now;
  // The focus is drawn on the selected item, else on the first, as Qt's own list makes its
  // first item current when the keyboard brings the focus to it; an empty list has none.
  const int rows = model_->rowCount();
  const QModelIndex current = now >= 0 && now < rows ? model_->index(now) : rows > 0 ? model_->index(0) : QModelIndex();
  if (view_->currentIndex() != current) view_->selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
  if (now >= 0 && now < model_->rowCount() && !contentWaiting())
    view_->scrollTo(model_->index(now), QAbstractItemView::EnsureVisible);
}

bool ListView::syncContent() {
  if (!view_->isVisible()) return false;  // a hidden list (a data store) is never mirrored
  Updating updating(*this);
  model_->reload();
  view_->doItemsLayout();  // scroll range now, so that TopIndex can be applied
  view_->verticalScrollBar()->setValue(static_cast<const forms::ListBox&>(*control_).topIndex());
  shownIndex_ = -1;
  showSelection();
  return true;
}

void ListView::locate(QWidget* from, QPointF pos, au::Pointer& p) const {
  if (from != view_->viewport()) return;
  const QModelIndex index = view_->indexAt(pos.toPoint());
  p.row = index.isValid() ? index.row() : -1;
}

bool ListView::consumesMouse(QWidget* from, QMouseEvent*) const { return from == view_->viewport(); }

// --- editing: text boxes and editable combo boxes --------------------------------------------------------

TextView::TextView(FormWindow& window, forms::Control& control, QWidget*) : ControlView(window, control) {}

const forms::TextEdit* TextView::editState() const {
  if (!control_) return nullptr;
  if (control_->type() == forms::ControlType::TextBox) return &static_cast<const forms::TextBox&>(*control_).edit();
  return &static_cast<const forms::ComboBox&>(*control_).edit();
}

void TextView::setEditor(QLineEdit* line) {
  line_ = line;
  // Its own menu would edit past the model: the view shows the model's (showEditMenu).
  line->setAcceptDrops(false);
  line->setDragEnabled(false);
  connect(line, &QLineEdit::selectionChanged, this, [this] { selectionMovedByUser(); });
  connect(line, &QLineEdit::cursorPositionChanged, this, [this] { selectionMovedByUser(); });
  connect(line, &QLineEdit::textChanged, this, [this] { editorEditedItself(); });
}

void TextView::setEditor(QPlainTextEdit* plain) {
  plain_ = plain;
  plain->setAcceptDrops(false);
  plain->setTabChangesFocus(true);
  // The history is the model's (the keys and the menu go there); the editor's own would keep
  // every edit's text a second time.
  plain->setUndoRedoEnabled(false);
  watch(plain->viewport());
  connect(plain, &QPlainTextEdit::cursorPositionChanged, this, [this] { selectionMovedByUser(); });
  connect(plain, &QPlainTextEdit::selectionChanged, this, [this] { selectionMovedByUser(); });
  connect(plain->document(), &QTextDocument::contentsChange, this,
          [this](int at, int removed, int added) { editorEditedItself(at, removed, added); });
}

void TextView::applyOwn(Prop p) {
  switch (p) {
    case Prop::Text:
    case Prop::Selection: applyText(); break;
    case Prop::Editing: applyEditing(); break;
    default: break;
  }
}

void TextView::applyText() {
  // Text and selection are shown together: a user edit reports its new caret before its text.
  const forms::TextEdit* e = editState();
  if (!e || writingBack_ || mirroring_) return;
  const bool edited = showText(*e);
  const int anchor = e->anchor(), caret = e->caret();
  if (line_) {
    if (shownSelection() == forms::TextSelection{anchor, caret}) return;
    if (anchor != caret)
      line_->setSelection(anchor, caret - anchor);  // the caret at its end
    else
      line_->setCursorPosition(caret);
  } else if (plain_) {
    // The editor keeps each CR LF as one line break.
    const int from = e->folded(anchor), to = anchor != caret ? e->folded(caret) : from;
    // After an edit the caret is placed anew even where it stands, so that Up and Down take
    // its column from where it is now, not from where the last caret key left it.
    QTextCursor cursor = plain_->textCursor();
    if (edited || cursor.anchor() != from || cursor.position() != to) {
      cursor.setPosition(from);
      cursor.setPosition(to, QTextCursor::KeepAnchor);
      plain_->setTextCursor(cursor);
    }
    // The caret moved with the edit, past what the editor shows perhaps (a long paste).
    if (edited) plain_->ensureCursorVisible();
  }
}

forms::TextSelection TextView::shownSelection() const {
  if (line_) {
    const int caret = line_->cursorPosition();
    if (!line_->hasSelectedText()) return {caret, caret};
    const int start = line_->selectionStart(), end = start + line_->selectionLength();
    return {caret == start ? end : start, caret};
  }
  const forms::TextEdit* e = editState();
  if (!plain_ || !e) return {};
  const QTextCursor cursor = plain_->textCursor();
  return {e->unfolded(cursor.anchor()), e->unfolded(cursor.position())};
}

bool TextView::showText(const forms::TextEdit& e) {
  const forms::TextEdit::Change& change = e.lastChange();
  if (shownRevision_ == change.revision) return false;
  const bool next = !change.whole && shownRevision_ + 1 == change.revision;
  shownRevision_ = change.revision;
  const QScopedValueRollback<bool> showing(showing_, true);
  if (next) {
    const std::string_view inserted = std::string_view(e.text()).substr(change.byteStart, change.bytes);
    if (line_) {
      line_->setSelection(change.start, change.removed);
      line_->insert(qs(inserted));
      if (line_->text().size() == e.length()) return true;
    } else if (plain_) {
      QTextCursor cursor(plain_->document());
      cursor.setPosition(change.foldedStart);
      cursor.setPosition(change.foldedStart + change.foldedRemoved, QTextCursor::KeepAnchor);
      cursor.insertText(qs(inserted));  // a CR LF in it is one break, as the model folds it
      if (plain_->document()->characterCount() - 1 == e.foldedLength()) return true;
    }
    // The editor did not take it as the model did (a one-line editor's own limit): anew.
  }
  if (line_) {
    const QString t = qs(e.text());
    if (line_->text() != t) line_->setText(t);
  } else if (plain_) {
    plain_->setPlainText(qs(e.text()));
  }
  return false;
}

void TextView::applyEditing() {
  if (!control_) return;
  bool locked = false;
  int ime = 0;
  if (control_->type() == forms::ControlType::TextBox) {
    const auto& t = static_cast<const forms::TextBox&>(*control_);
    locked = t.locked();
    ime = t.imeMode();
    if (plain_) {
      // Without a horizontal scroll bar a multi-line box wraps its lines.
      const int bars = t.scrollBars();
      plain_->setLineWrapMode(bars & 1 ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
      plain_->setHorizontalScrollBarPolicy(bars & 1 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
      plain_->setVerticalScrollBarPolicy(bars & 2 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    }
  } else {
    locked = static_cast<const forms::ComboBox&>(*control_).locked();
  }
  QWidget* editor = line_ ? static_cast<QWidget*>(line_) : plain_;
  if (!editor) return;
  if (line_) line_->setReadOnly(locked);
  if (plain_) plain_->setReadOnly(locked);
  // Japanese input: on unless the box disables it (3); off-by-default modes (2, 8: half-width
  // alphanumeric) ask the input method for Latin input.
  editor->setAttribute(Qt::WA_InputMethodEnabled, ime != 3);
  editor->setInputMethodHints(ime == 2 || ime == 8 ? Qt::ImhPreferLatin | Qt::ImhNoPredictiveText : Qt::ImhNone);
}

void TextView::selectionMovedByUser() {
  if (updating_ || writingBack_ || showing_ || !control_) return;
  const forms::TextEdit* e = editState();
  if (!e || !showsModelText()) return;  // an edit of its own is taken first
  const forms::TextSelection shown = shownSelection();
  if (shown.anchor == e->anchor() && shown.caret == e->caret()) return;
  writingBack_ = true;  // the editor already shows this selection
  forms::Control* c = control_;
  deliver([&] { au::placeCaret(*c, shown.anchor, shown.caret); });
  writingBack_ = false;
}

bool TextView::showsModelText() const {
  const forms::TextEdit* e = editState();
  if (!e) return false;
  if (line_) return line_->text().size() == e->length();
  return plain_ && plain_->document()->characterCount() - 1 == e->foldedLength();
}

// The editor changed its text by itself, with no key or input-method event that the model
// took: a drag of its selection out of the box, or any other path of Qt's own. The model takes
// the same edit at once, so that it keeps and writes what the box shows; what it makes of it
// (MaxLength, a Change handler's rewrite) is shown once the editor has finished its edit.
void TextView::editorEditedItself(int at, int removed, int added) {
  if (updating_ || showing_ || forwardingIme_ || !control_) return;
  // A combo box's own editor shows the item chosen from its list before the choice reaches the
  // model (ComboView's activated), which then shows it as the model has it.
  if (control_->type() == forms::ControlType::ComboBox) return;
  const forms::TextEdit* e = editState();
  if (!e) return;
  int start = 0, count = 0;
  QString inserted;
  if (plain_) {
    // A change may count the document's last paragraph end, which is no text.
    const int last = plain_->document()->characterCount() - 1;
    QTextCursor cursor(plain_->document());
    cursor.setPosition(std::min(at, last));
    cursor.setPosition(std::min(at + added, last), QTextCursor::KeepAnchor);
    inserted = cursor.selectedText();
    inserted.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    start = e->unfolded(at);
    count = e->unfolded(at + removed) - start;
  } else if (line_) {
    // A one-line box is short: the edit is what lies between the ends the two texts share.
    const QString was = qs(e->text()), now = line_->text();
    qsizetype head = 0, tail = 0;
    while (head < was.size() && head < now.size() && was[head] == now[head]) ++head;
    while (tail < was.size() - head && tail < now.size() - head &&
           was[was.size() - 1 - tail] == now[now.size() - 1 - tail])
      ++tail;
    start = static_cast<int>(head);
    count = static_cast<int>(was.size() - head - tail);
    inserted = now.mid(head, now.size() - head - tail);
  }
  const std::string text = utf8(inserted);
  if (count == 0 && text.empty()) return;
  if (plain_ && text::mid(e->text(), static_cast<std::size_t>(start) + 1, static_cast<std::size_t>(count)) == text)
    return;  // laid out anew (an input method's formats), not edited
  const std::uint64_t before = e->lastChange().revision;
  forms::Control* c = control_;
  {
    const QScopedValueRollback<bool> mirroring(mirroring_, true);
    deliver([&] { au::editText(*c, start, count, text); });
  }
  if (!control_) return;
  // A removal the model took is the edit the editor shows; anything else is shown anew.
  shownRevision_ = text.empty() && editState()->lastChange().revision > before ? before + 1 : UINT64_MAX;
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (!control_) return;
        Updating updating(*this);
        applyText();
      },
      Qt::QueuedConnection);
}

void TextView::paste(au::PasteKey key) {
  if (!control_ || !control_->form()) return;
  // Ctrl+Shift+Insert pastes the X selection, as Qt's boxes take it on X11: the line editor
  // always, the multi-line one where the desktop keeps a selection, else the clipboard.
  const bool selection =
      key == au::PasteKey::CtrlShiftInsert && (line_ || QGuiApplication::clipboard()->supportsSelection());
  const std::string form = control_->form()->name(), id = control_->id(),
                    text = clipboardText(selection ? QClipboard::Selection : QClipboard::Clipboard);
  // One edit, whatever the text's length: the box's own Change judges it whole.
  deliver([&] {
    if (forms::Control* c = au::findControl(form, id)) au::paste(*c, text, key);
  });
}

void TextView::typeText(const QString& typed) {
  if (!control_ || !control_->form() || typed.isEmpty()) return;
  QString text = typed;
  if (line_) text = text.section(u'\n', 0, 0).remove(u'\r');  // one line
  const std::string form = control_->form()->name(), id = control_->id(), chars = utf8(text);
  deliver([&] {
    if (forms::Control* c = au::findControl(form, id)) au::typeText(*c, chars);
  });
}

bool TextView::keyPress(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers();
  if (!editState()) return true;
  // The Menu key and Shift+F10 open the edit menu at the caret, as a right click does.
  if ((event->key() == Qt::Key_Menu && !(mods & (Qt::ControlModifier | Qt::AltModifier))) ||
      (event->key() == Qt::Key_F10 && (mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) ==
                                          Qt::ShiftModifier)) {
    QWidget* editor = line_ ? static_cast<QWidget*>(line_) : plain_;
    const QRect caret = editor->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    showEditMenu(editor->mapToGlobal(caret.center()));
    return true;
  }
  const int code = keyCodeOf(event->key(), mods), shift = shiftOf(mods);
  if (const std::optional<au::PasteKey> key = au::pasteKeyOf(code, shift)) {
    paste(*key);
    return true;
  }
  // The keys with Ctrl that a box takes (the caret keys, the deletions, copy, cut, select all)
  // are pressed as keys: KeyDown, the box's own effect, KeyUp; the others only go down and up.
  if ((mods & Qt::ControlModifier) && au::isTextBoxKey(code, shift)) {
    const std::string form = control_->form()->name(), id = control_->id();
    deliver([&] {
      if (forms::Control* c = au::findControl(form, id)) au::pressKey(*c, code, shift);
    });
    return true;
  }
  return ControlView::keyPress(event);
}

std::optional<forms::TextSelection> TextView::caretKey(int keyCode, int shift) {
  QWidget* editor = line_ ? static_cast<QWidget*>(line_) : plain_;
  const forms::TextEdit* e = editState();
  const int qtKey = qtKeyOf(keyCode);
  if (!editor || !e || !qtKey || !editor->isVisible() || !showsModelText()) return std::nullopt;
  Updating updating(*this);
  applyText();  // from the model's selection
  // To the editor alone: a key it does not take (Up in a one-line box) must not go on to the
  // controls around it, as an event sent through the application would.
  QKeyEvent key(QEvent::KeyPress, qtKey, modifiersOf(shift));
  static_cast<QObject*>(editor)->event(&key);
  return shownSelection();
}

bool TextView::otherEvent(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::InputMethod && !forwardingIme_) return inputMethod(watched, static_cast<QInputMethodEvent*>(event));
  // The editor's own menu never opens: a right press opens the model's once released, the
  // keyboard's menu opens at once.
  if (event->type() == QEvent::ContextMenu) {
    auto* menuEvent = static_cast<QContextMenuEvent*>(event);
    if (menuEvent->reason() == QContextMenuEvent::Mouse && (QGuiApplication::mouseButtons() & Qt::RightButton))
      menuAt_ = menuEvent->globalPos();
    else
      showEditMenu(menuEvent->globalPos());
    return true;
  }
  // A drag of the selection that left the box upwards or sideways started the editor's scroll
  // timer, and the button's release went to the drop: the timer would go on moving a pressed
  // pointer and start the drag again and again. The editor gets the release it missed, its
  // caret kept.
  if (event->type() == QEvent::Timer && watched == plain_ && pressHeld_ &&
      !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
    pressHeld_ = false;
    const QTextCursor kept = plain_->textCursor();
    const QPointF at = plain_->viewport()->mapFromGlobal(QCursor::pos());
    QMouseEvent release(QEvent::MouseButtonRelease, at, plain_->viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    Updating updating(*this);
    const QScopedValueRollback<bool> passing(passing_, true);
    QCoreApplication::sendEvent(plain_->viewport(), &release);
    plain_->setTextCursor(kept);
    return true;
  }
  return ControlView::otherEvent(watched, event);
}

// The input method's events, as the desktop's boxes take them: any new input (a pre-edit
// begun or changed, a commit, a replacement) first takes out the selection; a replacement
// takes out the text it names around the caret; committed text is typed, key by key, through
// KeyPress; the pre-edit and the caret the input method asks for are left to the editor.
bool TextView::inputMethod(QObject* watched, QInputMethodEvent* im) {
  const forms::TextEdit* e = editState();
  if (!e || !control_ || !control_->form()) return true;
  const bool input = !im->commitString().isEmpty() || im->preeditString() != preedit_ || im->replacementLength() > 0;
  if (!input) {  // attributes only: the editor shows them
    const QScopedValueRollback<bool> forwarding(forwardingIme_, true);
    QCoreApplication::sendEvent(watched, im);
    return true;
  }
  const std::string form = control_->form()->name(), id = control_->id();
  const auto box = [&]() { return au::findControl(form, id); };
  // The event's edits are one step of the history, as they are one edit in Qt's box.
  au::beginUndoGroup(*control_);
  struct GroupEnd {
    std::function<forms::Control*()> box;
    ~GroupEnd() {
      if (forms::Control* c = box()) au::endUndoGroup(*c);
    }
  } groupEnd{box};
  if (e->selLength() > 0) {
    const int start = e->selStart(), count = e->selLength();
    deliver([&] {
      if (forms::Control* c = box()) au::editText(*c, start, count, "");
    });
    if (!control_) return true;
  }
  // A replacement is counted from the caret, in the editor's positions. The caret then stands
  // where the editor puts it: a line editor after the commit, a multi-line one where it was,
  // moved with the text before it.
  std::optional<int> caretAfter;
  if (im->replacementLength() > 0 || im->replacementStart() != 0) {
    const int caret = line_ ? line_->cursorPosition() : plain_->textCursor().position();
    const int length = static_cast<int>(im->replacementLength());
    const int replacedAt = std::max(0, caret + static_cast<int>(im->replacementStart()));
    const int start = line_ ? replacedAt : e->unfolded(replacedAt);
    const int stop = line_ ? replacedAt + length : e->unfolded(replacedAt + length);
    deliver([&] {
      forms::Control* c = box();
      if (c && stop > start) au::editText(*c, start, stop - start, "");
      else if (c) au::placeCaret(*c, start, start);
    });
    if (!control_) return true;
    const int inserted = static_cast<int>(im->commitString().size());
    if (plain_)  // moved with the text before it
      caretAfter = caret < replacedAt ? caret : (caret >= replacedAt + length ? caret - length : replacedAt) + inserted;
    else if (inserted == 0)  // less what it took before the caret; after a commit, after the commit
      caretAfter = caret - std::min(std::max(0, -static_cast<int>(im->replacementStart())), length);
  }
  // The editor shows the pre-edit and the caret the input method asks for; it has no text to
  // take out now (the model took it) and no text to add (the model types it).
  QInputMethodEvent rest(im->preeditString(), im->attributes());
  preedit_ = im->preeditString();
  {
    const QScopedValueRollback<bool> forwarding(forwardingIme_, true);
    QCoreApplication::sendEvent(watched, &rest);
  }
  if (!im->commitString().isEmpty()) typeText(im->commitString());
  if (caretAfter && control_ && (e = editState())) {
    const int at = line_ ? *caretAfter : e->unfolded(*caretAfter);
    if (e->selLength() > 0 || e->caret() != at) {
      forms::Control* c = control_;
      deliver([&] { au::placeCaret(*c, at, at); });
    }
  }
  return true;
}

bool TextView::eventFilter(QObject* watched, QEvent* event) {
  const bool rightRelease = event->type() == QEvent::MouseButtonRelease &&
                            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
  const bool taken = ControlView::eventFilter(watched, event);
  // The menu a right press asked for opens once the release has reached the model (MouseUp).
  if (rightRelease && menuAt_ && control_) {
    const QPoint at = *menuAt_;
    menuAt_.reset();
    showEditMenu(at);
  }
  return taken;
}

namespace {

// Qt's own captions of its boxes' context menus (translated by Qt's catalogue: QLineEdit's
// and QWidgetTextControl's), the standard key whose binding each shows, its theme icon.
struct EditMenuText {
  au::EditCommand command;
  const char* caption;
  std::optional<QKeySequence::StandardKey> key;
  const char* icon;
};
constexpr EditMenuText kEditMenuTexts[] = {
    {au::EditCommand::Undo, QT_TRANSLATE_NOOP("QLineEdit", "&Undo"), QKeySequence::Undo, "edit-undo"},
    {au::EditCommand::Redo, QT_TRANSLATE_NOOP("QLineEdit", "&Redo"), QKeySequence::Redo, "edit-redo"},
    {au::EditCommand::Cut, QT_TRANSLATE_NOOP("QLineEdit", "Cu&t"), QKeySequence::Cut, "edit-cut"},
    {au::EditCommand::Copy, QT_TRANSLATE_NOOP("QLineEdit", "&Copy"), QKeySequence::Copy, "edit-copy"},
    {au::EditCommand::Paste, QT_TRANSLATE_NOOP("QLineEdit", "&Paste"), QKeySequence::Paste, "edit-paste"},
    {au::EditCommand::Delete, QT_TRANSLATE_NOOP("QLineEdit", "Delete"), std::nullopt, "edit-delete"},
    {au::EditCommand::SelectAll, QT_TRANSLATE_NOOP("QLineEdit", "Select All"), QKeySequence::SelectAll,
     "edit-select-all"},
};

QString editMenuCaption(const EditMenuText& t, bool multiLine) {
  QString caption = QCoreApplication::translate(multiLine ? "QWidgetTextControl" : "QLineEdit", t.caption);
  // The shortcut's text after a tab, where Qt's menus show it.
  if (t.key && !QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus) &&
      QGuiApplication::styleHints()->showShortcutsInContextMenus()) {
    const QString keyText = QKeySequence(*t.key).toString(QKeySequence::NativeText);
    if (!keyText.isEmpty()) caption += u'\t' + keyText;
  }
  return caption;
}

}  // namespace

void TextView::showEditMenu(QPoint at) {
  if (!control_ || !control_->form() || menu_) return;
  const std::vector<au::EditMenuItem> items =
      au::editMenu(*control_, !QGuiApplication::clipboard()->text().isEmpty());
  QMenu menu;
  for (const au::EditMenuItem& item : items) {
    const EditMenuText& t = kEditMenuTexts[static_cast<int>(item.command)];
    if (item.separatorBefore) menu.addSeparator();
    QAction* a = menu.addAction(editMenuCaption(t, plain_ != nullptr));
    if (QIcon::hasThemeIcon(QLatin1String(t.icon))) a->setIcon(QIcon::fromTheme(QLatin1String(t.icon)));
    a->setEnabled(item.enabled);
    a->setData(static_cast<int>(item.command));
  }
  const std::string form = control_->form()->name(), id = control_->id();
  menu_ = &menu;
  QAction* chosen = window_.frontEnd().execMenu(menu, at);
  menu_ = nullptr;
  if (!chosen || !control_) return;
  const auto command = static_cast<au::EditCommand>(chosen->data().toInt());
  const std::string pasted = command == au::EditCommand::Paste ? clipboardText(QClipboard::Clipboard) : std::string();
  deliver([&] {
    if (forms::Control* c = au::findControl(form, id)) au::editCommand(*c, command, pasted);
  });
}

bool TextView::consumesMouse(QWidget* from, QMouseEvent* event) const {
  if (plain_ && from == plain_->viewport() && event->button() == Qt::LeftButton)
    pressHeld_ = event->type() != QEvent::MouseButtonRelease;
  // The left button places the caret and selects; the others would open the editor's own menu
  // or paste the X selection past the model.
  return event->button() != Qt::LeftButton && event->type() != QEvent::MouseMove;
}

TextBoxView::TextBoxView(FormWindow& window, forms::TextBox& box, QWidget* parent) : TextView(window, box, parent) {
  if (box.multiLine()) {
    auto* plain = new QPlainTextEdit(parent);
    // The designs' boxes keep a pixel around their text: a one-line multi-line box holds its line.
    plain->document()->setDocumentMargin(1);
    setWidget(plain);
    setEditor(plain);
  } else {
    auto* line = new QLineEdit(parent);
    setWidget(line);
    setEditor(line);
  }
  widget_->setFocusPolicy(Qt::StrongFocus);
}

void TextBoxView::applyOwn(Prop p) {
  const auto& t = static_cast<const forms::TextBox&>(*control_);
  auto* line = qobject_cast<QLineEdit*>(widget_);
  auto* plain = qobject_cast<QPlainTextEdit*>(widget_);
  switch (p) {
    case Prop::BackColor:
    case Prop::ForeColor: setColors(widget_, QPalette::Base, t.backColor(), QPalette::Text, t.foreColor(), false); break;
    case Prop::Font: widget_->setFont(toQFont(t.font())); break;
    case Prop::Alignment:
      if (line)
        line->setAlignment(Qt::AlignVCenter | (t.alignment() == 1   ? Qt::AlignRight
                                               : t.alignment() == 2 ? Qt::AlignHCenter
                                                                    : Qt::AlignLeft));
      break;
    case Prop::Style:
      if (line) line->setFrame(t.borderStyle() != 0);
      if (plain) plain->setFrameShape(t.borderStyle() == 0 ? QFrame::NoFrame : QFrame::StyledPanel);
      break;
    default: TextView::applyOwn(p); break;
  }
}

// --- combo boxes ---------------------------------------------------------------------------------------

ComboView::ComboView(FormWindow& window, forms::ComboBox& combo, QWidget* parent) : TextView(window, combo, parent) {
  box_ = new QComboBox(parent);
  model_ = new ListItemsModel(this, false);
  model_->attach(&combo);
  box_->setModel(model_);
  editable_ = combo.style() != 2;
  box_->setEditable(editable_);
  box_->setInsertPolicy(QComboBox::NoInsert);
  box_->setFocusPolicy(Qt::StrongFocus);
  setWidget(box_);
  if (editable_) {
    box_->setCompleter(nullptr);
    setEditor(box_->lineEdit());
    watch(box_->lineEdit());
  }
  // Choosing in the drop-down list is a user choice of that item (Click, and the text).
  connect(box_, &QComboBox::activated, this, [this](int row) {
    if (updating_ || !control_) return;
    auto* c = static_cast<forms::ComboBox*>(control_);
    const std::string text = c->list(row);
    deliver([&] { au::setValue(*c, text); });
    if (control_) {
      Updating updating(*this);
      showChoice();
    }
  });
}

void ComboView::detach() {
  model_->attach(nullptr);
  ControlView::detach();
}

void ComboView::showChoice() {
  const auto& c = static_cast<const forms::ComboBox&>(*control_);
  if (box_->currentIndex() != c.listIndex() && c.listIndex() < model_->rowCount()) box_->setCurrentIndex(c.listIndex());
  if (editable_) applyText();
}

void ComboView::applyOwn(Prop p) {
  const auto& c = static_cast<const forms::ComboBox&>(*control_);
  switch (p) {
    case Prop::Text:
    case Prop::ListIndex: showChoice(); break;
    case Prop::Selection:
      if (editable_) applyText();
      break;
    case Prop::Editing: applyEditing(); break;
    case Prop::BackColor:
    case Prop::ForeColor:
      setColors(box_, QPalette::Base, c.backColor(), QPalette::Text, c.foreColor(), false);
      break;
    case Prop::Font: box_->setFont(toQFont(c.font())); break;
    default: break;
  }
}

bool ComboView::syncContent() {
  if (!box_->isVisible()) return false;
  Updating updating(*this);
  model_->reload();
  showChoice();
  return true;
}

bool ComboView::keyPress(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_F4 || ((event->modifiers() & Qt::AltModifier) && (key == Qt::Key_Down || key == Qt::Key_Up))) {
    box_->showPopup();
    return true;
  }
  return editable_ ? TextView::keyPress(event) : ControlView::keyPress(event);
}

// --- grids ------------------------------------------------------------------------------------------------

namespace {

// Every cell, head or body, is drawn with its own grid line on its right and bottom, so that
// whatever part of the grid is repainted gets its lines. The table's own grid (off) draws each
// line across the repainted rectangle, and the one-pixel strip that a thin control moving over
// the grid uncovers (the appearance table's ruler) got lines of no length, which are not drawn:
// the empty-area colour showed at every crossing. Head cells are flat in the model's colours
// (the style's header section would shade the colour in a gradient).
void paintCell(QPainter& p, QStyleOptionViewItem option, const QTableView& table,
               const std::function<QVariant(int role)>& data) {
  const QRect section = option.rect;
  option.rect = section.adjusted(0, 0, -1, -1);
  paintItem(p, option, data, cellTextRect(option.rect));
  const int gridHint = table.style()->styleHint(QStyle::SH_Table_GridLineColor, &option, &table);
  const QColor line = QColor::fromRgba(static_cast<QRgb>(gridHint));
  p.fillRect(QRect(section.right(), section.top(), 1, section.height()), line);
  p.fillRect(QRect(section.left(), section.bottom(), section.width(), 1), line);
}

// Draws the current cell with a frame, so that its colour (state) stays visible.
class GridDelegate : public QStyledItemDelegate {
 public:
  GridDelegate(QTableView* table, const GridView& view) : QStyledItemDelegate(table), table_(*table), view_(view) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    paintCell(*p, option, table_, [&index](int role) { return index.data(role); });
    // The cell inside its own grid lines.
    const QRect inside = option.rect.adjusted(0, 0, -1, -1);
    const bool framed = paintFrame(p, index, inside);
    // The focus as Qt's table draws it on its current cell (the view's current index is the
    // grid's current cell), inside the frame when there is one, so that both show.
    paintItemFocus(*p, option, framed ? inside.adjusted(kFrameSide, kFrameSide, -kFrameSide, -kFrameSide) : inside);
  }

 private:
  // The current cell's frame, when the grid highlights it; true when drawn.
  bool paintFrame(QPainter* p, const QModelIndex& index, const QRect& inside) const {
    const forms::Grid* g = view_.grid();
    if (!g || g->highLight() == 0 || (g->highLight() == 2 && !view_.widget()->hasFocus())) return false;
    if (index.row() + view_.model()->rowOffset() != g->row() || index.column() + view_.model()->colOffset() != g->col())
      return false;
    // The frame's sides lie inside the cell's own grid lines. A cell with no room for them
    // and its colour between them (the details grid's one-pixel spacer column, a grey end row
    // of a few pixels) gets none: a frame there would cover the cell and spill over its
    // neighbours.
    if (inside.width() < 2 * kFrameSide + 1 || inside.height() < 2 * kFrameSide + 1) return false;
    const QColor colour = toQColor(kHighlight);
    p->fillRect(QRect(inside.left(), inside.top(), inside.width(), kFrameSide), colour);
    p->fillRect(QRect(inside.left(), inside.bottom() - kFrameSide + 1, inside.width(), kFrameSide), colour);
    p->fillRect(QRect(inside.left(), inside.top(), kFrameSide, inside.height()), colour);
    p->fillRect(QRect(inside.right() - kFrameSide + 1, inside.top(), kFrameSide, inside.height()), colour);
    return true;
  }

  const QTableView& table_;
  const GridView& view_;
};

// The table scrolls by whole rows and columns at every position, its end included, as a grid
// does: the last position shows whole rows from the top, with what room is left below them.
// Qt's table, scrolled by item, puts its last row on the bottom edge at the end instead,
// which cut the first row shown under the head row (the appearance table's latest draws).
class GridTable : public QTableView {
 public:
  using QTableView::QTableView;
  std::function<void()> focusOrSizeChanged;

 protected:
  void focusInEvent(QFocusEvent* e) override {
    QTableView::focusInEvent(e);
    if (focusOrSizeChanged) focusOrSizeChanged();
  }
  void focusOutEvent(QFocusEvent* e) override {
    QTableView::focusOutEvent(e);
    if (focusOrSizeChanged) focusOrSizeChanged();
  }
  void resizeEvent(QResizeEvent* e) override {
    QTableView::resizeEvent(e);
    if (focusOrSizeChanged) focusOrSizeChanged();
  }
  void scrollContentsBy(int dx, int dy) override {
    QTableView::scrollContentsBy(dx, dy);
    wholeAtTheEnd();
  }
  void updateGeometries() override {
    QTableView::updateGeometries();
    wholeAtTheEnd();
  }

 private:
  void wholeAtTheEnd() {
    bool moved = false;
    for (QHeaderView* h : {horizontalHeader(), verticalHeader()}) {
      const QScrollBar* bar = h == verticalHeader() ? verticalScrollBar() : horizontalScrollBar();
      if (bar->maximum() <= 0 || bar->value() != bar->maximum()) continue;
      const int was = h->offset();
      h->setOffsetToSectionPosition(bar->value());
      moved = moved || h->offset() != was;
    }
    if (moved) viewport()->update();
  }
};

// A head cell (of the first fixed row or column, or the corner where they meet), drawn as the
// body's cells are.
void paintHeadCell(QPainter& p, const QRect& rect, const QTableView& table, const QFont& font,
                   const std::function<QVariant(int role)>& data) {
  QStyleOptionViewItem option;
  option.initFrom(&table);
  option.font = font;
  option.rect = rect;
  paintCell(p, option, table, data);
}

class GridHeader : public QHeaderView {
 public:
  GridHeader(Qt::Orientation orientation, QTableView* table) : QHeaderView(orientation, table), table_(table) {}

 protected:
  void paintSection(QPainter* p, const QRect& rect, int section) const override {
    if (!rect.isValid()) return;
    const Qt::Orientation side = orientation();
    paintHeadCell(*p, rect, *table_, font(), [&](int role) { return model()->headerData(section, side, role); });
  }
  void paintEvent(QPaintEvent* event) override {
    QHeaderView::paintEvent(event);
    // Past the last cell the grid's own colour (BackColorBkg), as in the body, where the style
    // would fill the header's window colour.
    const int end = length() - offset();
    const QRect past = orientation() == Qt::Horizontal ? QRect(end, 0, viewport()->width() - end, viewport()->height())
                                                       : QRect(0, end, viewport()->width(), viewport()->height() - end);
    if (past.intersects(event->rect()))
      QPainter(viewport()).fillRect(past, table_->viewport()->palette().brush(QPalette::Base));
  }

 private:
  QTableView* table_;
};

// The corner cell, cell (0,0), over the view's own corner.
class GridCorner : public QWidget {
 public:
  GridCorner(QTableView* table, const GridCellsModel& model) : QWidget(table), table_(table), model_(model) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    paintHeadCell(p, rect(), *table_, table_->font(), [this](int role) { return model_.cell(0, 0, role); });
  }

 private:
  QTableView* table_;
  const GridCellsModel& model_;
};

}  // namespace

GridView::GridView(FormWindow& window, forms::Grid& grid, QWidget* parent) : ControlView(window, grid) {
  auto* table = new GridTable(parent);
  table_ = table;
  table_->setHorizontalHeader(new GridHeader(Qt::Horizontal, table_));
  table_->setVerticalHeader(new GridHeader(Qt::Vertical, table_));
  model_ = new GridCellsModel(this);
  model_->attach(&grid);
  table_->setModel(model_);
  table_->setItemDelegate(new GridDelegate(table_, *this));
  table_->setShowGrid(false);  // the cells draw the lines (paintCell)
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  // The view's current index is the grid's current cell (showCurrentCell), where the focus is
  // drawn; it never scrolls the table, whose TopRow and LeftCol are the model's.
  table_->setAutoScroll(false);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setTextElideMode(Qt::ElideNone);
  table_->setWordWrap(false);
  table_->setCornerButtonEnabled(false);
  table_->setContextMenuPolicy(Qt::NoContextMenu);
  table_->setFocusPolicy(Qt::StrongFocus);
  table_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  table_->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
  for (QHeaderView* h : {table_->horizontalHeader(), table_->verticalHeader()}) {
    h->setSectionResizeMode(QHeaderView::Fixed);
    h->setHighlightSections(false);
    h->setSectionsClickable(false);
    h->setMinimumSectionSize(1);
    watch(h->viewport());
  }
  corner_ = new GridCorner(table_, *model_);
  corner_->hide();
  focusMark_ = new FocusMark(table_);
  focusMark_->hide();
  table->focusOrSizeChanged = [this] { showFocusOnFrame(); };
  setWidget(table_);
  watch(corner_);
  watch(table_->viewport());
  // The user scrolled: the first row or column shown (a scroll position counts the rows and
  // columns drawn, not those of no size).
  connect(table_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int first) {
    if (updating_ || !control_) return;
    forms::Control* c = control_;
    const int shown = table_->rowAt(0);
    const int top = (shown >= 0 ? shown : first) + model_->rowOffset();
    deliver([&] { au::scroll(*c, top); });
  });
  connect(table_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int first) {
    if (updating_ || !control_) return;
    forms::Control* c = control_;
    const int shown = table_->columnAt(0);
    const int left = (shown >= 0 ? shown : first) + model_->colOffset();
    deliver([&] { au::scrollAcross(*c, left); });
  });
}

void GridView::detach() {
  ControlView::detach();
  model_->attach(nullptr);
}

void GridView::applyOwn(Prop p) {
  const forms::Grid& g = *grid();
  switch (p) {
    case Prop::Redraw: {
      // Redraw off: nothing is painted (nor mirrored) until it is on again.
      const bool on = g.redraw();
      for (QWidget* w : {table_->viewport(), table_->horizontalHeader()->viewport(), table_->verticalHeader()->viewport()})
        w->setUpdatesEnabled(on);
      if (on && contentWaiting()) window_.frontEnd().contentPending(this);
      break;
    }
    case Prop::TopRow:
      if (!contentWaiting()) showTopRow();
      break;
    case Prop::BackColor:
    case Prop::ForeColor:
      // Cells paint their own colours; the area past the last cell shows BackColorBkg.
      setColors(table_, QPalette::Base, g.backColorBkg(), QPalette::Text, g.foreColor(), false);
      for (QWidget* w : {table_->viewport(), table_->horizontalHeader()->viewport(), table_->verticalHeader()->viewport()})
        w->update();
      break;
    case Prop::Font: {
      const QFont f = toQFont(g.font());
      table_->setFont(f);
      table_->horizontalHeader()->setFont(f);
      table_->verticalHeader()->setFont(f);
      break;
    }
    case Prop::Style: {
      const int bars = g.scrollBars();
      table_->setHorizontalScrollBarPolicy(bars & 1 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
      table_->setVerticalScrollBarPolicy(bars & 2 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
      table_->setFrameShape(g.borderStyle() == 0 ? QFrame::NoFrame : QFrame::StyledPanel);
      table_->viewport()->update();
      break;
    }
    default: break;
  }
}

bool GridView::syncContent() {
  const forms::Grid& g = *grid();
  if (!g.redraw() || !table_->isVisible()) return false;
  Updating updating(*this);
  const bool reset = model_->reload();
  applySizes(reset);
  table_->doItemsLayout();
  showTopRow();
  showCurrentCell();
  table_->viewport()->update();
  return true;
}

void GridView::applySizes(bool reset) {
  const forms::Grid& g = *grid();
  const Scale& s = scale();
  const int ro = model_->rowOffset(), co = model_->colOffset();
  const int rows = model_->rowCount(), cols = model_->columnCount();
  QHeaderView* hh = table_->horizontalHeader();
  QHeaderView* vh = table_->verticalHeader();
  hh->setVisible(ro > 0);
  vh->setVisible(co > 0);
  if (ro > 0) hh->setFixedHeight(std::max(1, s.px(g.rowHeight(0))));
  if (co > 0) vh->setFixedWidth(std::max(1, s.px(g.colWidth(0))));
  const int defaultRow = std::max(1, s.px(rows > 0 ? g.rowHeight(ro) : 240));
  if (reset || static_cast<int>(colPx_.size()) != cols || static_cast<int>(rowPx_.size()) != rows) {
    colPx_.assign(cols, -1);
    rowPx_.assign(rows, -1);
    vh->setDefaultSectionSize(defaultRow);
  }
  for (int c = 0; c < cols; ++c) {
    const int px = s.px(g.colWidth(c + co));
    if (px == colPx_[c]) continue;
    if (px <= 0) {
      table_->hideColumn(c);
    } else {
      if (colPx_[c] <= 0) table_->showColumn(c);
      table_->setColumnWidth(c, px);
    }
    colPx_[c] = px;
  }
  // Rows: only those that differ from the default size cost a call (grids have thousands).
  const int sectionDefault = vh->defaultSectionSize();
  for (int r = 0; r < rows; ++r) {
    const int px = s.px(g.rowHeight(r + ro));
    if (px == rowPx_[r] || (rowPx_[r] < 0 && px == sectionDefault)) {
      rowPx_[r] = px;
      continue;
    }
    if (px <= 0) {
      table_->hideRow(r);
    } else {
      if (rowPx_[r] == 0) table_->showRow(r);
      table_->setRowHeight(r, px);
    }
    rowPx_[r] = px;
  }
  if (ro > 0 && co > 0) {
    // The corner cell, over the view's own corner, drawn afresh from the model.
    corner_->setGeometry(table_->frameWidth(), table_->frameWidth(), vh->width(), hh->height());
    corner_->show();
    corner_->raise();
    corner_->update();
  } else {
    corner_->hide();
  }
}

void GridView::showTopRow() {
  // A scroll position counts the rows (columns) drawn before the first one shown.
  const forms::Grid& g = *grid();
  int rows = 0, cols = 0;
  for (int r = 0; r < std::min(g.topRow() - model_->rowOffset(), model_->rowCount()); ++r)
    rows += table_->isRowHidden(r) ? 0 : 1;
  for (int c = 0; c < std::min(g.leftCol() - model_->colOffset(), model_->columnCount()); ++c)
    cols += table_->isColumnHidden(c) ? 0 : 1;
  table_->verticalScrollBar()->setValue(rows);
  table_->horizontalScrollBar()->setValue(cols);
}

void GridView::showCurrentCell() {
  const forms::Grid& g = *grid();
  const int r = g.row() - model_->rowOffset(), c = g.col() - model_->colOffset();
  const bool inBody = r >= 0 && c >= 0 && r < model_->rowCount() && c < model_->columnCount();
  const QModelIndex current = inBody ? model_->index(r, c) : QModelIndex();
  if (table_->currentIndex() != current) table_->selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
  showFocusOnFrame();
}

void GridView::showFocusOnFrame() {
  // Qt's table draws the focus on its current cell only, and the builds leave the current cell
  // in a hidden row and column: the grid would take a stop with no mark. Row and Col stay the
  // window's; the frame says the grid has the focus without naming a cell, and the first
  // arrow key brings the current cell to the nearest one shown.
  const forms::Grid* g = grid();
  const bool on = g && table_->hasFocus() && !g->cellShown(g->row(), g->col());
  if (on) {
    focusMark_->setGeometry(table_->rect());
    focusMark_->raise();
    focusMark_->update();
  }
  focusMark_->setVisible(on);
}

bool GridView::keyPress(QKeyEvent* event) {
  // The navigation keys move the current cell also with Ctrl held (Ctrl+Home, Ctrl+End), where
  // other controls only see the key go down and up.
  const Qt::KeyboardModifiers mods = event->modifiers();
  const int code = keyCodeOf(event->key(), mods);
  const bool navigation = code >= forms::keys::kPageUp && code <= forms::keys::kDown;
  if (!navigation || !(mods & Qt::ControlModifier) || (mods & Qt::AltModifier) || !control_->form())
    return ControlView::keyPress(event);
  const std::string form = control_->form()->name(), id = control_->id();
  const int shift = shiftOf(mods);
  deliver([&] {
    if (forms::Control* c = au::findControl(form, id)) au::pressKey(*c, code, shift);
  });
  return true;
}

forms::GridRoom GridView::room() const {
  forms::GridRoom r;
  r.width = table_->viewport()->width();
  r.height = table_->viewport()->height();
  r.twipsPerPixel = 1440.0 / scale().dpi;
  return r;
}

void GridView::locate(QWidget* from, QPointF pos, au::Pointer& p) const {
  // Every point of the grid reports a cell, as the model's grid does (automation::located): the
  // head row and column, the corner included, as cells of row or column 0; past the last row or
  // column shown, the grid's last row or column.
  const forms::Grid* g = grid();
  if (!g || g->rows() == 0 || g->cols() == 0) return;
  const int ro = model_->rowOffset(), co = model_->colOffset();
  QWidget* viewport = table_->viewport();
  const QPoint at = viewport->mapFrom(table_, from == table_ ? pos : from->mapTo(table_, pos)).toPoint();
  const auto cellAt = [](int v, int extent, int head, int last, const auto& sectionAt) {
    if (v < 0 && head > 0) return 0;
    const int section = sectionAt(std::clamp(v, 0, std::max(extent - 1, 0)));
    return section < 0 ? last : std::min(section + head, last);
  };
  p.row = cellAt(at.y(), viewport->height(), ro, g->rows() - 1, [this](int y) { return table_->rowAt(y); });
  p.col = cellAt(at.x(), viewport->width(), co, g->cols() - 1, [this](int x) { return table_->columnAt(x); });
}

}  // namespace kz::gui
