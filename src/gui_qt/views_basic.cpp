// Views of the simple controls: labels, buttons, check and option boxes, frames and picture
// boxes, shapes, spin controls and the tab control; and the factory of all views.
#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QKeySequence>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <QTabBar>
#include <QToolButton>
#include <algorithm>

#include "gui_qt/caption_button.h"
#include "gui_qt/convert.h"
#include "gui_qt/form_window.h"
#include "gui_qt/views.h"

namespace kz::gui {

namespace au = forms::automation;
using forms::Prop;

void setColors(QWidget* w, QPalette::ColorRole backRole, forms::Color back, QPalette::ColorRole foreRole,
               forms::Color fore, bool fill) {
  QPalette pal = w->palette();
  pal.setColor(backRole, toQColor(back));
  pal.setColor(QPalette::Active, foreRole, toQColor(fore));
  pal.setColor(QPalette::Inactive, foreRole, toQColor(fore));
  w->setPalette(pal);
  // A button fills from the Button role whatever its palette says; a check box or option
  // button of the standard style must show the colour set for it.
  if (fill) w->setBackgroundRole(backRole);
  w->setAutoFillBackground(fill);
}

namespace {

Qt::Alignment horizontal(int alignment) {
  return alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
}

// Text and font of a caption drawn by a Qt button: the "&" stays (Qt underlines the access
// key the same way), the font shrinks a little when the caption is wider than the room left.
void setButtonCaption(QAbstractButton* b, const forms::Control& c, int room) {
  b->setText(toLf(c.caption()));
  b->setShortcut(QKeySequence());  // access keys go through the model (Alt+key)
  b->setFont(fitted(toQFont(c.font()), plainCaption(c.caption()), room));
}

}  // namespace

// --- labels -----------------------------------------------------------------------------------------

QRectF CaptionWidget::textRect() const {
  return border ? QRectF(rect()).adjusted(2, 2, -2, -2) : QRectF(rect());
}

void CaptionWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (opaque) p.fillRect(rect(), back);
  if (border) {
    p.setPen(QColor(0x64, 0x64, 0x64));
    p.drawRect(QRectF(rect()).adjusted(0, 0, -1, -1));
  }
  p.setPen(isEnabled() ? fore : QColor(0x6D, 0x6D, 0x6D));
  drawCaption(p, textRect(), text, captionFont, align, wrap, vCentre);
}

LabelView::LabelView(FormWindow& window, forms::Label& label, QWidget* parent) : ControlView(window, label) {
  caption_ = new CaptionWidget(parent);
  caption_->setFocusPolicy(Qt::NoFocus);
  setWidget(caption_);
}

void LabelView::applyOwn(Prop p) {
  switch (p) {
    case Prop::Caption:
    case Prop::Font:
    case Prop::Alignment:
    case Prop::Style:
    case Prop::BackColor:
    case Prop::ForeColor:
    case Prop::Geometry: refresh(); break;
    default: break;
  }
}

void LabelView::refresh() {
  const auto& l = static_cast<const forms::Label&>(*control_);
  QString text = plainCaption(l.caption());
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QFont font = toQFont(l.font());
  const int w = scale().px(l.width()), h = scale().px(l.height());
  const qreal step = lineStep(font);
  caption_->opaque = l.backStyle() != 0;
  caption_->border = l.borderStyle() != 0;
  caption_->back = toQColor(l.backColor());
  caption_->fore = toQColor(l.foreColor());
  caption_->align = horizontal(l.alignment());
  caption_->vCentre = false;
  caption_->wrap = true;
  if (l.autoSize()) {
    caption_->wrap = l.wordWrap();  // the model has the size the caption needs (measureText)
  } else if (h < 2 * step && !text.contains(u'\n')) {
    // Room for one line: keep the caption on it, shrinking the font a little when needed.
    font = fitted(font, text, w - (l.borderStyle() != 0 ? 4 : 0));
    caption_->wrap = false;
    caption_->vCentre = h < step;
  }
  caption_->text = text;
  caption_->captionFont = font;
  caption_->update();
}

// --- command buttons ------------------------------------------------------------------------------

