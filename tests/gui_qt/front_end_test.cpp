// The Qt front end, offscreen: a demo form with every control type is drawn, real input goes
// through its widgets (clicks, typing, a list row, the close box) and the model must see what a
// scripted user would produce; model changes must reach the widgets without echoing back; an
// auto-sized label is measured with the font it is drawn with.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QImage>
#include <QInputMethodEvent>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "forms/automation.h"
#include "forms/form.h"
#include "forms/runtime.h"
#include "gui_qt/convert.h"
#include "gui_qt/design_font.h"
#include "gui_qt/qt_front_end.h"

namespace kz::gui::test {

using namespace kz::forms;
using T = ControlType;
using ::testing::ElementsAre;

class frmDemo : public Form {
 public:
  frmDemo() : Form(design()) {}
  static const FormDesign& design() {
    static const FormDesign d{
        "frmDemo",
        "デモ画面（全部の部品）",
        0,
        0,
        9600,
        7200,
        {{"BorderStyle", 1}, {"StartUpPosition", 2}, {"MaxButton", false}},
        {
            {T::Label, "lblTitle", -1, "", 120, 120, 4200, 360, "条件設定の確認(&T)",
             {{"FontName", "ＭＳ Ｐゴシック"}, {"FontSize", 12}, {"ForeColor", 0xFF0000}, {"BackColor", 0xC0FFFF}}},
            {T::CommandButton, "cmdRun", -1, "", 4440, 120, 1800, 420, "予想(&R)",
             {{"Style", 1}, {"BackColor", 0xC0FFFF}, {"ToolTipText", "予想します"}}},
            {T::CommandButton, "cmdEnd", -1, "", 6360, 120, 1800, 420, "終了(&G)"},
            {T::CheckBox, "chkOn", -1, "", 120, 600, 2400, 300, "条件を使う(&C)"},
            {T::Frame, "fraDay", -1, "", 120, 960, 2600, 1320, "曜日"},
            {T::OptionButton, "optDay", 0, "fraDay", 120, 300, 2000, 280, "月曜", {{"Value", true}}},
            {T::OptionButton, "optDay", 1, "fraDay", 120, 620, 2000, 280, "木曜"},
            {T::OptionButton, "optDay", 2, "fraDay", 120, 940, 2000, 280, "両方"},
            {T::PictureBox, "picPanel", -1, "", 2880, 600, 1700, 1680, "", {{"BackColor", 0xFFC0FF}}},
            {T::Shape, "shpOval", -1, "picPanel", 120, 120, 1400, 900, "",
             {{"Shape", 2}, {"FillStyle", 0}, {"FillColor", 0x00C000}, {"BorderColor", 0x008000}}},
            {T::Label, "lblInPic", -1, "picPanel", 120, 1140, 1400, 300, "丸い図形", {{"BackStyle", 0}, {"Alignment", 2}}},
            {T::ListBox, "lstDraws", -1, "", 4680, 600, 2000, 1680, ""},
            {T::ListBox, "lstStore", -1, "", 0, 0, 600, 600, "", {{"Visible", false}}},
            {T::TextBox, "txtNumber", -1, "", 120, 2400, 1500, 300, "", {{"MaxLength", 5}}},
            {T::UpDown, "updCount", -1, "", 1680, 2400, 240, 300, "", {{"Min", 1}, {"Max", 10}, {"Value", 3}}},
            {T::Label, "lblCount", -1, "", 1980, 2430, 600, 280, "3"},
            {T::TextBox, "txtMemo", -1, "", 2880, 2400, 3800, 900, "", {{"MultiLine", true}, {"ScrollBars", 2}}},
            {T::ComboBox, "cboMode", -1, "", 6840, 600, 2400, 300, "", {{"Style", 2}}},
            {T::TabControl, "tabPages", -1, "", 120, 3420, 4500, 2000, "数字(&1)|除外(&2)"},
            {T::CheckBox, "chkPage0", -1, "tabPages:0", 240, 600, 2000, 300, "頁１の箱"},
            {T::CheckBox, "chkPage1", -1, "tabPages:1", 240, 600, 2000, 300, "頁２の箱"},
            {T::Grid, "grdSums", -1, "", 4800, 3420, 4500, 2600, "", {{"Rows", 30}, {"Cols", 5}}},
            {T::Shape, "shpFrame", -1, "", 0, 0, 9480, 6300, "", {{"BorderColor", 0xC000}, {"BorderWidth", 2}}},
            {T::Menu, "mnuFile", -1, "", 0, 0, 0, 0, "ファイル(&F)"},
            {T::Menu, "mnuFileEnd", -1, "mnuFile", 0, 0, 0, 0, "終了(&X)"},
            {T::Menu, "mnuPopup", -1, "", 0, 0, 0, 0, "検索", {{"Visible", false}}},
            {T::Menu, "mnuUp", -1, "mnuPopup", 0, 0, 0, 0, "上へ検索(&U)"},
            {T::Menu, "mnuDown", -1, "mnuPopup", 0, 0, 0, 0, "下へ検索(&D)"},
            {T::FileDialog, "dlgFile", -1, "", 0, 0, 0, 0, "", {{"Filter", "重み (*.kzw)|*.kzw"}}},
        }};
    return d;
  }

  Ctl<Label> lblTitle{this, "lblTitle"};
  Ctl<CommandButton> cmdRun{this, "cmdRun"};
  Ctl<CheckBox> chkOn{this, "chkOn"};
  Ctl<ListBox> lstDraws{this, "lstDraws"};
  Ctl<ListBox> lstStore{this, "lstStore"};
  Ctl<TextBox> txtNumber{this, "txtNumber"};
  Ctl<TextBox> txtMemo{this, "txtMemo"};
  Ctl<UpDown> updCount{this, "updCount"};
  Ctl<Label> lblCount{this, "lblCount"};
  Ctl<ComboBox> cboMode{this, "cboMode"};
  Ctl<TabControl> tabPages{this, "tabPages"};
  Ctl<CheckBox> chkPage0{this, "chkPage0"};
  Ctl<CheckBox> chkPage1{this, "chkPage1"};
  Ctl<Grid> grdSums{this, "grdSums"};
  Ctl<Menu> mnuPopup{this, "mnuPopup"};

