#include "gui_qt/control_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <string>

#include "forms/controls.h"
#include "forms/form.h"
#include "gui_qt/convert.h"
#include "gui_qt/form_window.h"
#include "gui_qt/qt_front_end.h"

namespace kz::gui {

namespace au = forms::automation;
using forms::Prop;

ControlView::ControlView(FormWindow& window, forms::Control& control)
    : QObject(&window), window_(window), control_(&control) {}

ControlView::~ControlView() = default;

bool ControlView::graphical() const {
  return control_ && (control_->type() == forms::ControlType::Label || control_->type() == forms::ControlType::Shape);
}

void ControlView::setWidget(QWidget* w) {
  widget_ = w;
  watch(w);
}

void ControlView::watch(QWidget* w) {
  w->installEventFilter(this);
  w->setMouseTracking(true);  // MouseMove fires without a button held (hover colours)
  // A window system gives each pointer event to one control: what the widget itself ignores
  // (a right press on a button, a move over a label) must not reach its container or the form.
  w->setAttribute(Qt::WA_NoMousePropagation);
}

void ControlView::applyAll() {
  for (int i = 0; i <= static_cast<int>(Prop::ShapeLook); ++i) {
    const auto p = static_cast<Prop>(i);
    if (p != Prop::Items && p != Prop::Cells) apply(p);
  }
  contentChanged();
}

void ControlView::apply(Prop p) {
  if (!control_ || !widget_) return;
  Updating updating(*this);
  switch (p) {
    case Prop::Geometry: applyGeometry(); break;
    case Prop::Visible: applyVisible(); break;
    case Prop::Enabled: widget_->setEnabled(control_->enabled()); break;
    case Prop::ToolTipText: widget_->setToolTip(qs(control_->toolTipText())); break;
    case Prop::MouseTransparent:
      // Qt's hit test passes over the widget and everything in it: the input goes beneath, as
      // it always does through a shape.
      widget_->setAttribute(Qt::WA_TransparentForMouseEvents,
                            control_->mouseTransparent() || control_->type() == forms::ControlType::Shape);
      break;
    case Prop::Items:
    case Prop::Cells: contentChanged(); return;
    default: break;
  }
  applyOwn(p);
}

void ControlView::applyGeometry() {
  const Scale& s = scale();
  widget_->setGeometry(s.px(control_->left()), s.px(control_->top()), s.px(control_->width()),
                       s.px(control_->height()));
}

void ControlView::applyVisible() {
  bool visible = control_->visible();
  const int page = control_->containerPage();
  if (page >= 0 && control_->container() && control_->container()->type() == forms::ControlType::TabControl)
    visible = visible && static_cast<const forms::TabControl*>(control_->container())->tab() == page;
  widget_->setVisible(visible);
}

void ControlView::contentChanged() {
  pending_ = true;
  // Hidden lists and grids wait until they are shown (see otherEvent, QEvent::Show).
  if (widget_ && widget_->isVisible()) window_.frontEnd().contentPending(this);
}

bool ControlView::syncPending() {
  if (!pending_ || !control_) {
    pending_ = false;
    return true;
  }
  if (!syncContent()) return false;
  pending_ = false;
  control_->contentSynced();
  return true;
}

void ControlView::detach() {
  control_ = nullptr;
  pending_ = false;
  window_.frontEnd().forget(this);
}

bool ControlView::consumesMouse(QWidget*, QMouseEvent*) const { return true; }

void ControlView::locate(QWidget*, QPointF, au::Pointer&) const {}

void ControlView::deliver(const std::function<void()>& fn) { window_.frontEnd().deliver(fn); }

const Scale& ControlView::scale() const { return window_.scale(); }

void ControlView::writeProperty(const char* name, int value) {
  if (!control_ || !control_->form()) return;
  const std::string form = control_->form()->name(), id = control_->id();
  deliver([&] { au::write(form, id, name, std::to_string(value)); });
}

bool ControlView::eventFilter(QObject* watched, QEvent* event) {
  if (!control_ || passing_) return false;  // the form unloaded: the widgets are on their way out
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: return mouse(static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event));
    case QEvent::KeyPress: return keyPress(static_cast<QKeyEvent*>(event));
    case QEvent::FocusIn:
      // A focus Qt gives while the window is being set from the model is the model's own (the
      // window follows the model's focus, FormWindow::focusActiveControl); any other is the
      // user's (a click).
      if (!updating_ && !window_.applying()) {
        forms::Control* c = control_;
        deliver([c] { au::focus(*c); });
      }
      return false;
    default: return otherEvent(watched, event);
  }
}

