// What the benchmarks that open the sum window on the whole bundled history share: the main
// window's hidden lists, the number pool and the ones the load fills (the real main window
// would run the program's start-up when first reached), and the module set up as the data-count window leaves it for "総データ"
// at randomness degree 1, with the clock check's Date header from a canned answer.
#pragma once
#include <memory>

#include "bundled_history.h"
#include "core/draw_history.h"
#include "core/random_stirring.h"
#include "core/small_files.h"
#include "core/state.h"
#include "forms/form.h"
#include "platform/endpoints.h"
#include "platform/services.h"
#include "platform/test_doubles.h"

namespace kz::bench {

class MainLists : public kz::forms::Form {
 public:
  MainLists() : Form(design()) {}
  static const kz::forms::FormDesign& design() {
    using T = kz::forms::ControlType;
    static const kz::forms::FormDesign d{
        "frmMain", "Kazusora", 0, 0, 9000, 6000, {},
        {{T::ListBox, "List1", -1, "", 0, 0, 1000, 1000, ""},
         {T::ListBox, "List2", -1, "", 0, 0, 1000, 1000, "", {{"Sorted", true}}},
         {T::ListBox, "lst1All", -1, "", 0, 0, 1000, 1000, ""},
         {T::ListBox, "lst2All", -1, "", 0, 0, 1000, 1000, ""},
         {T::ListBox, "lst3All", -1, "", 0, 0, 1000, 1000, ""},
         {T::ListBox, "lstTempAll", -1, "", 0, 0, 1000, 1000, "", {{"Sorted", true}}}}};
    return d;
  }
};

// Services and settings for a load of the sum window on every bundled draw.
inline void setUpWholeHistory() {
  auto& s = kz::services();
  s.clock = std::make_shared<kz::TestClock>(*kz::DateTime::fromParts(2025, 9, 26, 14, 0));
  s.random = kz::makeSystemRandom();
  auto http = std::make_shared<kz::FakeHttp>();
  kz::HttpResult date;
  date.answered = true;
  date.dateHeader = "Fri, 26 Sep 2025 05:00:00 GMT";
  http->answers[kz::endpoints::dataServer() + "/"] = date;
  s.http = http;

  kz::prcSetDefaultSettings();
  kz::prcInitAppFolder();
  kz::prcLoadPiDigits();
  kz::prcLoadFiboDigits();
  kz::g.gRandomDegree = 1;
  kz::g.gDataRangeMode = 0;
  int draws = 0;
  kz::g.gDrawHistoryText = bundledHistoryText(draws);
  kz::prcComputeDrawSums();
  kz::g.gWorkingDrawText = kz::g.gDrawHistoryText;
  kz::g.gWorkingSumsText = kz::g.gDrawSumsText;
  kz::g.gTotalDrawCount = static_cast<std::int16_t>(draws);
}

}  // namespace kz::bench