  std::vector<std::string> log;
  bool refuseClose = false;

 protected:
  void bind() override {
    on(Event::Load, [this] { load(); });
    on(Event::QueryUnload, [this](EventArgs& e) {
      log.push_back("QueryUnload:" + std::to_string(static_cast<int>(e.unloadMode)));
      if (refuseClose) e.cancel = 1;
    });
    for (Event e : {Event::MouseDown, Event::MouseUp, Event::Click})
      on(cmdRun, e, [this, e](const EventArgs& a) { mouse("cmdRun", e, a); });
    for (Event e : {Event::MouseDown, Event::MouseUp, Event::Click, Event::DblClick})
      on(lstDraws, e, [this, e](const EventArgs& a) { mouse("lstDraws", e, a, lstDraws->listIndex()); });
    on(chkOn, Event::Click, [this] { log.push_back("chkOn.Click:" + std::to_string(chkOn->value())); });
    for (Event e : {Event::MouseDown, Event::MouseMove, Event::Click})
      on(e, [this, e](const EventArgs& a) { mouse("Form", e, a); });
    on("picPanel", Event::MouseDown, [this](const EventArgs& a) { mouse("picPanel", Event::MouseDown, a); });
    on("lblInPic", Event::MouseMove, [this](const EventArgs& a) { mouse("lblInPic", Event::MouseMove, a); });
    on(txtNumber, Event::KeyPress, [this](EventArgs& e) {
      log.push_back("txtNumber.KeyPress:" + std::to_string(e.keyAscii));
      if (e.keyAscii != keys::kBack && (e.keyAscii < '0' || e.keyAscii > '9')) e.keyAscii = 0;  // digits only
    });
    on(txtNumber, Event::Change, [this] { log.push_back("txtNumber.Change:" + txtNumber->text()); });
    on(updCount, Event::Change, [this] { lblCount->setCaption(std::to_string(updCount->value())); });
    on(grdSums, Event::MouseDown, [this] {
      log.push_back("grdSums.MouseDown:" + std::to_string(grdSums->mouseRow()) + "," + std::to_string(grdSums->mouseCol()));
    });
    on("mnuUp", Event::Click, [this] { log.push_back("mnuUp.Click"); });
    on("mnuFileEnd", Event::Click, [this] { log.push_back("mnuFileEnd.Click"); });
    on("cmdEnd", Event::Click, [] { endProgram(); });
    on(cboMode, Event::Click, [this] { log.push_back("cboMode.Click:" + cboMode->text()); });
  }

 private:
  void mouse(const std::string& who, Event e, const EventArgs& a, int row = -2) {
    static const char* kNames[] = {"Click", "DblClick", "Change", "MouseDown", "MouseUp", "MouseMove"};
    std::string line = who + "." + kNames[static_cast<int>(e)];
    if (e == Event::MouseDown || e == Event::MouseUp || e == Event::MouseMove)
      line += "(" + std::to_string(a.button) + ")";
    if (row != -2) line += ":" + std::to_string(row);
    log.push_back(line);
  }
  void load() {
    for (int i = 1; i <= 10; ++i) lstDraws->addItem("第" + std::to_string(i) + "回 01,05,12,23,34,43");
    for (int i = 0; i < 500; ++i) lstStore->addItem(std::to_string(i));
    for (const char* mode : {"すべて", "月曜のみ", "木曜のみ"}) cboMode->addItem(mode);
    cboMode->setListIndex(0);
    txtMemo->setText("メモ：\r\n２行目");
    Grid& g = *grdSums;
    g.setColWidth(0, 600);
    for (int c = 1; c < 5; ++c) g.setTextMatrix(0, c, "列" + std::to_string(c));
    for (int r = 1; r < 30; ++r) {
      g.setTextMatrix(r, 0, std::to_string(r));
      for (int c = 1; c < 5; ++c) g.setTextMatrix(r, c, std::to_string(r * 10 + c));
    }
    g.setCellBackColorAt(2, 2, 0x0000FF);
    g.setCellBackColorAt(3, 3, 0x00FF00);
    log.clear();
  }
};

// A borderless window moved by the pointer on its caption label, as the please-wait window is.
class frmFloat : public Form {
 public:
  frmFloat() : Form(design()) {}
  static const FormDesign& design() {
    using T = ControlType;
    static const FormDesign d{"frmFloat", "", 1500, 1500, 4500, 1500, {{"BorderStyle", 0}, {"ShowInTaskbar", false}},
                              {{T::Label, "Label1", -1, "", 120, 120, 3000, 600, "しばらくお待ち下さい…"}}};
    return d;
  }
  Ctl<Label> Label1{this, "Label1"};

 protected:
  void bind() override {
    on(Label1, Event::MouseDown, [this] { startDrag(); });
  }
};

// Auto-sized status labels, placed one after the other as the windows place them.
class frmStatus : public Form {
 public:
  frmStatus() : Form(design()) {}
  static const FormDesign& design() {
    static const FormDesign d{"frmStatus",
                              "状態",
                              0,
                              0,
                              7200,
                              1800,
                              {{"BorderStyle", 1}},
                              {{T::Label, "Label50", -1, "", 120, 600, 1095, 180, "総データ ＞", {{"AutoSize", true}}},
                               {T::Label, "Label31", -1, "", 1265, 600, 900, 180, "月木データ", {{"AutoSize", true}}}}};
    return d;
  }
  Ctl<Label> Label50{this, "Label50"};
  Ctl<Label> Label31{this, "Label31"};
};

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetForms();
    frontEnd = std::make_unique<QtFrontEnd>();
  }
  void TearDown() override {
    frontEnd.reset();
    resetForms();
  }
  frmDemo& demo() { return instance<frmDemo>(); }
  // The demo form on screen, its log emptied.
  frmDemo& shown() {
    demo().show();
    frontEnd->flush();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window()));
    demo().log.clear();
    return demo();
  }
  QWidget* window() { return frontEnd->window(demo()); }
  template <class W = QWidget>
  W* widgetOf(const Control* c) {
    return qobject_cast<W*>(frontEnd->widget(*c));
  }
  // Input through the window, as the window system delivers it (press, release, double click).
  static QPoint inWindow(QWidget* w, QPoint at) { return w->mapTo(w->window(), at.isNull() ? w->rect().center() : at); }
  static void click(QWidget* w, QPoint at = {}) {
    QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, {}, inWindow(w, at));
  }
  static void doubleClick(QWidget* w, QPoint at = {}) {
    QTest::mouseDClick(w->window()->windowHandle(), Qt::LeftButton, {}, inWindow(w, at));
  }

  std::unique_ptr<QtFrontEnd> frontEnd;
};

