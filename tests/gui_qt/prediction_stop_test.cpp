// A multi-prediction run in the real windows: the run pumps millions of times, and the Qt
// front end passes over its queue only every few milliseconds, yet a click on "中止(&C)"
// that arrives while the run goes on must end it at once, and the result file must hold the
// predictions made until then, the same the headless front end gets from the same seed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/random_stirring.h"
#include "core/small_files.h"
#include "forms/automation.h"
#include "forms/frontend.h"
#include "platform/files.h"
#include "program_fixture.h"

namespace kz {
namespace {

using main_window::frmMain;
using Clock = std::chrono::steady_clock;

class PredictionInTheWindows : public testing::ProgramUnderQt {
 protected:
  // The program started, the main window idle with a pool of every number once and the
  // conditions of a run of 20 predictions written to a result file.
  static frmMain& startForARunOf20() {
    frmMain& main = main_window::mainForm();
    main.show();
    prcLoadPiDigits();
    prcLoadFiboDigits();
    g.gWorkflowStep = 5;
    g.gRandomDegree = 1, g.gRandomSource = 2, g.gShuffleMethod = 1;
    g.gIgnoreSum = 1;
    g.gOddEvenMode = 9;
    g.gMaxGapOn = 1, g.gMaxGap = 15;
    g.gMultiPrediction = 1, g.gPredictionsPerRun = 20;
    std::vector<std::string> pool;
    for (int n = 1; n <= 43; ++n) pool.push_back(std::to_string(n));
    forms::automation::setItems("frmMain", "List1", pool);
    main.Command2->setEnabled(true);
    return main;
  }

  // The lines of the run's result file, which goes so that the next run writes the same name.
  std::vector<std::string> takeResultLines() {
    const std::string path = folder_ + std::string(kDataFolderName) + "/" + resultFileName(services().clock->now());
    auto lines = files::readLines(path);
    files::remove(path);
    return lines.value_or(std::vector<std::string>{});
  }

  // A press and release of the button as the window system queues them.
  static void queueClick(QWidget* button) {
    QWindow* window = button->window()->windowHandle();
    const QPointF at = button->mapTo(button->window(), button->rect().center());
    const QPointF global = button->mapToGlobal(button->rect().center());
    QCoreApplication::postEvent(
        window, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(
        window, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
  }
};

// When the widget of the stop button is disabled (the run's ending sets the idle controls).
struct StopGreys : QObject {
  std::optional<Clock::time_point> at;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!at && event->type() == QEvent::EnabledChange && !static_cast<QWidget*>(watched)->isEnabled())
      at = Clock::now();
    return false;
  }
};

TEST_F(PredictionInTheWindows, StopClickedDuringARunEndsItAtOnceWithThePredictionsMadeSoFar) {
  // The whole run of 20 from seed 1, headless.
  forms::HeadlessFrontEnd headless;
  forms::setFrontEnd(&headless);
  startForARunOf20();
  forms::automation::click("frmMain", "Command2");
  const std::vector<std::string> all = takeResultLines();
  ASSERT_EQ(all.size(), 20u);

  // The same program and seed in the windows.
  forms::resetForms();
  program::registerAllWindows();
  resetState();
  resetModuleHooks();
  services().random = std::make_shared<SeededRandom>(1);
  forms::setFrontEnd(frontEnd_.get());
  frmMain& main = startForARunOf20();
  QWidget* predict = frontEnd_->widget(*main.Command2);
  QWidget* stop = frontEnd_->widget(*main.Command10);
  ASSERT_TRUE(predict && stop);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(predict->window()));

