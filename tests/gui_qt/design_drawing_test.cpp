// The Qt front end draws the designs as they were drawn for: the design face and its measures,
// buttons whose captions wrap onto the lines their height holds, graphical option buttons and
// check boxes that stay pressed while on, list rows one design line high, and the judge of
// whole text, which names what its rectangle cuts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QImage>
#include <QListView>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QScrollBar>
#include <QSemaphore>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "forms/automation.h"
#include "forms/form.h"
#include "forms/runtime.h"
#include "gui_qt/caption_button.h"
#include "gui_qt/convert.h"
#include "gui_qt/design_font.h"
#include "gui_qt/item_text.h"
#include "gui_qt/qt_front_end.h"
#include "child_modes.h"
#include "screenshot.h"

#if defined(__SANITIZE_ADDRESS__)
#define KZ_HEAP_OF_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KZ_HEAP_OF_ASAN 1
#endif
#endif
#ifdef KZ_HEAP_OF_ASAN
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();  // the sanitizer's allocator
#else
#include <malloc.h>
#endif

// Colours in failure messages as #rrggbb.
inline void PrintTo(const QColor& c, std::ostream* os) { *os << c.name().toStdString(); }

namespace kz::gui::test {
namespace {

using namespace kz::forms;
using T = ControlType;
using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::FieldsAre;
using ::testing::IsEmpty;

constexpr const char* kLongDraw = "05,11,15,27,32,37";  // the widest text of the past-draw tables

// Buttons and lists as the count and sum distribution windows place them.
class frmLooks : public Form {
 public:
  frmLooks() : Form(design()) {}
  static const FormDesign& design() {
    static const FormDesign d{
        "frmLooks",
        "見た目",
        0,
        0,
        7200,
        6000,
        {{"BorderStyle", 1}},
        {
            {T::CommandButton, "cmdAll", -1, "", 120, 120, 735, 615, "すべて選択(&O)"},
            {T::CommandButton, "cmdNarrow", -1, "", 120, 840, 735, 615, "選択条件で絞り込み"},
            {T::Frame, "fraView", -1, "", 1080, 120, 1200, 2400, "表示"},
            {T::OptionButton, "optView", 0, "fraView", 120, 240, 735, 615, "出目の回数と平均(&N)",
             {{"Style", 1}, {"Value", true}, {"BackColor", 0xC0FFFF}}},
            {T::OptionButton, "optView", 1, "fraView", 120, 960, 735, 615, "間隔合計", {{"Style", 1}, {"BackColor", 0xC0FFFF}}},
            {T::CheckBox, "chkRed", -1, "", 2400, 120, 1200, 420, "赤色(&R)", {{"Style", 1}}},
            {T::ListBox, "lstDraws", -1, "", 2400, 720, 1575, 1200, ""},
            {T::ListBox, "lstBig", -1, "", 4200, 720, 1575, 1200, "", {{"FontSize", 12}}},
            {T::CommandButton, "cmdRed", -1, "", 2400, 2100, 1200, 420, "赤色にする(&B)", {{"Style", 1}, {"BackColor", 0xFF}}},
            {T::Frame, "fraBlue", -1, "", 4200, 2100, 1575, 1200, "色", {{"BackColor", 0xFFC0C0}}},
            {T::Label, "lblInBlue", -1, "fraBlue", 120, 240, 735, 255, "見出し", {{"BackColor", 0xFFC0C0}}},
        }};
    return d;
  }
  Ctl<CommandButton> cmdAll{this, "cmdAll"};
  CtlArray<OptionButton> optView{this, "optView"};
  Ctl<CheckBox> chkRed{this, "chkRed"};
  Ctl<ListBox> lstDraws{this, "lstDraws"};
  Ctl<ListBox> lstBig{this, "lstBig"};

