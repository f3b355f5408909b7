#include "core/next_draw_row.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "core/calendar_procs.h"
#include "core/draw_attributes.h"
#include "core/lunar_calendar.h"
#include "core/state.h"
#include "core/window_access.h"
#include "forms/runtime.h"
#include "platform/numbers.h"
#include "platform/services.h"
#include "platform/text.h"

namespace kz {
namespace {

constexpr int kSunday = 1, kWednesday = 4, kSaturday = 7;

bool stopped() { return g.gStopProcessing == 1 || g.gQuitRequested == 1; }

void closeWaitWindow() {
  if (const auto& close = moduleHooks().closeWaitWindow) close();
}

// A date text as the lunar lookups take it, "yyyy/mm/dd". The tables and labels write
// "yy/mm/dd"; every listed draw is from 2000 on, so a two-digit year is one of the 2000s
// (the general date reading would put 30 to 99 in the 1900s). A text that is no date stays
// as it is, so that the lookup, not the conversion, reports it.
std::string longDateText(std::string_view dateText) {
  const std::string t = text::ltrim(dateText);
  auto d = dt::parseDate(t);
  const std::size_t firstSlash = t.find('/');
  if (d && firstSlash == 2 && d->year() < 2000) d = DateTime::fromParts(d->year() % 100 + 2000, d->month(), d->day());
  return d ? dt::format(*d, "yyyy/mm/dd") : t;
}

std::optional<std::string> rokuyoOf(std::string_view dateText) {
  std::string lunar;
  bool leap = false;
  std::int16_t rokuyo = 0;
  if (!prcLunarDateOf(text::fixedText(longDateText(dateText), 10), lunar, leap, rokuyo, true)) return std::nullopt;
  return prcRokuyoName(rokuyo);
}

std::string moonAgeText(std::string_view dateText) {
  return num::str(static_cast<std::int64_t>(prcMoonAgeOfDate(longDateText(dateText))));
}

// The window whose next-draw labels a fill writes: its date label and its rokuyō and
// moon-age labels.
struct NextDrawLabels {
  std::string_view form, date, rokuyo, moonAge;
};
constexpr NextDrawLabels kSumNextDraw{kSumWindowName, "Label137", "Label140", "Label141"};
constexpr NextDrawLabels kCountNextDraw{kCountWindowName, "Label65", "Label68", "Label69"};

const NextDrawLabels* nextDrawLabels() {
  switch (g.gNextDrawTarget) {
    case 1: return &kSumNextDraw;
    case 2: return &kCountNextDraw;
    default: return nullptr;
  }
}

struct Fault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The spans between two consecutive draw days the schedule produces.
bool isDrawSpan(std::int64_t days) {
  return days == 3 || days == 4 || days == 7 || days == 10 || days == 11;
}

}  // namespace

DateTime nextDrawDate(DateTime now, std::uint8_t& manualAddClosed, const WalkControl& walk) {
  const DateTime today = now.datePart();
  const int minutes = now.hour() * 60 + now.minute();  // as "hh:nn" texts compare
  const bool evening = minutes >= 18 * 60 + 30;
  const bool published = minutes > 13 * 60 + 5;
  const bool closed = manualAddClosed == 1;
  auto next = [&](int days) { return skipNoDrawDates(today.addDays(days), walk); };
  switch (today.weekday()) {
    case kMonday: return next(evening && closed ? 3 : 0);
    case kThursday: return next(evening && closed ? 4 : 0);
    case kTuesday: return published || closed ? next(2) : previousDrawDay(today, walk);
    case kFriday: return published || closed ? next(3) : previousDrawDay(today, walk);
    case kWednesday: manualAddClosed = 0; return next(1);
    case kSaturday: manualAddClosed = 0; return next(2);
    case kSunday: manualAddClosed = 0; return next(1);
    default: throw Fault("no weekday");
  }
}

void prcShowNextDrawInfo() {
  try {
    forms::doEvents();
    auto label = [](std::string_view id) -> forms::Label& { return core::windowLabel(kSumWindowName, id); };

    const auto newest = num::strict(label("Label115").caption());
    const auto newestNumber = newest ? num::toInt32(*newest) : std::nullopt;
    if (!newestNumber) throw Fault("the newest row has no draw number");
    label("Label136").setCaption(" " + num::str(static_cast<std::int64_t>(*newestNumber) + 1));

    const WalkControl walk = stateWalk();
    const DateTime d = nextDrawDate(services().clock->now(), g.gManualAddClosed, walk);
    label("Label137").setCaption(" " + dt::format(d, "yy/mm/dd"));
    if (d.weekday() == kMonday) label("Label138").setCaption(" 月");
    if (d.weekday() == kThursday) label("Label138").setCaption(" 木");

    forms::doEvents();
    // The branch is counted on from the newest row's, by the days between the next draw and
    // the draw day before it.
    int b = dayBranchIndex(text::ltrim(label("Label121").caption()));
    if (b == 0) b = 12;
    const std::int64_t span = DateTime::diffDays(previousDrawDay(d, walk), d);
    if (!isDrawSpan(span)) throw Fault("a span between draw days the schedule does not make");
    int k = b + static_cast<int>(span);
    if (k > 12) k %= 12;
    label("Label139").setCaption(" " + std::string(kDayBranches[static_cast<std::size_t>(k - 1)]));

    g.gNextDrawTarget = 1;
    prcFillRokuyo();
    if (!stopped()) prcFillMoonAge();
    g.gNextDrawTarget = 0;
  } catch (...) {
    g.gNextDrawTarget = 0;
    g.gStopProcessing = 1;
    closeWaitWindow();
    if (g.gQuitRequested != 1) forms::msgBox("次回の予定を表示中にエラーしました。", forms::kWarning);
  }
}

void prcFillRokuyo() {
  try {
    forms::doEvents();
    if (const NextDrawLabels* t = nextDrawLabels()) {
      const auto name = rokuyoOf(core::windowLabel(t->form, t->date).caption());
      if (!name) throw Fault("no lunar date");
      core::windowLabel(t->form, t->rokuyo).setCaption(" " + *name);
      return;
    }
    if (g.gNextDrawTarget != 0) return;
    const PastDrawColumns& c =
        g.gSumWindowState == 1 || g.gSumWindowState == 2 ? sumWindowColumns() : countWindowColumns();
    forms::ListBox& dates = core::windowList(c.form, c.date);
    forms::ListBox& names = core::windowList(c.form, c.rokuyo);
    for (int i = 0; i < g.gListedDrawCount; ++i) {
      forms::doEvents();
      const auto name = rokuyoOf(dates.list(i));
      if (!name) throw Fault("no lunar date");
      names.setList(i, *name);
      if (stopped()) break;
    }
  } catch (...) {
    closeWaitWindow();
    g.gStopProcessing = 1;
  }
}

void prcFillMoonAge() {
  try {
    forms::doEvents();
    if (const NextDrawLabels* t = nextDrawLabels()) {
      core::windowLabel(t->form, t->moonAge).setCaption(" " + moonAgeText(core::windowLabel(t->form, t->date).caption()));
      return;
    }
    if (g.gNextDrawTarget != 0) return;
    const PastDrawColumns& c = g.gCountWindowState == 1 ? countWindowColumns() : sumWindowColumns();
    forms::ListBox& dates = core::windowList(c.form, c.date);
    forms::ListBox& ages = core::windowList(c.form, c.moonAge);
    // A failed row shows "0" and sets the stop flag; the walk still runs to the last row.
    for (int i = 0; i < g.gListedDrawCount; ++i) {
      forms::doEvents();
      ages.setList(i, moonAgeText(dates.list(i)));
    }
  } catch (...) {
    closeWaitWindow();
    g.gStopProcessing = 1;
  }
}

}  // namespace kz
