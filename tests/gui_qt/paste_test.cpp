// A paste from the keyboard, offscreen: Ctrl+V (or Shift+Insert) on a text box's editor with the
// clipboard set is one edit of the model, the paste key seen once by the key filter, the whole
// clipboard text (its line ends made CR LF) judged once by Change, and the editor showing it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "forms/form.h"
#include "forms/runtime.h"
#include "gui_qt/qt_front_end.h"
#include "shown_form.h"

namespace kz::gui::test {
namespace {

using namespace kz::forms;
using T = ControlType;
using ::testing::ElementsAre;

class frmPaste : public Form {
 public:
  frmPaste() : Form(design()) {}
  static const FormDesign& design() {
    static const FormDesign d{"frmPaste",
                              "貼り付け",
                              0,
                              0,
                              6000,
                              3000,
                              {{"BorderStyle", 1}},
                              {{T::TextBox, "txtEntry", -1, "", 120, 120, 2000, 300, "", {{"MaxLength", 10}}},
                               {T::TextBox, "txtMemo", -1, "", 120, 600, 4000, 1500, "",
                                {{"MultiLine", true}, {"ScrollBars", 3}}}}};
    return d;
  }
  Ctl<TextBox> txtEntry{this, "txtEntry"};
  Ctl<TextBox> txtMemo{this, "txtMemo"};
  std::vector<std::string> log;

 protected:
  void bind() override {
    on(txtEntry, Event::KeyPress, [this](EventArgs& e) { log.push_back("KeyPress:" + std::to_string(e.keyAscii)); });
    on(txtEntry, Event::Change, [this] { log.push_back("Change:" + txtEntry->text()); });
    on(txtMemo, Event::Change, [this] { log.push_back("memo Change:" + txtMemo->text()); });
  }
};

class PasteTest : public ShownFormTest<frmPaste> {
 protected:
  template <class W>
  W* editorOf(const Control& c) {
    return qobject_cast<W*>(frontEnd->widget(c));
  }
};

TEST_F(PasteTest, CtrlVIsOneEditJudgedWholeByChange) {
  frmPaste& f = form();
  auto* entry = editorOf<QLineEdit>(*f.txtEntry);
  ASSERT_TRUE(entry);
  entry->setFocus();
  QGuiApplication::clipboard()->setText(QStringLiteral("12a34"));
  QTest::keyClick(entry, Qt::Key_V, Qt::ControlModifier);
  EXPECT_THAT(f.log, ElementsAre("KeyPress:22", "Change:12a34"));
  EXPECT_EQ(entry->text(), QStringLiteral("12a34"));

  // A second line reaches the box's Change with the first, its line end made CR LF; the box's
  // length cuts what does not fit.
  f.log.clear();
  f.txtEntry->setText("");
  f.log.clear();
  QGuiApplication::clipboard()->setText(QStringLiteral("01,02\n03,04\n05"));
  QTest::keyClick(entry, Qt::Key_V, Qt::ControlModifier);
  EXPECT_THAT(f.log, ElementsAre("KeyPress:22", "Change:01,02\r\n03,"));

  // Shift+Insert pastes as well; it types no key.
  f.txtEntry->setText("");
  f.log.clear();
  QGuiApplication::clipboard()->setText(QStringLiteral("7"));
  QTest::keyClick(entry, Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_THAT(f.log, ElementsAre("Change:7"));
}

TEST_F(PasteTest, APasteIntoAMultiLineBoxKeepsItsLinesAndLeavesTheCaretAfterThem) {
  frmPaste& f = form();
  auto* memo = editorOf<QPlainTextEdit>(*f.txtMemo);
  ASSERT_TRUE(memo);
  memo->setFocus();
  f.txtMemo->setText("前\r\n後");
  f.txtMemo->setSelStart(1);
  f.log.clear();
  QGuiApplication::clipboard()->setText(QStringLiteral("a\nb\r\nc\rd"));
  QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
  EXPECT_THAT(f.log, ElementsAre("memo Change:前a\r\nb\r\nc\r\nd\r\n後"));
  EXPECT_EQ(memo->toPlainText(), QString::fromUtf8("前a\nb\nc\nd\n後"));
  EXPECT_EQ(f.txtMemo->selStart(), 11);
  EXPECT_EQ(memo->textCursor().position(), 8);

  // A long paste leaves the caret, after it, in view.
  f.txtMemo->setText("");
  QString lines;
  for (int i = 0; i < 100; ++i) lines += QStringLiteral("%1行目\n").arg(i);
  QGuiApplication::clipboard()->setText(lines);
  QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
  QCoreApplication::processEvents();
  EXPECT_EQ(memo->textCursor().position(), lines.size());
  EXPECT_TRUE(memo->viewport()->rect().contains(memo->cursorRect().center()))
      << memo->cursorRect().center().y() << " outside " << memo->viewport()->height();
}

}  // namespace
}  // namespace kz::gui::test
