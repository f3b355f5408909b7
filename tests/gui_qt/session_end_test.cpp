// The desktop session's end in the real windows (what a terminate signal or the session
// manager sets off through QtFrontEnd::endSession): the shutdown runs without its question,
// whatever is up at that moment, and keeps the user's data.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/settings_file.h"
#include "forms/automation.h"
#include "platform/end_request.h"
#include "platform/files.h"
#include "program_fixture.h"
#include "tool_windows/frm_memo.h"
#include "tool_windows/memo_files.h"

namespace kz {
namespace {

using main_window::frmMain;
using ::testing::ElementsAre;
namespace ua = forms::automation;

constexpr const char* kQuitQuestion = "Kazusoraを終了します、よろしいですか？";

class SessionEndInTheWindows : public testing::ProgramUnderQt {
 protected:
  // Every message box that comes up is noted; once one with `text` is up, the session ends.
  void endSessionWhenBoxShows(const std::string& text) {
    boxWatch_.setInterval(5);
    QObject::connect(&boxWatch_, &QTimer::timeout, [this, text] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      const std::string shown = box->text().toStdString();
      if (boxesSeen_.empty() || boxesSeen_.back() != shown) boxesSeen_.push_back(shown);
      if (shown == text && !ended_) {
        ended_ = true;
        frontEnd_->endSession();
      }
    });
    boxWatch_.start();
  }
  // The shutdown may wait for a close that was asking; it then runs from the event loop.
  static bool programEnds() {
    for (int i = 0; i < 200 && !forms::programEnding(); ++i) QTest::qWait(10);
    return forms::programEnding();
  }
  std::string file(std::string_view name) const { return folder_ + std::string(name); }

  QTimer boxWatch_;
  std::vector<std::string> boxesSeen_;
  bool ended_ = false;
};

// The user closed the main window and its question is up when the session ends: the question
// goes, no other is asked, the memo open with its save box ticked writes its text, and the
// settings are written.
TEST_F(SessionEndInTheWindows, TheQuitQuestionGivesWayAndTheMemoAndSettingsAreSaved) {
  frmMain& main = main_window::mainForm();
  main.show();
  ASSERT_TRUE(main.isShown());
  ASSERT_TRUE(forms::automation::click("frmMain", "Command6").done());  // メモ(&F)
  tool_windows::frmMemo& memo = tool_windows::memoForm();
  ASSERT_TRUE(memo.loaded());
  memo.Check1->setValue(1);
  memo.Text1->setText("次は07と21");
  ASSERT_FALSE(files::exists(file(tool_windows::kMemoTextFileName)));
  ASSERT_FALSE(files::exists(file(kSettingsFileName)));
  g.gRandomDegree = 9;  // changed since the start

  endSessionWhenBoxShows(kQuitQuestion);
  QWidget* window = frontEnd_->window(main);
  ASSERT_NE(window, nullptr);
  window->close();  // the close box: the question comes up

  ASSERT_TRUE(programEnds());
  EXPECT_THAT(boxesSeen_, ElementsAre(kQuitQuestion));
  EXPECT_EQ(files::readText(file(tool_windows::kMemoTextFileName)), "次は07と21");
  EXPECT_TRUE(files::exists(file(kSettingsFileName)));
  g.gRandomDegree = 0;
  g.gAppFolder = folder_;
  prcLoadSettings();
  EXPECT_EQ(g.gRandomDegree, 9);
  EXPECT_TRUE(forms::loadedForms().empty());
}

// A second instance leaves the running one's files alone, also when the session ends while it
// says that it is one.
TEST_F(SessionEndInTheWindows, ASecondInstanceEndedAtItsMessageWritesNothing) {
  ASSERT_TRUE(files::writeText(file(kSettingsFileName), "running instance's settings"));
  std::static_pointer_cast<FakeInstanceLock>(services().instanceLock)->otherInstanceRunning = true;
  endSessionWhenBoxShows("Kazusoraはすでに起動しています。");
  main_window::mainForm().show();
  ASSERT_TRUE(programEnds());
  EXPECT_TRUE(ended_);
  EXPECT_EQ(files::readText(file(kSettingsFileName)), "running instance's settings");
  EXPECT_FALSE(files::exists(file("DataFolder")));
}

// A terminate signal while a file dialog runs a loop of its own inside ours: the question it
// asks itself before it replaces a file or deletes one from its file list, or the menu of its
// file list's header. The real program's start (the signals caught, the front end following
// them, its event loop) in a process of its own, which must end with status 0 after the
// shutdown has written the settings, not crash, not wait for the last-resort alarm, and leave
// the user's files as they were: a question nobody answered is answered No.
struct DialogLoop {
  const char* name;
  // Makes the dialog open its own loop (nothing for the dialog alone); true when it did.
  std::function<bool(QFileDialog&, const QString& existing)> open;
  // The loop is up: the signal goes now.
  std::function<bool(QFileDialog&)> up;
};
void PrintTo(const DialogLoop& d, std::ostream* os) { *os << d.name; }

// A folder of the user's where the dialog starts, with a file in it.
constexpr const char* kVictim = "victim_dir";

// Exit statuses of the process that ran the program, besides 0.
enum Failure { kRunFailed = 2, kNoSettings = 3, kLoopNeverUp = 4, kNoWindow = 5, kFilesTouched = 6 };

// Once the dialog lists the folder kVictim beside `existing` in its file list, `then` is done
// to it there.
bool onTheVictim(QFileDialog& d, const QString& existing,
                 const std::function<void(QListView&, const QModelIndex&)>& then) {
  const QString victim = QFileInfo(existing).absolutePath() + u'/' + kVictim;
  d.setDirectory(QFileInfo(existing).absolutePath());
  // The list view, whatever view an earlier dialog left in Qt's settings.
  d.setViewMode(QFileDialog::List);
  auto* list = d.findChild<QListView*>(QStringLiteral("listView"));
  // The list shows the file system through the dialog's proxy, if it has one.
  auto* proxy = list ? qobject_cast<QAbstractProxyModel*>(list->model()) : nullptr;
  auto* model = qobject_cast<QFileSystemModel*>(proxy ? proxy->sourceModel() : list ? list->model() : nullptr);
  if (!model) return false;
  // The folder is listed once the dialog has read its directory.
  auto* poll = new QTimer(&d);
  QObject::connect(poll, &QTimer::timeout, [=, tries = 0]() mutable {
    const QModelIndex index = proxy ? proxy->mapFromSource(model->index(victim)) : model->index(victim);
    if (!index.isValid() || !list->visualRect(index).isValid()) {
      if (++tries > 500) std::_Exit(kLoopNeverUp);
      return;
    }
    poll->stop();
    list->setCurrentIndex(index);
    then(*list, index);
  });
  poll->start(10);
  return true;
}

class SignalWithAFileDialogUp : public testing::WorkflowUnderQt, public ::testing::WithParamInterface<DialogLoop> {
 protected:
  // Generous: a sanitizer build on a busy machine.
  static constexpr qint64 kLoopLimitMs = 30'000;

