// Where the caret stops and what the editing keys take when no front end draws the box (the
// scenario runner, the headless tests): whole line breaks and whole characters, lines, words,
// Shift selecting from the anchor, the clipboard's keys and every other standard key of the
// desktop's boxes (Ctrl+D, Ctrl+E, Ctrl+K, Ctrl+U, F16, F20) in both kinds of box. Under Qt the editor's own moves
// answer instead (tests/gui_qt/editing_test.cpp compares them with Qt's boxes).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "demo_forms.h"
#include "forms/text_edit.h"
#include "platform/services.h"
#include "platform/test_doubles.h"

namespace kz::forms::test {
namespace {

namespace ua = automation;

TextEdit editOf(const std::string& t) {
  TextEdit e;
  e.assign(t, 0, 0);
  return e;
}

TEST(TextEdit, TheCaretStopsAtWholeLineBreaksAndWholeCharacters) {
  const struct {
    const char* text;
    int pos;
    int next, previous, previousCharacter;
  } cases[] = {
      {"ab\r\ncd", 2, 4, 1, 1},         // before a CR LF: over it at once
      {"ab\r\ncd", 4, 5, 2, 2},         // after it: back over it at once
      {"ab\r\ncd", 3, 4, 2, 2},         // between its CR and LF: the break's own place
      {"a\rb\nc", 2, 3, 1, 1},          // a CR or an LF alone is a break of its own
      {"a😀b", 1, 3, 0, 0},             // a character outside the BMP is one stop
      {"a😀b", 3, 4, 1, 1},
      {"a😀b", 2, 3, 1, 1},             // inside it: its start
      {"か\u3099き", 0, 2, 0, 0},       // a kana with its combining voiced mark
      {"か\u3099き", 2, 3, 0, 1},       // Backspace takes the mark alone
      {"e\u0301\u0302x", 3, 4, 0, 2},
      {"👍🏽!", 0, 4, 0, 0},             // a skin tone goes with its hand
      {"👨\u200D👩x", 5, 6, 0, 3},       // joined by a joiner
      {"🇯🇵🇺🇸", 4, 8, 0, 2},            // a flag is two letters
      {"", 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.pos));
    const TextEdit e = editOf(c.text);
    EXPECT_EQ(e.nextStop(c.pos), c.next);
    EXPECT_EQ(e.previousStop(c.pos), c.previous);
    EXPECT_EQ(e.previousCharacter(c.pos), c.previousCharacter);
  }
}

TEST(TextEdit, LinesEndAtEachKindOfBreakAndWordsAtEachKindOfCharacter) {
  const struct {
    const char* text;
    int pos;
    int lineStart, lineEnd, nextWord, previousWord;
  } cases[] = {
      {"one two\r\nthree", 5, 0, 7, 7, 4},
      {"one two\r\nthree", 9, 9, 14, 14, 7},   // a line break is a word of its own
      {"one two\r\nthree", 7, 0, 7, 9, 4},
      {"a\rb\nc", 2, 2, 3, 3, 1},
      {"メモ帳です  ok", 0, 0, 9, 2, 0},        // katakana, kanji, hiragana: a word each
      {"メモ帳です  ok", 5, 0, 9, 7, 3},        // the blanks after a word go with it
      {"x, y", 1, 0, 4, 3, 0},                 // a sign is a word alone
      {"", 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.pos));
    const TextEdit e = editOf(c.text);
    EXPECT_EQ(e.lineStart(c.pos), c.lineStart);
    EXPECT_EQ(e.lineEnd(c.pos), c.lineEnd);
    EXPECT_EQ(e.nextWord(c.pos), c.nextWord);
    EXPECT_EQ(e.previousWord(c.pos), c.previousWord);
  }
}

struct Press {
  int key;
  int shift = 0;
};

constexpr int kF16 = keys::kF1 + 15, kF20 = keys::kF1 + 19;
constexpr bool kOneLine = false, kMultiLine = true;

