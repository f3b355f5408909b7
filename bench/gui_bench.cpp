// The Qt front end, offscreen: filling a visible list of 3,000 items and drawing a grid of
// 2,000 x 20 cells with colours, each from the model's writes to pixels on screen; and the
// cost of one pump, and of one pass over Qt's queue, while nothing is pending.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListView>
#include <QTableView>
#include <string>
#include <vector>

#include "forms/form.h"
#include "forms/runtime.h"
#include "gui_qt/qt_front_end.h"
#include "qt_application.h"

namespace {

using namespace kz::forms;

class frmBench : public Form {
 public:
  frmBench() : Form(design()) {}
  static const FormDesign& design() {
    using T = ControlType;
    static const FormDesign d{"frmBench",
                              "bench",
                              0,
                              0,
                              15000,
                              9000,
                              {{"BorderStyle", 1}},
                              {{T::ListBox, "List1", -1, "", 120, 120, 3000, 8000, ""},
                               {T::Grid, "Grid1", -1, "", 3300, 120, 11000, 8000, "",
                                {{"Rows", 2}, {"Cols", 2}, {"FixedRows", 1}, {"FixedCols", 0}}}}};
    return d;
  }
  Ctl<ListBox> List1{this, "List1"};
  Ctl<Grid> Grid1{this, "Grid1"};
};

// The bench form on screen with a fresh front end.
struct Screen {
  Screen() {
    kz::bench::ensureQtApplication();
    resetForms();
    frontEnd = std::make_unique<kz::gui::QtFrontEnd>();
    form().show();
    frontEnd->flush();
    QCoreApplication::processEvents();
  }
  ~Screen() {
    frontEnd.reset();
    resetForms();
  }
  static frmBench& form() { return instance<frmBench>(); }
  std::unique_ptr<kz::gui::QtFrontEnd> frontEnd;
};

void BM_FillVisibleList3000(benchmark::State& state) {
  Screen screen;
  ListBox& list = *Screen::form().List1;
  auto* view = static_cast<QListView*>(screen.frontEnd->widget(list));
  std::vector<std::string> items;
  for (int i = 0; i < 3000; ++i) items.push_back("第" + std::to_string(i + 1) + "回 03,11,19,27,35,43 月");
  for (auto _ : state) {
    list.clear();
    for (const auto& item : items) list.addItem(item);
    screen.frontEnd->flush();  // what the end of the handler does
    view->viewport()->repaint();
  }
  state.counters["rows_shown"] = view->model()->rowCount();
}
BENCHMARK(BM_FillVisibleList3000)->Unit(benchmark::kMillisecond);

void BM_DrawGrid2000x20WithColors(benchmark::State& state) {
  Screen screen;
  Grid& grid = *Screen::form().Grid1;
  auto* view = static_cast<QTableView*>(screen.frontEnd->widget(grid));
  std::vector<std::string> texts;
  for (int i = 0; i < 100; ++i) texts.push_back(std::to_string(i));
  int round = 0;
  for (auto _ : state) {
    // As the windows fill a grid: redraw off, every cell written and coloured, redraw on.
    grid.setRedraw(false);
    grid.setRows(2001);
    grid.setCols(20);
    for (int r = 1; r <= 2000; ++r)
      for (int c = 0; c < 20; ++c) {
        grid.setTextMatrix(r, c, texts[(r * 20 + c + round) % 100]);
        grid.setCellBackColorAt(r, c, (r + c + round) % 7 == 0 ? 0x0000FF : 0xFFFFFF);
      }
    grid.setRedraw(true);
    screen.frontEnd->flush();
    view->viewport()->repaint();
    ++round;
  }
  state.counters["rows_shown"] = view->model()->rowCount();
}
BENCHMARK(BM_DrawGrid2000x20WithColors)->Unit(benchmark::kMillisecond);

// Scrolling a filled grid: one screenful repainted.
void BM_RepaintGridScreen(benchmark::State& state) {
  Screen screen;
  Grid& grid = *Screen::form().Grid1;
  grid.setRows(2001);
  grid.setCols(20);
  for (int r = 1; r <= 2000; ++r)
    for (int c = 0; c < 20; ++c) {
      grid.setTextMatrix(r, c, std::to_string(r * c));
      if ((r + c) % 5 == 0) grid.setCellBackColorAt(r, c, 0x00FF00);
    }
  screen.frontEnd->flush();
  auto* view = static_cast<QTableView*>(screen.frontEnd->widget(grid));
  for (auto _ : state) view->viewport()->repaint();
}
BENCHMARK(BM_RepaintGridScreen)->Unit(benchmark::kMicrosecond);

// Long loops pump on every turn: one pump with nothing to do.
void BM_PumpIdle(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) doEvents();
}
BENCHMARK(BM_PumpIdle);

// What a pump would cost if it passed over Qt's queue every time.
void BM_EventPassIdle(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) QCoreApplication::processEvents();
}
BENCHMARK(BM_EventPassIdle);

}  // namespace
