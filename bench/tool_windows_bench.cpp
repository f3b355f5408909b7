// The tool windows on the whole bundled history (2,037 draws listed by the count window):
// opening the probability settings window (its starting weights from every draw) and the
// appearance table (a grid row per draw), each under the headless and the Qt front end
// (offscreen unless QT_QPA_PLATFORM says otherwise; the Qt front end's pump throttling the
// pumps of the loops), and one Apply of a 25,000-item pool; a paste of 5,000 characters into
// the memo by Ctrl+V on its editor under the Qt front end, one key typed at the end of a memo
// of 0 KiB to 16 MiB, and the undo of a whole memo of 17,000,000 units typed over.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <fstream>
#include <memory>
#include <string>

#include "bundled_history.h"
#include "core/small_files.h"
#include "core/state.h"
#include "core/window_access.h"
#include "forms/automation.h"
#include "forms/frontend.h"
#include "forms/runtime.h"
#include "gui_qt/qt_front_end.h"
#include "platform/services.h"
#include "platform/test_doubles.h"
#include "front_ends.h"
#include "shared_windows/frm_wait.h"
#include "tool_windows/appearance_table.h"
#include "tool_windows/frm_dmh.h"
#include "tool_windows/frm_est.h"
#include "tool_windows/frm_memo.h"