 protected:
  void bind() override {
    on(Event::Load, [this] {
      for (int i = 0; i < 40; ++i) lstDraws->addItem(i == 7 ? kLongDraw : "01,02,03,04,05,06");
      for (int i = 0; i < 5; ++i) lstBig->addItem("12");
    });
  }
};

// Texts their rectangles cut, and texts that only look as if they might be.
class frmCuts : public Form {
 public:
  frmCuts() : Form(design()) {}
  static const FormDesign& design() {
    static const FormDesign d{
        "frmCuts",
        "切れる文字",
        0,
        0,
        7200,
        6000,
        {{"BorderStyle", 1}},
        {
            {T::Label, "lblNarrow", -1, "", 120, 120, 600, 180, "とても長い見出しの文字"},
            {T::Label, "lblFits", -1, "", 120, 420, 1500, 180, "見出し"},
            {T::Label, "lblHidden", -1, "", 120, 720, 300, 180, "隠れた長い見出し", {{"Visible", false}}},
            {T::CommandButton, "cmdSmall", -1, "", 1800, 120, 600, 255, "長いボタンの見出し"},
            {T::Label, "lblUnder", -1, "", 120, 1020, 1500, 180, "半分隠れた見出し"},
            {T::CommandButton, "cmdOver", -1, "", 840, 960, 900, 360, "上"},
            {T::Label, "lblCovered", -1, "", 120, 1560, 1200, 180, "覆われた見出し"},
            {T::PictureBox, "picCover", -1, "", 60, 1500, 1320, 360, ""},
            {T::ListBox, "lstNarrow", -1, "", 2700, 120, 900, 1200, ""},
            {T::Grid, "grdNarrow", -1, "", 3900, 120, 3000, 1500, "", {{"Rows", 3}, {"Cols", 3}}},
            {T::Frame, "fraNarrow", -1, "", 120, 2100, 900, 600, "とても長い枠の見出し"},
            {T::CheckBox, "chkNarrow", -1, "", 1200, 2100, 900, 255, "長いチェックボックスの見出し"},
            {T::TextBox, "txtLow", -1, "", 2400, 2100, 900, 150, "", {{"Text", "12"}}},
            {T::TextBox, "txtFits", -1, "", 2400, 2400, 900, 300, "", {{"Text", "12"}}},
        }};
    return d;
  }
  Ctl<ListBox> lstNarrow{this, "lstNarrow"};
  Ctl<Grid> grdNarrow{this, "grdNarrow"};

 protected:
  void bind() override {
    on(Event::Load, [this] {
      lstNarrow->addItem(kLongDraw);
      lstNarrow->addItem("01");
      grdNarrow->setColWidth(1, 300);
      grdNarrow->setTextMatrix(1, 1, "1234567");
      grdNarrow->setTextMatrix(1, 2, "1234567");
    });
  }
};

// A grid whose head cells take the appearance table's colours: numbers across, draws down,
// one of each toggled.
class frmHeads : public Form {
 public:
  frmHeads() : Form(design()) {}
  static const FormDesign& design() {
    static const FormDesign d{
        "frmHeads",
        "見出しの色",
        0,
        0,
        6000,
        4000,
        {{"BorderStyle", 1}},
        {{T::Grid, "grdHeads", -1, "", 120, 120, 5000, 3000, "", {{"Rows", 5}, {"Cols", 5}}}}};
    return d;
  }
  static constexpr Color kNumber = 0xFFC0FF, kDraw = 0x80FFFF, kNumberOn = 0xFF00, kDrawOn = 0xFFC0C0;
  Ctl<Grid> grdHeads{this, "grdHeads"};

 protected:
  void bind() override {
    on(Event::Load, [this] {
      for (int i = 0; i < 5; ++i) {
        grdHeads->setRowHeight(i, 360);  // 24 px: room for a gradient to show
        grdHeads->setColWidth(i, 600);   // the cells end short of the grid's right and bottom
        if (i == 0) continue;
        grdHeads->setTextMatrix(0, i, std::to_string(i));
        grdHeads->setCellBackColorAt(0, i, i == 2 ? kNumberOn : kNumber);
        grdHeads->setTextMatrix(i, 0, std::to_string(100 + i));
        grdHeads->setCellBackColorAt(i, 0, i == 3 ? kDrawOn : kDraw);
      }
    });
  }
};

// A grid made as the appearance table is, with its ruler: two thin lines over the grid, which
// take no mouse input and start hidden.
class frmRuler : public Form {
 public:
  frmRuler() : Form(design()) {}
  static const FormDesign& design() {
    static const FormDesign d = [] {
      const std::vector<Setting> line{{"BorderStyle", 0}, {"BackColor", 0xFF00FF}, {"MouseTransparent", true}};
      return FormDesign{
          "frmRuler",
          "ルーラー",
          0,
          0,
          6000,
          4000,
          {{"BorderStyle", 1}},
          {{T::Grid, "grdTable", -1, "", 0, 0, 5000, 3500, "",
            {{"Rows", 10}, {"Cols", 12}, {"FixedRows", 1}, {"FixedCols", 1}, {"BackColor", 0x80000005}}},
           {T::Frame, "lineX", -1, "", 530, 360, 4000, 15, "", line},
           {T::Frame, "lineY", -1, "", 2000, 265, 15, 2600, "", line}}};
    }();
    return d;
  }
  Ctl<Grid> grdTable{this, "grdTable"};
  Ctl<Frame> lineX{this, "lineX"};
  Ctl<Frame> lineY{this, "lineY"};