TEST_F(GuiTest, EveryControlBecomesAWidgetPlacedFromItsTwips) {
  frmDemo& f = shown();
  QWidget* w = window();
  EXPECT_EQ(w->windowTitle(), QString::fromUtf8("デモ画面（全部の部品）"));
  EXPECT_TRUE(w->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);

  auto* run = widgetOf<QPushButton>(f.cmdRun.get());
  ASSERT_TRUE(run);
  EXPECT_EQ(run->geometry(), QRect(4440 / 15, 120 / 15, 1800 / 15, 420 / 15));
  EXPECT_EQ(run->toolTip(), QString::fromUtf8("予想します"));
  // Japanese font names are drawn with the design face.
  EXPECT_EQ(widgetOf(f.lblTitle.get())->font().family(), designFaces().gothic);
  // Controls of the page not shown are hidden; the shape lets the pointer through.
  EXPECT_TRUE(widgetOf(f.chkPage0.get())->isVisible());
  EXPECT_FALSE(widgetOf(f.chkPage1.get())->isVisible());
  EXPECT_TRUE(frontEnd->widget(*f.control("shpFrame"))->testAttribute(Qt::WA_TransparentForMouseEvents));
  // The visible list is mirrored, the hidden data store is not.
  EXPECT_EQ(widgetOf<QListView>(f.lstDraws.get())->model()->rowCount(), 10);
  EXPECT_EQ(widgetOf<QListView>(f.lstStore.get())->model()->rowCount(), 0);
  EXPECT_EQ(widgetOf<QComboBox>(f.cboMode.get())->currentText(), QString::fromUtf8("すべて"));
  EXPECT_EQ(widgetOf<QPlainTextEdit>(f.txtMemo.get())->toPlainText(), QString::fromUtf8("メモ：\n２行目"));
}

TEST_F(GuiTest, ClickTypingListRowAndRefusedCloseReachTheModel) {
  frmDemo& f = shown();

  click(widgetOf(f.cmdRun.get()));
  EXPECT_THAT(f.log, ElementsAre("cmdRun.MouseDown(1)", "cmdRun.MouseUp(1)", "cmdRun.Click"));

  // Typing runs the KeyPress filter: the letter is swallowed, MaxLength holds.
  f.log.clear();
  auto* number = widgetOf<QLineEdit>(f.txtNumber.get());
  QTest::keyClicks(number, "12a345678");
  EXPECT_EQ(f.txtNumber->text(), "12345");
  EXPECT_EQ(number->text(), QStringLiteral("12345"));
  ASSERT_GE(f.log.size(), 6u);
  EXPECT_THAT(std::vector<std::string>(f.log.begin(), f.log.begin() + 6),
              ElementsAre("txtNumber.KeyPress:49", "txtNumber.Change:1", "txtNumber.KeyPress:50", "txtNumber.Change:12",
                          "txtNumber.KeyPress:97", "txtNumber.KeyPress:51"));

  // A row of the list: selected on the press, Click after the release.
  f.log.clear();
  auto* list = widgetOf<QListView>(f.lstDraws.get());
  click(list->viewport(), list->visualRect(list->model()->index(2, 0)).center());
  EXPECT_EQ(f.lstDraws->listIndex(), 2);
  EXPECT_THAT(f.log, ElementsAre("lstDraws.MouseDown(1):2", "lstDraws.MouseUp(1):2", "lstDraws.Click:2"));
  EXPECT_EQ(list->model()->index(2, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0x33, 0x99, 0xFF));

  // The close box asks QueryUnload (user reason); a refusal keeps the window.
  f.log.clear();
  f.refuseClose = true;
  window()->close();
  EXPECT_THAT(f.log, ElementsAre("QueryUnload:0"));
  EXPECT_TRUE(f.loaded());
  EXPECT_TRUE(window()->isVisible());

  // A picture of the window for a human to look at (never committed).
  QDir().mkpath(QStringLiteral(KZ_SCREENSHOT_DIR));
  const QString png = QStringLiteral(KZ_SCREENSHOT_DIR "/demo.png");
  ASSERT_TRUE(window()->grab().save(png));
  EXPECT_GT(QFileInfo(png).size(), 1000);

  f.refuseClose = false;
  QWidget* before = window();
  before->close();
  EXPECT_FALSE(f.loaded());
  EXPECT_EQ(frontEnd->window(f), nullptr);
}

TEST_F(GuiTest, PointerInputReachesOnlyTheControlUnderIt) {
  frmDemo& f = shown();
  QWindow* win = window()->windowHandle();
  // The right button, which a push button itself ignores.
  QTest::mouseClick(win, Qt::RightButton, {}, inWindow(widgetOf(f.cmdRun.get()), {}));
  EXPECT_THAT(f.log, ElementsAre("cmdRun.MouseDown(2)", "cmdRun.MouseUp(2)"));
  // Hovering a label in a picture box: neither the picture box nor the form hear of it.
  f.log.clear();
  QTest::mouseMove(win, inWindow(frontEnd->widget(*f.control("lblInPic")), {}));
  EXPECT_THAT(f.log, ElementsAre("lblInPic.MouseMove(0)"));
  // The picture box's own surface, and the form's.
  f.log.clear();
  QWidget* picture = frontEnd->widget(*f.control("picPanel"));
  click(picture, QPoint(picture->width() - 3, picture->height() - 3));
  EXPECT_THAT(f.log, ElementsAre("picPanel.MouseDown(1)"));
  const QPoint corner(window()->width() - 5, window()->height() - 5);
  QTest::mouseMove(win, corner);
  EXPECT_EQ(f.log.back(), "Form.MouseMove(0)");
  f.log.clear();
  click(window(), corner);
  EXPECT_THAT(f.log, ElementsAre("Form.MouseDown(1)", "Form.Click"));
}

