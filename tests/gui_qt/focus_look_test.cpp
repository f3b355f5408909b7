// Where the keyboard focus is, as the user sees it, offscreen: lists and grids draw it on their
// current item as Qt's own views do (compared with an untouched QListWidget and QTableWidget
// given the same keys), a page's access key leaves it drawn on the tab bar, and a button that
// is disabled under it leaves it with the window, not with another control, until it comes back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "forms/automation.h"
#include "forms/form.h"
#include "forms/runtime.h"
#include "gui_qt/qt_front_end.h"
#include "shown_form.h"

namespace kz::gui::test {
namespace {

using namespace kz::forms;
using T = ControlType;

class frmFocus : public Form {
 public:
  frmFocus() : Form(design()) {}
  static const FormDesign& design() {
    static const FormDesign d{
        "frmFocus",
        "フォーカス",
        0,
        0,
        7000,
        8400,
        {{"BorderStyle", 1}},
        {{T::CommandButton, "cmdRun", -1, "", 120, 120, 1500, 375, "実行(&R)"},
         {T::ListBox, "lstItems", -1, "", 120, 600, 2000, 1500, ""},
         {T::ListBox, "lstEmpty", -1, "", 2400, 600, 2000, 1500, ""},
         {T::Grid, "grdCells", -1, "", 120, 2400, 4500, 2400, "", {{"Rows", 40}, {"Cols", 4}}},
         {T::TabControl, "tabPages", -1, "", 120, 5100, 4500, 2000, "頁&1|頁&2"},
         {T::CheckBox, "chkPage0", -1, "tabPages:0", 240, 600, 2000, 300, "頁１の箱"},
         {T::CheckBox, "chkPage1", -1, "tabPages:1", 240, 600, 2000, 300, "頁２の箱"}}};
    return d;
  }
  Ctl<CommandButton> cmdRun{this, "cmdRun"};
  Ctl<ListBox> lstItems{this, "lstItems"};
  Ctl<ListBox> lstEmpty{this, "lstEmpty"};
  Ctl<Grid> grdCells{this, "grdCells"};
  Ctl<TabControl> tabPages{this, "tabPages"};
  Ctl<CheckBox> chkPage0{this, "chkPage0"};
  std::vector<std::string> log;

 protected:
  void bind() override {
    on(Event::Load, [this] {
      for (int i = 1; i <= 5; ++i) lstItems->addItem("第" + std::to_string(i) + "回");
      for (int r = 1; r < 40; ++r)
        for (int c = 1; c < 4; ++c) grdCells->setTextMatrix(r, c, std::to_string(r * 10 + c));
    });
    on(cmdRun, Event::Click, [this] { log.push_back("cmdRun.Click"); });
    on(chkPage0, Event::Click, [this] { log.push_back("chkPage0.Click"); });
  }
};

// The bounding rectangle of the pixels that differ between two images of one size.
QRect changed(const QImage& a, const QImage& b) {
  QRect out;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) out |= QRect(x, y, 1, 1);
  return out;
}

QImage shot(QWidget* w) { return w->grab().toImage(); }

// Tab from the focus's widget, as a user presses it.
void tab(QWidget* window) {
  QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : window;
  QTest::keyClick(to, Qt::Key_Tab);
  QApplication::processEvents();
}

// What Qt's own views show given the same keys: a button, then the view the Tab reaches.
struct Reference {
  QWidget window;
  QPushButton* button = new QPushButton(QStringLiteral("button"), &window);
  QWidget* view;
  explicit Reference(QWidget* v, QSize size) : view(v) {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(button);
    v->setParent(&window);
    v->setFixedSize(size);
    layout->addWidget(v);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    button->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  }
};

class FocusLookTest : public ShownFormTest<frmFocus> {
 protected:
  QWidget* window() { return frontEnd->window(form()); }
  QWidget* widgetOf(const Control& c) { return frontEnd->widget(c); }
  void focusOnTheButton() {
    QApplication::setActiveWindow(window());
    ASSERT_TRUE(automation::focus(*form().cmdRun).done());
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), widgetOf(*form().cmdRun));
  }
};

TEST_F(FocusLookTest, AListDrawsTheFocusOnItsCurrentItemAsQtsOwnListDoes) {
  frmFocus& f = form();
  auto* list = qobject_cast<QListView*>(widgetOf(*f.lstItems));
  ASSERT_TRUE(list);
  // No item chosen: Qt's own list makes its first item current as Tab brings the focus, and
  // frames it; a chosen one is framed where it is.
  auto* qtList = new QListWidget;
  for (int i = 1; i <= 5; ++i) qtList->addItem(QStringLiteral("第%1回").arg(i));
  Reference qt(qtList, list->size());
  const QImage qtBefore = shot(qtList->viewport());
  tab(&qt.window);
  ASSERT_EQ(QApplication::focusWidget(), qtList);
  EXPECT_EQ(changed(qtBefore, shot(qtList->viewport())), qtList->visualRect(qtList->model()->index(0, 0)));

  focusOnTheButton();
  const QImage before = shot(list->viewport());
  tab(window());
  ASSERT_EQ(f.activeControl(), f.lstItems.peek());
  EXPECT_EQ(f.lstItems->listIndex(), -1) << "the focus chose an item";
  EXPECT_EQ(changed(before, shot(list->viewport())), list->visualRect(list->model()->index(0, 0)));
  ASSERT_TRUE(automation::pressKey(*f.lstItems, keys::kDown).done());  // chooses the first
  ASSERT_TRUE(automation::pressKey(*f.lstItems, keys::kDown).done());
  frontEnd->flush();
  const QImage focused = shot(list->viewport());
  tab(window());
  EXPECT_EQ(changed(focused, shot(list->viewport())), list->visualRect(list->model()->index(1, 0)))
      << "the focus left the chosen item framed, or framed another";

  // An empty list shows the focus as Qt's own empty list does (in Fusion, not at all).
  auto* empty = qobject_cast<QListView*>(widgetOf(*f.lstEmpty));
  auto* qtEmpty = new QListWidget;
  Reference qtNone(qtEmpty, empty->size());
  const QImage qtEmptyBefore = shot(qtEmpty);
  tab(&qtNone.window);
  const bool qtShows = !changed(qtEmptyBefore, shot(qtEmpty)).isEmpty();
  ASSERT_TRUE(automation::focus(*f.lstItems).done());
  QApplication::setActiveWindow(window());
  QApplication::processEvents();
  const QImage emptyBefore = shot(empty);
  tab(window());
  ASSERT_EQ(QApplication::focusWidget(), empty);
  EXPECT_EQ(!changed(emptyBefore, shot(empty)).isEmpty(), qtShows);
}

