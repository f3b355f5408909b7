// Keys typed into a text box's editor, offscreen: the model takes each edit and hands the
// editor that made it the edit alone, never its whole text again, so that a key costs the key
// however long the text is. After every key the editor shows the model's text and caret, across
// line breaks (CR LF in the model, one break in the editor, which Backspace and Delete take
// whole), double-byte characters, input-method text and pastes; a multi-line box with a
// maximum length refuses what goes past it, as a one-line box does.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>
#include <functional>
#include <string>
#include <vector>

#include "forms/form.h"
#include "forms/runtime.h"
#include "gui_qt/qt_front_end.h"
#include "platform/text.h"
#include "shown_form.h"

namespace kz::gui::test {
namespace {

using namespace kz::forms;
using T = ControlType;
using ::testing::ElementsAre;

class frmTyping : public Form {
 public:
  frmTyping() : Form(design()) {}
  static const FormDesign& design() {
    static const FormDesign d{"frmTyping",
                              "入力",
                              0,
                              0,
                              8000,
                              4000,
                              {{"BorderStyle", 1}},
                              {{T::TextBox, "txtLine", -1, "", 120, 120, 3000, 300, ""},
                               {T::TextBox, "txtMemo", -1, "", 120, 600, 6000, 1800, "",
                                {{"MultiLine", true}, {"ScrollBars", 3}}},
                               {T::TextBox, "txtShort", -1, "", 120, 2600, 3000, 900, "",
                                {{"MultiLine", true}, {"MaxLength", 4}}},
                               {T::Frame, "fraBox", -1, "", 3300, 120, 3000, 900, "枠"},
                               {T::TextBox, "txtInFrame", -1, "fraBox", 120, 300, 2000, 300, ""}}};
    return d;
  }
  Ctl<TextBox> txtLine{this, "txtLine"};
  Ctl<TextBox> txtMemo{this, "txtMemo"};
  Ctl<TextBox> txtShort{this, "txtShort"};
  Ctl<Frame> fraBox{this, "fraBox"};
  Ctl<TextBox> txtInFrame{this, "txtInFrame"};
  std::vector<std::string> log;

