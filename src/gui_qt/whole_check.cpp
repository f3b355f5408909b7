// The Qt front end's judge of whole text: for a shown form, every visible control whose caption
// or text, laid out as the view draws it (its font, its wrap, its rectangle), does not fit, and
// every list row and grid cell whose text its column cuts. A caption that fits its own
// rectangle but lies partly under another control drawn above it is cut too ("under" that
// control); one wholly under another is hidden by design, not cut.
#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTableView>

#include "forms/form.h"
#include "forms/grid.h"
#include "forms/list_box.h"
#include "gui_qt/caption_button.h"
#include "gui_qt/convert.h"
#include "gui_qt/form_window.h"
#include "gui_qt/item_models.h"
#include "gui_qt/item_text.h"
#include "gui_qt/qt_front_end.h"
#include "gui_qt/views.h"

namespace kz::gui {

namespace {

using forms::ControlType;
using forms::CutText;

class Judge {
 public:
  Judge(const FormWindow& window, std::vector<CutText>& out) : out_(out) {
    for (const ControlView* v : window.views())
      if (v->widget()) byWidget_.insert(v->widget(), v);
  }

  void judge(const ControlView& view);

 private:
  void cut(const forms::Control& c, std::string where, const QString& text) {
    out_.push_back({c.id(), std::move(where), utf8(text)});
  }
  // The caption fits `room`, laid out in `need`; and no control above covers where it is drawn.
  void caption(const ControlView& view, const QString& text, const QRectF& room, const QSizeF& need,
               Qt::Alignment align, bool vCentre);
  void label(const ControlView& view, const CaptionWidget& w);
  void box(const ControlView& view, const QAbstractButton& b);
  void frame(const ControlView& view, const QGroupBox& g);
  void lineEdit(const ControlView& view, const QLineEdit& e, const QString& text);
  void plainEdit(const ControlView& view, const QPlainTextEdit& e);
  void combo(const ControlView& view, const QComboBox& c);
  void list(const ControlView& view, const QListView& l);
  void grid(const ControlView& view, const QTableView& t);
  void tabs(const ControlView& view, const QTabBar& bar);
  // The first visible control above `w` among its siblings that hides `r` (in w's coordinates).
  const ControlView* coveredBy(const QWidget& w, const QRectF& r) const;

  qreal advance(const QFont& font, const QString& text) {
    if (font != cachedFont_) {
      cachedFont_ = font;
      widths_.clear();
    }
    auto it = widths_.find(text);
    if (it == widths_.end()) it = widths_.insert(text, QFontMetricsF(font).horizontalAdvance(text));
    return *it;
  }