 protected:
  void bind() override {
    on(Event::Load, [this] {
      for (int c = 0; c < 12; ++c) grdTable->setColWidth(c, c == 0 ? 530 : 265);
      for (int r = 0; r < 10; ++r) grdTable->setRowHeight(r, r == 0 ? 265 : 270);
      grdTable->setTextMatrix(2, 3, "●");
      grdTable->setCellBackColorAt(4, 5, 0xC0E0FF);
      lineX->setVisible(false);
      lineY->setVisible(false);
    });
  }
};

class DesignDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    resetForms();
    frontEnd = std::make_unique<QtFrontEnd>();
  }
  void TearDown() override {
    frontEnd.reset();
    resetForms();
  }
  template <class F>
  F& shown() {
    F& f = instance<F>();
    f.show();
    frontEnd->flush();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(frontEnd->window(f)));
    return f;
  }
  template <class W = QWidget>
  W* widgetOf(Form& f, const char* id) {
    return qobject_cast<W*>(frontEnd->widget(*f.control(id)));
  }
  std::unique_ptr<QtFrontEnd> frontEnd;
};

// The height from the first to the last row of `area` that holds a pixel darker than the face.
int inkedHeight(const QImage& image, const QRect& area) {
  int first = -1, last = -1;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qGray(image.pixel(x, y)) < 96) {
        if (first < 0) first = y;
        last = y;
        break;
      }
  return first < 0 ? 0 : last - first + 1;
}

TEST_F(DesignDrawing, TheDesignFaceHasTheDesignFontsMeasures) {
  if (designFaces().gothic != QStringLiteral("Ume P Gothic"))
    GTEST_SKIP() << "Ume P Gothic (fonts-horai-umefont, scripts/deps) is not installed";
  // ＭＳ Ｐゴシック 9 point at 96 dpi: a 12-pixel em, half-width digits 6 px, lines 12 px apart.
  const QFontMetricsF m(toQFont(Font{}));
  EXPECT_NEAR(m.horizontalAdvance(u'0'), 6.0, 0.01);
  EXPECT_NEAR(m.horizontalAdvance(QString::fromUtf8("漢")), 12.0, 0.01);
  EXPECT_LE(m.height(), 12.0);
  EXPECT_LT(m.horizontalAdvance(QString::fromUtf8(kLongDraw)), 86.0);
}

// The program started under `locale` (fontconfig reads it once, at its start): the faces it
// chose, then the family and pixel size the designs' font is drawn with.
std::vector<std::string> designFacesUnder(const char* locale) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LANG"), QString::fromUtf8(locale));
  env.insert(QStringLiteral("LC_ALL"), QString::fromUtf8(locale));
  env.remove(QStringLiteral("LANGUAGE"));
  QProcess child;
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(), {QString::fromUtf8(kPrintDesignFaces)});
  if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) return {};
  std::vector<std::string> lines;
  for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
    if (!line.isEmpty()) lines.push_back(line.toStdString());
  return lines;
}

TEST(DesignFont, TheSameUmeFacesAtTheDesignSizeUnderEveryLocale) {
  if (designFaces().gothic != QStringLiteral("Ume P Gothic"))
    GTEST_SKIP() << "Ume P Gothic (fonts-horai-umefont, scripts/deps) is not installed";
  // Under a Japanese locale fontconfig names the faces in Japanese first, and Qt after it.
  for (const char* locale : {"C.UTF-8", "ja_JP.UTF-8"}) {
    EXPECT_THAT(designFacesUnder(locale), ElementsAre("Ume P Gothic", "Ume Gothic", "Ume P Mincho",
                                                      AnyOf("Ume P Gothic", "梅Pゴシック"), "12"))
        << locale;
  }
}