TEST_F(FocusLookTest, AGridDrawsTheFocusOnItsCurrentCellAndScrollsAsQtsOwnTableDoes) {
  frmFocus& f = form();
  auto* table = qobject_cast<QTableView*>(widgetOf(*f.grdCells));
  ASSERT_TRUE(table);
  f.grdCells->setRow(3);
  f.grdCells->setCol(2);
  frontEnd->flush();
  focusOnTheButton();
  const QImage before = shot(table->viewport());
  for (int i = 0; i < 3; ++i) tab(window());  // past the lists
  ASSERT_EQ(f.activeControl(), f.grdCells.peek());
  const QRect cell = table->visualRect(table->model()->index(2, 1));  // below the head row and column
  const QRect change = changed(before, shot(table->viewport()));
  EXPECT_FALSE(change.isEmpty()) << "no focus drawn";
  EXPECT_TRUE(cell.contains(change)) << "drawn outside the current cell";

  // A current cell out of view: Tab brings the focus without scrolling, as Qt's own table
  // does, and the first arrow moves from the cell and scrolls to it.
  auto* qtTable = new QTableWidget(39, 3);
  qtTable->setCurrentCell(38, 0);
  Reference qt(qtTable, table->size());
  qtTable->scrollToTop();
  tab(&qt.window);
  ASSERT_EQ(QApplication::focusWidget(), qtTable);
  EXPECT_EQ(qtTable->verticalScrollBar()->value(), 0);
  QTest::keyClick(qtTable, Qt::Key_Right);
  EXPECT_GT(qtTable->verticalScrollBar()->value(), 0);

  f.grdCells->setRow(39);
  f.grdCells->setTopRow(1);
  frontEnd->flush();
  focusOnTheButton();
  for (int i = 0; i < 3; ++i) tab(window());
  ASSERT_EQ(f.activeControl(), f.grdCells.peek());
  EXPECT_EQ(f.grdCells->topRow(), 1);
  EXPECT_EQ(table->verticalScrollBar()->value(), 0);
  QTest::keyClick(table, Qt::Key_Right);
  EXPECT_GT(f.grdCells->topRow(), 1);
  EXPECT_EQ(f.grdCells->row(), 39);
}

TEST_F(FocusLookTest, APagesAccessKeyLeavesTheFocusDrawnOnTheTabBar) {
  frmFocus& f = form();
  auto* bar = widgetOf(*f.tabPages)->findChild<QTabBar*>();
  ASSERT_TRUE(bar);
  focusOnTheButton();
  for (int i = 0; i < 5; ++i) tab(window());
  ASSERT_EQ(f.activeControl(), f.chkPage0.peek());
  const QImage unfocused = shot(bar);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_2, Qt::AltModifier);
  QApplication::processEvents();
  EXPECT_EQ(f.tabPages->tab(), 1);
  EXPECT_EQ(f.activeControl(), f.tabPages.peek());
  EXPECT_EQ(QApplication::focusWidget(), bar);
  // The same page shown without the focus: only the focus differs.
  const QImage focused = shot(bar);
  ASSERT_TRUE(automation::focus(*f.cmdRun).done());
  QApplication::processEvents();
  EXPECT_FALSE(changed(unfocused, focused).isEmpty());
  EXPECT_FALSE(changed(shot(bar), focused).isEmpty()) << "the tab bar draws no focus";
}

TEST_F(FocusLookTest, AButtonDisabledUnderTheFocusGetsItBackAndNoOtherControlTakesItMeanwhile) {
  frmFocus& f = form();
  focusOnTheButton();
  QWidget* button = widgetOf(*f.cmdRun);
  f.cmdRun->setEnabled(false);
  QApplication::processEvents();
  EXPECT_EQ(f.activeControl(), nullptr);
  EXPECT_EQ(QApplication::focusWidget(), window()) << "Qt gave the focus to another control";
  QTest::keyClick(window(), Qt::Key_Return);
  QTest::keyClick(window(), Qt::Key_Space);
  EXPECT_TRUE(f.log.empty()) << f.log.front();
  f.cmdRun->setEnabled(true);
  QApplication::processEvents();
  EXPECT_EQ(f.activeControl(), f.cmdRun.peek());
  EXPECT_EQ(QApplication::focusWidget(), button);
  QTest::keyClick(button, Qt::Key_Return);
  EXPECT_EQ(f.log, std::vector<std::string>{"cmdRun.Click"});
}

}  // namespace
}  // namespace kz::gui::test
