#include "gui_qt/pointer_input.h"

#include <QApplication>
#include <QHeaderView>
#include <QListView>
#include <QMouseEvent>
#include <QPointer>
#include <QTabBar>
#include <QTableView>
#include <QKeyEvent>
#include <QtTest/qtestspontaneevent.h>
#include <optional>

#include "forms/form.h"
#include "gui_qt/control_view.h"
#include "gui_qt/convert.h"
#include "gui_qt/form_window.h"
#include "gui_qt/item_models.h"
#include "gui_qt/qt_front_end.h"

namespace kz::gui {

namespace au = forms::automation;
using Kind = au::Gesture::Kind;

namespace {

// Where the pointer goes: a point of the window, or why there is none.
struct Aim {
  QPointF at;  // the window's coordinates, fractional
  std::string error;
};

// The middle of a rectangle of pixels, as a point that rounds into it (a 1-pixel column too).
QPointF middle(const QRect& r) { return {r.left() + (r.width() - 1) / 2.0, r.top() + (r.height() - 1) / 2.0}; }

// Twips to fractional pixels, the inverse of Scale::twips without its rounding.
QPointF pixels(const Scale& s, float x, float y) { return {x * s.dpi / 1440.0, y * s.dpi / 1440.0}; }

// The point the automation surface reports if it lies on `rect` of `part`, else the middle of
// `rect`; in the window's coordinates.
QPointF onto(const FormWindow& window, const QWidget* widget, QPointF reported, const QWidget* part, const QRect& rect) {
  QPointF p = part->mapFrom(widget, reported);
  if (!rect.contains(p.toPoint())) p = middle(rect);
  return part->mapTo(&window, p);
}

Aim notOnScreen() { return {{}, "is not on screen"}; }

// A list row, scrolled into view as a user would scroll first; none for a row beside the rows
// (the reported point, below them).
std::optional<Aim> aimAtRow(const FormWindow& window, const forms::Control& c, const au::Pointer& p, QListView* list) {
  const QModelIndex index = list->model()->index(p.row, 0);
  if (!index.isValid()) return std::nullopt;
  list->scrollTo(index, QAbstractItemView::EnsureVisible);
  const au::Pointer at = au::located(c, p);  // TopIndex follows the scroll
  const QRect rect = list->visualRect(index).intersected(list->viewport()->rect());
  if (rect.isEmpty()) return notOnScreen();
  return Aim{onto(window, list, pixels(window.scale(), at.x, at.y), list->viewport(), rect), {}};
}

// A grid cell: a body cell scrolled into view, a head cell in its header, the corner.
Aim aimAtCell(const FormWindow& window, const forms::Control& c, const au::Pointer& p, QTableView* table) {
  const auto* model = static_cast<const GridCellsModel*>(table->model());
  QHeaderView* across = table->horizontalHeader();
  QHeaderView* down = table->verticalHeader();
  const int row = p.row - model->rowOffset(), col = p.col - model->colOffset();  // -1: a head
  if (row >= model->rowCount() || col >= model->columnCount()) return notOnScreen();
  // The row and the column into view; a head cell's column, a head column's row.
  const QModelIndex index = model->index(row >= 0 ? row : std::max(table->rowAt(0), 0),
                                         col >= 0 ? col : std::max(table->columnAt(0), 0));
  if ((row >= 0 || col >= 0) && index.isValid()) table->scrollTo(index, QAbstractItemView::EnsureVisible);
  const au::Pointer at = au::located(c, p);  // TopRow follows the scroll
  QWidget* part = nullptr;
  QRect rect;
  if (row >= 0 && col >= 0) {
    // The whole section, grid line included, as indexAt() reads it (a 1-pixel column is all line).
    part = table->viewport();
    if (!table->isColumnHidden(col) && !table->isRowHidden(row))
      rect = QRect(table->columnViewportPosition(col), table->rowViewportPosition(row), table->columnWidth(col),
                   table->rowHeight(row));
  } else if (col >= 0) {
    part = across->viewport();
    rect = QRect(across->sectionViewportPosition(col), 0, across->sectionSize(col), across->height());
  } else if (row >= 0) {
    part = down->viewport();
    rect = QRect(0, down->sectionViewportPosition(row), down->width(), down->sectionSize(row));
  } else {  // the corner, drawn over the table's own corner
    part = table;
    rect = QRect(table->frameWidth(), table->frameWidth(), down->width(), across->height());
  }
  rect = rect.intersected(part->rect());
  if (rect.isEmpty() || !part->isVisible()) return notOnScreen();
  return {onto(window, table, pixels(window.scale(), at.x, at.y), part, rect), {}};
}

// `from` when the pointer there reaches `owner` (nullptr: the form's own surface), else the
// nearest point of `area` (the window's coordinates) where it does, looked for on squares
// around `from` every few pixels; `from` when there is none.
QPointF bareSpot(const FormWindow& window, QPointF from, const forms::Control* owner, const QRect& area) {
  constexpr int kStep = 4;
  const auto bare = [&](QPoint at) {
    std::string name;
    return area.contains(at) && controlAt(window, at, &name) == owner && (owner || name == "the form's surface");
  };
  const QPoint centre = from.toPoint();
  if (bare(centre)) return from;
  const int reach = std::max(area.width(), area.height());
  for (int r = kStep; r <= reach; r += kStep)
    for (int d = -r; d <= r; d += kStep)
      for (const QPoint at : {centre + QPoint(d, -r), centre + QPoint(d, r), centre + QPoint(-r, d), centre + QPoint(r, d)})
        if (bare(at)) return at;
  return from;
}

// Controls that hold others: a pointer aimed at one without a place goes to its own surface.
bool holdsControls(const forms::Control& c) {
  switch (c.type()) {
    case forms::ControlType::Frame:
    case forms::ControlType::PictureBox:
    case forms::ControlType::TabControl: return true;
    default: return false;
  }
}

// The place of the gesture's pointer on its control or on the form's surface.
Aim aim(const FormWindow& window, const QtFrontEnd& frontEnd, forms::Form& form, const forms::Control* c,
        const au::Pointer& p) {
  const Scale& s = window.scale();
  if (!c) {
    const float x = p.x < 0 ? static_cast<float>(form.width()) / 2 : p.x;
    const float y = p.y < 0 ? static_cast<float>(form.height()) / 2 : p.y;
    const QPointF at = window.surface()->mapTo(&window, pixels(s, x, y));
    if (p.x >= 0 || p.y >= 0) return {at, {}};
    // The form's surface anywhere: its middle, else the bare point nearest to it.
    const QRect surface(window.surface()->mapTo(&window, QPoint(0, 0)), window.surface()->size());
    return {bareSpot(window, at, nullptr, surface), {}};
  }
  QWidget* widget = frontEnd.widget(*c);
  if (!widget || !widget->isVisible()) return notOnScreen();
  const bool row = p.row >= 0;
  switch (c->type()) {
    case forms::ControlType::Grid:
      if (row && p.col >= 0) return aimAtCell(window, *c, p, static_cast<QTableView*>(widget));
      break;
    case forms::ControlType::ListBox:
      if (!row) break;
      if (auto a = aimAtRow(window, *c, p, static_cast<QListView*>(widget))) return *a;
      break;
    case forms::ControlType::ComboBox:
      if (row) return {{}, "is a row of a combo box's drop-down list, which takes no scripted pointer"};
      break;
    case forms::ControlType::TabControl:
      if (p.col >= 0) {
        auto* bar = widget->findChild<QTabBar*>();
        if (!bar || p.col >= bar->count() || !bar->isTabVisible(p.col)) return notOnScreen();
        return {bar->mapTo(&window, middle(bar->tabRect(p.col))), {}};
      }
      break;
    default: break;
  }
  const au::Pointer where = au::located(*c, p);
  const QPointF at = widget->mapTo(&window, pixels(s, where.x, where.y));
  if (holdsControls(*c) && p.x < 0 && p.y < 0 && p.row < 0 && p.col < 0) {
    // A container anywhere, as the form's surface: its middle, else the nearest point of it
    // that no control covers.
    return {bareSpot(window, at, c, QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size())), {}};
  }
  return {at, {}};
}

// The widget Qt gives a press at `at`, or why the gesture's target does not get it.
QWidget* hitTest(const FormWindow& window, const forms::Control* target, QPointF at, std::string* error) {
  std::string name;
  const forms::Control* owner = controlAt(window, at.toPoint(), &name);
  if (name.empty()) {
    *error = "is outside its window";
    return nullptr;
  }
  const bool surface = name == "the form's surface";
  if (target ? owner != target : !surface) {
    *error = "is covered by " + name;
    return nullptr;
  }
  QWidget* w = window.childAt(at.toPoint());
  return w ? w : const_cast<FormWindow*>(&window);
}

void send(QWidget* receiver, QEvent::Type type, const FormWindow& window, QPointF at, Qt::MouseButton button,
          Qt::MouseButtons held, Qt::KeyboardModifiers modifiers) {
  QMouseEvent e(type, receiver->mapFrom(&window, at), at, window.mapToGlobal(at), button, held, modifiers);
  QSpontaneKeyEvent::setSpontaneous(&e);  // as from the window system: a press focuses by policy
  QApplication::sendEvent(receiver, &e);
}

}  // namespace