TEST_F(FormsTest, TheEditingKeysMoveSelectAndTakeAsTheDesktopsBoxesDo) {
  const struct {
    const char* what;
    const char* text;
    int anchor, caret;
    std::vector<Press> keys;
    const char* after;
    int afterAnchor, afterCaret;
    const char* clipboard;
    bool multiLine = true;
  } cases[] = {
      {"Up keeps the column", "line1\r\nline2", 12, 12, {{keys::kUp}}, "line1\r\nline2", 5, 5, ""},
      {"Down to a short line stops at its end", "abcdef\r\nab\r\nx", 5, 5, {{keys::kDown}}, "abcdef\r\nab\r\nx", 10,
       10, ""},
      {"Home and End stay on the line", "first\r\nsecond", 9, 9, {{keys::kHome}, {keys::kEnd, kShiftKey}},
       "first\r\nsecond", 7, 13, ""},
      {"Ctrl+Home and Ctrl+End go to the ends", "ab\r\ncd", 3, 3, {{keys::kEnd, kCtrlKey}, {keys::kHome, kCtrlKey | kShiftKey}},
       "ab\r\ncd", 6, 0, ""},
      {"Shift+Left from a selection made rightwards shrinks it", "abcdef", 1, 4,
       {{keys::kLeft, kShiftKey}, {keys::kLeft, kShiftKey}, {keys::kLeft, kShiftKey}, {keys::kLeft, kShiftKey}},
       "abcdef", 1, 0, ""},
      {"Right over a line break", "ab\r\ncd", 2, 2, {{keys::kRight}}, "ab\r\ncd", 4, 4, ""},
      {"Left collapses a selection to its start", "abcdef", 4, 1, {{keys::kLeft}}, "abcdef", 1, 1, ""},
      {"Backspace at a line's start takes the break", "ab\r\ncd", 4, 4, {{keys::kBack}}, "abcd", 2, 2, ""},
      {"Delete at a line's end takes the break", "ab\r\ncd", 2, 2, {{keys::kDelete}}, "abcd", 2, 2, ""},
      {"Backspace after an emoji takes it whole", "a😀", 3, 3, {{keys::kBack}}, "a", 1, 1, ""},
      {"Ctrl+Backspace takes the word before", "alpha beta", 10, 10, {{keys::kBack, kCtrlKey}}, "alpha ", 6, 6, ""},
      {"Ctrl+Delete takes the word after", "alpha beta", 0, 0, {{keys::kDelete, kCtrlKey}}, "beta", 0, 0, ""},
      {"Shift+Delete cuts, line ends LF on the clipboard", "ab\r\ncd", 1, 5, {{keys::kDelete, kShiftKey}}, "ad", 1, 1,
       "b\nc"},
      {"Ctrl+Insert copies", "abc", 0, 2, {{keys::kInsert, kCtrlKey}}, "abc", 0, 2, "ab"},
      {"Ctrl+X cuts and Ctrl+C copies, typing nothing", "abc", 2, 3, {{'X', kCtrlKey}, {'C', kCtrlKey}}, "ab", 2, 2,
       "c"},
      // The other standard keys of the desktop's boxes, each binding.
      {"F20 cuts and F16 copies", "abc", 0, 1, {{kF20}, {keys::kRight, kShiftKey}, {kF16}}, "bc", 0, 1, "b"},
      {"Ctrl+A selects all", "ab\r\ncd", 3, 3, {{'A', kCtrlKey}}, "ab\r\ncd", 0, 6, ""},
      {"Ctrl+D takes what Delete takes", "ab\r\ncd", 2, 2, {{'D', kCtrlKey}, {'D', kCtrlKey}}, "abd", 2, 2, ""},
      {"Ctrl+D takes a selection", "abcd", 3, 1, {{'D', kCtrlKey}}, "ad", 1, 1, ""},
      {"Ctrl+E goes to the line's end as End", "ab\r\ncd\r\nef", 1, 1, {{keys::kDown}, {'E', kCtrlKey}},
       "ab\r\ncd\r\nef", 6, 6, ""},
      {"Ctrl+K takes the rest of the line, and nothing at its end", "one two\r\nthree", 4, 4,
       {{'K', kCtrlKey}, {'K', kCtrlKey}}, "one \r\nthree", 4, 4, ""},
      {"Ctrl+K over a selection takes from its anchor to the caret's line end", "one two\r\nthree", 6, 2,
       {{'K', kCtrlKey}}, "one tw\r\nthree", 6, 6, ""},
      {"Ctrl+K with the anchor on a later line takes back to the caret's line end", "ab\r\ncd", 5, 1,
       {{'K', kCtrlKey}}, "abd", 2, 2, ""},
      {"Ctrl+U leaves a multi-line box alone", "ab\r\ncd", 1, 1, {{'U', kCtrlKey}}, "ab\r\ncd", 1, 1, ""},
      {"Enter and Shift+Enter break the line with CR LF", "ab", 1, 1, {{keys::kReturn}, {keys::kReturn, kShiftKey}},
       "a\r\n\r\nb", 5, 5, ""},
      {"Shift+Backspace takes what Backspace takes", "ab😀", 4, 4, {{keys::kBack, kShiftKey}}, "ab", 2, 2, ""},
      {"Ctrl+Backspace over a selection takes it alone", "one two", 7, 5, {{keys::kBack, kCtrlKey}}, "one t", 5, 5,
       ""},
      {"a one-line box: Home and End go to the text's ends", "one two", 3, 3, {{keys::kEnd}, {keys::kHome, kShiftKey}},
       "one two", 7, 0, "", kOneLine},
      {"a one-line box: Ctrl+K takes the rest after the caret to the clipboard", "one two", 1, 4, {{'K', kCtrlKey}},
       "one ", 4, 4, "two", kOneLine},
      {"a one-line box: Ctrl+K at the end takes nothing, the clipboard kept", "one", 1, 3, {{'K', kCtrlKey}}, "one", 3,
       3, "", kOneLine},
      {"a one-line box: Ctrl+U takes the whole text to the clipboard", "one two", 2, 2, {{'U', kCtrlKey}}, "", 0, 0,
       "one two", kOneLine},
      {"a one-line box: Ctrl+Backspace extends the selection and takes it", "one two three", 10, 6,
       {{keys::kBack, kCtrlKey}}, "one ree", 4, 4, "", kOneLine},
      {"a one-line box: Ctrl+Backspace that empties the selection takes nothing", "one two", 4, 6,
       {{keys::kBack, kCtrlKey}}, "one two", 4, 4, "", kOneLine},
      {"a one-line box: Ctrl+Delete that empties the selection takes the character after", "one two three", 8,
       4, {{keys::kDelete, kCtrlKey}}, "one two hree", 8, 8, "", kOneLine},
      {"a one-line box: Enter breaks nothing", "ab", 1, 1, {{keys::kReturn}, {keys::kReturn, kShiftKey}}, "ab", 1, 1,
       "", kOneLine},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    resetForms();
    const auto desktop = std::make_shared<RecordingDesktop>();
    services().desktop = desktop;
    frmDemo& f = shownDemo();
    f.Text1->setMaxLength(0);
    f.Text1->setMultiLine(c.multiLine);
    f.Text1->setHeight(2000);
    f.Text1->setText(c.text);
    ASSERT_TRUE(ua::placeCaret(*f.Text1, c.anchor, c.caret).done());
    for (const Press& p : c.keys) ASSERT_TRUE(ua::pressKey(*f.Text1, p.key, p.shift).done());
    EXPECT_EQ(f.Text1->text(), c.after);
    EXPECT_EQ(f.Text1->edit().anchor(), c.afterAnchor);
    EXPECT_EQ(f.Text1->edit().caret(), c.afterCaret);
    EXPECT_EQ(desktop->clipboard, c.clipboard);
    services().desktop = nullptr;
  }
}

}  // namespace
}  // namespace kz::forms::test