 protected:
  void bind() override {
    on(fraBox, Event::KeyDown, [this](EventArgs& e) { log.push_back("fraBox.KeyDown:" + std::to_string(e.keyCode)); });
    on(txtInFrame, Event::KeyDown,
       [this](EventArgs& e) { log.push_back("txtInFrame.KeyDown:" + std::to_string(e.keyCode)); });
    // A rule as the word boxes have: "#" taken out of whatever came.
    on(txtLine, Event::Change, [this] {
      log.push_back("Change:" + txtLine->text());
      std::string t = txtLine->text();
      std::erase(t, '#');
      if (t != txtLine->text()) txtLine->setText(t);
    });
  }
};

class TypingTest : public ShownFormTest<frmTyping> {
 protected:
  template <class W>
  W* editorOf(const Control& c) {
    return qobject_cast<W*>(frontEnd->widget(c));
  }
};

// The model's text as the editor shows it: a line break is one character.
QString shownAs(const std::string& modelText) {
  QString t = QString::fromStdString(modelText);
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(u'\r', u'\n');
  return t;
}

int shownCaret(const TextBox& box) {
  return static_cast<int>(shownAs(text::left(box.text(), static_cast<std::size_t>(box.selStart()))).size());
}

struct DocumentChange {
  int position, removed, added;
};

TEST_F(TypingTest, EachKeyReachesTheEditorThatMadeItAsTheEditAlone) {
  frmTyping& f = form();
  auto* memo = editorOf<QPlainTextEdit>(*f.txtMemo);
  ASSERT_TRUE(memo);
  std::string lines;
  for (int i = 0; i < 2000; ++i) lines += std::to_string(i) + "行目のメモ\r\n";
  f.txtMemo->setText(lines);
  QTextDocument* const document = memo->document();
  std::vector<DocumentChange> changes;
  QObject::connect(document, &QTextDocument::contentsChange,
                   [&changes](int at, int removed, int added) { changes.push_back({at, removed, added}); });
  memo->setFocus();
  f.txtMemo->setSelStart(static_cast<int>(text::len("0行目のメモ\r\n1行目のメモ")));  // before a line's CR LF

  QGuiApplication::clipboard()->setText(QStringLiteral("貼り\n付け"));
  const struct {
    const char* what;
    std::function<void()> key;
    std::string typed;  // the model's text around the caret afterwards
  } steps[] = {
      {"a letter", [&] { QTest::keyClick(memo, Qt::Key_A); }, "1行目のメモa\r\n2"},
      {"Enter", [&] { QTest::keyClick(memo, Qt::Key_Return); }, "メモa\r\n\r\n2"},
      {"Backspace takes the break whole", [&] { QTest::keyClick(memo, Qt::Key_Backspace); }, "メモa\r\n2"},
      {"Delete takes the next break whole", [&] { QTest::keyClick(memo, Qt::Key_Delete); }, "メモa2"},
      {"input-method text",
       [&] {
         QInputMethodEvent commit;
         commit.setCommitString(QString::fromUtf8("漢字"));
         QApplication::sendEvent(memo, &commit);
       },
       "メモa漢字2"},
      {"a paste", [&] { QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier); }, "a漢字貼り\r\n付け2"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    changes.clear();
    step.key();
    EXPECT_NE(f.txtMemo->text().find(step.typed), std::string::npos) << f.txtMemo->text().substr(0, 80);
    EXPECT_EQ(memo->document(), document);
    ASSERT_FALSE(changes.empty());
    // A line redrawn at most (the input method's end redraws its line), never the whole text.
    for (const DocumentChange& c : changes)
      EXPECT_LT(c.removed + c.added, 100) << "the editor's text was replaced from " << c.position;
    EXPECT_EQ(memo->toPlainText(), shownAs(f.txtMemo->text()));
    EXPECT_EQ(memo->textCursor().position(), shownCaret(*f.txtMemo));
  }

  // The editor moves its caret up a line itself: the next key lands where its caret is.
  QTest::keyClick(memo, Qt::Key_Up);
  const int caret = memo->textCursor().position();
  EXPECT_EQ(caret, shownCaret(*f.txtMemo));
  QTest::keyClick(memo, Qt::Key_B);
  EXPECT_EQ(memo->toPlainText(), shownAs(f.txtMemo->text()));
  EXPECT_EQ(memo->toPlainText().mid(caret, 1), QStringLiteral("b"));

  // Text set from code is shown whole.
  f.txtMemo->setText("新しい\r\nメモ");
  EXPECT_EQ(memo->toPlainText(), QString::fromUtf8("新しい\nメモ"));
}

TEST_F(TypingTest, AOneLineEditorTakesTheKeyAsItsOwnEditAndShowsWhatChangeMakesOfIt) {
  frmTyping& f = form();
  auto* line = editorOf<QLineEdit>(*f.txtLine);
  ASSERT_TRUE(line);
  line->setFocus();
  QTest::keyClicks(line, "ab");
  EXPECT_EQ(line->text(), QStringLiteral("ab"));
  // The editor's own history holds the keys: its text was edited, not set anew.
  EXPECT_TRUE(line->isUndoAvailable());
  QTest::keyClick(line, Qt::Key_Left);
  QTest::keyClicks(line, "c#");
  // The rewrite from code puts the caret at the start, as setting Text does.
  QTest::keyClicks(line, "d");
  EXPECT_EQ(f.txtLine->text(), "dacb");
  EXPECT_EQ(line->text(), QStringLiteral("dacb"));
  EXPECT_EQ(line->cursorPosition(), 1);
  EXPECT_THAT(f.log, ElementsAre("Change:a", "Change:ab", "Change:acb", "Change:ac#b", "Change:acb", "Change:dacb"));
}

TEST_F(TypingTest, AMultiLineBoxRefusesWhatGoesPastItsMaximumLength) {
  frmTyping& f = form();
  auto* box = editorOf<QPlainTextEdit>(*f.txtShort);
  ASSERT_TRUE(box);
  box->setFocus();
  QTest::keyClicks(box, "abcde");
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(f.txtShort->text(), "abcd");
  EXPECT_EQ(box->toPlainText(), QStringLiteral("abcd"));
  QTest::keyClick(box, Qt::Key_Backspace);
  QTest::keyClick(box, Qt::Key_Backspace);
  QGuiApplication::clipboard()->setText(QStringLiteral("xyz"));
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(f.txtShort->text(), "abxy");  // cut to the room left
  EXPECT_EQ(box->toPlainText(), QStringLiteral("abxy"));
}

}  // namespace
}  // namespace kz::gui::test

namespace kz::gui::test {
namespace {

// A caret key the one-line editor does not take (Up, Down, a page) ends with the box: it is not
// handed on to the frame around it as a key of the frame's.
TEST_F(TypingTest, ACaretKeyAOneLineBoxDoesNotTakeGoesNoFurther) {
  frmTyping& f = form();
  auto* line = editorOf<QLineEdit>(*f.txtInFrame);
  ASSERT_TRUE(line);
  line->setFocus();
  QTest::keyClicks(line, "ab");
  f.log.clear();
  for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown}) QTest::keyClick(line, key);
  EXPECT_THAT(f.log, ElementsAre("txtInFrame.KeyDown:38", "txtInFrame.KeyDown:40", "txtInFrame.KeyDown:33",
                                 "txtInFrame.KeyDown:34"));
  EXPECT_EQ(f.txtInFrame->text(), "ab");
  EXPECT_EQ(line->cursorPosition(), 2);
}

}  // namespace
}  // namespace kz::gui::test
