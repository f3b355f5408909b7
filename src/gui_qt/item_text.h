// How list rows and grid cells draw their text: on the item's own colours, a fixed margin in
// from the item's sides, on one line, never elided, clipped by the item. The whole-text check
// measures with the same rectangles. The focus is drawn as Qt's item views draw it.
#pragma once
#include <QRect>
#include <QStyleOptionViewItem>
#include <QVariant>
#include <functional>

class QPainter;
class QModelIndex;

namespace kz::gui {

// Pixels between an item's side and its text: a list row's text starts this far in and may
// run to the row's right end; a grid cell keeps it on both sides.
inline constexpr int kItemTextMargin = 2;

inline QRect listTextRect(const QRect& row) { return row.adjusted(kItemTextMargin, 0, 0, 0); }
inline QRect cellTextRect(const QRect& cell) { return cell.adjusted(kItemTextMargin, 0, -kItemTextMargin, 0); }

// Paints an item's background (BackgroundRole, else the view's base) and its text
// (ForegroundRole, else the view's text colour, greyed when disabled) inside `textRect`,
// aligned by TextAlignmentRole (left and centred vertically when it has none).
void paintItem(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index, const QRect& textRect);
// The same for what is not an index of its model (a grid's head cell): `data` reads a role.
void paintItem(QPainter& painter, const QStyleOptionViewItem& option, const std::function<QVariant(int role)>& data,
               const QRect& textRect);
// The keyboard focus on the view's current item, when `option` has it (State_HasFocus: the
// view has the focus and the item is its current one): the style's focus frame around `rect`,
// as Qt's item views draw it, over the item's own colours.
void paintItemFocus(QPainter& painter, const QStyleOptionViewItem& option, const QRect& rect);

}  // namespace kz::gui