TEST_F(DesignDrawing, ButtonsCentreTheirCaptionOnTheLinesTheirHeightHolds) {
  frmLooks& f = shown<frmLooks>();
  // 735 x 615 twips: three lines of a dozen pixels, about three characters each.
  const struct {
    const char* id;
    int lines;
  } kButtons[] = {{"cmdAll", 2}, {"cmdNarrow", 3}, {"optView(0)", 3}};
  for (const auto& b : kButtons) {
    auto* button = dynamic_cast<CaptionButton*>(frontEnd->widget(*f.control(b.id)));
    ASSERT_TRUE(button) << b.id;
    EXPECT_TRUE(button->captionFits()) << b.id;
    const int step = static_cast<int>(lineStep(button->font()));
    const int inked = inkedHeight(button->grab().toImage(), button->captionRect().toRect());
    EXPECT_GT(inked, (b.lines - 1) * step) << b.id;
    EXPECT_LE(inked, b.lines * step + 1) << b.id;
  }
  EXPECT_EQ(dynamic_cast<CaptionButton*>(frontEnd->widget(*f.control("cmdAll")))->shownCaption(),
            QString::fromUtf8("すべて選択(O)"));
}

TEST_F(DesignDrawing, GraphicalOptionsAndCheckBoxesStayPressedWhileOn) {
  frmLooks& f = shown<frmLooks>();
  auto* first = widgetOf<QPushButton>(f, "optView(0)");
  auto* second = widgetOf<QPushButton>(f, "optView(1)");
  auto* red = widgetOf<QPushButton>(f, "chkRed");
  ASSERT_TRUE(first && second && red);
  EXPECT_TRUE(first->isCheckable());
  EXPECT_TRUE(first->isChecked());
  EXPECT_FALSE(second->isChecked());
  EXPECT_EQ(first->palette().color(QPalette::Button), QColor(0xFF, 0xFF, 0xC0));  // BackColor &HC0FFFF
  // The bevel's inner edge: raised, the face; pressed, a shadow.
  const auto face = [](QPushButton* b) { return b->grab().toImage().pixelColor(1, b->height() / 2); };
  const QColor up = face(second);

  // A click goes through the model: the option it selects is pressed, the other one rises.
  QTest::mouseClick(second, Qt::LeftButton);
  EXPECT_TRUE(f.optView(1)->value());
  EXPECT_FALSE(f.optView(0)->value());
  EXPECT_TRUE(second->isChecked());
  EXPECT_FALSE(first->isChecked());
  EXPECT_NE(face(second), up);  // the pressed look
  // A click on the pressed option keeps it pressed, as the model keeps it on.
  QTest::mouseClick(second, Qt::LeftButton);
  EXPECT_TRUE(second->isChecked());

  QTest::mouseClick(red, Qt::LeftButton);
  EXPECT_EQ(f.chkRed->value(), 1);
  EXPECT_TRUE(red->isChecked());
  f.chkRed->setValue(0);
  EXPECT_FALSE(red->isChecked());
}

// The colour that most pixels of `area` show.
QColor commonest(const QImage& image, const QRect& area) {
  std::map<QRgb, int> count;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) ++count[image.pixel(x, y)];
  const auto most = std::max_element(count.begin(), count.end(), [](auto& a, auto& b) { return a.second < b.second; });
  return most == count.end() ? QColor() : QColor(most->first);
}

TEST_F(DesignDrawing, GraphicalButtonsAreFlatInTheirBackColorPressedOrNot) {
  frmLooks& f = shown<frmLooks>();
  const struct {
    const char* id;
    QColor face;
  } kButtons[] = {
      {"cmdRed", QColor(0xFF, 0, 0)},
      {"optView(0)", QColor(0xFF, 0xFF, 0xC0)},  // pressed: its value is on
      {"optView(1)", QColor(0xFF, 0xFF, 0xC0)},
      {"chkRed", toQColor(f.chkRed->backColor())},
  };
  for (const auto& b : kButtons) {
    auto* button = dynamic_cast<CaptionButton*>(frontEnd->widget(*f.control(b.id)));
    ASSERT_TRUE(button) << b.id;
    const QImage image = button->grab().toImage();
    EXPECT_EQ(commonest(image, button->captionRect().toRect()), b.face) << b.id;
  }
}

