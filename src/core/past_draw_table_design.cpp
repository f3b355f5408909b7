/*
 * Appends five controls per column, in column order, to a form design: the caption label, then the
 * next, newest and previous head-row labels at the layout's tops, then the list below them, all at
 * the column's left edge and width.
 */
#include "core/past_draw_table_design.h"

namespace kz::core {

void addPastDrawTable(std::vector<forms::ControlDesign>& out, std::span<const PastDrawColumnDesign> columns,
                      const PastDrawTableLayout& l) {
  using T = forms::ControlType;
  // Head rows: next draw white, newest light yellow, previous light green.
  constexpr int kNextBack = 0xFFFFFF, kNewestBack = 0xC0FFFF, kPreviousBack = 0xC0FFC0;
  for (const PastDrawColumnDesign& c : columns) {
    std::vector<forms::Setting> captionSettings;
    // A null or empty tooltip adds no ToolTipText setting, so the caption label is designed
    // without one.
    if (c.toolTip && *c.toolTip) captionSettings.push_back({"ToolTipText", c.toolTip});
    out.push_back({T::Label, c.captionLabel, -1, "", c.left, l.captionTop, c.width, l.headHeight, c.caption,
                   captionSettings});
    out.push_back({T::Label, c.nextLabel, -1, "", c.left, l.nextTop, c.width, l.headHeight, c.nextCaption,
                   {{"BackColor", kNextBack}}});
    // The newest and previous labels start with no caption; only the next-draw label takes its
    // text from the design.
    out.push_back({T::Label, c.newestLabel, -1, "", c.left, l.newestTop, c.width, l.headHeight, "",
                   {{"BackColor", kNewestBack}}});
    out.push_back({T::Label, c.previousLabel, -1, "", c.left, l.previousTop, c.width, l.headHeight, "",
                   {{"BackColor", kPreviousBack}}});
    out.push_back({T::ListBox, c.list, -1, "", c.left, l.listTop, c.width, l.listHeight});
  }
}

}  // namespace kz::core