bool ControlView::otherEvent(QObject*, QEvent* event) {
  // Content that waited while hidden is mirrored as the control appears.
  if (event->type() == QEvent::Show && pending_ && syncPending()) window_.frontEnd().forget(this);
  return false;
}

bool ControlView::mouse(QWidget* from, QMouseEvent* e) {
  const QEvent::Type type = e->type();
  au::Pointer p;
  p.button = type == QEvent::MouseMove ? buttonsOf(e->buttons()) : buttonOf(e->button());
  p.shift = shiftOf(e->modifiers());
  // Fractions of a pixel are kept: a scripted pointer stands at exact twips.
  const QPointF at = from == widget_ ? e->position() : from->mapTo(widget_, e->position());
  p.x = scale().twips(at.x());
  p.y = scale().twips(at.y());
  locate(from, e->position(), p);
  forms::Control* c = control_;
  switch (type) {
    case QEvent::MouseButtonPress: deliver([&] { au::mouseDown(*c, p); }); break;
    case QEvent::MouseButtonDblClick:
      if (secondPressClicks())
        deliver([&] { au::mouseDown(*c, p); });
      else
        deliver([&] { au::doubleClickPress(*c, p); });
      break;
    case QEvent::MouseButtonRelease: deliver([&] { au::mouseUp(*c, p); }); break;
    default: deliver([&] { au::mouseMove(*c, p); }); return false;
  }
  // The handler may have unloaded the form: the widgets are then on their way out, and what
  // the view would let them do with the press is moot.
  return !control_ || consumesMouse(from, e);
}

bool ControlView::keyPress(QKeyEvent* e) {
  const Qt::KeyboardModifiers mods = e->modifiers();
  const int code = keyCodeOf(e->key(), mods);
  const int shift = shiftOf(mods);
  const QString text = e->text();
  if (!control_->form()) return true;
  // Steps of one key find the control again by name: a handler may unload its form.
  const std::string form = control_->form()->name(), id = control_->id();
  // A focus a key moves (the arrows in an option group) is the keyboard's.
  const auto step = [&](const std::function<void(forms::Control&)>& fn) {
    if (forms::Control* c = au::findControl(form, id)) window_.byKeyboard([&] { fn(*c); });
  };
  if (mods & (Qt::ControlModifier | Qt::AltModifier)) {
    // No character is typed with Ctrl or Alt held: the key is only pressed and released.
    if (code) deliver([&] {
        step([&](forms::Control& c) { au::keyDown(c, code, shift); });
        step([&](forms::Control& c) { au::keyUp(c, code, shift); });
      });
    return true;
  }
  const bool printable = !text.isEmpty() && text.at(0).isPrint();
  if (code && (!printable || (text.size() == 1 && text.at(0).unicode() == typedByKey(code, shift)))) {
    deliver([&] { step([&](forms::Control& c) { au::pressKey(c, code, shift); }); });
  } else if (printable) {
    // A character the key code does not tell (punctuation, Caps Lock, a keyboard layout):
    // KeyDown, the character as typed, KeyUp.
    const std::string typed = utf8(text);
    deliver([&] {
      if (code) step([&](forms::Control& c) { au::keyDown(c, code, shift); });
      step([&](forms::Control& c) { au::typeText(c, typed); });
      if (code) step([&](forms::Control& c) { au::keyUp(c, code, shift); });
    });
  }
  return true;
}

}  // namespace kz::gui
