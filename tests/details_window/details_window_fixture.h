// The details window on the common fixture base: the real details and please-wait windows, the
// sum and count windows' designs without their handlers (their tables filled here, six draws
// made for the tests), the main window's pool and the memo window stood in for. open() makes a
// details request as an opener does.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/small_files.h"
#include "core/state.h"
#include "core/window_access.h"
#include "count_window/frm_kosu.h"
#include "details_window/frm_jkn.h"
#include "forms/form.h"
#include "forms/runtime.h"
#include "program_fixture.h"
#include "shared_windows/frm_wait.h"
#include "stand_in_windows.h"
#include "sum_window/frm_sosu.h"

namespace kz::testing {

// One made-up draw as both openers' tables list it, every field a text cell. fillTables copies a
// field into a list box through a pointer-to-member, so each field must stay a `const char*`.
struct TestDraw {
  const char* number;
  const char* date;
  const char* weekday;
  const char* numbers;
  const char* sum;
  const char* oddEven;
  const char* interval;
  const char* branch;
  const char* rokuyo;
  const char* moonAge;
  const char* upDown;
  const char* newSum;
};

// Newest first.
inline const std::vector<TestDraw>& testDraws() {
  // Built once and shared by every test. Newest first, so `draws[0]` (1900) and `draws[1]` (1899)
  // are the newest and previous draws that fillTables writes into the head-row labels.
  static const std::vector<TestDraw> draws = {
      {"1900", "24/03/18", "月", "01,05,12,20,33,41", "112", "奇数４偶数２", "40", "子", "大安", "12", "U3D3", "常"},
      {"1899", "24/03/14", "木", "02,05,13,21,34,42", "117", "奇数３偶数３", "40", "申", "仏滅", "8", "U2D4", "N"},
      {"1898", "24/03/11", "月", "03,07,14,22,35,43", "124", "奇数４偶数２", "40", "子", "先勝", "5", "U3D3", "常"},
      {"1897", "24/03/07", "木", "04,08,15,23,36,40", "126", "奇数２偶数４", "36", "酉", "大安", "2", "U4D2", "常"},
      {"1896", "24/03/04", "月", "06,09,16,24,37,39", "131", "奇数３偶数３", "33", "子", "友引", "22", "U3D3", "常"},
      {"1895", "24/02/29", "木", "10,11,17,25,38,41", "142", "奇数４偶数２", "31", "午", "大安", "18", "U1D5", "N"},
  };
  return draws;
}

class DetailsWindowTest : public ProgramFixture {
 protected:
  // The window registrations come before fillTables, which looks the sum and count windows' lists
  // and labels up by window name. Cell narrowing is set to null so that a double-click reaches no
  // routine unless a test installs one.
  void SetUp() override {
    ProgramFixture::SetUp();
    forms::registerForm<shared_windows::frmWait>();
    forms::registerForm<StandInMainWindow>();
    forms::registerForm<WithoutHandlers<sum_window::frmSosu>>();
    forms::registerForm<WithoutHandlers<count_window::frmKosu>>();
    forms::registerForm<StandInMemoWindow>();
    forms::registerForm<StandInSumDistributionWindow>();
    details_window::registerForms();
    details_window::installCellNarrowing(nullptr);
    moduleHooks().closeWaitWindow = [] { shared_windows::closeWaitWindow(); };
    fillTables(testDraws());
  }
  void TearDown() override {
    // The narrowing routine is set back to null so that a routine one test installed cannot run in
    // the next.
    details_window::installCellNarrowing(nullptr);
    ProgramFixture::TearDown();
  }

