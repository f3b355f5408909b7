// The focus frame laid over a control whose own look has no place for it (views.h).
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include "gui_qt/views.h"

namespace kz::gui {

FocusMark::FocusMark(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
}

void FocusMark::paintEvent(QPaintEvent*) {
  if (!parentWidget()->hasFocus()) return;
  QStylePainter p(this);
  QStyleOptionFocusRect option;
  option.initFrom(this);
  option.rect = rect().adjusted(1, 1, -1, -1);
  p.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

}  // namespace kz::gui