TEST_F(GuiTest, DoubleClickOnAListFiresWhatAWindowSystemFires) {
  frmDemo& f = shown();
  auto* list = widgetOf<QListView>(f.lstDraws.get());
  doubleClick(list->viewport(), list->visualRect(list->model()->index(4, 0)).center());
  EXPECT_THAT(f.log, ElementsAre("lstDraws.MouseDown(1):4", "lstDraws.MouseUp(1):4", "lstDraws.Click:4",
                                 "lstDraws.DblClick:4", "lstDraws.MouseUp(1):4"));
}

TEST_F(GuiTest, AccessKeyClicksWithoutMouseEvents) {
  frmDemo& f = shown();
  QTest::keyClick(widgetOf(f.txtNumber.get()), Qt::Key_R, Qt::AltModifier);
  EXPECT_THAT(f.log, ElementsAre("cmdRun.Click"));
  f.log.clear();
  QTest::keyClick(widgetOf(f.txtNumber.get()), Qt::Key_2, Qt::AltModifier);  // a tab page's key
  EXPECT_EQ(f.tabPages->tab(), 1);
}

TEST_F(GuiTest, DisabledFormTakesNoInputAndKeepsItsLook) {
  frmDemo& f = shown();
  f.setEnabled(false);  // how the windows imitate modality
  click(widgetOf(f.cmdRun.get()));
  QTest::keyClicks(widgetOf(f.txtNumber.get()), "12");
  window()->close();
  EXPECT_TRUE(f.log.empty());
  EXPECT_EQ(f.txtNumber->text(), "");
  EXPECT_TRUE(f.loaded());
  EXPECT_TRUE(widgetOf(f.cmdRun.get())->isEnabled()) << "not greyed";

  f.setEnabled(true);
  click(widgetOf(f.cmdRun.get()));
  EXPECT_EQ(f.log.back(), "cmdRun.Click");

  // A greyed close box: no close button, and a close from elsewhere is refused.
  f.log.clear();
  f.setCloseBoxEnabled(false);
  EXPECT_FALSE(window()->windowFlags() & Qt::WindowCloseButtonHint);
  window()->close();
  EXPECT_TRUE(f.log.empty());
  EXPECT_TRUE(f.loaded());
}

TEST_F(GuiTest, RunLeavesTheLoopWhenTheProgramEnds) {
  QTimer::singleShot(0, [this] { click(frontEnd->widget(*demo().control("cmdEnd"))); });
  EXPECT_EQ(frontEnd->run(demo()), 0);
  EXPECT_TRUE(programEnding());
  EXPECT_FALSE(demo().loaded());
  EXPECT_EQ(frontEnd->window(demo()), nullptr);
}

TEST_F(GuiTest, RunEndsTheProgramWhenTheLastWindowCloses) {
  bool ended = false;
  atProgramEnd([&] { ended = true; });
  QTimer::singleShot(0, [this] { frontEnd->window(demo())->close(); });
  EXPECT_EQ(frontEnd->run(demo()), 0);
  EXPECT_TRUE(ended);
  EXPECT_THAT(demo().log, ElementsAre("QueryUnload:0"));
}

TEST_F(GuiTest, BorderlessFormIsDraggedByItsSurface) {
  auto& f = instance<frmFloat>();
  f.show();
  QWidget* w = frontEnd->window(f);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(w->pos(), QPoint(100, 100));
  QWidget* label = frontEnd->widget(*f.Label1.get());
  const QPoint from = inWindow(label, {});
  QTest::mousePress(w->windowHandle(), Qt::LeftButton, {}, from);
  QTest::mouseMove(w->windowHandle(), from + QPoint(30, 20));
  // The window followed the pointer: the same screen point is `from` in the moved window.
  QTest::mouseRelease(w->windowHandle(), Qt::LeftButton, {}, from);
  EXPECT_EQ(w->pos(), QPoint(130, 120));
  QTest::qWait(10);  // the new position reaches the model when the loop is idle
  EXPECT_EQ(f.left(), 1500 + 30 * 15);
  EXPECT_EQ(f.top(), 1500 + 20 * 15);
}

TEST_F(GuiTest, ModelChangesReachTheWidgetsWithoutEchoing) {
  frmDemo& f = shown();
  f.chkOn->setValue(1);
  EXPECT_THAT(f.log, ElementsAre("chkOn.Click:1"));
  EXPECT_EQ(widgetOf<QCheckBox>(f.chkOn.get())->checkState(), Qt::Checked);

  f.cmdRun->setCaption("停止(&S)");
  EXPECT_EQ(widgetOf<QPushButton>(f.cmdRun.get())->text(), QString::fromUtf8("停止(&S)"));

  // A visible list is mirrored once per flush, however many items came.
  for (int i = 0; i < 100; ++i) f.lstDraws->addItem("追加");
  EXPECT_EQ(widgetOf<QListView>(f.lstDraws.get())->model()->rowCount(), 10);
  frontEnd->flush();
  EXPECT_EQ(widgetOf<QListView>(f.lstDraws.get())->model()->rowCount(), 110);

  // A hidden list is mirrored when it shows.
  auto* store = widgetOf<QListView>(f.lstStore.get());
  f.lstStore->addItem("x");
  frontEnd->flush();
  EXPECT_EQ(store->model()->rowCount(), 0);
  f.lstStore->setVisible(true);
  EXPECT_EQ(store->model()->rowCount(), 501);

  // Redraw off: the grid is not mirrored until it is switched on again.
  auto* grid = widgetOf<QTableView>(f.grdSums.get());
  f.grdSums->setRedraw(false);
  f.grdSums->setRows(41);
  f.grdSums->setTextMatrix(40, 1, "新");
  frontEnd->flush();
  EXPECT_EQ(grid->model()->rowCount(), 29);  // the fixed row is the header
  f.grdSums->setRedraw(true);
  frontEnd->flush();
  EXPECT_EQ(grid->model()->rowCount(), 40);
  EXPECT_EQ(grid->model()->index(39, 0).data().toString(), QString::fromUtf8("新"));

  // The model's text and selection show in the editor; the editor's own caret goes back.
  f.txtNumber->setText("9876");
  f.txtNumber->setSelStart(1);
  f.txtNumber->setSelLength(2);
  auto* number = widgetOf<QLineEdit>(f.txtNumber.get());
  EXPECT_EQ(number->selectedText(), QStringLiteral("87"));
  number->setCursorPosition(3);
  EXPECT_EQ(f.txtNumber->selStart(), 3);
  EXPECT_EQ(f.txtNumber->selLength(), 0);
}