  std::vector<CutText>& out_;
  QHash<const QWidget*, const ControlView*> byWidget_;
  QFont cachedFont_;
  QHash<QString, qreal> widths_;
};

void Judge::judge(const ControlView& view) {
  QWidget* w = view.widget();
  if (!view.control() || !w || !w->isVisible()) return;
  if (auto* l = dynamic_cast<const CaptionWidget*>(w)) return label(view, *l);
  if (auto* g = qobject_cast<const QGroupBox*>(w)) return frame(view, *g);
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return box(view, *b);
  if (auto* e = qobject_cast<const QLineEdit*>(w)) return lineEdit(view, *e, e->text());
  if (auto* e = qobject_cast<const QPlainTextEdit*>(w)) return plainEdit(view, *e);
  if (auto* c = qobject_cast<const QComboBox*>(w)) return combo(view, *c);
  if (auto* l = qobject_cast<const QListView*>(w)) return list(view, *l);
  if (auto* t = qobject_cast<const QTableView*>(w)) return grid(view, *t);
  if (view.control()->type() == ControlType::TabControl)
    if (auto* bar = w->findChild<const QTabBar*>(QString(), Qt::FindDirectChildrenOnly)) return tabs(view, *bar);
}

void Judge::caption(const ControlView& view, const QString& text, const QRectF& room, const QSizeF& need,
                    Qt::Alignment align, bool vCentre) {
  if (text.isEmpty()) return;
  const forms::Control& c = *view.control();
  if (!fitsIn(need, room.size())) return cut(c, "", text);
  const qreal w = std::min(need.width(), room.width()), h = std::min(need.height(), room.height());
  const qreal x = (align & Qt::AlignRight)     ? room.right() - w
                  : (align & Qt::AlignHCenter) ? room.left() + (room.width() - w) / 2
                                               : room.left();
  const qreal y = vCentre ? room.top() + (room.height() - h) / 2 : room.top();
  if (const ControlView* above = coveredBy(*view.widget(), QRectF(x, y, w, h)))
    cut(c, "under " + above->control()->id(), text);
}

const ControlView* Judge::coveredBy(const QWidget& w, const QRectF& r) const {
  const QWidget* parent = w.parentWidget();
  if (!parent) return nullptr;
  // Ink seldom reaches the edges of its line boxes: a pixel of overlap there cuts nothing.
  const QRectF drawn = r.translated(w.pos()).adjusted(1, 1, -1, -1);
  const ControlView* partly = nullptr;
  const QObjectList& siblings = parent->children();
  for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(&w)) + 1; i < siblings.size(); ++i) {
    const auto* other = qobject_cast<const QWidget*>(siblings[i]);
    if (!other || !other->isVisible() || !drawn.intersects(QRectF(other->geometry()))) continue;
    const ControlView* v = byWidget_.value(other);
    if (!v || !v->control()) continue;
    // What lets the text show through: a transparent label, a shape that is not filled.
    if (auto* l = dynamic_cast<const CaptionWidget*>(other); l && !l->opaque) continue;
    if (v->control()->type() == ControlType::Shape) {
      const auto& s = static_cast<const forms::Shape&>(*v->control());
      if (s.fillStyle() != 0 && s.backStyle() == 0) continue;
    }
    // A control laid over the whole text hides it on purpose (a cover, a picture in front of
    // an option pair): nothing of it shows, so nothing is cut.
    if (QRectF(other->geometry()).contains(drawn)) return nullptr;
    if (!partly) partly = v;
  }
  return partly;
}

void Judge::label(const ControlView& view, const CaptionWidget& w) {
  const QRectF room = w.textRect();
  caption(view, w.text, room, captionSize(w.text, w.captionFont, w.wrap ? room.width() : 0), w.align, w.vCentre);
}

void Judge::box(const ControlView& view, const QAbstractButton& b) {
  if (auto* button = dynamic_cast<const CaptionButton*>(&b)) {
    const QRectF room = button->captionRect();
    const QSizeF need = captionSize(button->shownCaption(), button->font(), room.width());
    return caption(view, button->shownCaption(), room, need, Qt::AlignHCenter, true);
  }
  // A check box or option button: the caption on one line beside its indicator.
  QStyleOptionButton option;
  option.initFrom(&b);
  option.text = b.text();
  const bool check = qobject_cast<const QCheckBox*>(&b) != nullptr;
  QRectF room = b.style()->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents,
                                          &option, &b);
  room = room.intersected(QRectF(b.rect()));
  const QString text = plainCaption(utf8(b.text()));
  const QSizeF need(advance(b.font(), text), QFontMetricsF(b.font()).height());
  caption(view, text, room, need, Qt::AlignLeft, true);
}

void Judge::frame(const ControlView& view, const QGroupBox& g) {
  if (g.title().isEmpty()) return;
  QStyleOptionGroupBox option;
  option.initFrom(&g);
  option.text = g.title();
  option.lineWidth = 1;
  option.midLineWidth = 0;
  option.textAlignment = g.alignment();
  option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  option.features = QStyleOptionFrame::None;
  const QRectF label = g.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &g);
  // The title runs from where the style puts it to the frame's right edge.
  const QRectF room(label.left(), label.top(), g.width() - label.left(), label.height());
  caption(view, g.title(), room, QSizeF(advance(g.font(), g.title()), label.height()), Qt::AlignLeft, true);
}

void Judge::lineEdit(const ControlView& view, const QLineEdit& e, const QString& text) {
  if (text.isEmpty()) return;
  QStyleOptionFrame option;
  option.initFrom(&e);
  option.rect = e.contentsRect();
  option.lineWidth = e.hasFrame() ? e.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &e) : 0;
  option.midLineWidth = 0;
  option.state |= QStyle::State_Sunken;
  option.features = QStyleOptionFrame::None;
  const QMargins margins = e.textMargins();
  // QLineEdit keeps two pixels across and one down from the contents it is given.
  const QRectF room = QRectF(e.style()->subElementRect(QStyle::SE_LineEditContents, &option, &e))
                          .marginsRemoved(QMarginsF(margins) + QMarginsF(2, 1, 2, 1));
  const QSizeF need(advance(e.font(), text), QFontMetricsF(e.font()).height());
  if (!fitsIn(need, room.size())) cut(*view.control(), "", text);
}