namespace {

using T = kz::forms::ControlType;

// The main window's number pool and scratch list.
class MainLists : public kz::forms::Form {
 public:
  MainLists() : Form(design()) {}
  static const kz::forms::FormDesign& design() {
    static const kz::forms::FormDesign d{"frmMain", "Kazusora", 0, 0, 9000, 6000, {},
                                         {{T::ListBox, "List1", -1, "", 0, 0, 1000, 1000, ""},
                                          {T::ListBox, "List2", -1, "", 0, 0, 1000, 1000, "", {{"Sorted", true}}}}};
    return d;
  }
};

// The count window's past-draw table: its list columns and labels, filled from the history.
class CountLists : public kz::forms::Form {
 public:
  CountLists() : Form(design()) {}
  static const kz::forms::FormDesign& design() {
    static const kz::forms::FormDesign d = [] {
      std::vector<kz::forms::ControlDesign> c;
      for (int k = 1; k <= 12; ++k) c.emplace_back(T::ListBox, "List" + std::to_string(k), -1, "", 0, 0, 1000, 1000);
      c.emplace_back(T::Label, "Label50", -1, "", 0, 0, 1000, 255, "全データ");
      c.emplace_back(T::Label, "Label31", -1, "", 0, 0, 1000, 255, "月木データ");
      return kz::forms::FormDesign{"frmKosu", "個数決定", 0, 0, 9000, 6000, {}, std::move(c)};
    }();
    return d;
  }
};

using kz::bench::kHeadless;
using kz::bench::kQt;

// Every bundled draw listed by the count window, newest first: draw numbers, numbers texts and
// a text per condition column.
void fillCountWindow() {
  int draws = 0;
  const std::string history = kz::bench::bundledHistoryText(draws);
  kz::forms::instance<CountLists>().show();
  kz::g.gCountWindowState = 1;
  for (int code = 0; code <= 10; ++code) {
    auto& list = kz::core::windowList(
        "frmKosu", kz::tool_windows::sourceListName(kz::tool_windows::TableSource::CountWindow, code));
    list.clear();
    for (int r = 0; r < draws; ++r) {
      if (code == kz::tool_windows::kDrawNumberCode) list.addItem(std::to_string(draws - r));
      else if (code == kz::tool_windows::kNumbersCode) list.addItem(history.substr(static_cast<std::size_t>(r) * 21 + 1, 17));
      else list.addItem("x");
    }
  }
}

using kz::bench::fronts;

void useFront(int front) {
  if (fronts().use(front)) fillCountWindow();
}

void setUp() {
  static bool done = false;
  if (done) return;
  done = true;
  kz::forms::registerForm<kz::shared_windows::frmWait>();
  kz::forms::registerForm<MainLists>();
  kz::forms::registerForm<CountLists>();
  kz::forms::registerForm<kz::tool_windows::frmEst>();
  kz::forms::registerForm<kz::tool_windows::frmDmh>();
  kz::forms::registerForm<kz::tool_windows::frmMemo>();
  auto& s = kz::services();
  s.clock = std::make_shared<kz::TestClock>(*kz::DateTime::fromParts(2025, 9, 26, 14, 0));
  s.random = kz::makeSystemRandom();
  s.desktop = std::make_shared<kz::RecordingDesktop>();
  kz::prcSetDefaultSettings();
  kz::prcInitAppFolder();
}

// The opener's side, as the count window's "確率(&U)" and "出目表(&V)" open the window.
bool openToolWindow(std::string_view name) {
  kz::g.gCommandBusy = 1;
  kz::prcOpenToolWindow(name);
  kz::g.gCommandBusy = 0;
  fronts().draw();
  kz::forms::Form* f = kz::forms::findLoadedForm(name);
  return f && f->isShown();
}

void closeToolWindow(std::string_view name) { kz::forms::unloadIfLoaded(name); }

void BM_OpenProbabilitySettings(benchmark::State& state) {
  setUp();
  useFront(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (!openToolWindow("frmEst")) return state.SkipWithError("frmEst did not open");
    state.PauseTiming();
    closeToolWindow("frmEst");
    state.ResumeTiming();
  }
  state.counters["draws"] = kz::core::windowList("frmKosu", "List1").listCount();
}
BENCHMARK(BM_OpenProbabilitySettings)->ArgName("qt")->Arg(kHeadless)->Arg(kQt)->Unit(benchmark::kMillisecond);

void BM_OpenAppearanceTable(benchmark::State& state) {
  setUp();
  useFront(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (!openToolWindow("frmDmh")) return state.SkipWithError("frmDmh did not open");
    state.PauseTiming();
    closeToolWindow("frmDmh");
    state.ResumeTiming();
  }
  state.counters["draws"] = kz::core::windowList("frmKosu", "List4").listCount();
}
BENCHMARK(BM_OpenAppearanceTable)->ArgName("qt")->Arg(kHeadless)->Arg(kQt)->Unit(benchmark::kMillisecond);

// "適用(&L)" with weights adding up to 25,000: the pool emptied and refilled.
void BM_ApplyA25000ItemPool(benchmark::State& state) {
  setUp();
  useFront(static_cast<int>(state.range(0)));
  if (!openToolWindow("frmEst")) return state.SkipWithError("frmEst did not open");
  auto& est = kz::tool_windows::estForm();
  for (int i = 0; i < 43; ++i) est.setWeight(i, i == 42 ? 598 : 581);
  auto& pool = kz::core::windowList("frmMain", "List1");
  for (auto _ : state) {
    est.Command4->setEnabled(true);
    kz::forms::automation::click("frmEst", "Command4");
    fronts().draw();
    if (pool.listCount() != 25000) return state.SkipWithError("the pool was not rebuilt");
  }
  closeToolWindow("frmEst");
}
BENCHMARK(BM_ApplyA25000ItemPool)->ArgName("qt")->Arg(kHeadless)->Arg(kQt)->Unit(benchmark::kMillisecond);

// Ctrl+V with 5,000 characters on the clipboard (lines of 50, as text copied from another
// program), from the key event on the memo's editor to the pasted text shown in it.
void BM_PasteIntoTheMemo(benchmark::State& state) {
  setUp();
  useFront(kQt);
  auto& memo = kz::tool_windows::memoForm();
  memo.show();
  fronts().draw();
  auto* editor = qobject_cast<QPlainTextEdit*>(fronts().qt->widget(*memo.Text1));
  if (!editor) return state.SkipWithError("the memo has no editor");
  QString text;
  for (int i = 0; i < 5000; ++i) text += (i % 50 == 49) ? QChar(u'\n') : QChar(i % 3 == 0 ? u'あ' : u'0' + i % 10);
  QGuiApplication::clipboard()->setText(text);
  editor->setFocus();
  for (auto _ : state) {
    state.PauseTiming();
    memo.Text1->setText("");
    fronts().draw();
    state.ResumeTiming();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QApplication::sendEvent(editor, &press);
    QApplication::sendEvent(editor, &release);
    fronts().draw();
    if (editor->toPlainText().size() != text.size()) return state.SkipWithError("the paste did not show");
  }
  state.counters["chars"] = static_cast<double>(text.size());
  kz::forms::unloadIfLoaded("frmMemo");
}
BENCHMARK(BM_PasteIntoTheMemo)->Unit(benchmark::kMillisecond);

// Lines of 30 letters and 15 kana, as the memo file holds them, to `units` units (the last line
// cut).
std::string memoLines(std::size_t units) {
  std::string line(30, 'x');
  for (int i = 0; i < 15; ++i) line += "あ";
  line += "\r\n";
  constexpr std::size_t kLineUnits = 30 + 15 + 2;
  std::string text;
  text.reserve(units / kLineUnits * line.size() + kLineUnits);
  for (std::size_t i = 0; i < units / kLineUnits; ++i) text += line;
  text.append(units % kLineUnits, 'x');
  return text;
}

// A memo of 16 Mi units (its MaxLength) less room for the edits a benchmark makes.
std::string fullMemoText() { return memoLines(((std::size_t{16} << 20) - 2000) / 47 * 47); }

// The memo window shown under the Qt front end, its save at the close off (put back by
// closeMemo); its editor, nullptr when it has none.
QPlainTextEdit* showMemoUnderQt() {
  setUp();
  useFront(kQt);
  kz::g.gMemoSaveOnClose = 0;
  auto& memo = kz::tool_windows::memoForm();
  memo.show();
  fronts().draw();
  return qobject_cast<QPlainTextEdit*>(fronts().qt->widget(*memo.Text1));
}

void closeMemo() {
  kz::forms::unloadIfLoaded("frmMemo");
  kz::g.gMemoSaveOnClose = 1;
}

// One key typed at the end of a memo of range(0) KiB in CP932 (lines of 30 letters and 15
// kana, as the memo file holds them), from the key event on the memo's editor to the key
// shown in it. The text grows by one letter each time.
void BM_TypeIntoTheMemo(benchmark::State& state) {
  QPlainTextEdit* editor = showMemoUnderQt();  // no file read at the load nor written at the close
  if (!editor) return state.SkipWithError("the memo has no editor");
  auto& memo = kz::tool_windows::memoForm();
  const std::size_t lineBytes = 30 + 15 * 2 + 2;  // in CP932
  memo.Text1->setText(memoLines(static_cast<std::size_t>(state.range(0)) * 1024 / lineBytes * 47));
  memo.Text1->setSelStart(static_cast<int>(memo.Text1->edit().length()));
  editor->setFocus();
  fronts().draw();
  const int before = editor->document()->characterCount();
  int typed = 0;
  for (auto _ : state) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(editor, &press);
    QApplication::sendEvent(editor, &release);
    fronts().draw();
    ++typed;
  }
  if (editor->document()->characterCount() != before + typed) state.SkipWithError("the keys did not show");
  state.counters["KiB"] = static_cast<double>(state.range(0));
  closeMemo();
}
BENCHMARK(BM_TypeIntoTheMemo)->Arg(0)->Arg(1024)->Arg(16384)->Unit(benchmark::kMillisecond);