  // Both windows' tables, head rows (newest, previous; the next draw made up) and weekday sets.
  static void fillTables(const std::vector<TestDraw>& draws) {
    // Pairs the i-th list name with the i-th field; `list` advances once per field with no bound
    // check, so both initializer lists must be the same length. Each list is cleared first and
    // then gets one item per draw in the draws' order; for example, frmSosu's List7 ends as 1900
    // down to 1895.
    const auto fill = [&draws](std::string_view window, std::initializer_list<const char*> lists,
                               std::initializer_list<const char* TestDraw::*> fields) {
      auto list = lists.begin();
      for (auto field : fields) {
        forms::ListBox& l = core::windowList(window, *list++);
        l.clear();
        for (const TestDraw& d : draws) l.addItem(d.*field);
      }
    };
    // The sum window's eleven lists carry the sum and no interval; the count window's eleven carry
    // the interval and no sum.
    fill("frmSosu", {"List7", "List8", "List10", "List6", "List1", "List4", "List11", "List5", "List9", "List2", "List3"},
         {&TestDraw::number, &TestDraw::date, &TestDraw::weekday, &TestDraw::numbers, &TestDraw::sum,
          &TestDraw::oddEven, &TestDraw::branch, &TestDraw::rokuyo, &TestDraw::moonAge, &TestDraw::upDown,
          &TestDraw::newSum});
    fill("frmKosu", {"List4", "List5", "List6", "List1", "List2", "List3", "List7", "List10", "List11", "List9", "List12"},
         {&TestDraw::number, &TestDraw::date, &TestDraw::weekday, &TestDraw::numbers, &TestDraw::oddEven,
          &TestDraw::interval, &TestDraw::branch, &TestDraw::rokuyo, &TestDraw::moonAge, &TestDraw::upDown,
          &TestDraw::newSum});
    // The head rows need both the newest and the previous draw; with fewer than two draws their
    // labels keep whatever captions they had. Every caption gets a leading blank, which the
    // details window's panel drops (" 112" shows as "112").
    if (draws.size() >= 2) {
      const TestDraw& n = draws[0];
      const TestDraw& p = draws[1];
      const auto set = [](std::string_view window, const char* label, std::string caption) {
        core::windowLabel(window, label).setCaption(" " + caption);
      };
      set("frmSosu", "Label115", n.number);
      set("frmSosu", "Label119", n.sum);
      set("frmSosu", "Label127", p.sum);
      set("frmSosu", "Label136", "1901");
      set("frmKosu", "Label43", n.number);
      set("frmKosu", "Label48", n.interval);
      set("frmKosu", "Label47", n.oddEven);
      set("frmKosu", "Label38", "1901");
    }
    // The data-range captions become the second breadcrumb level; the count window's note label is
    // emptied, so it adds no level unless a test sets it.
    core::windowLabel("frmSosu", "Label109").setCaption("月木データ");
    core::windowLabel("frmKosu", "Label31").setCaption("月木データ");
    core::windowLabel("frmKosu", "Label42").setCaption("");
  }

  // A details request as an opener makes it; false when the window asked to be closed again.
  bool open(int kind, int valueKind, std::string_view value, int exactMoonAge = 0) {
    // The close request is cleared first, so the return value reflects only this showing. The ints
    // are narrowed to the globals' `uint8_t`.
    g.gDetailsCloseRequest = 0;
    g.gDetailsConditionValue = std::string(value);
    g.gDetailsContextKind = static_cast<std::uint8_t>(kind);
    g.gDetailsValueKind = static_cast<std::uint8_t>(valueKind);
    g.gMoonAgeExactMatch = static_cast<std::uint8_t>(exactMoonAge);
    prcShowFormAndWait("frmJkn");
    return g.gDetailsCloseRequest == 0;
  }

  // Short accessors on the loaded details window: its grid, its breadcrumb label and a cell's text
  // by row and column.
  details_window::frmJkn& jkn() { return details_window::detailsForm(); }
  forms::Grid& grid() { return *jkn().MSFlexGrid2; }
  std::string crumb() { return jkn().Label1->caption(); }
  std::string cell(int r, int c) { return grid().textMatrix(r, c); }
  // Column `c` of the data rows, top to bottom.
  std::vector<std::string> column(int c) {
    std::vector<std::string> out;
    // Skips row 0, the header, and the last row, the end row; with `rows() == 5` this yields rows
    // 1, 2 and 3.
    for (int r = 1; r < grid().rows() - 1; ++r) out.push_back(cell(r, c));
    return out;
  }
  forms::Form& window(std::string_view name) { return *core::windowForm(name); }
};

}  // namespace kz::testing
