// The text of a text box edited in place: every replacement must give exactly what cutting the
// text at the edit and joining it again gives (text::left, the insert, text::mid), with the
// caret, the length and the positions of an editor that keeps CR LF as one break, whatever
// place the last lookup left it at: line breaks, double-byte characters, surrogate pairs cut
// in half, and bytes that are no UTF-8.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "forms/text_edit.h"
#include "platform/text.h"

namespace kz::forms::test {
namespace {

// A lone high surrogate in its 3-byte form, as a cut through a pair leaves it.
const std::string kLoneHigh = "\xED\xA1\x82";

const std::vector<std::string> kTexts = {
    "",        "abc",         "あいう",          "a𠮷b😀c", "x\r\ny\r\n",        "\r\r\n\n\r",
    "𠮷\r\n😀", kLoneHigh + "z", "\xE3x\x81y\xF0", "\r\n",     "改行\r\nのある\r\nメモ",
};
const std::vector<std::string> kInserts = {"", "z", "\r\n", "\n", "\r", "𠮷", "あ\r\nい", "\x81"};

int len(std::string_view s) { return static_cast<int>(text::len(s)); }

// The text as an editor with one character per line break holds it.
std::u16string folded(std::u16string u) {
  std::u16string out;
  for (std::size_t i = 0; i < u.size(); ++i)
    if (!(u[i] == u'\r' && i + 1 < u.size() && u[i + 1] == u'\n')) out += u[i];
  return out;
}

int referenceFolded(const std::string& t, int pos) {
  const std::u16string u = text::toU16(t);
  int pairs = 0;
  for (int i = 0; i < pos; ++i)
    if (u[static_cast<std::size_t>(i)] == u'\r' && static_cast<std::size_t>(i) + 1 < u.size() &&
        u[static_cast<std::size_t>(i) + 1] == u'\n')
      ++pairs;
  return pos - pairs;
}

int referenceUnfolded(const std::string& t, int f) {
  for (int pos = 0; pos <= len(t); ++pos)
    if (referenceFolded(t, pos) == f) return pos;
  return -1;
}

// What the text boxes did before: the text cut at the edit and joined again.
std::string cutAndJoined(const std::string& t, int start, int count, std::string_view insert, int& caret) {
  std::string out = text::left(t, static_cast<std::size_t>(start)) + std::string(insert);
  caret = len(out);
  return out + text::mid(t, static_cast<std::size_t>(start + count) + 1);
}

// The last change, applied to the text before it (and to its folded form) as an editor applies
// it, gives the text after it.
void expectChangeMirrors(const TextEdit& e, const std::string& before) {
  const TextEdit::Change& c = e.lastChange();
  if (c.whole) return;
  const std::u16string old = text::toU16(before);
  const std::u16string inserted = text::toU16(std::string_view(e.text()).substr(c.byteStart, c.bytes));
  ASSERT_LE(static_cast<std::size_t>(c.start + c.removed), old.size());
  EXPECT_EQ(old.substr(0, static_cast<std::size_t>(c.start)) + inserted +
                old.substr(static_cast<std::size_t>(c.start + c.removed)),
            text::toU16(e.text()));
  const std::u16string oldFolded = folded(old);
  ASSERT_LE(static_cast<std::size_t>(c.foldedStart + c.foldedRemoved), oldFolded.size());
  EXPECT_EQ(oldFolded.substr(0, static_cast<std::size_t>(c.foldedStart)) + folded(inserted) +
                oldFolded.substr(static_cast<std::size_t>(c.foldedStart + c.foldedRemoved)),
            folded(text::toU16(e.text())));
}

TEST(TextEdit, EveryReplacementIsTheTextCutAndJoinedAgain) {
  for (const std::string& t : kTexts) {
    const int n = len(t);
    for (int start = 0; start <= n; ++start)
      for (int count = 0; start + count <= n; ++count)
        for (const std::string& insert : kInserts) {
          SCOPED_TRACE(::testing::Message() << "text \"" << t << "\" start " << start << " count " << count
                                            << " insert \"" << insert << "\"");
          TextEdit e;
          e.assign(t, 0, 0);
          e.folded((start * 7 + count) % (n + 1));  // the walk starts from somewhere else each time
          const std::uint64_t revision = e.lastChange().revision;
          int caret = 0;
          // An empty edit changes nothing, not even a pair it falls in the middle of.
          const std::string expected = count == 0 && insert.empty() ? t : cutAndJoined(t, start, count, insert, caret);
          if (count == 0 && insert.empty()) caret = start;
          const bool changed = e.replace(start, count, insert);
          EXPECT_EQ(e.text(), expected);
          EXPECT_EQ(changed, expected != t);
          EXPECT_EQ(e.lastChange().revision, revision + (changed ? 1 : 0));
          EXPECT_EQ(e.selStart(), caret);
          EXPECT_EQ(e.selLength(), 0);
          EXPECT_EQ(e.length(), len(expected));
          EXPECT_EQ(e.foldedLength(), static_cast<int>(folded(text::toU16(expected)).size()));
          if (changed) expectChangeMirrors(e, t);
        }
  }
}

TEST(TextEdit, PositionsFoldAndUnfoldAcrossLineBreaksAndSurrogatePairs) {
  for (const std::string& t : kTexts) {
    SCOPED_TRACE("text \"" + t + "\"");
    TextEdit e;
    e.assign(t, 0, 0);
    const int n = len(t);
    // Each lookup from where the one before left the walk: forwards, backwards, far and near.
    for (int from = 0; from <= n; ++from)
      for (int pos = 0; pos <= n; ++pos) {
        e.folded(from);
        EXPECT_EQ(e.folded(pos), referenceFolded(t, pos)) << "from " << from << " to " << pos;
        e.folded(from);
        const int f = referenceFolded(t, pos);
        EXPECT_EQ(e.unfolded(f), referenceUnfolded(t, f)) << "from " << from << " to folded " << f;
        e.select(from, pos - from);
        if (pos >= from) {
          EXPECT_EQ(e.selText(), text::mid(t, static_cast<std::size_t>(from) + 1, static_cast<std::size_t>(pos - from)));
        }
      }
    EXPECT_EQ(e.folded(n + 5), e.foldedLength());
    EXPECT_EQ(e.unfolded(-1), 0);
  }
}

TEST(TextEdit, ALongRunOfEditsAndLookupsKeepsEveryCountRight) {
  std::mt19937 random(46);
  const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n + 1)); };
  const std::vector<std::string> inserts = {"a", "あ", "\r\n", "\r", "\n", "𠮷", "", "xyz\r\n改行"};
  TextEdit e;
  std::string expected = "メモ\r\n1行目 𠮷\r\n";
  e.assign(expected, 0, 0);
  for (int step = 0; step < 3000; ++step) {
    SCOPED_TRACE(::testing::Message() << "step " << step << ", text \"" << expected << "\"");
    const int n = len(expected);
    switch (random() % 4) {
      case 0:
      case 1: {  // typing, Backspace, Delete, a paste over a selection
        const int start = pick(n);
        const std::string& insert = inserts[random() % inserts.size()];
        int count = random() % 3 == 0 ? pick(n - start) : 0;
        if (insert.empty() && count == 0) count = std::min(1, n - start);
        if (insert.empty() && count == 0) break;
        const std::string before = expected;
        int caret = 0;
        expected = cutAndJoined(expected, start, count, insert, caret);
        ASSERT_EQ(e.replace(start, count, insert), expected != before);
        ASSERT_EQ(e.text(), expected);
        ASSERT_EQ(e.selStart(), caret);
        if (expected != before) expectChangeMirrors(e, before);
        break;
      }
      case 2: {
        const int pos = pick(n);
        ASSERT_EQ(e.folded(pos), referenceFolded(expected, pos));
        break;
      }
      default: {
        const int f = pick(static_cast<int>(folded(text::toU16(expected)).size()));
        ASSERT_EQ(e.unfolded(f), referenceUnfolded(expected, f));
      }
    }
    ASSERT_EQ(e.length(), len(expected));
    ASSERT_EQ(e.foldedLength(), static_cast<int>(folded(text::toU16(expected)).size()));
    if (n > 200) {
      expected = "短い";
      e.assign(expected, 0, 0);
    }
  }
}

}  // namespace
}  // namespace kz::forms::test
