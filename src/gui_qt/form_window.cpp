#include "gui_qt/form_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "gui_qt/control_view.h"
#include "gui_qt/keyboard.h"
#include "gui_qt/qt_front_end.h"

namespace kz::gui {

namespace au = forms::automation;
using forms::Prop;

namespace {

// What a bordered window's frame and title bar take from the form's outer size (the designs
// give outer sizes; their controls are placed in what is left).
constexpr int kFrameWidth = 6;
constexpr int kFrameHeight = 29;

}  // namespace

void fillMenu(QMenu& menu, const forms::Menu& source, std::unordered_map<QAction*, forms::Menu*>& actions) {
  for (forms::Menu* item : source.items()) {
    if (!item->visible()) continue;
    if (item->isSeparator()) {
      menu.addSeparator();
      continue;
    }
    if (!item->items().empty()) {
      QMenu* sub = menu.addMenu(qs(item->caption()));
      sub->setEnabled(item->enabled());
      fillMenu(*sub, *item, actions);
      continue;
    }
    QAction* action = menu.addAction(qs(item->caption()));
    action->setEnabled(item->enabled());
    if (item->checked()) {
      action->setCheckable(true);
      action->setChecked(true);
    }
    actions[action] = item;
  }
}

FormWindow::FormWindow(QtFrontEnd& frontEnd, forms::Form& form)
    : QWidget(nullptr), frontEnd_(frontEnd), form_(&form), scale_(Scale::ofScreen()) {
  setObjectName(qs(form.name()));
  surface_ = new QWidget(this);
  surface_->setObjectName(QStringLiteral("surface"));
  surface_->setMouseTracking(true);
  surface_->setAutoFillBackground(true);
  surface_->installEventFilter(this);
}

FormWindow::~FormWindow() = default;

ControlView* FormWindow::view(const forms::Control* control) const {
  const auto it = byControl_.find(control);
  return it == byControl_.end() ? nullptr : it->second;
}

ControlView* FormWindow::ensureView(forms::Control* control) {
  if (const auto it = byControl_.find(control); it != byControl_.end()) return it->second;
  QWidget* parent = surface_;
  if (forms::Control* box = control->container())
    if (ControlView* boxView = ensureView(box)) parent = boxView->area();
  ControlView* v = makeView(*this, *control, parent);
  byControl_[control] = v;
  if (v) views_.push_back(v);
  return v;
}

void FormWindow::build() {
  applying_ = true;
  for (forms::Control* c : form_->controls()) ensureView(c);
  for (ControlView* v : views_) v->applyAll();
  restack(nullptr);
  for (ControlView* v : views_) restack(v->control());
  reorderTabs();
  rebuildMenus();
  setWindowTitle(qs(form_->caption()));
  applyFlags();
  applyBackColor();
  applyGeometry();
  applying_ = false;
}

// --- model -> window -----------------------------------------------------------------------------------

void FormWindow::formChanged(Prop prop) {
  if (!form_) return;
  applying_ = true;
  switch (prop) {
    case Prop::Caption: setWindowTitle(qs(form_->caption())); break;
    case Prop::Visible: applyVisible(); break;
    case Prop::Geometry: applyGeometry(); break;
    case Prop::BackColor: applyBackColor(); break;
    case Prop::Style:
      applyFlags();
      applyGeometry();
      break;
    case Prop::Topmost:
    case Prop::CloseBox: applyFlags(); break;
    case Prop::WindowState: applyWindowState(); break;
    case Prop::Focus: focusActiveControl(); break;
    case Prop::Enabled: frontEnd_.keyboard().enabledChanged(*this); break;  // and input is refused (acceptsInput)
    default: break;
  }
  applying_ = false;
  // A window that opens takes the model's focus, not one of Qt's choosing (the first control
  // of its chain, an option button not chosen); the model gives its first stop the focus once
  // the window is shown, and until then, or when it has no stop, the window holds it.
  if (prop == Prop::Visible && form_ && form_->isShown()) focusActiveControl();
}

void FormWindow::controlChanged(forms::Control& control, Prop prop) {
  if (!form_) return;
  if (control.type() == forms::ControlType::Menu) {
    rebuildMenus();
    return;
  }
  ControlView* v = view(&control);
  if (!v) return;
  v->apply(prop);
  switch (prop) {
    case Prop::ZOrder: restack(control.container()); break;
    case Prop::TabIndex: reorderTabs(); break;
    case Prop::Tab:
    case Prop::Tabs:
      // The controls of the page shown appear, the others go.
      for (ControlView* child : views_)
        if (child->control() && child->control()->container() == &control) child->applyVisible();
      break;
    default: break;
  }
}

bool FormWindow::sizable() const {
  const int b = form_ ? form_->borderStyle() : 0;
  return b == 2 || b == 5;
}

int FormWindow::frameWidth() const { return form_ && form_->borderStyle() != 0 ? kFrameWidth : 0; }
int FormWindow::frameHeight() const { return form_ && form_->borderStyle() != 0 ? kFrameHeight : 0; }
int FormWindow::menuHeight() const { return menuBar_ ? menuBar_->sizeHint().height() : 0; }

QSize FormWindow::controlsExtent() const {
  // Only controls the design placed wholly inside the outer size count: one that reaches past
  // it (the main window's quick-memo pane beyond its narrow width) is meant to be cut off.
  const int outerW = form_ ? form_->width() : 0, outerH = form_ ? form_->height() : 0;
  QSize extent(0, 0);
  for (const ControlView* v : views_) {
    const forms::Control* c = v->control();
    if (!c || c->container() || !c->visible() || c->left() < 0 || c->top() < 0) continue;
    const int right = c->left() + c->width(), bottom = c->top() + c->height();
    if (right <= outerW) extent.setWidth(std::max(extent.width(), scale_.px(right)));
    if (bottom <= outerH) extent.setHeight(std::max(extent.height(), scale_.px(bottom)));
  }
  return extent;
}

void FormWindow::applyFlags() {
  forms::Form& f = *form_;
  Qt::WindowFlags flags = f.showInTaskbar() ? Qt::Window : Qt::Tool;
  if (f.borderStyle() == 0) {
    flags |= Qt::FramelessWindowHint;
  } else {
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (f.controlBox()) {
      flags |= Qt::WindowSystemMenuHint;
      // A greyed close item: the close button is left out (the window manager may still offer
      // a close; the runtime then refuses it, see automation::close).
      if (f.closeBoxEnabled()) flags |= Qt::WindowCloseButtonHint;
      if (f.minButton()) flags |= Qt::WindowMinimizeButtonHint;
      if (f.maxButton()) flags |= Qt::WindowMaximizeButtonHint;
    }
  }
  if (f.topmost()) flags |= Qt::WindowStaysOnTopHint;
  if (windowFlags() == flags) return;
  const bool shown = isVisible();
  if (shown && (windowFlags() ^ flags) == Qt::WindowStaysOnTopHint && windowHandle()) {
    // Only the on-top setting: the window system changes it on the window as it is, which
    // keeps its place and the keyboard (a window made anew would leave the keyboard nowhere
    // until the user clicked).
    overrideWindowFlags(flags);
    windowHandle()->setFlags(flags);
    if (staysOnTop()) raise();
    return;
  }
  const bool hadKeyboard = frontEnd_.keyboard().holder() == this;
  setWindowFlags(flags);  // hides a shown window
  if (!shown) return;
  show();
  frontEnd_.keyboard().shown(*this);
  if (hadKeyboard) frontEnd_.keyboard().activate(*this, true);
}

void FormWindow::applyGeometry() {
  forms::Form& f = *form_;
  const int outerW = scale_.px(f.width()), outerH = scale_.px(f.height());
  const int menuH = menuHeight();
  // The client is the outer size less the frame, but never cuts off a control the design
  // placed inside the outer size.
  const QSize extent = controlsExtent();
  const int w = std::max({outerW - frameWidth(), std::min(extent.width(), outerW), 1});
  const int h = std::max({outerH - frameHeight() - menuH, std::min(extent.height(), outerH - menuH), 1});
  const bool was = applying_;
  applying_ = true;
  if (sizable()) {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(w, h + menuH);
  } else {
    setFixedSize(w, h + menuH);
  }
  appliedSize_ = QSize(w, h + menuH);
  if (menuBar_) menuBar_->setGeometry(0, 0, w, menuH);
  surface_->setGeometry(0, menuH, w, h);
  if (placed_) move(scale_.px(f.left()), scale_.px(f.top()));
  applying_ = was;
}

void FormWindow::applyBackColor() {
  QPalette pal = surface_->palette();
  pal.setColor(QPalette::Window, toQColor(form_->backColor()));
  surface_->setPalette(pal);
}

void FormWindow::placeFirstTime() {
  applyGeometry();
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  const QPoint half((width() + frameWidth()) / 2, (height() + frameHeight()) / 2);
  placed_ = true;
  switch (form_->startUpPosition()) {
    case 1: {  // centred on the window that opened it
      const auto* owner = dynamic_cast<const FormWindow*>(QApplication::activeWindow());
      const QRect around = owner && owner != this ? owner->frameGeometry() : avail;
      move(around.center() - half);
      break;
    }
    case 2: move(avail.center() - half); break;
    case 3: return;  // where the window manager puts it
    default: move(scale_.px(form_->left()), scale_.px(form_->top())); return;
  }
  queuePositionReport();
}

void FormWindow::queuePositionReport() {
  // The model learns where the window went, once the loop turns (one report for a burst).
  if (positionReport_) return;
  positionReport_ = true;
  QTimer::singleShot(0, this, [this] { reportPosition(); });
}

void FormWindow::applyVisible() {
  if (!form_->isShown()) {
    frontEnd_.keyboard().leaving(*this);
    hide();
    return;
  }
  if (!placed_) placeFirstTime();
  // Nor may the window system give it the keyboard as it shows; for this show only.
  const bool behind = frontEnd_.keyboard().opensBehind(*this);
  setAttribute(Qt::WA_ShowWithoutActivating, behind);
  switch (form_->windowState()) {
    case forms::WindowState::Minimized: showMinimized(); break;
    case forms::WindowState::Maximized: showMaximized(); break;
    default: show(); break;
  }
  if (behind) {
    // Qt keeps the setting on the native window, where the next show of a window made anew
    // would still ask the window manager not to focus it.
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    if (QWindow* w = windowHandle()) w->setProperty("_q_showWithoutActivating", QVariant());
  }
  frontEnd_.keyboard().shown(*this);
  frontEnd_.keyboard().activate(*this, true);
  // A window hidden again before its first report (the main window behind the notices
  // window) reports when it shows.
  queuePositionReport();
}

void FormWindow::applyWindowState() {
  if (!form_->isShown()) return;
  switch (form_->windowState()) {
    case forms::WindowState::Minimized: showMinimized(); break;
    case forms::WindowState::Maximized: showMaximized(); break;
    default: showNormal(); break;
  }
}

void FormWindow::focusActiveControl() {
  ControlView* v = view(form_->activeControl());
  if (v && v->widget() && v->widget()->focusPolicy() != Qt::NoFocus) {
    // Moved by a key: the styles draw the focus only after the keyboard moved it.
    if (keyboardFocus_) setAttribute(Qt::WA_KeyboardFocusChange);
    v->widget()->setFocus(Qt::OtherFocusReason);
    return;
  }
  // No control has the focus (the form itself took it, the focus waits for a control that
  // stopped taking input, or the window has no stop): the window holds it, so that Qt hands it
  // to no other control and Enter or Space press nothing.
  if (!form_->activeControl() && focusWidget() != this) setFocus(Qt::OtherFocusReason);
  if (isVisible()) frontEnd_.keyboard().activate(*this, false);
}

void FormWindow::restack(const forms::Control* container) {
  std::vector<ControlView*> siblings;
  for (ControlView* v : views_)
    if (v->control() && v->control()->container() == container && v->widget()) siblings.push_back(v);
  // Labels and shapes are drawn on the container's surface, under every windowed control;
  // within each kind, zPosition() decides.
  std::stable_sort(siblings.begin(), siblings.end(), [](const ControlView* a, const ControlView* b) {
    if (a->graphical() != b->graphical()) return a->graphical();
    return a->control()->zPosition() < b->control()->zPosition();
  });
  for (ControlView* v : siblings) v->widget()->raise();
}

void FormWindow::reorderTabs() {
  // The model moves the focus on Tab (forms/focus_order.h) and gives a window that opens its
  // first stop; Qt's own chain (TabIndex, creation order) is only the fallback Qt would use
  // should the window ever lose track of its focus widget.
  std::vector<ControlView*> order;
  for (ControlView* v : views_)
    if (v->control() && v->widget() && v->widget()->focusPolicy() != Qt::NoFocus) order.push_back(v);
  std::stable_sort(order.begin(), order.end(), [](const ControlView* a, const ControlView* b) {
    return a->control()->tabIndex() < b->control()->tabIndex();
  });
  for (std::size_t i = 0; i < order.size(); ++i) {
    const forms::Control& c = *order[i]->control();
    order[i]->widget()->setFocusPolicy(c.tabStop() ? Qt::StrongFocus : Qt::ClickFocus);
    if (i > 0) QWidget::setTabOrder(order[i - 1]->widget(), order[i]->widget());
  }
}

void FormWindow::rebuildMenus() {
  std::vector<forms::Menu*> top;
  for (forms::Control* c : form_->controls())
    if (c->type() == forms::ControlType::Menu && !c->container() && c->visible())
      top.push_back(static_cast<forms::Menu*>(c));
  // A menu item's Click may change the menus: the old bar goes once its signal has returned.
  if (menuBar_) {
    menuBar_->hide();
    menuBar_->deleteLater();
    menuBar_ = nullptr;
  }
  menuActions_.clear();
  if (!top.empty()) {
    menuBar_ = new QMenuBar(this);
    menuBar_->setNativeMenuBar(false);
    for (forms::Menu* m : top) {
      if (m->items().empty()) {
        QAction* action = menuBar_->addAction(qs(m->caption()));
        action->setEnabled(m->enabled());
        menuActions_[action] = m;
      } else {
        QMenu* sub = menuBar_->addMenu(qs(m->caption()));
        sub->setEnabled(m->enabled());
        fillMenu(*sub, *m, menuActions_);
      }
    }
    for (const auto& [action, item] : menuActions_)
      connect(action, &QAction::triggered, this, [this, item = item] {
        if (form_) frontEnd_.deliver([item] { au::clickMenu(*item); });
      });
    menuBar_->show();
  }
  if (!applying_ || placed_ || isVisible()) applyGeometry();
}

void FormWindow::bringToFront() {
  if (isVisible()) frontEnd_.keyboard().activate(*this, true);
}

void FormWindow::startDrag() {
  if (!form_ || !isVisible()) return;
  // The window manager moves the window with the pointer; without one, the window follows
  // the pointer itself until the button is released.
  if (QWindow* w = windowHandle(); w && w->startSystemMove()) return;
  dragging_ = true;
  dragOffset_ = frontEnd_.lastPress() - pos();
  grabMouse();
}

void FormWindow::detach() {
  release();
  frontEnd_.keyboard().leaving(*this);
  hide();
}

void FormWindow::release() {
  for (ControlView* v : views_) v->detach();
  menuActions_.clear();
  if (menuBar_) menuBar_->clear();
  form_ = nullptr;
  if (dragging_) {
    dragging_ = false;
    releaseMouse();
  }
}

bool FormWindow::acceptsInput() const { return form_ && form_->enabled(); }

void FormWindow::accessKey(const QString& key) {
  if (!form_ || key.isEmpty()) return;
  forms::Form* f = form_;
  const std::string k = utf8(key);
  au::Result result;
  byKeyboard([&] { frontEnd_.deliver([&] { result = au::accessKey(*f, k); }); });
  if (result.outcome != au::Outcome::Ignored || !menuBar_ || !form_) return;
  // No control answers: a menu of the menu bar may.
  for (QAction* action : menuBar_->actions())
    if (forms::accessKeyOf(utf8(action->text())) == key.toUpper().at(0).unicode()) {
      menuBar_->setActiveAction(action);
      return;
    }
}

void FormWindow::tabKey(int shift) {
  if (!form_) return;
  forms::Form* f = form_;
  byKeyboard([&] { frontEnd_.deliver([&] { au::pressKey(*f, forms::keys::kTab, shift); }); });
}

void FormWindow::byKeyboard(const std::function<void()>& fn) {
  QPointer<FormWindow> self(this);
  const bool was = keyboardFocus_;
  keyboardFocus_ = true;
  fn();
  if (self) keyboardFocus_ = was;  // the key may have closed the window
}

// --- window -> model ---------------------------------------------------------------------------------

au::Pointer FormWindow::surfacePointer(const QMouseEvent* e) const {
  au::Pointer p;
  p.button = e->type() == QEvent::MouseMove ? buttonsOf(e->buttons()) : buttonOf(e->button());
  p.shift = shiftOf(e->modifiers());
  p.x = scale_.twips(e->position().x());
  p.y = scale_.twips(e->position().y());
  return p;
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched != surface_ || !form_) return QWidget::eventFilter(watched, event);
  forms::Form* f = form_;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      const au::Pointer p = surfacePointer(e);
      surfacePressed_ = e->button() == Qt::LeftButton;
      frontEnd_.deliver([&] { au::mouseDown(*f, p); });
      return true;
    }
    case QEvent::MouseButtonDblClick: {
      const au::Pointer p = surfacePointer(static_cast<QMouseEvent*>(event));
      surfacePressed_ = false;
      frontEnd_.deliver([&] { au::doubleClickPress(*f, p); });
      return true;
    }
    case QEvent::MouseButtonRelease: {
      const au::Pointer p = surfacePointer(static_cast<QMouseEvent*>(event));
      const bool click = surfacePressed_;
      surfacePressed_ = false;
      frontEnd_.deliver([&] { au::formRelease(*f, p, click); });
      return true;
    }
    case QEvent::MouseMove: {
      const au::Pointer p = surfacePointer(static_cast<QMouseEvent*>(event));
      frontEnd_.deliver([&] { au::mouseMove(*f, p); });
      return false;
    }
    default: return QWidget::eventFilter(watched, event);
  }
}

