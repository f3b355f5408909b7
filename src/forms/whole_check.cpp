/*
 * Finds the texts that a shown form's controls cut, by measuring each text against the room its
 * control leaves. cutTextsByModel passes every live, shown control with area to a Judge. The Judge
 * picks the room by control type, asks the TextMeasure callback for the text's size, and appends a
 * CutText to its cut list for each text that does not fit. The second field names the part: empty
 * for the control's own text, otherwise "tab i", "row i" or "cell(r,c)". FrontEnd::cutTexts runs
 * the same judge with the front end's own measureText.
 */
#include "forms/whole_check.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "forms/form.h"

namespace kz::forms {

namespace {

// The frames around a control's text, in twips (whole_check.h).
constexpr int kLabelBorder = 15;
constexpr int kButtonSide = 30;
constexpr int kButtonEdge = 30;
constexpr int kBoxBeside = 255;
constexpr int kCaptionSide = 90;  // frames and tabs
constexpr int kTextBoxSide = 45;
constexpr int kTextBoxSideFlat = 15;
constexpr int kItemSide = 30;  // list rows and grid cells
constexpr int kScrollBar = 240;
constexpr int kDropButton = 240;
// A combo box's drop-down list counts as this many rows when deciding whether its scroll bar takes
// width.
constexpr int kDropRows = 8;

bool graphical(const Control& c) {
  return (c.type() == ControlType::CheckBox || c.type() == ControlType::OptionButton) && c.style() == 1;
}

class Judge {
 public:
  explicit Judge(const TextMeasure& measure) : measure_(measure) {}

  void control(Control& c) {
    switch (c.type()) {
      case ControlType::Label: label(static_cast<Label&>(c)); break;
      case ControlType::CommandButton:
      case ControlType::CheckBox:
      case ControlType::OptionButton:
        // Buttons and graphical boxes lose 30 on every side, so 1200 by 495 leaves 1140 by 435; a
        // plain box loses the 255 of its box from the width only.
        if (c.type() == ControlType::CommandButton || graphical(c))
          wrapped(c, captionText(c.caption()), c.width() - 2 * kButtonSide, c.height() - 2 * kButtonEdge);
        else
          wrapped(c, captionText(c.caption()), c.width() - kBoxBeside, c.height());
        break;
      case ControlType::Frame:
        // A frame without a border is not judged.
        if (c.borderStyle() != 0) oneLine(c, "", captionText(c.caption()), c.width() - 2 * kCaptionSide);
        break;
      case ControlType::TabControl: tabs(static_cast<TabControl&>(c)); break;
      case ControlType::TextBox: {
        const auto& box = static_cast<const TextBox&>(c);
        const int side = c.borderStyle() != 0 ? kTextBoxSide : kTextBoxSideFlat;
        if (!box.multiLine()) oneLine(c, "", box.text(), c.width() - 2 * side);
        break;
      }
      case ControlType::ListBox: {
        const auto& list = static_cast<const ListControl&>(c);
        // Rows shown use the measured line height: at 9 pt under the estimate, a height of 1000
        // shows (1000 - 60) / 180 = 5 rows, so a sixth item brings in the scroll bar.
        const int rowsShown = (c.height() - 2 * kItemSide) / lineHeight(c.font());
        items(list, c.width() - 2 * kItemSide - (list.listCount() > rowsShown ? kScrollBar : 0));
        break;
      }
      case ControlType::ComboBox: {
        const auto& combo = static_cast<const ComboBox&>(c);
        oneLine(c, "", combo.text(), c.width() - 2 * kTextBoxSide - kDropButton);
        items(combo, c.width() - 2 * kItemSide - (combo.listCount() > kDropRows ? kScrollBar : 0));
        break;
      }
      case ControlType::Grid: cells(static_cast<Grid&>(c)); break;
      default: break;
    }
  }

  std::vector<CutText> cut;