// Counts the events of one type that reach an object.
struct EventCounter : QObject {
  explicit EventCounter(QEvent::Type type) : type(type) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == type) ++count;
    return false;
  }
  QEvent::Type type;
  int count = 0;
};

TEST_F(GuiTest, PumpsOfALongLoopPassOverTheQueueAtMostOnceAnInterval) {
  shown();
  int passes = 0;
  QTimer everyPass;  // a zero timer fires on every pass over the queue
  QObject::connect(&everyPass, &QTimer::timeout, [&] { ++passes; });
  everyPass.start(0);
  QElapsedTimer clock;
  clock.start();
  long pumps = 0;
  while (clock.elapsed() < 60) {
    doEvents();
    ++pumps;
  }
  const qint64 elapsedMs = clock.elapsed();
  EXPECT_GE(passes, 1);
  EXPECT_LE(passes, elapsedMs / QtFrontEnd::kEventIntervalMs + 1) << pumps << " pumps";
  EXPECT_GT(pumps, 100 * passes);
}

TEST_F(GuiTest, APumpRightAfterAVisibleChangeLetsItShow) {
  frmDemo& f = shown();
  EventCounter paints(QEvent::Paint);
  QWidget* title = widgetOf(f.lblTitle.get());
  title->installEventFilter(&paints);
  doEvents();
  const int before = paints.count;
  f.lblTitle->setCaption("条件の確認");
  doEvents();  // however recent the last pass
  EXPECT_GT(paints.count, before);
}

TEST_F(GuiTest, SpinTabsGridAndInputMethodGoThroughTheModel) {
  frmDemo& f = shown();
  auto arrows = widgetOf(f.updCount.get())->findChildren<QToolButton*>();
  ASSERT_EQ(arrows.size(), 2);
  QToolButton* up = arrows[0]->arrowType() == Qt::UpArrow ? arrows[0] : arrows[1];
  click(up);
  EXPECT_EQ(f.updCount->value(), 4);
  EXPECT_EQ(f.lblCount->caption(), "4");

  auto* tabBar = widgetOf(f.tabPages.get())->findChild<QTabBar*>();
  click(tabBar, tabBar->tabRect(1).center());
  EXPECT_EQ(f.tabPages->tab(), 1);
  EXPECT_TRUE(widgetOf(f.chkPage1.get())->isVisible());
  EXPECT_FALSE(widgetOf(f.chkPage0.get())->isVisible());

  auto* grid = widgetOf<QTableView>(f.grdSums.get());
  click(grid->viewport(), grid->visualRect(grid->model()->index(2, 1)).center());
  EXPECT_THAT(f.log, ElementsAre("grdSums.MouseDown:3,2"));
  f.log.clear();
  EXPECT_EQ(f.grdSums->row(), 3);
  EXPECT_EQ(f.grdSums->col(), 2);

  // A choice in the drop-down list, and an item of the menu bar.
  auto* combo = widgetOf<QComboBox>(f.cboMode.get());
  emit combo->activated(2);
  EXPECT_EQ(f.cboMode->listIndex(), 2);
  EXPECT_EQ(combo->currentText(), QString::fromUtf8("木曜のみ"));
  auto* bar = window()->findChild<QMenuBar*>();
  ASSERT_TRUE(bar);
  QMenu* file = bar->actions().at(0)->menu();
  ASSERT_TRUE(file);
  file->actions().at(0)->trigger();
  EXPECT_THAT(f.log, ElementsAre("cboMode.Click:木曜のみ", "mnuFileEnd.Click"));

  // Committed input-method text is typed into the model.
  auto* memo = widgetOf<QPlainTextEdit>(f.txtMemo.get());
  memo->setFocus();
  f.txtMemo->setSelStart(static_cast<int>(f.txtMemo->edit().length()));
  QInputMethodEvent composing(QString::fromUtf8("かんじ"), {});
  QApplication::sendEvent(memo, &composing);
  EXPECT_EQ(f.txtMemo->text(), "メモ：\r\n２行目");
  QInputMethodEvent commit;
  commit.setCommitString(QString::fromUtf8("漢字"));
  QApplication::sendEvent(memo, &commit);
  EXPECT_EQ(f.txtMemo->text(), "メモ：\r\n２行目漢字");
  EXPECT_EQ(memo->toPlainText(), QString::fromUtf8("メモ：\n２行目漢字"));
}

// The current cell's frame is drawn inside its cell, never over a neighbour's grid line or the
// area past the last cell; a cell too small for it (a one-pixel column, a row of no height, a
// grey end row of 100 twips in a one-pixel column) gets none.
TEST_F(GuiTest, TheCurrentCellsFrameStaysInsideItsCell) {
  frmDemo& f = shown();
  Grid& g = *f.grdSums;
  g.setColWidth(4, 20);   // one pixel, the last column
  g.setRowHeight(5, 0);   // hidden
  g.setRowHeight(6, 100);
  auto* table = widgetOf<QTableView>(f.grdSums.get());
  const QColor frame = toQColor(0x8000000D);
  const struct {
    int row, col;
    bool framed;
  } cases[] = {{2, 2, true}, {3, 4, false}, {5, 2, false}, {6, 4, false}, {6, 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("cell(" + std::to_string(c.row) + "," + std::to_string(c.col) + ")");
    g.setRow(c.row);
    g.setCol(c.col);
    frontEnd->flush();
    const QImage shot = table->grab().toImage();
    const QModelIndex index = table->model()->index(c.row - 1, c.col - 1);
    QRect cell = table->visualRect(index).adjusted(0, 0, -1, -1);  // without its own grid lines
    cell.translate(table->viewport()->mapTo(table, QPoint(0, 0)));
    int inside = 0, outside = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x)
        if (shot.pixelColor(x, y) == frame) ++(cell.contains(x, y) ? inside : outside);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(inside > 0, c.framed);
  }
}

