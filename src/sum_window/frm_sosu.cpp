// The sum window's event bindings.
#include "sum_window/frm_sosu.h"

#include <string>
#include <string_view>
#include <unordered_set>

#include "core/draw_attributes.h"
#include "sum_window/table_values.h"

namespace kz::sum_window {

using forms::Event;

namespace {

// Controls without a mouse-move handler: three of the tool commands, the picture box of
// mode 0 and the hidden scratch lists.
constexpr std::string_view kNoHoverReset[] = {"Command11", "Command12", "Command13", "Picture1",
                                              "lstKg",     "lstK",      "lstG",      "lstTndk"};

core::PastDrawTableOptions tableOptions() {
  core::PastDrawTableOptions o;
  o.form = kSumWindowName;
  return o;
}

}  // namespace

frmSosu::frmSosu() : Form(design()), mTable(tableColumns(), tableOptions()) {}

frmSosu& sumForm() { return forms::instance<frmSosu>(); }

void frmSosu::bind() {
  // Any pointer movement inside the window first takes a hover colour off the head rows;
  // the table's own controls (bound below) do that and more.
  std::unordered_set<std::string> ownMoves;
  for (std::string_view id : kNoHoverReset) ownMoves.emplace(id);
  for (const core::PastDrawColumn& c : tableColumns())
    for (const char* id : {c.design.list, c.design.captionLabel, c.design.nextLabel, c.design.newestLabel,
                           c.design.previousLabel})
      ownMoves.insert(id);
  for (const forms::ControlDesign& c : design().controls)
    if (!ownMoves.contains(c.name)) on(c.name, Event::MouseMove, [this] { prcResetHoverColours(); });
  on(Event::MouseMove, [this] { prcResetHoverColours(); });
  on(Event::Click, [this] { prcClearHistorySelection(); });

  mTable.bind([this](std::string_view control, Event event, forms::Handler handler) {
    on(control, event, std::move(handler));
  });

  // Day filters.
  for (const DayFilter& f : kDayFilters) on(f.button, Event::Click, [this, &f] { dayButton_Click(f); });

  bindLifeCycle();
  bindModePanel();
  bindCommands();
  bindDecision();
  bindDigitMarks();
}

}  // namespace kz::sum_window