void Judge::plainEdit(const ControlView& view, const QPlainTextEdit& e) {
  // A box without the scroll bar a longer text needs shows only part of it.
  const bool across = e.horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && e.horizontalScrollBar()->maximum() > 0;
  const bool down = e.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && e.verticalScrollBar()->maximum() > 0;
  if (across || down) cut(*view.control(), "", e.toPlainText());
}

void Judge::combo(const ControlView& view, const QComboBox& c) {
  if (c.isEditable()) {
    if (c.lineEdit()) lineEdit(view, *c.lineEdit(), c.currentText());
    return;
  }
  if (c.currentText().isEmpty()) return;
  QStyleOptionComboBox option;
  option.initFrom(&c);
  option.editable = false;
  option.frame = c.hasFrame();
  option.currentText = c.currentText();
  const QRectF room = c.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &c);
  const QSizeF need(advance(c.font(), c.currentText()), QFontMetricsF(c.font()).height());
  if (!fitsIn(need, room.size())) cut(*view.control(), "", c.currentText());
}

void Judge::list(const ControlView& view, const QListView& l) {
  const auto& items = static_cast<const forms::ListControl&>(*view.control()).items();
  if (items.empty()) return;
  const QFont font = l.font();
  const qreal room = listTextRect(QRect(0, 0, l.viewport()->width(), 1)).width();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const QString text = qs(items.at(i).text);
    if (!text.isEmpty() && !fitsIn(advance(font, text), room))
      cut(*view.control(), "row " + std::to_string(i), text);
  }
}

void Judge::grid(const ControlView& view, const QTableView& t) {
  const auto& g = static_cast<const forms::Grid&>(*view.control());
  const auto* model = dynamic_cast<const GridCellsModel*>(t.model());
  if (!model) return;
  const int ro = model->rowOffset(), co = model->colOffset();
  const QFont font = t.font();
  // The width each grid column is drawn with: the header's section for a fixed first column.
  std::vector<int> colPx(static_cast<std::size_t>(g.cols()), 0);
  for (int c = 0; c < g.cols(); ++c) {
    if (c < co)
      colPx[c] = t.verticalHeader()->isVisible() ? t.verticalHeader()->width() : 0;
    else
      colPx[c] = t.isColumnHidden(c - co) ? 0 : t.columnWidth(c - co);
  }
  for (int r = 0; r < g.rows(); ++r) {
    const bool headRow = r < ro;
    if (headRow ? !t.horizontalHeader()->isVisible() : t.isRowHidden(r - ro)) continue;
    for (int c = 0; c < g.cols(); ++c) {
      if (colPx[c] <= 0) continue;
      const std::string cell = g.textMatrix(r, c);
      if (cell.empty()) continue;
      const QString text = qs(cell);
      // Head cells are drawn as body cells are.
      const int room = cellTextRect(QRect(0, 0, colPx[c], 1)).width();
      if (!fitsIn(advance(font, text), room))
        cut(g, "cell(" + std::to_string(r) + "," + std::to_string(c) + ")", text);
    }
  }
}

void Judge::tabs(const ControlView& view, const QTabBar& bar) {
  for (int i = 0; i < bar.count(); ++i) {
    if (!bar.isTabVisible(i)) continue;
    const QString text = plainCaption(utf8(bar.tabText(i)));
    // The bar's tabs keep two pixels of padding and a border on either side.
    if (!fitsIn(advance(bar.font(), text), bar.tabRect(i).width() - 6.0))
      cut(*view.control(), "tab " + std::to_string(i), text);
  }
}

}  // namespace

std::vector<forms::CutText> QtFrontEnd::cutTexts(forms::Form& form) {
  std::vector<forms::CutText> out;
  flush();
  FormWindow* window = formWindow(form);
  if (!window || !window->isVisible()) return out;
  Judge judge(*window, out);
  for (const ControlView* v : window->views()) judge.judge(*v);
  return out;
}

}  // namespace kz::gui
