// The view classes, one per control type (internal to the Qt front end).
#pragma once
#include <QCheckBox>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "forms/controls.h"
#include "forms/frontend.h"
#include "forms/grid.h"
#include "forms/list_box.h"
#include "gui_qt/control_view.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QInputMethodEvent;
class QLineEdit;
class QMenu;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QTableView;
class QToolButton;

namespace kz::gui {

class CaptionButton;
class ListItemsModel;
class GridCellsModel;

// Sets a widget's background and text colours (the text colour for enabled states only, so
// that a disabled control still greys its text).
void setColors(QWidget* w, QPalette::ColorRole backRole, forms::Color back, QPalette::ColorRole foreRole,
               forms::Color fore, bool fill);

// The style's focus frame just inside the parent widget's edge, while the parent has the focus:
// for a control whose own look has no place for it (a spin control, whose arrows cover it; a
// grid whose current cell does not show). Laid over the parent, it takes no mouse input.
class FocusMark : public QWidget {
 public:
  explicit FocusMark(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent*) override;
};

// --- simple controls -------------------------------------------------------------------------------

// A label draws its caption itself: wrapped at its width, top-aligned, with the compact line
// spacing of the fonts it was designed for.
class CaptionWidget : public QWidget {
 public:
  explicit CaptionWidget(QWidget* parent) : QWidget(parent) {}
  QString text;
  QFont captionFont;
  Qt::Alignment align = Qt::AlignLeft;
  QColor back, fore;
  bool opaque = true, border = false, vCentre = false, wrap = true;
  // Where the caption is laid out: from the edges, as the designs' labels set their text, or
  // inside the border.
  QRectF textRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class LabelView : public ControlView {
 public:
  LabelView(FormWindow& window, forms::Label& label, QWidget* parent);

 protected:
  void applyOwn(forms::Prop prop) override;

 private:
  void refresh();
  CaptionWidget* caption_;
};

class ButtonView : public ControlView {
 public:
  ButtonView(FormWindow& window, forms::CommandButton& button, QWidget* parent);

 protected:
  void applyOwn(forms::Prop prop) override;
  bool consumesMouse(QWidget*, QMouseEvent*) const override { return false; }  // the pressed look
  bool secondPressClicks() const override { return true; }

 private:
  CaptionButton* button_;
};

// Check boxes and option buttons show the model's value; their own toggling is switched off,
// since a click changes the value in the model first.
class ModelCheckBox : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  void nextCheckState() override {}
};

class ModelRadioButton : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;

 protected:
  void nextCheckState() override {}
};

// A graphical (Style 1) box is a caption button; Style is a design setting, taken at creation.
class CheckView : public ControlView {
 public:
  CheckView(FormWindow& window, forms::Control& box, QWidget* parent);

 protected:
  void applyOwn(forms::Prop prop) override;
  bool consumesMouse(QWidget*, QMouseEvent*) const override { return false; }
  bool secondPressClicks() const override { return true; }

 private:
  QAbstractButton* button_;
  CaptionButton* graphical_ = nullptr;
};

// Frames (with or without a border) and picture boxes: containers with a background.
class ContainerView : public ControlView {
 public:
  ContainerView(FormWindow& window, forms::Control& container, QWidget* parent);

 protected:
  void applyOwn(forms::Prop prop) override;

 private:
  QGroupBox* group_ = nullptr;  // a frame with a border
  QFrame* frame_ = nullptr;     // a frame without border, a picture box
};

class ShapeWidget : public QWidget {
 public:
  explicit ShapeWidget(QWidget* parent);
  int shape = 0, fillStyle = 1, borderWidth = 1, borderStyle = 1, backStyle = 0;
  QColor fill, border, back;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class ShapeView : public ControlView {
 public:
  ShapeView(FormWindow& window, forms::Shape& shape, QWidget* parent);

 protected:
  void applyOwn(forms::Prop prop) override;

 private:
  ShapeWidget* shape_;
};

// The spin control: two small arrow buttons; its value is shown by the label beside it, which
// the window's Change handler writes.
class SpinView : public ControlView {
 public:
  SpinView(FormWindow& window, forms::UpDown& spin, QWidget* parent);

 protected:
  void applyOwn(forms::Prop prop) override;
  void applyGeometry() override;
  bool consumesMouse(QWidget*, QMouseEvent*) const override { return false; }

 private:
  void spin(int steps);
  QToolButton* up_;
  QToolButton* down_;
  QWidget* focusMark_;  // the dotted frame over both arrows while the control has the focus
};

// The tab control: a tab bar over a panel. The controls of every page are children of the
// control's own widget, placed from its top-left corner as the designs place them, and shown
// only while their page is the current one.
class TabView : public ControlView {
 public:
  TabView(FormWindow& window, forms::TabControl& tabs, QWidget* parent);

 protected:
  void applyOwn(forms::Prop prop) override;
  void applyGeometry() override;
  void locate(QWidget* from, QPointF pos, forms::automation::Pointer& p) const override;
  bool otherEvent(QObject* watched, QEvent* event) override;

 private:
  QTabBar* bar_;
  QFrame* panel_;
};

// --- controls with content -----------------------------------------------------------------------

// Rows as the designs' list rows: one design line high (designLinePx) whatever the face's line
// box, so that the column lists of a table stay in line; the text as item_text.h draws it.
class CompactDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  int rowHeight = 12;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class ListView : public ControlView {
 public:
  ListView(FormWindow& window, forms::ListBox& list, QWidget* parent);
  void detach() override;