au::Result deliverKey(QtFrontEnd& frontEnd, const forms::Form& form, int keyCode, int shift) {
  if (!form.interactive()) return {au::Outcome::Ignored, form.name() + ": hidden, disabled or not loaded"};
  frontEnd.flush();
  FormWindow* window = frontEnd.formWindow(form);
  if (!window || !window->isVisible()) return {au::Outcome::Failed, form.name() + " is not on screen"};
  const bool backtab = keyCode == forms::keys::kTab && (shift & forms::kShiftKey);
  const int qtKey = backtab ? Qt::Key_Backtab : qtKeyOf(keyCode);
  if (qtKey == 0) return {au::Outcome::Failed, "no key has the code " + std::to_string(keyCode)};
  const int typed = (shift & (forms::kCtrlKey | forms::kAltKey)) ? 0 : typedByKey(keyCode, shift);
  const QString text = typed > 0 ? QString(QChar(typed)) : QString();
  for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QPointer<QWidget> receiver = window->focusWidget() ? window->focusWidget() : window;
    QKeyEvent e(type, qtKey, modifiersOf(shift), text);
    QSpontaneKeyEvent::setSpontaneous(&e);
    QApplication::sendEvent(receiver, &e);
    frontEnd.flush();
    QCoreApplication::processEvents();
    if (!window->isVisible()) break;  // the key closed the window
  }
  return {};
}