TEST_F(DesignDrawing, GridHeadCellsAreFlatInTheirModelColour) {
  frmHeads& f = shown<frmHeads>();
  auto* table = widgetOf<QTableView>(f, "grdHeads");
  ASSERT_TRUE(table);
  // Each head cell at its top, middle and bottom, a pixel in from its left: inside the text
  // margin and clear of the grid lines.
  const auto samples = [](QHeaderView* h, int section) {
    const QImage image = h->viewport()->grab().toImage();
    const int at = h->sectionViewportPosition(section), size = h->sectionSize(section);
    const QRect cell = h->orientation() == Qt::Horizontal ? QRect(at, 0, size, h->height())
                                                          : QRect(0, at, h->width(), size);
    std::vector<QColor> colours;
    for (int y : {cell.top() + 1, cell.center().y(), cell.bottom() - 2})
      colours.push_back(image.pixelColor(cell.left() + 1, y));
    return colours;
  };
  for (int i = 1; i < 5; ++i) {
    const QColor number = toQColor(i == 2 ? frmHeads::kNumberOn : frmHeads::kNumber);
    const QColor draw = toQColor(i == 3 ? frmHeads::kDrawOn : frmHeads::kDraw);
    EXPECT_THAT(samples(table->horizontalHeader(), i - 1), ElementsAre(number, number, number)) << "number " << i;
    EXPECT_THAT(samples(table->verticalHeader(), i - 1), ElementsAre(draw, draw, draw)) << "draw " << i;
  }
  EXPECT_THAT(frontEnd->cutTexts(f), IsEmpty());
}

TEST_F(DesignDrawing, GridCornerHasTheCellsLinesAndThePlacesPastTheCellsAreOneColour) {
  frmHeads& f = shown<frmHeads>();
  auto* table = widgetOf<QTableView>(f, "grdHeads");
  ASSERT_TRUE(table);
  QHeaderView* across = table->horizontalHeader();
  QHeaderView* down = table->verticalHeader();
  const QImage image = table->grab().toImage();
  QStyleOptionViewItem option;
  option.initFrom(table);
  const QColor line = QColor::fromRgba(static_cast<QRgb>(table->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, table)));
  // The corner's right and bottom lines, in line with its row's and column's.
  const int frame = table->frameWidth();
  const QRect corner(frame, frame, down->width(), across->height());
  EXPECT_EQ(image.pixelColor(corner.right(), corner.center().y()), line) << "the corner's right line";
  EXPECT_EQ(image.pixelColor(corner.center().x(), corner.bottom()), line) << "the corner's bottom line";
  EXPECT_EQ(image.pixelColor(corner.right(), corner.bottom() + down->sectionSize(0)), line) << "the head column's";
  EXPECT_EQ(image.pixelColor(corner.right() + across->sectionSize(0), corner.bottom()), line) << "the head row's";
  // Below the head column's last cell, right of the head row's, and past the body's cells: the
  // grid's own colour for the area past its cells.
  const QColor empty = toQColor(f.grdHeads->backColorBkg());
  const QRect body = table->viewport()->geometry();
  const int cellsRight = body.left() + across->length(), cellsBottom = body.top() + down->length();
  ASSERT_LT(cellsRight + 4, body.right());
  ASSERT_LT(cellsBottom + 4, body.bottom());
  const struct {
    const char* name;
    QRect area;
  } kEmpty[] = {
      {"below the head column", QRect(QPoint(corner.left(), cellsBottom + 1), QPoint(corner.right(), body.bottom()))},
      {"right of the head row", QRect(QPoint(cellsRight + 1, corner.top()), QPoint(body.right(), corner.bottom()))},
      {"past the body's cells", QRect(QPoint(cellsRight + 1, cellsBottom + 1), body.bottomRight())},
  };
  for (const auto& e : kEmpty) EXPECT_EQ(commonest(image, e.area), empty) << e.name;
  EXPECT_EQ(empty, QColor(0x80, 0x80, 0x80));
}

