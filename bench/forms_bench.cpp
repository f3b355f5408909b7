// The forms runtime's hot paths: the pump that long loops call on every turn, list boxes used
// as data stores of tens of thousands of items, and grids written cell by cell.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "forms/form.h"
#include "forms/frontend.h"
#include "forms/runtime.h"

namespace {

using namespace kz::forms;

class frmBench : public Form {
 public:
  frmBench() : Form(design()) {}
  static const FormDesign& design() {
    static const FormDesign d{"frmBench",
                              "",
                              0,
                              0,
                              6000,
                              6000,
                              {},
                              {{ControlType::ListBox, "List1", -1, "", 0, 0, 1500, 3000, ""},
                               {ControlType::ListBox, "List2", -1, "", 1500, 0, 1500, 3000, "", {{"Sorted", true}}},
                               {ControlType::Grid, "Grid1", -1, "", 3000, 0, 3000, 3000, ""}}};
    return d;
  }
  Ctl<ListBox> List1{this, "List1"};
  Ctl<ListBox> List2{this, "List2"};
  Ctl<Grid> Grid1{this, "Grid1"};

 protected:
  void bind() override {
    on(List1, Event::Click, [this] { ++clicks; });
  }

 public:
  int clicks = 0;
};

constexpr int kItems = 40000;

// One headless doEvents(): what every loop turn of the windows pays.
void BM_PumpHeadless(benchmark::State& state) {
  resetForms();
  HeadlessFrontEnd ui;
  setFrontEnd(&ui);
  for (auto _ : state) doEvents();
  benchmark::DoNotOptimize(ui.pumpCount());
  resetForms();
}
BENCHMARK(BM_PumpHeadless);

void BM_PumpWithoutFrontEnd(benchmark::State& state) {
  resetForms();
  for (auto _ : state) doEvents();
}
BENCHMARK(BM_PumpWithoutFrontEnd);

void fill(ListBox& list) {
  for (int i = 0; i < kItems; ++i) list.addItem(std::to_string(i + 1));
}

// Random draw without replacement, as the windows shuffle a list: take the item at a random
// position, remove it, append it.
void shuffle(ListBox& list, std::mt19937& rng) {
  for (int left = list.listCount(); left > 0; --left) {
    const int k = static_cast<int>(rng() % static_cast<unsigned>(left));
    std::string item = list.list(k);
    list.removeItem(k);
    list.addItem(item);
  }
}

void BM_List40000FillShuffleClear(benchmark::State& state) {
  resetForms();
  HeadlessFrontEnd ui;  // attached, as in the program: a hidden list must not cost per item
  setFrontEnd(&ui);
  frmBench& f = instance<frmBench>();
  f.load();
  std::mt19937 rng(1);
  for (auto _ : state) {
    fill(*f.List1);
    shuffle(*f.List1, rng);
    f.List1->clear();
  }
  state.SetItemsProcessed(state.iterations() * kItems);
  resetForms();
}
BENCHMARK(BM_List40000FillShuffleClear)->Unit(benchmark::kMillisecond);

void BM_List40000Fill(benchmark::State& state) {
  resetForms();
  frmBench& f = instance<frmBench>();
  f.load();
  for (auto _ : state) {
    fill(*f.List1);
    state.PauseTiming();
    f.List1->clear();
    state.ResumeTiming();
  }
  resetForms();
}
BENCHMARK(BM_List40000Fill)->Unit(benchmark::kMillisecond);

void BM_List40000ShuffleByRemoveItem(benchmark::State& state) {
  resetForms();
  frmBench& f = instance<frmBench>();
  f.load();
  std::mt19937 rng(1);
  fill(*f.List1);
  for (auto _ : state) shuffle(*f.List1, rng);
  resetForms();
}
BENCHMARK(BM_List40000ShuffleByRemoveItem)->Unit(benchmark::kMillisecond);

void BM_List40000Clear(benchmark::State& state) {
  resetForms();
  frmBench& f = instance<frmBench>();
  f.load();
  for (auto _ : state) {
    state.PauseTiming();
    fill(*f.List1);
    state.ResumeTiming();
    f.List1->clear();
  }
  resetForms();
}
BENCHMARK(BM_List40000Clear)->Unit(benchmark::kMillisecond);

void BM_SortedList40000Fill(benchmark::State& state) {
  resetForms();
  frmBench& f = instance<frmBench>();
  f.load();
  std::mt19937 rng(2);
  for (auto _ : state) {
    for (int i = 0; i < kItems; ++i) f.List2->addItem(std::to_string(rng() % 244));
    state.PauseTiming();
    f.List2->clear();
    state.ResumeTiming();
  }
  resetForms();
}
BENCHMARK(BM_SortedList40000Fill)->Unit(benchmark::kMillisecond);

// Reading every item by index, as the windows' loops do.
void BM_List40000ReadAll(benchmark::State& state) {
  resetForms();
  frmBench& f = instance<frmBench>();
  f.load();
  fill(*f.List1);
  for (auto _ : state) {
    std::size_t total = 0;
    for (int i = 0; i < f.List1->listCount(); ++i) total += f.List1->list(i).size();
    benchmark::DoNotOptimize(total);
  }
  resetForms();
}
BENCHMARK(BM_List40000ReadAll)->Unit(benchmark::kMillisecond);

// A 2,000 x 20 grid written cell by cell through the current cell, with colours.
void BM_Grid2000x20WriteThroughCurrentCell(benchmark::State& state) {
  resetForms();
  HeadlessFrontEnd ui;
  setFrontEnd(&ui);
  frmBench& f = instance<frmBench>();
  f.load();
  Grid& g = *f.Grid1;
  for (auto _ : state) {
    g.setRedraw(false);
    g.setRows(2000);
    g.setCols(20);
    for (int r = 1; r < 2000; ++r)
      for (int c = 0; c < 20; ++c) {
        g.setRow(r);
        g.setCol(c);
        g.setText("07");
        g.setCellBackColor(0xFFFFFF);
      }
    g.setRedraw(true);
    g.clear();
  }
  resetForms();
}
BENCHMARK(BM_Grid2000x20WriteThroughCurrentCell)->Unit(benchmark::kMillisecond);

}  // namespace