 protected:
  void applyOwn(forms::Prop prop) override;
  bool syncContent() override;
  void locate(QWidget* from, QPointF pos, forms::automation::Pointer& p) const override;
  bool consumesMouse(QWidget* from, QMouseEvent*) const override;

 private:
  void showSelection();
  QListView* view_;
  CompactDelegate* delegate_;
  ListItemsModel* model_;
  int shownIndex_ = -1;
};

// Editing shared by text boxes and editable combo boxes: typing goes through the model (KeyPress
// filters, MaxLength, Locked); the caret and selection a user makes with the mouse or with
// Shift+arrows are written back as SelStart and SelLength; committed input-method text is typed.
class TextView : public ControlView {
 public:
  TextView(FormWindow& window, forms::Control& control, QWidget* parent);
  // A caret key the model hands its editor (FrontEnd::caretKey): the editor moves its caret
  // itself, and the selection it shows then is the answer; nullopt when it is not on screen.
  std::optional<forms::TextSelection> caretKey(int keyCode, int shift);
  // The box's edit menu at `at` (global), as Qt's own box shows it for the model's state; the
  // entry chosen goes to the model. Opened by a right click (once its release has reached the
  // model), the Menu key or Shift+F10.
  void showEditMenu(QPoint at);

 protected:
  void applyOwn(forms::Prop prop) override;
  bool keyPress(QKeyEvent* event) override;
  bool otherEvent(QObject* watched, QEvent* event) override;
  bool consumesMouse(QWidget* from, QMouseEvent* event) const override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  // Set up by the subclasses.
  void setEditor(QLineEdit* line);
  void setEditor(QPlainTextEdit* plain);
  void applyText();  // text and selection
  void applyEditing();
  const forms::TextEdit* editState() const;

 private:
  // The model's text in the editor: its last change alone when the editor shows the text just
  // before it (true then), else the whole text.
  bool showText(const forms::TextEdit& e);
  bool showsModelText() const;  // as long as the model's text, so that positions map
  forms::TextSelection shownSelection() const;  // the editor's, in the model's units
  void selectionMovedByUser();
  void editorEditedItself(int at = 0, int removed = 0, int added = 0);
  bool inputMethod(QObject* watched, QInputMethodEvent* event);
  void typeText(const QString& text);  // typed characters: each a key of its own
  void paste(forms::automation::PasteKey key);  // the clipboard's text: one edit
  QLineEdit* line_ = nullptr;
  QPlainTextEdit* plain_ = nullptr;
  bool forwardingIme_ = false;
  bool writingBack_ = false;  // the editor's own caret is being written to the model
  bool showing_ = false;      // the model's text is being shown
  bool mirroring_ = false;    // an edit the editor made is being given to the model
  QString preedit_;           // the input method's pre-edit the editor shows
  std::optional<QPoint> menuAt_;  // a right press asked for the menu: it opens on the release
  QMenu* menu_ = nullptr;      // the edit menu while it is up
  mutable bool pressHeld_ = false;  // the multi-line editor took a left press and no release yet
  // The text's revision the editor shows. The next one is shown as its change alone, so that
  // the box that made an edit gets the edit back, not its whole text.
  std::uint64_t shownRevision_ = UINT64_MAX;
};

class TextBoxView : public TextView {
 public:
  TextBoxView(FormWindow& window, forms::TextBox& box, QWidget* parent);

 protected:
  void applyOwn(forms::Prop prop) override;
};

class ComboView : public TextView {
 public:
  ComboView(FormWindow& window, forms::ComboBox& combo, QWidget* parent);
  void detach() override;

 protected:
  void applyOwn(forms::Prop prop) override;
  bool syncContent() override;
  bool keyPress(QKeyEvent* event) override;
  bool consumesMouse(QWidget*, QMouseEvent*) const override { return false; }  // the drop-down opens

 private:
  void showChoice();
  QComboBox* box_;
  ListItemsModel* model_;
  bool editable_;
};

class GridView : public ControlView {
 public:
  GridView(FormWindow& window, forms::Grid& grid, QWidget* parent);
  void detach() override;
  const forms::Grid* grid() const { return static_cast<const forms::Grid*>(control_); }
  const GridCellsModel* model() const { return model_; }
  // The room of the scrolling cells as drawn (the table's viewport), while it is shown.
  forms::GridRoom room() const;

 protected:
  void applyOwn(forms::Prop prop) override;
  bool syncContent() override;
  bool keyPress(QKeyEvent* event) override;
  void locate(QWidget* from, QPointF pos, forms::automation::Pointer& p) const override;

 private:
  void applySizes(bool reset);
  void showTopRow();
  void showCurrentCell();
  // The focus on the grid's frame while the grid has it and its current cell does not show
  // (a row or column of no size): the grid shows it has the focus, and claims no cell.
  void showFocusOnFrame();
  QTableView* table_;
  GridCellsModel* model_;
  QWidget* corner_;  // the corner cell
  FocusMark* focusMark_;
  std::vector<int> colPx_, rowPx_;  // sizes given to the view, -1 unknown
};

}  // namespace kz::gui