TEST_F(GuiTest, MessageBoxAndPopupMenuAnswerAsTheUserChooses) {
  frmDemo& f = shown();
  QString title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    title = box->windowTitle();
    icon = box->icon();
    for (QAbstractButton* b : box->buttons())
      if (b->text() == QString::fromUtf8("いいえ(&N)")) b->click();
  });
  EXPECT_EQ(msgBox("続けますか？", kYesNoCancel), MsgResult::No);
  EXPECT_EQ(title, QStringLiteral("Kazusora"));
  EXPECT_EQ(icon, QMessageBox::Question);

  QTimer::singleShot(0, [] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      QTest::keyClick(menu, Qt::Key_Down);
      QTest::keyClick(menu, Qt::Key_Return);
    }
  });
  f.popupMenu(f.mnuPopup);
  EXPECT_THAT(f.log, ElementsAre("mnuUp.Click"));
}

// Qt's own dialogs speak the program's language whatever the locale: the file dialog, and
// its question before a file is replaced.
TEST_F(GuiTest, QtsOwnDialogsAreInJapanese) {
  if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ja.qm")))
    GTEST_SKIP() << "Qt's Japanese translation (qt6-translations-l10n, scripts/deps) is not installed";
  frmDemo& f = shown();
  const QString folder = QDir::tempPath() + QStringLiteral("/kz-gui-save-%1").arg(QCoreApplication::applicationPid());
  ASSERT_TRUE(QDir().mkpath(folder));
  QFile existing(folder + QStringLiteral("/w.kzw"));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.close();
  auto* dialog = static_cast<FileDialog*>(automation::findControl(f, "dlgFile"));
  dialog->setInitDir(folder.toStdString());
  dialog->setFileName("w.kzw");

  QString saveText, question;
  QStringList saveButtons, questionButtons;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    QWidget* up = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(up)) {
      question = box->text();
      for (QAbstractButton* b : box->buttons()) questionButtons << b->text();
      box->button(QMessageBox::Yes)->click();
    } else if (auto* picker = qobject_cast<QFileDialog*>(up); picker && saveText.isEmpty()) {
      saveText = picker->labelText(QFileDialog::FileName);
      for (auto* b : picker->findChildren<QPushButton*>()) saveButtons << b->text();
      // Taken: the dialog asks first, in a loop of its own, where this timer still turns.
      QTimer::singleShot(0, picker, [picker] { static_cast<QDialog*>(picker)->accept(); });
    }
  });
  watch.start(5);
  EXPECT_TRUE(dialog->showSave());
  watch.stop();
  QDir(folder).removeRecursively();
  EXPECT_TRUE(saveText.contains(QString::fromUtf8("ファイル名"))) << saveText.toStdString();
  EXPECT_TRUE(saveButtons.contains(QString::fromUtf8("キャンセル"))) << saveButtons.join(u' ').toStdString();
  EXPECT_TRUE(question.contains(QString::fromUtf8("w.kzw は既に存在します"))) << question.toStdString();
  EXPECT_TRUE(questionButtons.contains(QString::fromUtf8("はい(&Y)"))) << questionButtons.join(u' ').toStdString();
  EXPECT_TRUE(questionButtons.contains(QString::fromUtf8("いいえ(&N)"))) << questionButtons.join(u' ').toStdString();
}

// The file dialogs' list in Japanese whatever the locale (these tests run in the C one): the
// sizes, types and dates of a folder's files and subfolder, and every column whole, its
// header too, within the list at the size the dialog opens in.
TEST_F(GuiTest, FileDialogListIsJapaneseAndWholeAtItsOpeningSize) {
  ASSERT_EQ(QLocale::system().name(), QStringLiteral("C"));
  frmDemo& f = shown();
  const QString folder = QDir::tempPath() + QStringLiteral("/kz-gui-list-%1").arg(QCoreApplication::applicationPid());
  ASSERT_TRUE(QDir().mkpath(folder + QString::fromUtf8("/履歴")));
  const QDateTime modified(QDate(2026, 11, 3), QTime(9, 5, 7));
  for (const auto& [name, bytes] : {std::pair{"w.kzw", 110}, std::pair{"大きい重み.kzw", 1300}}) {
    QFile file(folder + u'/' + QString::fromUtf8(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(bytes, '7'));
    file.flush();  // else the close writes, and the time is the close's
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
  }
  auto* dialog = static_cast<FileDialog*>(automation::findControl(f, "dlgFile"));
  dialog->setInitDir(folder.toStdString());

  // Name -> the size, type and date columns' texts; the columns cut short, once all is listed.
  std::map<std::string, std::vector<std::string>> listed;
  QStringList cut;
  QElapsedTimer since;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* picker = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    auto* list = picker ? picker->findChild<QTreeView*>(QStringLiteral("treeView")) : nullptr;
    if (!list) return;
    if (!since.isValid()) since.start();
    listed.clear();
    const QAbstractItemModel* model = list->model();
    for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
      std::vector<std::string>& texts = listed[model->index(row, 0, list->rootIndex()).data().toString().toStdString()];
      for (int column = 1; column < 4; ++column)
        texts.push_back(model->index(row, column, list->rootIndex()).data().toString().toStdString());
    }
    // The files' types come from a thread of the model's own, after the rows.
    const bool complete = listed.size() == 3 && std::ranges::all_of(listed, [](auto& r) { return !r.second[1].empty(); });
    cut.clear();
    const QHeaderView* header = list->header();
    const QAbstractItemView* rows = list;  // the tree view hides the row measure it overrides
    for (int column = 0; complete && column < 4; ++column) {
      const int needed = std::max(rows->sizeHintForColumn(column), header->sectionSizeHint(column));
      const int right = header->sectionViewportPosition(column) + header->sectionSize(column);
      if (header->isSectionHidden(column) || header->sectionSize(column) < needed || right > list->viewport()->width())
        cut << QStringLiteral("%1: %2 of %3 at %4 in %5")
                   .arg(column)
                   .arg(header->sectionSize(column))
                   .arg(needed)
                   .arg(header->sectionViewportPosition(column))
                   .arg(list->viewport()->width());
    }
    // The widths may follow the rows a moment later.
    if ((complete && cut.isEmpty()) || since.elapsed() > 5000) picker->reject();
  });
  watch.start(10);
  EXPECT_FALSE(dialog->showOpen());
  watch.stop();
  QDir(folder).removeRecursively();

  const auto japaneseType = ::testing::ResultOf(
      [](const std::string& t) { return !t.empty() && !QString::fromStdString(t).contains(QRegularExpression("[A-Za-z]")); },
      true);
  const auto dayAndTime = ::testing::MatchesRegex("[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{1,2}:[0-9]{2}");
  EXPECT_THAT(listed["履歴"], ElementsAre("", "フォルダー", dayAndTime));
  EXPECT_THAT(listed["w.kzw"], ElementsAre("110 バイト", japaneseType, "2026/11/03 9:05"));
  EXPECT_THAT(listed["大きい重み.kzw"], ElementsAre("1.3 KB", japaneseType, "2026/11/03 9:05"));
  EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
}