void sendKey(QWidget* editor, Qt::Key key, Qt::KeyboardModifiers mods) {
  QKeyEvent press(QEvent::KeyPress, key, mods);
  QKeyEvent release(QEvent::KeyRelease, key, mods);
  QApplication::sendEvent(editor, &press);
  QApplication::sendEvent(editor, &release);
}

// Ctrl+Z and then Ctrl+Shift+Z in a memo of 16 Mi units after a word was typed at its end (range(0) 0) or in its middle (1), each from the key event
// on the memo's editor to the text shown: one iteration is the two keys.
void BM_UndoAndRedoInTheMemo(benchmark::State& state) {
  QPlainTextEdit* editor = showMemoUnderQt();
  if (!editor) return state.SkipWithError("the memo has no editor");
  auto& memo = kz::tool_windows::memoForm();
  memo.Text1->setText(fullMemoText());
  const int length = memo.Text1->edit().length();
  memo.Text1->setSelStart(state.range(0) == 0 ? length : length / 2);
  editor->setFocus();
  fronts().draw();
  kz::forms::automation::typeText(*memo.Text1, "word");
  fronts().draw();
  const int typed = editor->document()->characterCount();
  for (auto _ : state) {
    sendKey(editor, Qt::Key_Z, Qt::ControlModifier);
    fronts().draw();
    if (editor->document()->characterCount() != typed - 4) return state.SkipWithError("the undo did not show");
    sendKey(editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    fronts().draw();
    if (editor->document()->characterCount() != typed) return state.SkipWithError("the redo did not show");
  }
  state.counters["units"] = memo.Text1->edit().length();
  closeMemo();
}
BENCHMARK(BM_UndoAndRedoInTheMemo)->ArgName("middle")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A line of this process's /proc/self/status in MB ("VmRSS", "VmHWM").
double statusMb(const std::string& key) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.starts_with(key + ":")) return std::stod(line.substr(key.size() + 1)) / 1024.0;
  return 0;
}

