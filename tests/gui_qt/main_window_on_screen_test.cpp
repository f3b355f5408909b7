// The main window as a user meets it on screen: its place kept whichever path first showed it
// (the notices window holds the first start back), check boxes in their own colours, and
// nothing of the quick-memo pane while the window is narrow.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <string>

#include "core/state.h"
#include "forms/automation.h"
#include "forms/form.h"
#include "gui_qt/convert.h"
#include "gui_qt/qt_front_end.h"
#include "main_window/frm_info.h"
#include "main_window/frm_main.h"
#include "platform/endpoints.h"
#include "platform/test_doubles.h"
#include "program_fixture.h"

namespace kz {
namespace {

using main_window::frmMain;
namespace au = forms::automation;

class MainWindowOnScreen : public testing::ProgramUnderQt {
 protected:
  // Runs the event loop until the window reports where it stands.
  static void settle() {
    for (int i = 0; i < 5; ++i) {
      QCoreApplication::processEvents();
      QTest::qWait(5);
    }
  }
  // The main window after a plain start, drawn and placed.
  frmMain& shownMain() {
    frmMain& main = main_window::mainForm();
    main.show();
    EXPECT_TRUE(main.isShown());
    settle();
    return main;
  }
  QWidget* windowOf(const forms::Form& f) const { return frontEnd_->window(f); }
  // The window's place on screen in twips, as the model should read it.
  QPoint placeInTwips(const forms::Form& f) const {
    const gui::Scale scale = gui::Scale::ofScreen();
    const QPoint p = windowOf(f)->pos();
    return {static_cast<int>(scale.twips(p.x())), static_cast<int>(scale.twips(p.y()))};
  }
  // The colour a box is drawn in, at a point of its own background right of its caption.
  QRgb backgroundOf(const forms::Control& box) const {
    QWidget* w = frontEnd_->widget(box);
    const QImage image = w->grab().toImage();
    return image.pixel(image.width() - 3, image.height() / 2);
  }
};

TEST_F(MainWindowOnScreen, TheWidthChangeKeepsThePlaceAfterAStartThatShowedANotice) {
  auto http = std::static_pointer_cast<FakeHttp>(services().http);
  http->answers[endpoints::dataServer() + "/memocopy/"].text =
      "Kazusora データサーバー\r\nKazusoraお知らせ：新しい版を公開しました<BR>ご利用下さい\r\n";
  frmMain& main = main_window::mainForm();
  main.show();
  ASSERT_TRUE(forms::isLoaded("frmInfo")) << "the start-up showed no notice";
  ASSERT_TRUE(au::click("frmInfo", "Check1").done());
  ASSERT_TRUE(au::click("frmInfo", "Command1").done());
  ASSERT_TRUE(main.isShown());
  settle();
  const QPoint before = windowOf(main)->pos();
  ASSERT_NE(before, QPoint(0, 0)) << "the main window is centred at its first showing";
  EXPECT_EQ(QPoint(main.left(), main.top()), placeInTwips(main));

  ASSERT_TRUE(au::click("frmMain", "Command12").done());  // ">>"
  settle();
  EXPECT_EQ(windowOf(main)->pos(), before);
  ASSERT_TRUE(au::click("frmMain", "Command12").done());  // "<<"
  settle();
  EXPECT_EQ(windowOf(main)->pos(), before);
}

TEST_F(MainWindowOnScreen, APlainStartKeepsThePlaceToo) {
  frmMain& main = shownMain();
  const QPoint before = windowOf(main)->pos();
  EXPECT_EQ(QPoint(main.left(), main.top()), placeInTwips(main));
  ASSERT_TRUE(au::click("frmMain", "Command12").done());
  settle();
  EXPECT_EQ(windowOf(main)->pos(), before);
}

TEST_F(MainWindowOnScreen, ScriptsReadTheFormsPlaceAndSizeOnScreen) {
  frmMain& main = shownMain();
  const QPoint at = placeInTwips(main);
  const auto read = [](const char* property) { return au::read("frmMain", "", property).value_or("?"); };
  EXPECT_EQ(read("left"), std::to_string(at.x()));
  EXPECT_EQ(read("top"), std::to_string(at.y()));
  EXPECT_EQ(read("width"), "7050");
  // Moved on screen (the window manager, a drag): the script reads the new place at once.
  windowOf(main)->move(windowOf(main)->pos() + QPoint(20, 10));
  const QPoint moved = placeInTwips(main);
  EXPECT_EQ(read("left"), std::to_string(moved.x()));
  EXPECT_EQ(read("top"), std::to_string(moved.y()));
  settle();  // the model learns the place as the loop turns, before any later input
  ASSERT_TRUE(au::click("frmMain", "Command12").done());
  settle();
  EXPECT_EQ(read("width"), "9675");
  EXPECT_EQ(read("left"), std::to_string(moved.x()));
}

TEST_F(MainWindowOnScreen, CheckBoxesAreDrawnInTheirOwnColour) {
  frmMain& main = shownMain();
  const struct {
    const char* id;
  } kBoxes[] = {{"Check3"}, {"Check2"}};
  for (const auto& b : kBoxes) {
    forms::Control& box = *main.control(b.id);
    box.setEnabled(true);  // "一度に1回分以上予想する(&I)" waits for conditions
    EXPECT_EQ(qRgb(255, 255, 255), backgroundOf(box)) << b.id << " unticked";
    ASSERT_TRUE(au::click("frmMain", b.id).done()) << b.id;
    settle();
    EXPECT_EQ(box.backColor(), 0xC0FFFF) << b.id;
    EXPECT_EQ(qRgb(255, 255, 0xC0), backgroundOf(box)) << b.id << " ticked";
    ASSERT_TRUE(au::click("frmMain", b.id).done()) << b.id;
    settle();
  }
}

TEST_F(MainWindowOnScreen, NothingOfTheQuickMemoShowsWhileTheWindowIsNarrow) {
  frmMain& main = shownMain();
  const QWidget* window = windowOf(main);
  for (const char* id : {"Text1", "Command11"}) {
    const QWidget* w = frontEnd_->widget(*main.control(id));
    const QPoint at = w->mapTo(window, QPoint(0, 0));
    EXPECT_GE(at.x(), window->width()) << id << " shows " << window->width() - at.x() << " pixels";
  }
  ASSERT_TRUE(au::click("frmMain", "Command12").done());  // the pane opens whole
  settle();
  const QWidget* memo = frontEnd_->widget(*main.Text1);
  EXPECT_LE(memo->mapTo(window, QPoint(memo->width(), 0)).x(), window->width());
}

}  // namespace
}  // namespace kz
