// A paste is one edit: the key filter sees the paste key once, the whole text goes in at once
// (cut to MaxLength, over the selection, line breaks kept) and Change runs once on it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "demo_forms.h"
#include "platform/services.h"
#include "platform/test_doubles.h"

namespace kz::forms::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
namespace ua = automation;

using Log = std::vector<std::string>;
// The entry Text1's KeyPress logs when the paste key reaches it; the Shift+Insert,
// Ctrl+Shift+Insert and F18 cases expect no such entry.
const std::string kPasteKeyPress = "Text1.KeyPress:22";

// One paste: the box's text and selection before it, the clipboard text, an optional handler
// set-up and the pasting key, then the text, caret, beep and log expected after it.
struct PasteCase {
  const char* what;
  std::string before;
  int selStart, selLength;
  std::string pasted;
  std::function<void(frmDemo&)> setUp;  // may be empty
  ua::PasteKey key;
  std::string after;
  // selStart after the paste, e.g. "abc" with "b" selected leaves room for 5-3+1 = 3 of "XYZW", so
  // "aXYZc" with the caret at 1+3 = 4.
  int caret;
  bool beeps;  // what does not fit is refused with a beep
  Log log;
};

TEST_F(FormsTest, APasteIsOneEditJudgedWholeByTheBoxsOwnChange) {
  // Setting keyAscii to 0 cancels the paste: no text goes in and Change does not fire.
  const auto swallow = [](frmDemo& f) {
    f.onKeyPress = [](EventArgs& e) {
      if (e.keyAscii == ua::kPasteKey) e.keyAscii = 0;
    };
  };
  // Replacing the paste key with 'z' types that one character instead of the clipboard text.
  const auto turnIntoZ = [](frmDemo& f) {
    f.onKeyPress = [](EventArgs& e) {
      if (e.keyAscii == ua::kPasteKey) e.keyAscii = 'z';
    };
  };
  // A locked box still logs the paste key, but its text stays and no beep sounds.
  const auto lock = [](frmDemo& f) { f.Text1->setLocked(true); };
  using K = ua::PasteKey;
  // Text1 takes at most 5 characters.
  const PasteCase cases[] = {
      {"whole text, line breaks kept", "", 0, 0, "1\r\n2a", {}, K::CtrlV, "1\r\n2a", 5, false,
       {kPasteKeyPress, "Text1.Change:1\r\n2a"}},
      {"cut at MaxLength", "", 0, 0, "12a34xyz", {}, K::CtrlV, "12a34", 5, true, {kPasteKeyPress, "Text1.Change:12a34"}},
      {"the selection replaced, cut to the room left", "abc", 1, 1, "XYZW", {}, K::CtrlV, "aXYZc", 4, true,
       {kPasteKeyPress, "Text1.Change:aXYZc"}},
      {"double-byte characters count one each", "", 0, 0, "確実に三つ伝承する", {}, K::CtrlV, "確実に三つ", 5, true,
       {kPasteKeyPress, "Text1.Change:確実に三つ"}},
      {"a full box takes nothing", "12345", 5, 0, "6", {}, K::CtrlV, "12345", 5, true, {kPasteKeyPress}},
      {"an empty clipboard changes nothing", "ab", 1, 1, "", {}, K::CtrlV, "ab", 1, false, {kPasteKeyPress}},
      {"the key filter swallows the paste key", "ab", 2, 0, "xyz", swallow, K::CtrlV, "ab", 2, false, {kPasteKeyPress}},
      {"the key filter types another key instead", "ab", 2, 0, "xyz", turnIntoZ, K::CtrlV, "abz", 3, false,
       {kPasteKeyPress, "Text1.Change:abz"}},
      {"Shift+Insert types no key", "", 0, 0, "12", {}, K::ShiftInsert, "12", 2, false, {"Text1.Change:12"}},
      {"Ctrl+Shift+Insert types no key", "ab", 0, 2, "12", {}, K::CtrlShiftInsert, "12", 2, false, {"Text1.Change:12"}},
      {"F18 types no key", "ab", 1, 0, "12", {}, K::F18, "a12b", 3, false, {"Text1.Change:a12b"}},
      {"a locked box keeps its text", "ab", 2, 0, "xyz", lock, K::CtrlV, "ab", 2, false, {kPasteKeyPress}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from fresh forms on the headless front end, so no handler or text carries
    // over from the case before.
    resetForms();
    setFrontEnd(&ui);
    frmDemo& f = shownDemo();
    ASSERT_TRUE(ua::focus(*f.Text1).done());
    f.Text1->setText(c.before);
    f.Text1->setSelStart(c.selStart);
    f.Text1->setSelLength(c.selLength);
    if (c.setUp) c.setUp(f);
    // Cleared after the set-up so the log holds only what the paste itself fires.
    f.log.clear();
    // The recording desktop catches the beep; it is detached right after the paste so no later
    // case records into it.
    const auto desktop = std::make_shared<RecordingDesktop>();
    services().desktop = desktop;
    ASSERT_TRUE(ua::paste(*f.Text1, c.pasted, c.key).done());
    services().desktop = nullptr;
    EXPECT_EQ(f.Text1->text(), c.after);
    EXPECT_EQ(f.Text1->selStart(), c.caret);
    EXPECT_THAT(f.log, ElementsAreArray(c.log));
    EXPECT_EQ(desktop->calls, c.beeps ? std::vector<std::string>{"beep"} : std::vector<std::string>{});
  }
}

TEST_F(FormsTest, AChangeHandlerSeesThePastedTextOnceAndItsOwnRewriteWins) {
  frmDemo& f = shownDemo();
  // A rule as the windows have: line breaks removed, then a text with a non-digit emptied.
  f.onText1Change = [&f] {
    std::string t = f.Text1->text();
    std::erase_if(t, [](char ch) { return ch == '\r' || ch == '\n'; });
    if (t.find_first_not_of("0123456789") != std::string::npos) t.clear();
    if (t != f.Text1->text()) f.Text1->setText(t);
  };
  // "12a34" holds a non-digit, so the handler empties the box after the one Change on the pasted
  // text.
  ASSERT_TRUE(ua::paste(*f.Text1, "12a34").done());
  EXPECT_EQ(f.Text1->text(), "");
  EXPECT_THAT(f.log, ElementsAre(kPasteKeyPress, "Text1.Change:12a34", "Text1.Change:"));
  f.log.clear();
  // With "1\r\n2", removing the breaks leaves "12", all digits, which the second Change keeps.
  ASSERT_TRUE(ua::paste(*f.Text1, "1\r\n2").done());
  EXPECT_EQ(f.Text1->text(), "12");
  EXPECT_THAT(f.log, ElementsAre(kPasteKeyPress, "Text1.Change:1\r\n2", "Text1.Change:12"));
}

TEST_F(FormsTest, APasteIntoAComboBoxIsOneEditAndOtherControlsTakeNone) {
  frmDemo& f = shownDemo();
  // All nine characters go in: the combo box cuts nothing here, unlike Text1.
  ASSERT_TRUE(ua::paste(*f.Combo1, "確実に三つ伝承する").done());
  EXPECT_EQ(f.Combo1->text(), "確実に三つ伝承する");
  EXPECT_THAT(f.log, ElementsAre("Combo1.Change:確実に三つ伝承する"));
  // A list box takes no pasted text, so the paste fails.
  EXPECT_TRUE(ua::paste(*f.List1, "x").failed());
  f.hide();
  // After the form is hidden its box ignores the paste rather than failing it.
  EXPECT_EQ(ua::paste(*f.Text1, "1").outcome, ua::Outcome::Ignored);
}

}  // namespace
}  // namespace kz::forms::test