// The file dialogs' names stay readable at every width the dialog can take: narrower than its
// columns, the name column keeps room for the names and the list scrolls sideways. Every column
// can be dragged, and a width the user gave stays as the dialog is resized.
TEST_F(GuiTest, FileDialogNamesStayReadableAtEveryWidthAndColumnsCanBeDragged) {
  frmDemo& f = shown();
  const QString folder = QDir::tempPath() + QStringLiteral("/kz-gui-narrow-%1").arg(QCoreApplication::applicationPid());
  ASSERT_TRUE(QDir().mkpath(folder + QString::fromUtf8("/履歴")));
  for (const char* name : {"w.kzw", "とても長い重みzw.kzw"}) {
    QFile file(folder + u'/' + QString::fromUtf8(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  auto* dialog = static_cast<FileDialog*>(automation::findControl(f, "dlgFile"));
  dialog->setInitDir(folder.toStdString());

  QStringList seen;  // per width: what is wrong, if anything
  QFileDialog* picker = nullptr;
  QTreeView* list = nullptr;
  QHeaderView* header = nullptr;
  // The list at one width: every name whole in its column, and a scroll bar to reach the rest.
  const auto measure = [&](const QString& at) {
    const QAbstractItemView* rows = list;  // the tree view hides the row measure it overrides
    const int names = std::max(rows->sizeHintForColumn(0), header->sectionSizeHint(0));
    QString wrong;
    if (header->sectionSize(0) < names) wrong += QStringLiteral(" name %1 of %2").arg(header->sectionSize(0)).arg(names);
    if (header->length() > list->viewport()->width() && !list->horizontalScrollBar()->isVisible())
      wrong += QStringLiteral(" no scroll bar for %1 in %2").arg(header->length()).arg(list->viewport()->width());
    seen << at + (wrong.isEmpty() ? QStringLiteral(": ok") : u':' + wrong);
  };
  int dragged = 0, draggedTo = 0;
  // Each step, on a turn of the dialog's loop, until it is done; a resize is measured a turn later.
  std::vector<std::function<bool()>> steps = {
      [&] {
        picker = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        list = picker ? picker->findChild<QTreeView*>(QStringLiteral("treeView")) : nullptr;
        if (!list || list->model()->rowCount(list->rootIndex()) < 3) return false;
        header = list->header();
        return true;
      },
      [&] { return measure(QStringLiteral("opening %1").arg(picker->width())), true; },
      [&] { return picker->resize(480, picker->height()), true; },
      [&] { return measure(QStringLiteral("480")), true; },
      [&] { return picker->resize(450, picker->height()), true; },
      [&] { return measure(QStringLiteral("450")), true; },
      [&] { return picker->resize(1, picker->height()), true; },
      [&] { return measure(QStringLiteral("narrowest %1").arg(picker->width())), true; },
      [&] {
        // Every column can be dragged; the size column's right edge 40 px to the right.
        for (int column = 0; column < header->count(); ++column)
          if (header->sectionResizeMode(column) != QHeaderView::Interactive) seen << QStringLiteral("fixed %1").arg(column);
        list->horizontalScrollBar()->setValue(0);
        dragged = header->sectionSize(1);
        const QPoint edge(header->sectionViewportPosition(1) + header->sectionSize(1) - 1, header->height() / 2);
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, edge);
        QTest::mouseMove(header->viewport(), edge + QPoint(20, 0));
        QTest::mouseMove(header->viewport(), edge + QPoint(40, 0));
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, edge + QPoint(40, 0));
        dragged = header->sectionSize(1) - dragged;
        if (dragged < 30) seen << QStringLiteral("dragged %1 px of 40").arg(dragged);
        draggedTo = header->sectionSize(1);
        picker->resize(640, picker->height());
        return true;
      },
      [&] {
        if (header->sectionSize(1) != draggedTo)
          seen << QStringLiteral("dragged to %1, then %2").arg(draggedTo).arg(header->sectionSize(1));
        return true;
      },
  };
  std::size_t step = 0;
  QElapsedTimer since;
  since.start();
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (step < steps.size() && steps[step]()) ++step;
    if (step == steps.size() || since.elapsed() > 10000) {
      if (picker) picker->reject();
      watch.stop();
    }
  });
  watch.start(20);
  EXPECT_FALSE(dialog->showOpen());
  watch.stop();
  QDir(folder).removeRecursively();
  EXPECT_EQ(step, steps.size());
  const bool allOk = std::ranges::all_of(seen, [](const QString& s) { return s.endsWith(QStringLiteral(": ok")); });
  EXPECT_TRUE(allOk) << seen.join(u'\n').toStdString();
}

// The end from outside while a request blocks in a loop of its own: the shutdown runs in that
// loop (the form is asked with the session-end reason and unloaded, so the window the request
// belongs to goes while it is up), the request returns what a dismissal returns, and run()
// comes back.
struct BlockedRequest {
  const char* name;
  std::function<std::string(frmDemo&)> make;  // blocks; returns what the caller got
  const char* got;
};
void PrintTo(const BlockedRequest& r, std::ostream* os) { *os << r.name; }

class SessionEndWhileBlocked : public GuiTest, public ::testing::WithParamInterface<BlockedRequest> {};