ButtonView::ButtonView(FormWindow& window, forms::CommandButton& button, QWidget* parent)
    : ControlView(window, button) {
  button_ = new CaptionButton(parent);
  setWidget(button_);
}

void ButtonView::applyOwn(Prop p) {
  const forms::Control& c = *control_;
  switch (p) {
    case Prop::Caption:
    case Prop::Font: button_->setCaption(c.caption(), toQFont(c.font())); break;
    case Prop::BackColor:
    case Prop::Style: {
      // Only a graphical button (Style 1) shows its BackColor.
      QPalette pal = QApplication::palette(button_);
      if (c.style() == 1) pal.setColor(QPalette::Button, toQColor(c.backColor()));
      button_->setPalette(pal);
      button_->setGraphical(c.style() == 1);
      break;
    }
    default: break;
  }
}

// --- check boxes and option buttons ------------------------------------------------------------------

CheckView::CheckView(FormWindow& window, forms::Control& box, QWidget* parent) : ControlView(window, box) {
  if (box.style() == 1) {  // graphical: a push button that stays pressed while the value is on
    graphical_ = new CaptionButton(parent);
    graphical_->setCheckable(true);
    graphical_->setGraphical(true);
    button_ = graphical_;
  } else if (box.type() == forms::ControlType::CheckBox) {
    auto* check = new ModelCheckBox(parent);
    check->setTristate(true);  // Value 2 shows greyed
    button_ = check;
  } else {
    auto* option = new ModelRadioButton(parent);
    option->setAutoExclusive(false);  // the model keeps one selected per container
    button_ = option;
  }
  button_->setFocusPolicy(Qt::StrongFocus);
  setWidget(button_);
}

void CheckView::applyOwn(Prop p) {
  const forms::Control& c = *control_;
  switch (p) {
    case Prop::Caption:
    case Prop::Font:
    case Prop::Geometry:
      if (graphical_)
        graphical_->setCaption(c.caption(), toQFont(c.font()));
      else
        setButtonCaption(button_, c, scale().px(c.width()) - 20);
      break;
    case Prop::Value:
      if (graphical_) {
        graphical_->setChecked(c.type() == forms::ControlType::CheckBox
                                   ? static_cast<const forms::CheckBox&>(c).value() != 0
                                   : static_cast<const forms::OptionButton&>(c).value());
      } else if (c.type() == forms::ControlType::CheckBox) {
        const int v = static_cast<const forms::CheckBox&>(c).value();
        static_cast<QCheckBox*>(button_)->setCheckState(v == 1   ? Qt::Checked
                                                        : v == 2 ? Qt::PartiallyChecked
                                                                 : Qt::Unchecked);
      } else {
        button_->setChecked(static_cast<const forms::OptionButton&>(c).value());
      }
      break;
    case Prop::BackColor:
    case Prop::ForeColor:
      if (graphical_)
        setColors(button_, QPalette::Button, c.backColor(), QPalette::ButtonText, c.foreColor(), false);
      else
        setColors(button_, QPalette::Window, c.backColor(), QPalette::WindowText, c.foreColor(), true);
      break;
    case Prop::Alignment:  // 1: the box on the right of the caption
      button_->setLayoutDirection(c.alignment() == 1 ? Qt::RightToLeft : Qt::LeftToRight);
      break;
    default: break;
  }
}

// --- frames and picture boxes ----------------------------------------------------------------------

namespace {

// A bordered frame: the style's title, and a border of its own over the frame's BackColor. The
// style's frame would lay a grey film over the inside, so that the captions of the frame's
// colour, and the rows the count window blanks in it, would show as lighter boxes.
class FrameBox : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter p(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    option.subControls &= ~QStyle::SC_GroupBoxFrame;
    p.drawComplexControl(QStyle::CC_GroupBox, option);
    // The border runs where the style runs its own: below a line as high as the title or a
    // check indicator, 3 pixels apart, then one pixel in from the edges but the right and bottom.
    const int indicator = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, &option, this);
    const int top = 3 + (title().isEmpty() ? 0 : std::max(indicator, fontMetrics().height()));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0, 0, 0, 26));  // a darker shade of whatever the frame's colour is
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(1.5, top + 1.5, width() - 2, height() - top - 2), 2, 2);
  }
};

}  // namespace