// A memo of 17,000,000 units, more than its MaxLength (the window opens longer files), typed
// over whole with one key: one iteration is the Ctrl+Z that brings it all back, from the key
// event on the memo's editor to the text shown; the redo that takes it out again for the next
// one is not timed. Counters: this process's resident memory at the end and its peak, and the
// history's own.
void BM_UndoOfAWholeMemoTypedOver(benchmark::State& state) {
  QPlainTextEdit* editor = showMemoUnderQt();
  if (!editor) return state.SkipWithError("the memo has no editor");
  auto& memo = kz::tool_windows::memoForm();
  memo.Text1->setText(memoLines(17'000'000));
  const int length = memo.Text1->edit().length();
  editor->setFocus();
  fronts().draw();
  sendKey(editor, Qt::Key_A, Qt::ControlModifier);
  kz::forms::automation::typeText(*memo.Text1, "x");
  fronts().draw();
  if (memo.Text1->edit().length() != 1) return state.SkipWithError("the memo was not typed over");
  for (auto _ : state) {
    sendKey(editor, Qt::Key_Z, Qt::ControlModifier);
    fronts().draw();
    if (memo.Text1->edit().length() != length) return state.SkipWithError("the undo did not bring the memo back");
    state.PauseTiming();
    sendKey(editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    fronts().draw();
    if (memo.Text1->edit().length() != 1) return state.SkipWithError("the redo did not show");
    state.ResumeTiming();
  }
  state.counters["units"] = length;
  state.counters["history_MB"] = static_cast<double>(memo.Text1->edit().history().memoryBytes()) / (1 << 20);
  state.counters["VmRSS_MB"] = statusMb("VmRSS");
  state.counters["VmHWM_MB"] = statusMb("VmHWM");
  closeMemo();
}
BENCHMARK(BM_UndoOfAWholeMemoTypedOver)->Iterations(5)->Unit(benchmark::kMillisecond);

// The history's memory in a memo of 16 Mi units after 1,000 edits, each a letter typed at a place of
// its own near the end (a step each), and after the whole text replaced by one key (the step
// keeps all it took).
void BM_UndoHistoryMemory(benchmark::State& state) {
  setUp();
  useFront(kHeadless);
  kz::g.gMemoSaveOnClose = 0;
  auto& memo = kz::tool_windows::memoForm();
  memo.show();
  namespace au = kz::forms::automation;
  std::size_t edits = 0, whole = 0;
  for (auto _ : state) {
    memo.Text1->setText(fullMemoText());
    const int length = memo.Text1->edit().length();
    for (int i = 0; i < 1000; ++i) {
      const int at = length - 10 * (i + 1);
      au::placeCaret(*memo.Text1, at, at);
      au::typeText(*memo.Text1, "w");
    }
    edits = memo.Text1->edit().history().memoryBytes();
    if (memo.Text1->edit().history().steps() != 1000) return state.SkipWithError("not a step an edit");
    au::pressKey(*memo.Text1, 'A', kz::forms::kCtrlKey);
    au::typeText(*memo.Text1, "x");
    whole = memo.Text1->edit().history().memoryBytes();
  }
  state.counters["bytes_after_1000_edits"] = static_cast<double>(edits);
  state.counters["bytes_after_whole_text_replaced"] = static_cast<double>(whole);
  kz::forms::unloadIfLoaded("frmMemo");
  kz::g.gMemoSaveOnClose = 1;
}
BENCHMARK(BM_UndoHistoryMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
