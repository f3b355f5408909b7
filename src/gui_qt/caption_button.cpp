#include "gui_qt/caption_button.h"

#include <QKeySequence>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include "gui_qt/convert.h"

namespace kz::gui {

namespace {

// The bevel's width on every side, where no caption goes.
constexpr qreal kBevel = 2;

}  // namespace

CaptionButton::CaptionButton(QWidget* parent) : QPushButton(parent) {
  setAutoDefault(false);
  setFocusPolicy(Qt::StrongFocus);
}

void CaptionButton::setCaption(std::string_view caption, const QFont& font) {
  setText(toLf(caption));
  setShortcut(QKeySequence());  // access keys go through the model (Alt+key)
  shown_ = plainCaption(caption, accessAt_);
  shown_.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  setFont(font);
  update();
}

void CaptionButton::setGraphical(bool graphical) {
  graphical_ = graphical;
  update();
}

QRectF CaptionButton::captionRect() const {
  return QRectF(rect()).adjusted(kBevel, kBevel, -kBevel, -kBevel);
}

bool CaptionButton::captionFits() const {
  const QRectF room = captionRect();
  return fitsIn(captionSize(shown_, font(), room.width()), room.size());
}

void CaptionButton::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text.clear();
  option.icon = QIcon();
  if (isChecked()) option.state |= QStyle::State_Sunken;  // pressed while the value is on
  if (graphical_)
    drawFace(p, option.state & QStyle::State_Sunken);
  else
    p.drawControl(QStyle::CE_PushButtonBevel, option);
  if (option.state & QStyle::State_HasFocus) {
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(option);
    focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
    p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
  p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  drawCaption(p, captionRect(), shown_, font(), Qt::AlignHCenter, true, true, accessAt_);
}

// The style's bevel shades and pales the button colour, which here is the model's BackColor
// (a marked number, a red or yellow command): the face keeps it exactly, pressed or not, and
// shows no hover look of its own. The outline is the standard buttons'; inside it, a light
// edge along the top and left when raised, a shadow when pressed.
void CaptionButton::drawFace(QPainter& p, bool pressed) const {
  const QColor outline = palette().color(QPalette::Window).darker(140);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(isEnabled() ? outline : outline.lighter(115));
  p.setBrush(palette().color(QPalette::Button));
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(pressed ? QColor(0, 0, 0, 96) : QColor(255, 255, 255, 128));
  const int right = width() - 2, bottom = height() - 2;
  p.drawLine(2, 1, right - 1, 1);
  p.drawLine(1, 2, 1, bottom - 1);
  p.restore();
}

}  // namespace kz::gui