ContainerView::ContainerView(FormWindow& window, forms::Control& container, QWidget* parent)
    : ControlView(window, container) {
  if (container.type() == forms::ControlType::Frame && container.borderStyle() != 0) {
    group_ = new FrameBox(parent);
    setWidget(group_);
  } else {
    frame_ = new QFrame(parent);
    setWidget(frame_);
  }
  widget_->setFocusPolicy(Qt::NoFocus);
}

void ContainerView::applyOwn(Prop p) {
  const forms::Control& c = *control_;
  switch (p) {
    case Prop::Caption:
      if (group_) group_->setTitle(qs(c.caption()));
      break;
    case Prop::Font: widget_->setFont(toQFont(c.font())); break;
    case Prop::BackColor:
    case Prop::ForeColor:
      setColors(widget_, QPalette::Window, c.backColor(), QPalette::WindowText, c.foreColor(), true);
      break;
    case Prop::Style:
      if (frame_) {
        const bool picture = c.type() == forms::ControlType::PictureBox;
        if (!picture || c.borderStyle() == 0)
          frame_->setFrameStyle(QFrame::NoFrame);
        else
          frame_->setFrameStyle(c.appearance() == 0 ? QFrame::Box | QFrame::Plain : QFrame::Panel | QFrame::Sunken);
      }
      break;
    default: break;
  }
}

// --- shapes --------------------------------------------------------------------------------------------

ShapeWidget::ShapeWidget(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);  // a shape takes no input: it goes below
  setFocusPolicy(Qt::NoFocus);
}

void ShapeWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const bool square = shape == 1 || shape == 3 || shape == 5;
  QRectF r = rect();
  if (square) {
    const qreal side = std::min(r.width(), r.height());
    r = QRectF((r.width() - side) / 2, (r.height() - side) / 2, side, side);
  }
  const qreal bw = borderStyle == 0 ? 0 : std::max(borderWidth, 1);
  r.adjust(bw / 2, bw / 2, -bw / 2, -bw / 2);
  if (shape >= 2) p.setRenderHint(QPainter::Antialiasing);
  static constexpr Qt::PenStyle kPens[] = {Qt::NoPen,      Qt::SolidLine,      Qt::DashLine, Qt::DotLine,
                                           Qt::DashDotLine, Qt::DashDotDotLine, Qt::SolidLine};
  static constexpr Qt::BrushStyle kFills[] = {Qt::SolidPattern,   Qt::NoBrush,        Qt::HorPattern,    Qt::VerPattern,
                                              Qt::BDiagPattern,   Qt::FDiagPattern,   Qt::CrossPattern,  Qt::DiagCrossPattern};
  const auto draw = [&](const QBrush& brush, const QPen& pen) {
    p.setBrush(brush);
    p.setPen(pen);
    if (shape == 2 || shape == 3)
      p.drawEllipse(r);
    else if (shape == 4 || shape == 5)
      p.drawRoundedRect(r, std::min(r.width(), r.height()) / 6, std::min(r.width(), r.height()) / 6);
    else
      p.drawRect(r);
  };
  if (backStyle == 1) draw(QBrush(back), Qt::NoPen);
  const Qt::BrushStyle fillStyleQt = fillStyle >= 0 && fillStyle < 8 ? kFills[fillStyle] : Qt::NoBrush;
  const Qt::PenStyle penStyle = borderStyle >= 0 && borderStyle < 7 ? kPens[borderStyle] : Qt::SolidLine;
  draw(QBrush(fill, fillStyleQt), bw > 0 ? QPen(border, bw, penStyle, Qt::SquareCap, Qt::MiterJoin) : QPen(Qt::NoPen));
}

ShapeView::ShapeView(FormWindow& window, forms::Shape& shape, QWidget* parent) : ControlView(window, shape) {
  shape_ = new ShapeWidget(parent);
  setWidget(shape_);
}