namespace {

// The control whose widget is `w` or holds it; nullptr for the form's own widgets.
const forms::Control* controlOfWidget(const FormWindow& window, const QWidget* w) {
  for (const QWidget* k = w; k && k != &window; k = k->parentWidget())
    for (const ControlView* v : window.views())
      if (v->widget() == k && v->control()) return v->control();
  return nullptr;
}

}  // namespace

const forms::Control* focusedControl(QtFrontEnd& frontEnd, const forms::Form& form) {
  frontEnd.flush();
  const FormWindow* window = frontEnd.formWindow(form);
  return window ? controlOfWidget(*window, window->focusWidget()) : nullptr;
}

bool seenOnScreen(QtFrontEnd& frontEnd, const forms::Control& c, std::string* over) {
  std::string ignored;
  std::string& out = over ? *over : ignored;
  out = "nothing";
  frontEnd.flush();
  const FormWindow* window = c.form() ? frontEnd.formWindow(*c.form()) : nullptr;
  const QWidget* widget = frontEnd.widget(c);
  if (!window || !widget || !widget->isVisible()) return false;
  const QRect r(widget->mapTo(window, QPoint(0, 0)), widget->size());
  const QPoint inner[] = {r.center(), r.topLeft() + QPoint(1, 1), r.topRight() + QPoint(-1, 1),
                          r.bottomLeft() + QPoint(1, -1), r.bottomRight() + QPoint(-1, -1)};
  for (const QPoint at : inner)
    if (controlAt(*window, at) == &c) return true;
  controlAt(*window, r.center(), &out);
  return false;
}

const forms::Control* controlAt(const FormWindow& window, QPoint at, std::string* name) {
  std::string ignored;
  std::string& out = name ? *name : ignored;
  out.clear();
  if (!window.rect().contains(at)) return nullptr;
  const QWidget* w = window.childAt(at);
  if (const forms::Control* c = controlOfWidget(window, w)) {
    out = c->id();
    return c;
  }
  const bool onSurface = w && (w == window.surface() || window.surface()->isAncestorOf(w));
  out = onSurface ? "the form's surface" : "the menu bar";
  return nullptr;
}

