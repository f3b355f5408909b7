// The desktop session's end in the real windows (what a terminate signal or the session
// manager sets off through QtFrontEnd::endSession): the shutdown runs without its question,
// whatever is up at that moment, and keeps the user's data.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <string>
#include <vector>

#include "core/settings_file.h"
#include "forms/automation.h"
#include "platform/files.h"
#include "program_fixture.h"
#include "tool_windows/frm_memo.h"
#include "tool_windows/memo_files.h"

namespace kz {
namespace {

using main_window::frmMain;
using ::testing::ElementsAre;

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

}  // namespace
}  // namespace kz