  // The probability window open from the count window, as a user opens it; its "名前を付けて
  // 保存(&B)" pressed from the event loop, and the signal sent once the dialog's loop is up.
  void runToTheSignal() {
    startWorkflow();
    if (HasFatalFailure()) std::_Exit(kNoWindow);
    ua::click("frmData", "Check1");
    ua::click("frmData", "Command1");
    if (!ua::click("frmKosu", "Command11").done() || !forms::isLoaded("frmEst")) std::_Exit(kNoWindow);
    const QString existing = QString::fromStdString(folder_ + "重み.kzw");
    if (!files::writeText(existing.toStdString(), "1#")) std::_Exit(kNoWindow);
    const std::string kept = folder_ + std::string(kVictim) + "/中身.txt";
    if (!QDir().mkpath(QString::fromStdString(folder_) + kVictim) || !files::writeText(kept, "keep"))
      std::_Exit(kNoWindow);
    frontEnd_->followSessionEnd(catchEndSignals());

    QWidget* save = frontEnd_->widget(*ua::findControl("frmEst", "Command21"));
    if (!save) std::_Exit(kNoWindow);
    QTimer::singleShot(0, save, [save] { QTest::mouseClick(save, Qt::LeftButton); });
    bool opened = false, signalled = false;
    QElapsedTimer since;
    since.start();
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (!signalled && since.elapsed() > kLoopLimitMs) std::_Exit(kLoopNeverUp);
      // The dialog, or the question it asks.
      QWidget* modal = QApplication::activeModalWidget();
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      if (!dialog && modal) dialog = qobject_cast<QFileDialog*>(modal->parentWidget());
      if (!dialog || signalled) return;
      if (!opened) {
        opened = true;
        // From a turn of its own, as the user's input comes; the loop it opens runs there.
        QTimer::singleShot(0, dialog, [dialog, existing] {
          if (!GetParam().open(*dialog, existing)) std::_Exit(kLoopNeverUp);
        });
        return;
      }
      if (!GetParam().up(*dialog)) return;
      signalled = true;
      std::raise(SIGTERM);
    });
    watch.start(10);
    const int status = frontEnd_->run(main_window::mainForm());
    if (!signalled) std::_Exit(kLoopNeverUp);
    if (status != 0) std::_Exit(kRunFailed);
    const auto settings = files::readBytes(folder_ + std::string(kSettingsFileName));
    const bool written = settings && std::count(settings->begin(), settings->end(), '#') == 187;
    const bool untouched = files::readText(kept) == "keep" && files::readText(existing.toStdString()) == "1#";
    QDir(QString::fromStdString(folder_)).removeRecursively();
    std::_Exit(!untouched ? kFilesTouched : written ? 0 : kNoSettings);
  }
};

