/*
 * Draws a list row or grid cell by hand from role data: the background fills the whole item, then
 * the text goes on one line inside the narrower text rectangle, clipped to the item so it is cut
 * rather than elided. The data can come from a model index or from any role reader, such as a
 * header cell. A separate call adds the focus frame afterwards, drawn as an outline only, so the
 * item's colours stay visible.
 */
#include "gui_qt/item_text.h"

#include <QApplication>
#include <QBrush>
#include <QModelIndex>
#include <QPainter>
#include <QRegion>
#include <QStyle>
#include <QStyleOption>

namespace kz::gui {

void paintItem(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index, const QRect& textRect) {
  paintItem(painter, option, [&index](int role) { return index.data(role); }, textRect);
}

void paintItem(QPainter& painter, const QStyleOptionViewItem& option, const std::function<QVariant(int role)>& data,
               const QRect& textRect) {
  const bool enabled = option.state & QStyle::State_Enabled;
  const QVariant back = data(Qt::BackgroundRole);
  // The background fills option.rect, including the margins that the text rectangle leaves out.
  painter.fillRect(option.rect, back.canConvert<QBrush>() ? back.value<QBrush>() : option.palette.brush(QPalette::Base));
  const QString text = data(Qt::DisplayRole).toString();
  // An empty text skips the text drawing but keeps the background painted.
  if (text.isEmpty()) return;
  const QVariant fore = data(Qt::ForegroundRole);
  QColor pen = option.palette.color(enabled ? QPalette::Normal : QPalette::Disabled, QPalette::Text);
  // A disabled item ignores its own foreground colour and uses the palette's disabled text colour.
  if (enabled && fore.canConvert<QBrush>()) pen = fore.value<QBrush>().color();
  const QVariant align = data(Qt::TextAlignmentRole);
  const Qt::Alignment alignment =
      align.isValid() ? align.value<Qt::Alignment>() : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
  // save and restore keep the clip, font and pen changes from leaking into the caller's painter.
  painter.save();
  painter.setClipRect(option.rect, Qt::IntersectClip);
  painter.setFont(option.font);
  painter.setPen(pen);
  painter.drawText(textRect, static_cast<int>(alignment) | Qt::TextSingleLine, text);
  painter.restore();
}

void paintItemFocus(QPainter& painter, const QStyleOptionViewItem& option, const QRect& rect) {
  if (!(option.state & QStyle::State_HasFocus)) return;
  // As Qt's item views have the style draw it (QCommonStyle's CE_ItemViewItem): the frame of
  // the keyboard's focus whatever moved it there.
  QStyleOptionFocusRect focus;
  // Copies only the shared QStyleOption part (rect, state, palette, widget); the view item's own
  // fields do not apply to a focus frame.
  focus.QStyleOption::operator=(option);
  focus.rect = rect;
  focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
  const QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
  focus.backgroundColor =
      option.palette.color(group, option.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
  const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
  // Its edge alone: the fill some styles give it would tint the item, whose colours are state.
  painter.save();
  // The clip is a ring one pixel wide: for a 100 by 20 rectangle it keeps the border pixels
  // outside the inner 98 by 18.
  painter.setClipRegion(QRegion(rect).subtracted(QRegion(rect.adjusted(1, 1, -1, -1))), Qt::IntersectClip);
  style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, option.widget);
  painter.restore();
}

}  // namespace kz::gui
