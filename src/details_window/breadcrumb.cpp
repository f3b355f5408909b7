// The breadcrumb line (Label1): built afresh from the range, the opener's weekday set and note,
// the opening condition and the narrowing slots (details_rules.h composes it), and its count
// lowered by one where the grid's end row was counted.
#include <exception>

#include "core/state.h"
#include "core/window_access.h"
#include "details_window/frm_jkn.h"

namespace kz::details_window {

void frmJkn::prcBuildBreadcrumb() {
  forms::doEvents();
  try {
    const int kind = g.gDetailsContextKind;
    const std::string_view opener = openerWindow(kind);
    const bool fromSum = sumLayout(kind);
    const std::string weekdaySet = core::windowLabel(opener, fromSum ? "Label109" : "Label31").caption();
    const std::string note = fromSum ? std::string() : core::windowLabel(opener, "Label42").caption();
    const auto condition = conditionText(g.gDetailsValueKind, g.gDetailsConditionValue, g.gMoonAgeExactMatch == 1);
    if (!condition) {
      Label1->setCaption("");
      g.gStopProcessing = 1;
      return;
    }
    const std::string line =
        composeBreadcrumb({rangePart(g.gDataRangeMode, g.gDataRangeLastN, g.gDataRangeFromDraw), weekdaySet, note,
                           *condition, mNarrowSlot, static_cast<long long>(MSFlexGrid2->rows()) - 1});
    Label1->setCaption(line);
  } catch (const std::exception&) {
    g.gStopProcessing = 1;
  }
}

void frmJkn::prcFixBreadcrumbCount() {
  if (const auto lowered = lowerBreadcrumbCount(Label1->caption())) Label1->setCaption(*lowered);
}

}  // namespace kz::details_window