 private:
  TextSize size(std::string_view text, const Font& font, int wrapWidth) { return measure_(text, font, wrapWidth); }
  // The line height is taken as the measured height of an empty text; the floor of 1 keeps the
  // divisions below from dividing by zero.
  int lineHeight(const Font& font) { return std::max(1, size("", font, 0).height); }
  int lines(const TextSize& need, const Font& font) {
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(need.height) / lineHeight(font))));
  }
  void add(const Control& c, std::string where, std::string_view text) {
    cut.push_back({c.id(), std::move(where), std::string(text)});
  }

  // A caption that wraps at `width` onto the lines `height` holds (at least one).
  void wrapped(const Control& c, const std::string& text, int width, int height, bool wrap = true) {
    if (text.empty()) return;
    // With no width left, any non-empty text counts as cut.
    if (width <= 0) return add(c, "", text);
    const TextSize need = size(text, c.font(), wrap ? width : 0);
    // A short control still holds one line: at 180 a line, a height of 435 holds 2, so a caption
    // measuring 540 high (3 lines) is cut.
    const int held = std::max(1, height / lineHeight(c.font()));
    if (need.width > width || lines(need, c.font()) > held) add(c, "", text);
  }

  void oneLine(const Control& c, std::string where, std::string_view text, int width) {
    if (text.empty()) return;
    if (width <= 0 || size(text, c.font(), 0).width > width) add(c, std::move(where), text);
  }

  void label(const Label& l) {
    const int border = l.borderStyle() == 1 ? kLabelBorder : 0;
    // A label that sizes itself without WordWrap keeps its caption on the lines it has.
    wrapped(l, captionText(l.caption()), l.width() - 2 * border, l.height() - 2 * border,
            !l.autoSize() || l.wordWrap());
  }

  void tabs(const TabControl& t) {
    int shown = 0;
    for (int i = 0; i < t.tabs(); ++i) shown += t.tabVisible(i) ? 1 : 0;
    if (shown == 0) return;
    // Shares use integer division: a width of 3000 over three visible tabs leaves 1000 - 180 = 820
    // for each caption.
    const int room = t.width() / shown - 2 * kCaptionSide;
    for (int i = 0; i < t.tabs(); ++i)
      if (t.tabVisible(i)) oneLine(t, "tab " + std::to_string(i), captionText(t.tabCaption(i)), room);
  }

  // Lists repeat texts (dates, numbers), so each text is measured once per list.
  void items(const ListControl& list, int width) {
    std::unordered_map<std::string, bool> fits;
    for (int i = 0; i < list.listCount(); ++i) {
      const std::string& text = list.items().at(static_cast<std::size_t>(i)).text;
      if (text.empty()) continue;
      // A repeated text reuses its first verdict, yet each of its rows is still listed.
      auto [it, fresh] = fits.try_emplace(text, true);
      // A width of 0 or less marks every non-empty item as not fitting.
      if (fresh) it->second = width > 0 && size(text, list.font(), 0).width <= width;
      if (!it->second) add(list, "row " + std::to_string(i), text);
    }
  }

  void cells(const Grid& g) {
    std::unordered_map<std::string, TextSize> sizes;
    for (int r = 0; r < g.rows(); ++r) {
      const int height = g.rowHeight(r);
      if (height <= 0) continue;
      for (int c = 0; c < g.cols(); ++c) {
        const int width = g.colWidth(c) - 2 * kItemSide;
        if (g.colWidth(c) <= 0) continue;
        const std::string text = g.textMatrix(r, c);
        if (text.empty()) continue;
        auto [it, fresh] = sizes.try_emplace(text);
        if (fresh) it->second = size(text, g.font(), 0);
        const TextSize need = it->second;
        // Cells are measured unwrapped, so more than one line comes only from line feeds; a single
        // line is never cut for its height.
        const bool tooHigh = lines(need, g.font()) > 1 && need.height > height;
        if (width <= 0 || need.width > width || tooHigh)
          add(g, "cell(" + std::to_string(r) + "," + std::to_string(c) + ")", text);
      }
    }
  }

  const TextMeasure& measure_;
};

}  // namespace

std::vector<CutText> cutTextsByModel(Form& form, const TextMeasure& measure) {
  if (!form.isShown()) return {};
  Judge judge(measure);
  for (Control* c : form.controls())
    if (c->live() && c->shown() && c->width() > 0 && c->height() > 0) judge.control(*c);
  return std::move(judge.cut);
}

std::vector<CutText> FrontEnd::cutTexts(Form& form) {
  // The lambda captures this and is used only while cutTextsByModel runs.
  return cutTextsByModel(form, [this](std::string_view text, const Font& font, int wrapWidth) {
    return measureText(text, font, wrapWidth);
  });
}

}  // namespace kz::forms