void FormWindow::closeEvent(QCloseEvent* event) {
  // The runtime decides: QueryUnload may refuse, and a greyed close box refuses too.
  event->ignore();
  if (!form_) return;
  forms::Form* f = form_;
  frontEnd_.deliver([f] { au::close(*f); });
}

void FormWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (applying_ || !placed_ || !form_) return;
  queuePositionReport();
}

void FormWindow::reportPosition() {
  positionReport_ = false;
  if (!form_ || !isVisible()) return;
  forms::Form* f = form_;
  const int left = static_cast<int>(scale_.twips(pos().x())), top = static_cast<int>(scale_.twips(pos().y()));
  if (left == f->left() && top == f->top()) return;
  frontEnd_.deliver([&] { au::moveForm(*f, left, top); });
}

forms::WindowRect FormWindow::onScreen() const {
  const auto tw = [this](int px) { return static_cast<int>(scale_.twips(px)); };
  return {tw(pos().x()), tw(pos().y()), tw(width() + frameWidth()), tw(height() + frameHeight())};
}

void FormWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int menuH = menuHeight();
  if (menuBar_) menuBar_->setGeometry(0, 0, width(), menuH);
  surface_->setGeometry(0, menuH, width(), std::max(height() - menuH, 1));
  if (applying_ || !form_ || !sizable() || !isVisible() || size() == appliedSize_) return;
  // The user resized the window: the model gets the outer size (Resize fires).
  forms::Form* f = form_;
  const int w = static_cast<int>(scale_.twips(width() + frameWidth()));
  const int h = static_cast<int>(scale_.twips(height() + frameHeight()));
  if (w == f->width() && h == f->height()) return;
  frontEnd_.deliver([&] { au::resizeForm(*f, w, h); });
}

void FormWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || applying_ || !form_) return;
  const Qt::WindowStates s = windowState();
  const forms::WindowState state = (s & Qt::WindowMinimized)   ? forms::WindowState::Minimized
                                   : (s & Qt::WindowMaximized) ? forms::WindowState::Maximized
                                                               : forms::WindowState::Normal;
  forms::Form* f = form_;
  if (state != f->windowState()) frontEnd_.deliver([&] { au::setWindowState(*f, state); });
}

void FormWindow::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_) move(event->globalPosition().toPoint() - dragOffset_);
  QWidget::mouseMoveEvent(event);
}

void FormWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (dragging_) {
    dragging_ = false;
    releaseMouse();
  }
  QWidget::mouseReleaseEvent(event);
}

}  // namespace kz::gui