void ShapeView::applyOwn(Prop p) {
  if (p != Prop::ShapeLook && p != Prop::BackColor && p != Prop::Style) return;
  const auto& s = static_cast<const forms::Shape&>(*control_);
  shape_->shape = s.shape();
  shape_->fillStyle = s.fillStyle();
  shape_->fill = toQColor(s.fillColor());
  shape_->border = toQColor(s.borderColor());
  shape_->borderWidth = s.borderWidth();
  shape_->borderStyle = s.borderStyle();
  shape_->backStyle = s.backStyle();
  shape_->back = toQColor(s.backColor());
  shape_->update();
}

// --- spin controls ----------------------------------------------------------------------------------------

namespace {

// A spin control takes the focus as a whole (Tab stops at it, the arrow keys spin it); its
// arrows cover it, so the focus is drawn over them.
class SpinBox : public QWidget {
 public:
  using QWidget::QWidget;
  QWidget* mark = nullptr;

 protected:
  void focusInEvent(QFocusEvent* e) override {
    QWidget::focusInEvent(e);
    if (mark) mark->update();
  }
  void focusOutEvent(QFocusEvent* e) override {
    QWidget::focusOutEvent(e);
    if (mark) mark->update();
  }
};

}  // namespace

SpinView::SpinView(FormWindow& window, forms::UpDown& spin, QWidget* parent) : ControlView(window, spin) {
  auto* box = new SpinBox(parent);
  box->setFocusPolicy(Qt::StrongFocus);
  up_ = new QToolButton(box);
  down_ = new QToolButton(box);
  for (QToolButton* b : {up_, down_}) {
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRepeat(true);  // held down, the value keeps moving
    b->setAutoRepeatDelay(400);
    b->setAutoRepeatInterval(75);
    watch(b);
  }
  // The value moves as the arrow goes down (and again at each repeat), before MouseUp.
  connect(up_, &QToolButton::pressed, this, [this] { this->spin(1); });
  connect(down_, &QToolButton::pressed, this, [this] { this->spin(-1); });
  focusMark_ = new FocusMark(box);
  box->mark = focusMark_;
  setWidget(box);
}

void SpinView::spin(int steps) {
  if (updating_ || !control_) return;
  forms::Control* c = control_;
  deliver([&] { au::spin(*c, steps); });
}

void SpinView::applyGeometry() {
  ControlView::applyGeometry();
  const bool across = static_cast<const forms::UpDown&>(*control_).orientation() == 1;
  const int w = widget_->width(), h = widget_->height();
  up_->setArrowType(across ? Qt::RightArrow : Qt::UpArrow);
  down_->setArrowType(across ? Qt::LeftArrow : Qt::DownArrow);
  if (across) {
    down_->setGeometry(0, 0, w / 2, h);
    up_->setGeometry(w / 2, 0, w - w / 2, h);
  } else {
    up_->setGeometry(0, 0, w, h / 2);
    down_->setGeometry(0, h / 2, w, h - h / 2);
  }
  focusMark_->setGeometry(0, 0, w, h);
  focusMark_->raise();
}

void SpinView::applyOwn(Prop p) {
  if (p == Prop::SpinRange) applyGeometry();
}

// --- tab control -----------------------------------------------------------------------------------------

namespace {

// The windows' tab controls show every page's tab in one row, all of one width: the row is
// divided among the visible tabs however wide their captions are, never scrolled.
class EqualTabBar : public QTabBar {
 public:
  using QTabBar::QTabBar;

 protected:
  QSize tabSizeHint(int index) const override { return shared(QTabBar::tabSizeHint(index)); }
  QSize minimumTabSizeHint(int index) const override { return shared(QTabBar::minimumTabSizeHint(index)); }

 private:
  QSize shared(QSize hint) const {
    int visible = 0;
    for (int i = 0; i < count(); ++i) visible += isTabVisible(i) ? 1 : 0;
    if (visible > 0 && width() > 0) hint.setWidth(width() / visible);
    return hint;
  }
};

}  // namespace