// The ruler's lines moved over the grid step by step, as the pointer moves them, and hidden:
// every pixel of the window is as it was before they came, grid lines included.
TEST_F(DesignDrawing, LinesMovedOverAGridLeaveItAsItWasDrawn) {
  frmRuler& f = shown<frmRuler>();
  QWidget* window = frontEnd->window(f);
  const QImage before = kz::testing::onScreen(window);
  f.lineX->setVisible(true);
  f.lineY->setVisible(true);
  for (int step = 0; step < 24; ++step) {
    // Steps that are no multiple of a cell, so the lines cross the grid lines at every offset.
    f.lineX->setTop(400 + 97 * step);
    f.lineY->setLeft(700 + 151 * step);
    frontEnd->flush();
    ASSERT_NE(kz::testing::onScreen(window), before) << "the lines are not drawn";
  }
  f.lineX->setVisible(false);
  f.lineY->setVisible(false);
  frontEnd->flush();
  const QImage after = kz::testing::onScreen(window);
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(kz::testing::pixelsChanged(before, after, before.rect()), 0);
}

// Bytes the process has allocated and not freed. glibc's malloc counts the chunks each thread
// keeps cached for reuse (its tcache, up to 7 of each small size) as in use, a part that comes
// and goes from one count to the next, so without the sanitizer's allocator the count is only
// taken with that cache off (`heapCountsWhatIsKept`).
constexpr const char* kNoMallocCache = "glibc.malloc.tcache_count=0";
long long heapInUse() {
#ifdef KZ_HEAP_OF_ASAN
  return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
  return static_cast<long long>(mallinfo2().uordblks);
#endif
}

// Qt's raster engine fills long spans on a pool of threads (the global one in Qt 6.4, one the
// application owns in later versions). The pool starts a thread whenever a fill comes while all
// of its threads are busy, up to its maximum, and keeps it until it has idled for 30 s; each
// holds some 14 KB of the heap (its QThread, event dispatcher, glib main context). How many it
// has is up to the scheduler: under load its threads are slow to take the next fill, so more
// are started, at any pass, and three are as much as the test allows for 40 passes. Filled to
// its maximum, its threads kept, a pool adds nothing more. False if one could not be filled.
class QtThreadPoolsFilled {
 public:
  QtThreadPoolsFilled() {
    QList<QThreadPool*> pools = qApp->findChildren<QThreadPool*>();
    pools.prepend(QThreadPool::globalInstance());
    for (QThreadPool* pool : pools) {
      kept_.push_back({pool, pool->expiryTimeout()});
      pool->setExpiryTimeout(-1);
      // As many tasks as it may have threads, each held until all have begun: one on every thread.
      const int n = pool->maxThreadCount();
      QSemaphore begun, go, ended;
      for (int i = 0; i < n; ++i)
        pool->start([&] {
          begun.release();
          go.acquire();
          ended.release();
        });
      full_ = begun.tryAcquire(n, 30000) && full_;
      go.release(n);
      ended.acquire(n);
      // Each thread deletes its task and goes idle.
      const QDeadlineTimer idle(30000);
      while (pool->activeThreadCount() > 0 && !idle.hasExpired()) QThread::msleep(1);
    }
  }
  ~QtThreadPoolsFilled() {
    for (const auto& [pool, expiry] : kept_)
      if (pool) pool->setExpiryTimeout(expiry);
  }
  explicit operator bool() const { return full_; }

 private:
  std::vector<std::pair<QPointer<QThreadPool>, int>> kept_;
  bool full_ = true;
};

bool heapCountsWhatIsKept() {
#ifdef KZ_HEAP_OF_ASAN
  return true;
#else
  return qEnvironmentVariable("GLIBC_TUNABLES").split(u':').contains(QString::fromUtf8(kNoMallocCache));
#endif
}

