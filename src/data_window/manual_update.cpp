// The manual update: the data-count window's "手動更新(&W)", which opens the manual update
// window, and that window's load, add, overwrite, help, memo and close.
//
// The add and the overwrite read the file again and write it whole; when the sums or the
// write fail, the history and the sums in memory go back to the file's content, so that the
// run never goes on with a draw the file lacks.
#include <string>

#include "core/draw_history.h"
#include "core/draw_schedule.h"
#include "core/help_page.h"
#include "core/messages.h"
#include "core/small_files.h"
#include "core/state.h"
#include "core/web_access.h"
#include "core/window_access.h"
#include "data_window/frm_add_data.h"
#include "data_window/frm_data.h"
#include "data_window/manual_update_rules.h"
#include "forms/runtime.h"
#include "platform/numbers.h"
#include "platform/services.h"
#include "platform/text.h"
#include "shared_windows/frm_wait.h"

namespace kz::data_window {

using forms::MsgResult;
using shared_windows::closeWaitWindow;

namespace {

constexpr std::string_view kLockedOutConsequence = "このコマンドは使用出来ません。";
constexpr std::string_view kOutsideAddHoursMessage = "この日付時間帯は「書き変え」以外データを操作出来ません。";
constexpr std::string_view kOpenTooLongMessage = "「手動更新」を起動してから24時間以上経過しています。";
constexpr std::string_view kDuplicateMessage = "重複した数字があります。";
constexpr std::string_view kFileFailedMessage = "「出目データ.txt」を開く際にエラーしました。";
constexpr std::string_view kAddSaveFailedMessage = "更新データを保存出来ませんでした。";
constexpr std::string_view kOverwriteSaveFailedMessage = "データを保存の際に中止またはエラーしました。";
constexpr std::string_view kAddDesignedQuestion =
    "追加しようとしている出目は「01,02,03,04,05,06」です。本当にこの数値でよろしいですか？";
constexpr std::string_view kAddDesignedAgain =
    "念の為に、本当にLoto6の一番最近の抽選結果が「01,02,03,04,05,06」の組み合わせでしたか？";
constexpr std::string_view kOverwriteDesignedQuestion =
    "書き変えようとしている出目は「01,02,03,04,05,06」です。本当にこの数値でよろしいですか？";
constexpr std::string_view kOverwriteDesignedAgain =
    "念の為に、本当にLoto6の一番最近の抽選結果が「01,02,03,04,05,06」の組み合わせでよろしかったですか？";

constexpr std::string_view kCrLf = "\r\n";

// The clock check and the server's update minutes, refused with their messages.
bool commandAllowed() {
  // The clock check comes before the server window, since that window is judged by the clock's
  // time.
  if (!prcCheckClockOrTell()) return false;
  if (inServerUpdateWindow(services().clock->now(), kUpdateWindowFromCommand)) {
    closeWaitAndTell(serverUpdateMessage(kUpdateWindowFromCommand, kLockedOutConsequence), forms::kInformation);
    return false;
  }
  return true;
}

void setDataWindowEnabled(bool enabled) {
  // Does nothing when the data-count window is not loaded.
  if (forms::Form* data = forms::findLoadedForm(frmData::design().name)) data->setEnabled(enabled);
}

}  // namespace

// --- "手動更新(&W)" of the data-count window ---------------------------------------------------------

void frmData::bindManualUpdate() { on(Command6, forms::Event::Click, &frmData::Command6_Click); }

void frmData::Command6_Click() {
  clearWeightSelection();
  runGuarded([] {
    if (commandAllowed()) prcShowFormAndWait(frmAddData::design().name);
  });
}

// --- the manual update window -------------------------------------------------------------------------

void frmAddData::Form_Load() {
  // Keeps the data-count window disabled while this one is open; Form_QueryUnload enables it
  // again.
  setDataWindowEnabled(false);
  const DateTime now = services().clock->now();
  // Written in kOpenedAtFormat so that addDraw can parse it back for the 24-hour limit.
  g.gManualUpdateOpenedAt = dt::format(now, kOpenedAtFormat);
  // Once the flag is 1, the add stays disabled on every later opening, whatever the hour.
  if (g.gManualAddClosed == 1) {
    Command1->setEnabled(false);
  } else {
    // When the add is refused here, the flag becomes 1, so the refusal also holds on later
    // openings.
    const bool open = addOpenAtOpening(now);
    Command1->setEnabled(open);
    g.gManualAddClosed = open ? 0 : 1;
  }
  // Checked last so that the year-end days override both branches above.
  if (isYearEndBreak(now)) Command1->setEnabled(false);
  Command4->setToolTipText(helpButtonToolTip());
}

// Never refused.
void frmAddData::Form_QueryUnload() {
  // Clears the main window's List2 and gCommandBusy on every close, whether it follows an add, an
  // overwrite or the user's close.
  core::windowList("frmMain", "List2").clear();
  setDataWindowEnabled(true);
  g.gCommandBusy = 0;
}

void frmAddData::updS_Change(int index) { lblS(index)->setCaption(num::format00(updS(index)->value())); }

SixNumbers frmAddData::numbers() {
  SixNumbers six;
  // Reads the label captions, which updS_Change keeps as two-digit texts, not the spinner values.
  for (int i = 0; i < 6; ++i) six[static_cast<std::size_t>(i)] = lblS(i)->caption();
  return six;
}

void frmAddData::Command1_Click() {
  runGuarded([this] { addDraw(); });
}

void frmAddData::Command3_Click() {
  runGuarded([this] { overwriteDraw(); });
}

void frmAddData::Command4_Click() { prcPageButton(helpPageUrl(), DrillDown::Kept); }

void frmAddData::Command5_Click() { prcMemoButton(DrillDown::Kept); }

void frmAddData::addDraw() {
  if (!commandAllowed()) return;
  const DateTime now = services().clock->now();
  // Unlike the overwrite, the add also checks the add hours and the 24-hour limit of the open
  // window.
  if (!inAddHours(now)) return closeWaitAndTell(kOutsideAddHoursMessage, forms::kInformation);
  if (openedOverADayAgo(g.gManualUpdateOpenedAt, now)) return closeWaitAndTell(kOpenTooLongMessage, forms::kInformation);
  const SixNumbers six = numbers();
  // The numbers 01 to 06 need two confirmations before anything else is checked.
  if (six == kDesignedNumbers && !confirmDesignedNumbers(kAddDesignedQuestion, kAddDesignedAgain)) return;
  if (hasDuplicate(six)) return closeWaitAndTell(kDuplicateMessage, forms::kWarning);
  const std::string record = drawRecordOf(six);
  // Closes the wait window before the question so the question is not hidden behind it.
  closeWaitWindow();
  if (ask(numbersText(record) + " のデータを最新のデータとして追加しますか？") != MsgResult::Yes) return;

  // Rereads the file so the comparison and the save work on the file's content, not on an older
  // copy in memory.
  if (!rereadHistory()) return;
  // An add of the newest draw again changes nothing, and names no further draw.
  const bool grows = record != text::left(g.gDrawHistoryText, record.size());
  // The newest record goes first, so the history runs from newest to oldest.
  std::string history = grows ? record + std::string(kCrLf) + g.gDrawHistoryText : g.gDrawHistoryText;
  if (!saveHistory(std::move(history), kAddSaveFailedMessage)) return;
  if (grows) {
    auto& newest = dataForm().lblNewKaisu;
    const RaisedDraw raised = raisedDrawCaption(newest->caption());
    newest->setCaption(raised.caption);
    // A caption without "回" gives number 0 and leaves gLatestDrawNumber as it was.
    if (raised.number > 0) g.gLatestDrawNumber = static_cast<std::int16_t>(raised.number);
  }
  // Set even when the history did not grow, so the add stays shut for the rest of the run.
  g.gManualAddClosed = 1;
  unload();
}

void frmAddData::overwriteDraw() {
  // Unlike commandAllowed, this checks the server window before the clock, and it skips the add
  // hours and the 24-hour limit.
  if (inServerUpdateWindow(services().clock->now(), kUpdateWindowFromCommand))
    return closeWaitAndTell(serverUpdateMessage(kUpdateWindowFromCommand, kLockedOutConsequence), forms::kInformation);
  if (!prcCheckClockOrTell()) return;
  const SixNumbers six = numbers();
  if (six == kDesignedNumbers && !confirmDesignedNumbers(kOverwriteDesignedQuestion, kOverwriteDesignedAgain))
    return;
  if (hasDuplicate(six)) return closeWaitAndTell(kDuplicateMessage, forms::kWarning);
  const std::string record = drawRecordOf(six);
  closeWaitWindow();
  if (ask("一番最新の出目を " + numbersText(record) +
          " に書き換えますか？通常このコマンドを使用する場合はユーザーがデータを間違えて更新してしまった場合などに行います。") !=
      MsgResult::Yes)
    return;

  if (!rereadHistory()) return;
  // text::mid counts from 1, as numbersText's use shows, so mid(s, n+1) drops the first n
  // characters. A record is 19 characters long (",", then six "NN,"), so the newest line is
  // replaced and its CR LF kept.
  if (!saveHistory(record + text::mid(g.gDrawHistoryText, record.size() + 1), kOverwriteSaveFailedMessage)) return;
  unload();
}

bool frmAddData::confirmDesignedNumbers(std::string_view question, std::string_view again) {
  closeWaitWindow();
  // Both answers must be Yes; the second question is asked only after a Yes to the first.
  return ask(question) == MsgResult::Yes && ask(again) == MsgResult::Yes;
}

bool frmAddData::rereadHistory() {
  prcReadDrawHistory();
  // prcReadDrawHistory reports failure through these flags; only gStopProcessing is cleared, so a
  // quit request stays in force.
  if (g.gStopProcessing != 1 && g.gQuitRequested != 1) return true;
  closeWaitAndTell(kFileFailedMessage, forms::kWarning);
  g.gStopProcessing = 0;
  return false;
}

bool frmAddData::saveHistory(std::string history, std::string_view saveFailedMessage) {
  // Copies of the file's state, taken before the history is replaced, for restore to put back.
  const std::string fileHistory = g.gDrawHistoryText;
  const std::string fileSums = g.gDrawSumsText;
  const std::string fileSumList = g.gDrawSumList;
  auto restore = [&] {
    g.gDrawHistoryText = fileHistory;
    g.gDrawSumsText = fileSums;
    g.gDrawSumList = fileSumList;
    g.gStopProcessing = 0;
  };
  g.gDrawHistoryText = std::move(history);
  // Sums are computed from the new history before the write, so a failure at either step leaves
  // memory matching the file.
  prcComputeDrawSums();
  // A failed sum computation restores memory without this function showing a message.
  if (g.gStopProcessing == 1) {
    restore();
    return false;
  }
  if (!prcWriteDrawHistory()) {
    restore();
    closeWaitAndTell(saveFailedMessage, forms::kWarning);
    return false;
  }
  return true;
}

}  // namespace kz::data_window