TabView::TabView(FormWindow& window, forms::TabControl& tabs, QWidget* parent) : ControlView(window, tabs) {
  auto* box = new QWidget(parent);
  box->setFocusPolicy(Qt::StrongFocus);
  bar_ = new EqualTabBar(box);
  bar_->setDrawBase(false);
  bar_->setExpanding(true);
  bar_->setUsesScrollButtons(false);
  bar_->setElideMode(Qt::ElideNone);
  // Narrow side padding, so that a caption fits its share of the row.
  bar_->setStyleSheet(
      "QTabBar::tab { padding: 3px 2px; border: 1px solid palette(mid); border-bottom: none;"
      " border-top-left-radius: 3px; border-top-right-radius: 3px; background: palette(button); }"
      " QTabBar::tab:selected { background: palette(window); }"
      " QTabBar::tab:!selected { margin-top: 2px; }");
  // The tab control's focus is its bar's, which draws it on the page's tab.
  bar_->setFocusPolicy(Qt::StrongFocus);
  box->setFocusProxy(bar_);
  panel_ = new QFrame(box);
  panel_->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
  panel_->setAutoFillBackground(true);
  setWidget(box);
  watch(bar_);
}

void TabView::applyGeometry() {
  ControlView::applyGeometry();
  const int w = widget_->width(), h = widget_->height();
  const int barHeight = std::min(bar_->sizeHint().height(), h);
  bar_->setGeometry(0, 0, w, barHeight);
  panel_->setGeometry(0, barHeight - 1, w, std::max(h - barHeight + 1, 0));
}

void TabView::applyOwn(Prop p) {
  const auto& t = static_cast<const forms::TabControl&>(*control_);
  switch (p) {
    case Prop::Tabs:
      while (bar_->count() < t.tabs()) bar_->addTab(QString());
      while (bar_->count() > t.tabs()) bar_->removeTab(bar_->count() - 1);
      for (int i = 0; i < t.tabs(); ++i) {
        bar_->setTabText(i, qs(t.tabCaption(i)));
        bar_->setTabVisible(i, t.tabVisible(i));
        bar_->setTabEnabled(i, t.tabEnabled(i));
      }
      bar_->setCurrentIndex(t.tab());
      applyGeometry();  // the bar's height comes with its tabs
      break;
    case Prop::Tab: bar_->setCurrentIndex(t.tab()); break;
    case Prop::Font:
      bar_->setFont(toQFont(t.font()));
      applyGeometry();
      break;
    case Prop::BackColor:
    case Prop::ForeColor:
      setColors(panel_, QPalette::Window, t.backColor(), QPalette::WindowText, t.foreColor(), true);
      break;
    default: break;
  }
}

void TabView::locate(QWidget* from, QPointF pos, au::Pointer& p) const {
  p.col = from == bar_ ? bar_->tabAt(pos.toPoint()) : -1;
}

bool TabView::otherEvent(QObject* watched, QEvent* event) {
  if (watched == bar_ && event->type() == QEvent::Wheel) return true;  // pages change by click only
  return ControlView::otherEvent(watched, event);
}

// --- factory ------------------------------------------------------------------------------------------------

ControlView* makeView(FormWindow& window, forms::Control& c, QWidget* parent) {
  using T = forms::ControlType;
  switch (c.type()) {
    case T::Label: return new LabelView(window, static_cast<forms::Label&>(c), parent);
    case T::CommandButton: return new ButtonView(window, static_cast<forms::CommandButton&>(c), parent);
    case T::CheckBox:
    case T::OptionButton: return new CheckView(window, c, parent);
    case T::Frame:
    case T::PictureBox: return new ContainerView(window, c, parent);
    case T::Shape: return new ShapeView(window, static_cast<forms::Shape&>(c), parent);
    case T::ListBox: return new ListView(window, static_cast<forms::ListBox&>(c), parent);
    case T::TextBox: return new TextBoxView(window, static_cast<forms::TextBox&>(c), parent);
    case T::ComboBox: return new ComboView(window, static_cast<forms::ComboBox&>(c), parent);
    case T::UpDown: return new SpinView(window, static_cast<forms::UpDown&>(c), parent);
    case T::TabControl: return new TabView(window, static_cast<forms::TabControl&>(c), parent);
    case T::Grid: return new GridView(window, static_cast<forms::Grid&>(c), parent);
    case T::Menu:
    case T::FileDialog: return nullptr;  // menus are the window's; a file dialog has no look
  }
  return nullptr;
}

}  // namespace kz::gui