TEST_F(DesignDrawing, WindowsOpenedAgainAndAgainLeaveNothingOfTheirDrawingBehind) {
  if (!heapCountsWhatIsKept()) {
    // This test again, in a process of its own with malloc's cache off (read at its start).
    const ::testing::TestInfo& self = *::testing::UnitTest::GetInstance()->current_test_info();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString tunables = env.value(QStringLiteral("GLIBC_TUNABLES"));
    env.insert(QStringLiteral("GLIBC_TUNABLES"),
               (tunables.isEmpty() ? QString() : tunables + u':') + QString::fromUtf8(kNoMallocCache));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2").arg(self.test_suite_name(), self.name())});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test.")) << output.toStdString();
    return;
  }
  // Each time the window is made anew, drawn whole, unloaded and deleted: after the first few
  // (Qt's own caches of fonts and glyphs fill), nothing more stays.
  const auto openDrawAndClose = [this] {
    frmLooks& looks = shown<frmLooks>();
    frontEnd->window(looks)->grab();
    frmCuts& cuts = shown<frmCuts>();
    frontEnd->window(cuts)->grab();
    looks.unload();
    cuts.unload();
    QCoreApplication::processEvents();  // the windows are deleted
  };
  for (int i = 0; i < 5; ++i) openDrawAndClose();
  // Now that the passes have made Qt's pools: their threads are no part of a window.
  const QtThreadPoolsFilled pools;
  ASSERT_TRUE(pools) << "a thread pool of Qt's did not start all its threads";
  constexpr int kTimes = 40;
  std::array<long long, kTimes> kept{};  // after each pass
  const long long before = heapInUse();
  for (long long& k : kept) {
    openDrawAndClose();
    k = heapInUse() - before;
  }
  std::string figures;
  for (const long long k : kept) figures += ' ' + std::to_string(k);
  EXPECT_LT(kept.back() / kTimes, 1024) << "bytes kept per window opened; kept after each pass:" << figures;
}

TEST_F(DesignDrawing, AFramesInsideIsItsBackColor) {
  frmLooks& f = shown<frmLooks>();
  for (const char* id : {"fraView", "fraBlue"}) {
    QWidget* frame = frontEnd->widget(*f.control(id));
    const QImage image = frame->grab().toImage();
    const QColor back = toQColor(f.control(id)->backColor());
    // The lowest rows inside the border hold no control.
    EXPECT_EQ(commonest(image, QRect(4, frame->height() - 12, frame->width() - 8, 8)), back) << id;
    EXPECT_EQ(image.pixelColor(frame->width() / 2, frame->height() - 6), back) << id;
  }
  // A label of the frame's colour does not show as a box of its own.
  QWidget* label = frontEnd->widget(*f.control("lblInBlue"));
  QWidget* frame = frontEnd->widget(*f.control("fraBlue"));
  const QImage image = frame->grab().toImage();
  const QPoint inside = label->geometry().topRight() + QPoint(-3, label->height() / 2), beside = inside + QPoint(7, 0);
  EXPECT_EQ(image.pixelColor(inside), image.pixelColor(beside));
}

TEST_F(DesignDrawing, ListRowsAreOneDesignLineHighAndTheWidestDrawFitsBesideTheScrollBar) {
  frmLooks& f = shown<frmLooks>();
  const double dpi = Scale::ofScreen().dpi;
  auto* draws = widgetOf<QListView>(f, "lstDraws");
  auto* big = widgetOf<QListView>(f, "lstBig");
  ASSERT_TRUE(draws && big);
  EXPECT_EQ(draws->visualRect(draws->model()->index(0, 0)).height(), designLinePx(9, dpi));
  EXPECT_EQ(big->visualRect(big->model()->index(0, 0)).height(), designLinePx(12, dpi));
  ASSERT_TRUE(draws->verticalScrollBar()->isVisible());
  EXPECT_LE(QFontMetricsF(draws->font()).horizontalAdvance(QString::fromUtf8(kLongDraw)),
            listTextRect(draws->viewport()->rect()).width());
  EXPECT_THAT(frontEnd->cutTexts(f), IsEmpty());
}

TEST_F(DesignDrawing, TheWholeTextCheckNamesWhatItsRectangleCuts) {
  frmCuts& f = shown<frmCuts>();
  EXPECT_THAT(frontEnd->cutTexts(f),
              ElementsAre(FieldsAre("lblNarrow", "", "とても長い見出しの文字"),
                          FieldsAre("cmdSmall", "", "長いボタンの見出し"),
                          FieldsAre("lblUnder", "under cmdOver", "半分隠れた見出し"),
                          FieldsAre("lstNarrow", "row 0", kLongDraw),
                          FieldsAre("grdNarrow", "cell(1,1)", "1234567"),
                          FieldsAre("fraNarrow", "", "とても長い枠の見出し"),
                          FieldsAre("chkNarrow", "", "長いチェックボックスの見出し"),
                          FieldsAre("txtLow", "", "12")));
}

}  // namespace
}  // namespace kz::gui::test