au::Result deliverGesture(QtFrontEnd& frontEnd, const au::Gesture& g) {
  forms::Form* form = nullptr;
  forms::Control* control = nullptr;
  au::Result target = au::gestureTarget(g, &form, &control);
  if (!target.done()) return target;
  // A handler may unload the form between the presses: the control is found again each time.
  const std::string id = g.control;
  const auto still = [&]() -> bool {
    form = au::findForm(g.form);
    if (!form || !form->interactive()) return false;
    if (id.empty()) return true;
    control = form->control(id);
    return control && control->interactive();
  };
  const auto failed = [&](const std::string& why) {
    return au::Result{au::Outcome::Failed, au::gesturePlace(g) + " " + why};
  };
  const Qt::MouseButton button = qtButtonOf(g.pointer.button);
  const Qt::KeyboardModifiers modifiers = modifiersOf(g.pointer.shift);

  // Each input comes after the last has been handled and the windows brought up to date.
  const auto settle = [&] {
    frontEnd.flush();
    QCoreApplication::processEvents();
  };
  // Aims at the pointer's place (`p` on the control) and finds who takes a press there.
  struct Hit {
    QPointer<QWidget> receiver;
    QPointer<FormWindow> window;
    QPointF at;
  };
  const auto hit = [&](const au::Pointer& p, Hit* h, std::string* error) {
    frontEnd.flush();  // the rows and cells as they are now
    FormWindow* window = frontEnd.formWindow(*form);
    if (!window || !window->isVisible()) {
      *error = "is not on screen";
      return false;
    }
    const Aim a = aim(*window, frontEnd, *form, control, p);
    if (!a.error.empty()) {
      *error = a.error;
      return false;
    }
    QWidget* receiver = hitTest(*window, control, a.at, error);
    if (!receiver) return false;
    *h = {receiver, window, a.at};
    return true;
  };
  const auto deliverTo = [&](const Hit& h, QEvent::Type type, QPointF at, Qt::MouseButtons held) {
    if (!h.receiver || !h.window) return false;
    send(h.receiver, type, *h.window, at, type == QEvent::MouseMove ? Qt::NoButton : button, held, modifiers);
    settle();
    return true;
  };

  Hit h;
  std::string error;
  if (!hit(g.pointer, &h, &error)) return failed(error);
  switch (g.kind) {
    case Kind::Move: deliverTo(h, QEvent::MouseMove, h.at, Qt::NoButton); break;
    case Kind::Press: deliverTo(h, QEvent::MouseButtonPress, h.at, button); break;
    case Kind::Release: deliverTo(h, QEvent::MouseButtonRelease, h.at, Qt::NoButton); break;
    case Kind::Click:
    case Kind::ClickRow:
    case Kind::ClickCell:
      if (deliverTo(h, QEvent::MouseButtonPress, h.at, button))
        deliverTo(h, QEvent::MouseButtonRelease, h.at, Qt::NoButton);
      break;
    case Kind::DoubleClick:
    case Kind::DoubleClickRow:
    case Kind::DoubleClickCell:
      if (!deliverTo(h, QEvent::MouseButtonPress, h.at, button) ||
          !deliverTo(h, QEvent::MouseButtonRelease, h.at, Qt::NoButton))
        break;
      // The second press lands on whatever lies there now.
      if (!still()) break;
      if (!hit(g.pointer, &h, &error)) return failed(error);
      if (deliverTo(h, QEvent::MouseButtonDblClick, h.at, button))
        deliverTo(h, QEvent::MouseButtonRelease, h.at, Qt::NoButton);
      break;
    case Kind::DragCells: {
      // The widget that took the press takes every move and the release (the implicit grab).
      if (!deliverTo(h, QEvent::MouseButtonPress, h.at, button)) break;
      au::Pointer p = g.pointer;
      QPointF at = h.at;
      for (const auto& [row, col] : au::dragWay(p.row, p.col, g.toRow, g.toCol)) {
        if (!still() || !h.window) break;
        p.row = row, p.col = col;
        const Aim a = aim(*h.window, frontEnd, *form, control, p);
        if (!a.error.empty()) return failed(a.error);
        at = a.at;
        if (!deliverTo(h, QEvent::MouseMove, at, button)) break;
      }
      deliverTo(h, QEvent::MouseButtonRelease, at, Qt::NoButton);
      break;
    }
  }
  return {};
}

}  // namespace kz::gui