  // Once three predictions are out, the stop button's press and release are queued.
  int doneWhenQueued = 0;
  Clock::time_point queuedAt;
  QTimer watch;
  watch.setTimerType(Qt::PreciseTimer);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    const int done = std::atoi(main.lblCnt->caption().c_str());  // "3/20"
    if (done < 3) return;
    watch.stop();
    doneWhenQueued = done;
    queueClick(stop);
    queuedAt = Clock::now();
  });
  watch.start(0);
  // The run has ended when the window is back to idle and the stop button greys; the result
  // file is written after that, at the pace of the disk's sync.
  StopGreys greyed;
  stop->installEventFilter(&greyed);

  // The predict command runs inside the press of its button, as a user starts it.
  QWindow* window = predict->window()->windowHandle();
  const QPoint at = predict->mapTo(predict->window(), predict->rect().center());
  QTest::mousePress(window, Qt::LeftButton, {}, at);
  QTest::mouseRelease(window, Qt::LeftButton, {}, at);

  ASSERT_GE(doneWhenQueued, 3) << "the run ended before the stop was queued";
  ASSERT_TRUE(greyed.at) << "the stop button never greyed";
  // The latency itself is the benchmark's figure; this bound only catches a stop that waits for
  // the run to finish, with room for a loaded machine.
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(*greyed.at - queuedAt).count(), 2000);
  const std::vector<std::string> written = takeResultLines();
  ASSERT_GE(written.size(), static_cast<std::size_t>(doneWhenQueued));
  ASSERT_LT(written.size(), all.size()) << "the stop did not end the run";
  EXPECT_EQ(written, std::vector<std::string>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(written.size())));
  // The number labels show the last prediction written.
  std::string shown;
  for (int i = 0; i < 6; ++i) shown += (i ? "," : "") + main.numberLabel(i).caption();
  EXPECT_EQ(shown, written.back().substr(0, shown.size()));
  EXPECT_EQ(main.Command2->caption(), "予想(&B)");
  EXPECT_TRUE(main.Command2->enabled());
  EXPECT_FALSE(main.Command10->enabled());
  EXPECT_EQ(g.gStopProcessing, 0);
  EXPECT_EQ(g.gCommandBusy, 0);
}

// The session ends during a run (a terminate signal noticed at one of its pumps): the run stops
// at once the way the close box stops it (the quit path: a prediction under way is dropped,
// nothing is asked), the settings are written and the program ends.
TEST_F(PredictionInTheWindows, TheSessionsEndDuringARunStopsItAtOnce) {
  frmMain& main = startForARunOf20();
  QWidget* predict = frontEnd_->widget(*main.Command2);
  ASSERT_TRUE(predict);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(predict->window()));
  const std::string settings = folder_ + "AppData.dat";
  ASSERT_FALSE(files::exists(settings));

  int doneAtTheEnd = 0;
  Clock::time_point endedAt;
  bool boxShown = false;
  QTimer watch;
  watch.setTimerType(Qt::PreciseTimer);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (QApplication::activeModalWidget()) boxShown = true;
    const int done = std::atoi(main.lblCnt->caption().c_str());  // "3/20"
    if (doneAtTheEnd > 0 || done < 3) return;
    doneAtTheEnd = done;
    endedAt = Clock::now();
    frontEnd_->endSession();
  });
  watch.start(0);

  // The predict command runs inside the press of its button.
  const QPointer<QWindow> window = predict->window()->windowHandle();
  const QPoint at = predict->mapTo(predict->window(), predict->rect().center());
  QTest::mousePress(window, Qt::LeftButton, {}, at);
  const auto returnedAt = Clock::now();
  if (window) QTest::mouseRelease(window, Qt::LeftButton, {}, at);  // the window has gone with the program
  watch.stop();

  ASSERT_GT(doneAtTheEnd, 0) << "the run ended before the session did";
  ASSERT_LT(doneAtTheEnd, 20);
  // Only catches a run that goes on to its end, with room for a loaded machine.
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(returnedAt - endedAt).count(), 2000);
  EXPECT_TRUE(forms::programEnding());
  EXPECT_FALSE(boxShown);
  EXPECT_TRUE(files::exists(settings));
  EXPECT_LT(takeResultLines().size(), 20u);
}

}  // namespace
}  // namespace kz