TEST_P(SignalWithAFileDialogUp, EndsTheProgramWithStatusZeroAfterItsShutdown) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(runToTheSignal(), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(
    Loops, SignalWithAFileDialogUp,
    ::testing::Values(
        DialogLoop{"TheDialogAlone", [](QFileDialog&, const QString&) { return true; },
                   [](QFileDialog& d) { return QApplication::activeModalWidget() == &d; }},
        DialogLoop{"ItsOverwriteQuestion",
                   [](QFileDialog& d, const QString& existing) {
                     // The name of a file that is there, typed.
                     const QFileInfo file(existing);
                     d.setDirectory(file.absolutePath());
                     auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                     if (!name) return false;
                     name->setText(file.fileName());
                     auto* buttons = d.findChild<QDialogButtonBox*>();
                     for (QAbstractButton* b : buttons ? buttons->buttons() : QList<QAbstractButton*>())
                       if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole) {
                         b->click();  // the question, in a loop inside the dialog's accept
                         return true;
                       }
                     return false;
                   },
                   [](QFileDialog& d) {
                     return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) &&
                            QApplication::activeModalWidget()->parentWidget() == &d;
                   }},
        DialogLoop{"ItsDeleteQuestion",
                   [](QFileDialog& d, const QString& existing) {
                     // A right click on the folder in the file list, and "削除" on its menu.
                     return onTheVictim(d, existing, [](QListView& list, const QModelIndex& index) {
                       QTimer::singleShot(50, [] {
                         auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                         for (QAction* a : menu ? menu->actions() : QList<QAction*>())
                           if (a->objectName() == QStringLiteral("qt_delete_action") && a->isEnabled()) {
                             menu->setActiveAction(a);
                             QTest::keyClick(menu, Qt::Key_Return);  // the question, in a loop of its own
                             return;
                           }
                         std::_Exit(kLoopNeverUp);
                       });
                       QWidget* area = list.viewport();
                       const QPoint at = list.visualRect(index).center();
                       QContextMenuEvent menu(QContextMenuEvent::Mouse, at, area->mapToGlobal(at));
                       QApplication::sendEvent(area, &menu);
                     });
                   },
                   [](QFileDialog& d) {
                     auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                     return box && box->parentWidget() == &d && box->text().contains(QLatin1String(kVictim));
                   }},
        DialogLoop{"ItsRenameUnderWay",
                   [](QFileDialog& d, const QString& existing) {
                     // The folder's name being edited in the file list ("名前の変更"), a new one
                     // typed but not yet confirmed.
                     return onTheVictim(d, existing, [](QListView& list, const QModelIndex& index) {
                       list.edit(index);
                       auto* editor = list.viewport()->findChild<QLineEdit*>();
                       if (!editor) std::_Exit(kLoopNeverUp);
                       editor->setText(QStringLiteral("renamed_dir"));
                     });
                   },
                   [](QFileDialog& d) {
                     auto* list = d.findChild<QListView*>(QStringLiteral("listView"));
                     auto* editor = list ? list->viewport()->findChild<QLineEdit*>() : nullptr;
                     return editor && editor->isVisible() && editor->text() == QStringLiteral("renamed_dir");
                   }},
        DialogLoop{"ItsHeaderMenu",
                   [](QFileDialog& d, const QString&) {
                     d.setViewMode(QFileDialog::Detail);
                     for (QHeaderView* header : d.findChildren<QHeaderView*>())
                       if (header->isVisible()) {
                         // A right click on it: the menu, in a loop of its own.
                         QWidget* area = header->viewport();
                         const QPoint at = area->rect().center();
                         QContextMenuEvent menu(QContextMenuEvent::Mouse, at, area->mapToGlobal(at));
                         QApplication::sendEvent(area, &menu);
                         return true;
                       }
                     return false;
                   },
                   [](QFileDialog&) { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }}),
    [](const ::testing::TestParamInfo<DialogLoop>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kz
