// The resident size of the program while a user goes through the whole workflow again and
// again, every window drawn by the Qt front end (offscreen unless QT_QPA_PLATFORM says
// otherwise): one scenario script, run by the scenario runner, that starts the program and
// repeats the workflow from the main window back to it. The counters are VmRSS in MB after 1,
// 10, 25, 50, 75 and 100 workflows, and the growth per workflow from the 10th to the last: the
// size should level off after a few workflows.
//   build/release/bin/kz-bench-workflow_memory
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

#include "program/program.h"
#include "qt_drawing.h"
#include "runner.h"

namespace {

// The start: the whole bundled history, the main window shown.
constexpr std::string_view kStart = R"(clock 2025-09-26 14:00:00
history 2037
start
)";

// Once the count window has handed its conditions over, "条件設定(&A)" asks first.
constexpr std::string_view kAgain = R"(answer yes
click frmMain Command1
expect msgbox 35 新規に条件を変えて設定しますか？
)";

// One workflow: "条件設定(&A)", the data-count window, the sum window with its distribution,
// search, appearance table and memo, the details window with its statistics, appearance
// table and memo, the count window with its probability settings and appearance table, and
// "次へ(&P)" back to the main window.
constexpr std::string_view kFirst = "click frmMain Command1\n";
constexpr std::string_view kWorkflow = R"(expect visible frmData
set frmData Option1(0) True
set frmData Check1 0
click frmData Command1
expect visible frmSosu
click frmSosu Command9
expect visible frmSdata
close frmSdata
click frmSosu Command3
expect visible frmSearch
close frmSearch
click frmSosu Command11
expect visible frmDmh
click frmDmh Command2
click frmSosu Command10
expect visible frmMemo
click frmMemo Command1
row frmSosu List3 0
rclick frmSosu List3
menu mnuJkn
expect visible frmJkn
click frmJkn Command4
expect visible frmTk
click frmTk Command1
click frmJkn Command9
expect visible frmDmh
click frmDmh Command2
click frmJkn Command3
expect visible frmMemo
click frmMemo Command1
click frmJkn Command2
expect unloaded frmJkn
click frmSosu Command2
expect visible frmData
set frmData Check1 1
click frmData Command1
expect visible frmKosu
click frmKosu Command11
expect visible frmEst
click frmEst Command1
click frmKosu Command13
expect visible frmDmh
click frmDmh Command2
set frmKosu SSTab1 4
set frmKosu Check5 0
click frmKosu Command1
expect visible frmMain
expect no-msgbox
)";

constexpr int kWorkflows = 100;
constexpr int kSampled[] = {1, 10, 25, 50, 75, 100};

// VmRSS of this process in MB.
double residentMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

int lineCount(std::string_view text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

void BM_WorkflowMemory(benchmark::State& state) {
  // Its QApplication goes with it, at the end of the run: one left to the exit handlers would
  // be destroyed after Qt's own globals, and crash.
  kz::scenario::QtDrawing qt("kz-bench-workflow_memory");
  kz::scenario::RunnerOptions options;
  options.program = {&kz::program::registerAllWindows, "frmMain"};
  options.dataDir = KZ_SCENARIO_DATA_DIR;
  options.drawing = qt.frontEnd();
  options.drawing.open();

  // The script, and the line that ends each sampled workflow.
  std::string script(kStart);
  std::map<int, int> sampledAt;  // line -> workflows done
  for (int n = 1; n <= kWorkflows; ++n) {
    script += n == 1 ? kFirst : kAgain;
    script += kWorkflow;
    if (std::find(std::begin(kSampled), std::end(kSampled), n) != std::end(kSampled))
      sampledAt[lineCount(script)] = n;
  }
  std::map<int, double> rss;
  options.afterCommand = [&](int line) {
    if (const auto at = sampledAt.find(line); at != sampledAt.end()) rss[at->second] = residentMb();
  };
  const double atStart = residentMb();
  std::ostringstream report;
  bool ok = false;
  for (auto _ : state) {
    kz::scenario::Runner runner(options, report);
    ok = runner.runText("workflow", script);
  }
  if (!ok) {
    state.SkipWithError(report.str().c_str());
    return;
  }
  state.counters["rss_MB_0"] = atStart;
  for (const auto& [n, mb] : rss) state.counters["rss_MB_" + std::to_string(n)] = mb;
  state.counters["kB_per_workflow_10_to_100"] = (rss[kWorkflows] - rss[10]) * 1024.0 / (kWorkflows - 10);
  state.counters["kB_per_workflow_50_to_100"] = (rss[kWorkflows] - rss[50]) * 1024.0 / (kWorkflows - 50);
}
BENCHMARK(BM_WorkflowMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
