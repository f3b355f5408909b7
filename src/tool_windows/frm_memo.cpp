// The memo window's handlers: its load and close with the two files, the number buttons and
// their reset, the on-top box, the calculator and the data folder.
#include "tool_windows/frm_memo.h"

#include <new>
#include <string>
#include <string_view>

#include "core/help_page.h"
#include "core/messages.h"
#include "core/small_files.h"
#include "core/state.h"
#include "platform/files.h"
#include "platform/read_bounds.h"
#include "platform/services.h"
#include "shared_windows/frm_wait.h"

namespace kz::tool_windows {

using forms::Event;

frmMemo& memoForm() { return forms::instance<frmMemo>(); }

namespace {

std::string memoPath(std::string_view name) { return g.gAppFolder + std::string(name); }

// What the box can hold, the reader takes back.
static_assert(read_bounds::kMemoText >= 2 * static_cast<std::size_t>(kMemoTextUnits));

// A memo file's bytes; nullopt when there is nothing to read (no file, 0 bytes), an empty
// optional inside when it could not be read.
std::optional<std::optional<std::string>> memoFileBytes(std::string_view name, std::size_t bound) {
  const std::string path = memoPath(name);
  const auto length = files::length(path);
  if (!files::exists(path) || (length && *length == 0)) return std::nullopt;
  forms::doEvents();
  std::optional<std::string> bytes = files::readBytes(path, bound);
  forms::doEvents();
  return bytes;
}

}  // namespace

void frmMemo::bind() {
  on(Event::Load, &frmMemo::Form_Load);
  on(Event::Resize, &frmMemo::Form_Resize);
  on(Event::QueryUnload, &frmMemo::Form_QueryUnload);
  on(cmdD, Event::Click, &frmMemo::cmdD_Click);
  on(Command3, Event::Click, &frmMemo::Command3_Click);
  on(Command1, Event::Click, &frmMemo::Command1_Click);
  on(Command2, Event::Click, [this] { Text1->setText(""); });
  on(Check1, Event::Click, [this] { g.gMemoSaveOnClose = Check1->value() == 1 ? 1 : 0; });
  on(Check2, Event::Click, &frmMemo::Check2_Click);
  on(Command6, Event::Click, &frmMemo::Command6_Click);
  on(Command7, Event::Click, &frmMemo::Command7_Click);
  on(Command5, Event::Click, [] { prcPageButton(helpPageUrl(), DrillDown::Kept); });
}

// --- load and close ---------------------------------------------------------------------------------

void frmMemo::Form_Load() {
  mTextUnread = mMarksUnread = false;
  if (g.gMemoAlwaysOnTop == 1) {
    setTopmost(true);
    Check2->setValue(1);
  } else {
    setTopmost(false);
  }
  g.gMemoCancelClose = 0;
  if (g.gMemoSaveOnClose == 1) {
    Check1->setValue(1);
    // Each file counts as unread until its reader is done: a close that comes meanwhile (the
    // session's end in a pump or under an open error's box) keeps it.
    mTextUnread = mMarksUnread = true;
    mTextAtLoad = Text1->text();
    mMarksAtLoad = memoMarksText(marks());
    prcMdataOpen();
    prc2MdataOpen();
  }
  prcUpdateResetButton();
  Command5->setToolTipText(helpButtonToolTip());
}

void frmMemo::Form_Resize() {
  if (windowState() == forms::WindowState::Minimized) return;
  applyOnTop();
}

void frmMemo::applyOnTop() {
  // Ticking the box from here runs its handler, which puts the window on top.
  if (g.gMemoAlwaysOnTop == 1 && Check2->value() != 1) Check2->setValue(1);
  setTopmost(g.gMemoAlwaysOnTop == 1);
}

// gCommandBusy stays with whoever holds it: a command of another window may still be pumping.
void frmMemo::Form_QueryUnload(forms::EventArgs& e) {
  if (g.gMemoSaveOnClose == 1) {
    prcMdataSave();
    prc2MdataSave();
  }
  const bool refused = g.gMemoCancelClose == 1;
  if (refused) {
    g.gMemoCancelClose = 0;
    e.cancel = 1;
  }
  if (forms::Form* main = forms::findLoadedForm("frmMain"))
    main->setTopmost(g.gMemoAlwaysOnTop == 1 && main->isShown() && g.gMainAlwaysOnTop == 1);
}

// --- the files ----------------------------------------------------------------------------------------

void frmMemo::prcMdataOpen() {
  const auto bytes = memoFileBytes(kMemoTextFileName, read_bounds::kMemoText);
  if (!bytes) {
    mTextUnread = false;
    return;
  }
  const std::optional<std::string> text = *bytes ? memoTextFromFile(**bytes) : std::nullopt;
  if (!text) {
    closeWaitAndTell("「メモ」テキストデータファイルオープンエラー", forms::kWarning);
    return;
  }
  Text1->setText(*text);
  mTextUnread = false;
}

void frmMemo::prc2MdataOpen() {
  const auto bytes = memoFileBytes(kMemoMarksFileName, read_bounds::kMemoMarks);
  if (!bytes) {
    mMarksUnread = false;
    return;
  }
  const std::optional<MemoMarks> read = *bytes ? memoMarksFromFile(**bytes) : std::nullopt;
  if (!read) {
    tell("「メモ」数値データファイルオープンエラー", forms::kWarning);
    return;
  }
  forms::doEvents();
  for (int i = 0; i < 43; ++i)
    if ((*read)[static_cast<std::size_t>(i)]) cmdD(i)->setBackColor(kMemoMarked);
  mMarksUnread = false;
}

namespace {

// A save that did not write its file asks whether to close all the same; only No keeps the
// window open. Memory that runs out on the way (the text taken from a large memo, a pump) is a
// save that could not be made, as a full disk's is: the question comes, and the close can go
// on or be refused as after any other failure.
template <class Save>
void saveOrAsk(std::string_view question, Save save) {
  bool saved = false;
  try {
    saved = save();
  } catch (const std::bad_alloc&) {
  }
  if (!saved && ask(question) == forms::MsgResult::No) g.gMemoCancelClose = 1;
}

}  // namespace

// The file keeps what CP932 can hold: a character it cannot ("é", "™", an emoji) is saved as
// "?" without a word, and never costs the rest of the text.
void frmMemo::prcMdataSave() {
  saveOrAsk("「メモ」のテキストデータを保存出来ませんでした、このまま「メモ」を終了しますか？", [this] {
    const std::string text = Text1->text();
    if (mTextUnread && text == mTextAtLoad) return true;
    forms::doEvents();
    return files::writeText(memoPath(kMemoTextFileName), text);
  });
}

void frmMemo::prc2MdataSave() {
  saveOrAsk("「メモ」の数値データを保存出来ませんでした、このまま「メモ」を終了しますか？", [this] {
    forms::doEvents();
    const std::string text = memoMarksText(marks());
    if (mMarksUnread && text == mMarksAtLoad) return true;
    forms::doEvents();
    return files::writeText(memoPath(kMemoMarksFileName), text);
  });
}

// --- the marks ----------------------------------------------------------------------------------------

MemoMarks frmMemo::marks() {
  MemoMarks m{};
  for (int i = 0; i < 43; ++i) m[static_cast<std::size_t>(i)] = cmdD(i)->backColor() == kMemoMarked;
  return m;
}

void frmMemo::prcUpdateResetButton() {
  forms::doEvents();
  const MemoMarks m = marks();
  const bool any = std::find(m.begin(), m.end(), true) != m.end();
  Command3->setBackColor(any ? kMemoResetLit : kMemoUnmarked);
}

void frmMemo::cmdD_Click(int index) {
  runGuarded([this, index] {
    CommandButton* b = cmdD(index);
    b->setBackColor(b->backColor() == kMemoUnmarked ? kMemoMarked : kMemoUnmarked);
    prcUpdateResetButton();
  });
}

void frmMemo::Command3_Click() {
  if (Command3->backColor() == kMemoUnmarked) return;
  runGuarded([this] {
    if (g.gQuitRequested != 1) {
      shared_windows::closeWaitWindow();
      if (ask("数値の色選択を解除しますか？") != forms::MsgResult::Yes) return;
    }
    forms::doEvents();
    for (int i = 0; i < 43; ++i) cmdD(i)->setBackColor(kMemoUnmarked);
    Command3->setBackColor(kMemoUnmarked);
  });
}

// --- the commands ---------------------------------------------------------------------------------

void frmMemo::Command1_Click() {
  runGuarded([this] { unload(); });
}

void frmMemo::Check2_Click() {
  g.gMemoAlwaysOnTop = Check2->value() == 1 ? 1 : 0;
  setTopmost(g.gMemoAlwaysOnTop == 1);
}

void frmMemo::Command6_Click() {
  runGuarded([] {
    const auto& desktop = services().desktop;
    if (!desktop || !desktop->startCalculator()) tell("電卓を起動中にエラーしました。", forms::kWarning);
  });
}

void frmMemo::Command7_Click() { runGuarded(&prcOpenDataFolder); }

}  // namespace kz::tool_windows