TEST_P(SessionEndWhileBlocked, ClosesItWithItsDismissalAndEndsTheProgram) {
  frmDemo& f = shown();
  // Active, so that the request belongs to the demo form's window, which the end deletes.
  window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
  std::string got = "nothing yet";
  QTimer::singleShot(0, [&] { frontEnd->deliver([&] { got = GetParam().make(f); }); });
  bool up = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!QApplication::activeModalWidget() && !QApplication::activePopupWidget()) return;
    up = true;
    watch.stop();
    frontEnd->endSession();
    frontEnd->endSession();  // a second signal while the shutdown runs
  });
  watch.start(5);
  EXPECT_EQ(frontEnd->run(f), 0);
  EXPECT_TRUE(up);
  EXPECT_EQ(got, GetParam().got);
  EXPECT_THAT(f.log, ElementsAre("QueryUnload:2"));
  EXPECT_FALSE(f.loaded());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, SessionEndWhileBlocked,
    ::testing::Values(
        BlockedRequest{"Question", [](frmDemo&) { return std::to_string(static_cast<int>(msgBox("続けますか？", kYesNoCancel))); },
                       "2"},  // Cancel
        BlockedRequest{"YesNo", [](frmDemo&) { return std::to_string(static_cast<int>(msgBox("続けますか？", 4))); }, "7"},
        BlockedRequest{"Notice", [](frmDemo&) { return std::to_string(static_cast<int>(msgBox("お知らせ", kInformation))); },
                       "1"},
        BlockedRequest{"PopupMenu",
                       [](frmDemo& f) {
                         f.popupMenu(f.mnuPopup);
                         return std::string("menu closed");
                       },
                       "menu closed"},
        BlockedRequest{"FileDialog",
                       [](frmDemo& f) {
                         auto* dialog = static_cast<FileDialog*>(automation::findControl(f, "dlgFile"));
                         return std::string(dialog->showOpen() ? "picked" : "cancelled");
                       },
                       "cancelled"}),
    [](const ::testing::TestParamInfo<BlockedRequest>& info) { return std::string(info.param.name); });

// The scenario runner's --qt: the windows are drawn, while boxes, menus and file dialogs are
// the answerer's (nothing modal shows up) and each pump is also its pump.
TEST_F(GuiTest, WithAnAnswererBoxesMenusAndDialogsAreItsAndEveryPumpIsItsToo) {
  frontEnd.reset();
  HeadlessFrontEnd answerer;
  frontEnd = std::make_unique<QtFrontEnd>(&answerer);
  frmDemo& f = shown();
  ASSERT_NE(window(), nullptr);
  EXPECT_TRUE(window()->isVisible());
  bool modalShown = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (QWidget* w = QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                       : QApplication::activePopupWidget()) {
      modalShown = true;
      w->close();
    }
  });
  watch.start(10);

  answerer.queueAnswer(MsgResult::Yes);
  EXPECT_EQ(msgBox("続けますか？", kYesNoCancel), MsgResult::Yes);
  ASSERT_EQ(answerer.messageBoxes().size(), 1u);
  EXPECT_EQ(answerer.messageBoxes()[0].text, "続けますか？");

  answerer.queueMenuPick("mnuUp");
  f.popupMenu(f.mnuPopup);
  EXPECT_THAT(f.log, ElementsAre("mnuUp.Click"));
  EXPECT_EQ(answerer.popups().size(), 1u);

  answerer.queueFileDialog("/tmp/重み.kzw");
  auto* dialog = static_cast<FileDialog*>(automation::findControl(f, "dlgFile"));
  EXPECT_TRUE(dialog->showOpen());
  EXPECT_EQ(dialog->fileName(), "/tmp/重み.kzw");

  int hooked = 0;
  answerer.setPumpHook([&] { ++hooked; });
  const std::uint64_t before = answerer.pumpCount();
  for (int i = 0; i < 100; ++i) doEvents();  // Qt's own pass runs at most once an interval
  EXPECT_EQ(answerer.pumpCount() - before, 100u);
  EXPECT_EQ(hooked, 100);
  EXPECT_FALSE(modalShown);
}

// Commands of the scenario runner are input too: the front end paces its drawing as for a
// user's input while they run, and what they throw reaches the runner.
TEST_F(GuiTest, InputThatIsNotQtsIsDeliveredAndWhatItThrowsGoesOn) {
  shown();
  bool during = false;
  EXPECT_THROW(frontEnd->deliverThrowing([&] {
    during = frontEnd->delivering();
    throw std::runtime_error("the runner's own");
  }),
               std::runtime_error);
  EXPECT_TRUE(during);
  EXPECT_FALSE(frontEnd->delivering());
}

TEST_F(GuiTest, AnAutoSizedLabelIsAsWideAsItsCaptionIsDrawn) {
  frmStatus& f = instance<frmStatus>();
  f.show();
  frontEnd->flush();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frontEnd->window(f)));
  const Scale scale = Scale::ofScreen();
  const auto onScreen = [&](const Control& c) { return frontEnd->widget(c)->geometry(); };
  const auto drawnWidth = [&](const Control& c) {
    return QFontMetricsF(toQFont(c.font())).horizontalAdvance(plainCaption(c.caption()));
  };

  Label& range = *f.Label50;
  // The model's size is the widget's, and the caption fits it from edge to edge.
  EXPECT_EQ(onScreen(range), QRect(scale.px(range.left()), scale.px(range.top()), scale.px(range.width()),
                                   scale.px(range.height())));
  EXPECT_NEAR(onScreen(range).width(), drawnWidth(range), 1);

  // The windows place the next label after this one's width: a longer caption moves it.
  range.setCaption("1850回データ ＞");
  f.Label31->setLeft(range.left() + range.width() + 50);
  frontEnd->flush();
  EXPECT_NEAR(onScreen(range).width(), drawnWidth(range), 1);
  EXPECT_GE(onScreen(*f.Label31).left(), onScreen(range).right() + 3);

  // A bigger font and a second line are measured too.
  const int oneLine = range.height();
  range.setFontSize(18);
  EXPECT_NEAR(scale.px(range.width()), drawnWidth(range), 1);
  EXPECT_GT(range.height(), oneLine);
  const int bigLine = range.height();
  range.setCaption("総データ\r\n＞");
  EXPECT_NEAR(range.height(), 2 * bigLine, scale.twips(1) + 1);
  EXPECT_LT(range.width(), scale.twips(drawnWidth(range)));  // the widest line, not the whole caption
}

}  // namespace kz::gui::test
