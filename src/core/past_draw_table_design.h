// The design of a past-draw table as the sum and count windows lay it out: per column a caption
// label, three head-row labels (next draw, newest draw, previous draw) and the list, all at the
// list's left edge and width.
#pragma once
#include <span>
#include <vector>

#include "forms/form.h"

namespace kz::core {

struct PastDrawColumnDesign {
  const char* captionLabel;
  const char* caption;
  const char* list;
  int left, width;
  const char* nextLabel;
  const char* nextCaption;  // the columns without a next-draw value say " 次回"
  const char* newestLabel;
  const char* previousLabel;
  const char* toolTip = "";
};

struct PastDrawTableLayout {
  int captionTop, nextTop, newestTop, previousTop;
  int headHeight;
  int listTop, listHeight;
};

// Appends the table's controls to a form design.
void addPastDrawTable(std::vector<forms::ControlDesign>& out, std::span<const PastDrawColumnDesign> columns,
                      const PastDrawTableLayout& layout);

}  // namespace kz::core
