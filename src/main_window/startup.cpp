// The start-up (the main window's Load) and the shutdown (its QueryUnload and Unload), the
// quit command and the window's Resize.
#include <exception>
#include <stdexcept>
#include <string>

#include "core/draw_schedule.h"
#include "core/help_page.h"
#include "core/messages.h"
#include "core/settings_file.h"
#include "core/small_files.h"
#include "core/sound_cue.h"
#include "core/state.h"
#include "core/web_access.h"
#include "forms/runtime.h"
#include "main_window/frm_info.h"
#include "main_window/frm_main.h"
#include "main_window/frm_menu.h"
#include "main_window/notice_page.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/services.h"
#include "platform/text.h"
#include "shared_windows/frm_wait.h"

namespace kz::main_window {

using shared_windows::closeWaitWindow;
using shared_windows::frmWait;
using forms::MsgResult;

namespace {

constexpr std::size_t kMaxFolderLength = 230;
constexpr std::int32_t kTimeOutQuestionAbove = 150000;

constexpr std::string_view kSecondInstanceMessage = "Kazusoraはすでに起動しています。";
constexpr std::string_view kNoInstanceLockMessage =
    "ロックファイル(kazusora.lock)を使用出来ませんのでKazusoraを起動出来ません。フォルダのアクセス権を確認して下さい。";
constexpr std::string_view kPathTooLongMessage = "パスが長すぎます。";
constexpr std::string_view kTimeOutQuestion = "タイムアウトの設定が長すぎますがよろしいですか？";
constexpr std::string_view kNoServerMessage =
    "サーバーにアクセス出来ませんでした。タイムアウトもしくはインターネットに繋がっているかセキュリティソフトをお使いの"
    "場合はブロックされていないか確認して下さい。";
constexpr std::string_view kRemoteStopMessage = "現在Kazusoraを起動出来ません。";
constexpr std::string_view kStartupErrorMessage = "メインフォームを起動中にエラーしました、終了します。";
constexpr std::string_view kQuitQuestion = "Kazusoraを終了します、よろしいですか？";

void unloadNoticesWindow() { forms::unloadIfLoaded("frmInfo"); }

}  // namespace

// --- start-up ------------------------------------------------------------------------------------

void frmMain::Form_Load() {
  installModuleHooks();
  mLeaveFilesAlone = false;
  mSettingsRead = false;
  try {
    runStartup();
  } catch (const std::exception&) {
    if (startupEnds()) return;
    if (!mSettingsRead) mLeaveFilesAlone = true;
    closeWaitWindow();
    tell(kStartupErrorMessage, forms::kWarning);
    soundCueClose();
    forms::unloadIfLoaded("frmMenu");
    unloadNoticesWindow();
    prcEndProgram();
  }
}

bool frmMain::startupEnds() { return forms::programEnding() || !loaded() || unloading(); }

bool frmMain::runStartup() {
  // Every refusal below ends the program through the shutdown.
  auto end = [this] {
    prcEndProgram();
    return false;
  };

  prcInitAppFolder();

  // A second instance leaves before touching any file, so the running instance's settings
  // are neither read nor overwritten by it; so does one that cannot tell, having no lock.
  using Lock = InstanceLock::Result;
  const Lock lock = services().instanceLock ? services().instanceLock->acquire(g.gAppFolder) : Lock::Taken;
  if (lock != Lock::Taken) {
    // Before the box: a session's end while it is up must not write the running instance's files.
    mLeaveFilesAlone = true;
    if (lock == Lock::OtherInstance && services().desktop) services().desktop->beep();
    forms::msgBox(lock == Lock::OtherInstance ? kSecondInstanceMessage : kNoInstanceLockMessage, forms::kWarning);
    return end();
  }
  mHoldsInstanceLock = services().instanceLock != nullptr;

  prcLoadSettings();
  mSettingsRead = true;
  if (startupEnds()) return false;
  if (g.gQuitRequested == 1) {
    closeWaitWindow();
    unloadNoticesWindow();
    return end();
  }

  if (text::len(g.gAppFolder) > kMaxFolderLength) {
    tell(kPathTooLongMessage, forms::kWarning);
    return end();
  }

  prcLoadUserUrl();
  prcLoadTimeOut();
  if (g.gHttpTimeoutMs > kTimeOutQuestionAbove) {
    if (ask(kTimeOutQuestion) != MsgResult::Yes) return end();
  }

  const bool clockVerified = prcCheckClock();
  if (startupEnds()) return false;
  if (!clockVerified) {
    tell(kClockUnverifiedMessage, forms::kInformation);
    return end();
  }

  if (inServerUpdateWindow(services().clock->now(), kUpdateWindowFromLoad)) {
    tell(serverUpdateMessage(kUpdateWindowFromLoad, "Kazusoraを起動出来ません。"), forms::kInformation);
    return end();
  }

  for (auto* list : {&List1, &List2, &lst1All, &lst2All, &lst3All, &lstTempAll}) {
    (*list)->clear();
    (*list)->setEnabled(false);
  }
  Text1->setEnabled(false);
  Command11->setEnabled(false);
  forms::doEvents();

  frmWait& wait = forms::instance<frmWait>();
  wait.show();
  prcWaitFormLoaded("frmWait");
  wait.Command1->setEnabled(false);
  wait.Command1->setVisible(false);

  g.gNoticePageText = prcFetchNoticePage();
  if (startupEnds()) return false;
  if (g.gQuitRequested == 1) {
    closeWaitWindow();
    return end();
  }
  if (g.gNoticePageText.empty()) {
    closeWaitWindow();
    tell(kNoServerMessage, forms::kInformation);
    return end();
  }
  g.gNoticeText = g.gNoticePageText;

  if (remoteStopRequested(g.gNoticePageText, remoteStopCode())) {
    closeWaitWindow();
    tell(kRemoteStopMessage, forms::kWarning);
    return end();
  }
  forms::doEvents();

  if (!files::exists(dataFolderPath())) {
    forms::doEvents();
    if (!ensureDataFolder()) throw std::runtime_error("the data folder cannot be made");
  }

  if (pageHasNotice(g.gNoticeText) && !showNoticeIfNew()) return false;
  if (startupEnds()) return false;
  if (g.gQuitRequested == 1) {
    closeWaitWindow();
    unloadNoticesWindow();
    return end();
  }

  setIdleState();
  if (g.gStopProcessing == 1 || g.gQuitRequested == 1) {
    soundCueClose();
    closeWaitWindow();
    unloadNoticesWindow();
    return end();
  }

  frmMenu& menu = forms::instance<frmMenu>();
  menu.show();
  prcWaitFormLoaded("frmMenu");
  menu.hide();
  if (startupEnds()) return false;

  closeWaitWindow();

  if (forms::Form* notices = forms::findLoadedForm("frmInfo")) {
    notices->show();
    // The main window stays hidden behind the notices window until that closes; the show
    // that started the program makes it visible after this Load, so its first Resize hides
    // it again.
    if (!visible()) mHideOnFirstShow = true;
  } else {
    show();
  }

  Check3->setValue(g.gMainAlwaysOnTop == 1 ? 1 : 0);
  g.gStartupDone = 1;
  return true;
}

// The notice of the page, shown in the notices window when the notice log does not hold it.
bool frmMain::showNoticeIfNew() {
  closeWaitWindow();
  forms::doEvents();
  g.gNoticeText = noticeFromPage(g.gNoticeText);
  bool isNew = true;
  if (files::exists(g.gAppFolder + std::string(kNoticeLogFileName))) {
    prcLoadInfoLog();
    if (startupEnds()) return false;
    isNew = !(noticeInLog(g.gLastNoticeText, g.gNoticeText) && g.gStopProcessing != 1);
  }
  if (isNew) {
    g.gStopProcessing = 0;
    frmInfo& notices = forms::instance<frmInfo>();
    notices.show();
    prcWaitFormLoaded("frmInfo");
    notices.Text1->setText(g.gNoticeText);
    hide();
  }
  return !startupEnds();
}

void frmMain::setIdleState() {
  if (g.gPredictionsPerRun < 1) g.gPredictionsPerRun = 1;  // a byte: 255 at most
  lblYks->setCaption(num::str(std::int64_t{g.gPredictionsPerRun}));
  UpDown1->setValue(g.gPredictionsPerRun);
  if (g.gMultiPrediction == 1) Check2->setValue(1);

  soundCueOpen();

  for (int i = 0; i < 6; ++i) numberLabel(i).setCaption("?");

  disableConditionCommands();

  auto disableAndHide = [](forms::Control& c) {
    c.setEnabled(false);
    c.setVisible(false);
  };
  disableAndHide(*Check1);
  for (const char* name : kSummarySwitches)
    if (forms::Control* c = control(name)) disableAndHide(*c);
  for (int i = 0; i < 3; ++i) disableAndHide(*optRansu(i));
  disableAndHide(*Frame1);

  Shape30->setFillColor(0xFFFFFF);
  Check2->setBackColor(0xFFFFFF);

  Label27->setCaption(num::str(std::int64_t{g.gRandomDegree}));
  UpDown2->setValue(g.gRandomDegree);

  Command9->setToolTipText(helpButtonToolTip());
}

// --- shutdown ------------------------------------------------------------------------------------

void frmMain::Form_QueryUnload(forms::EventArgs& e) {
  if (e.unloadMode != forms::UnloadMode::SessionEnding && g.gStopProcessing == 0 && g.gQuitRequested == 0 &&
      g.gProgramEnding == 0) {
    closeWaitWindow();
    if (forms::msgBox(kQuitQuestion, forms::kYesNoCancel) != MsgResult::Yes) {
      e.cancel = 1;
      return;
    }
  }

  // The decided sum's digits for the sum window's fixed-sum mode.
  if (g.gTargetSum > 0) {
    const std::string digits = num::str(std::int64_t{g.gTargetSum});
    auto digit = [&digits](std::size_t i) { return static_cast<std::uint8_t>(digits[i] - '0'); };
    if (digits.size() == 3) {
      g.gSumFixedHundreds = digit(0), g.gSumFixedTens = digit(1), g.gSumFixedOnes = digit(2);
    } else if (digits.size() == 2) {
      g.gSumFixedHundreds = 0, g.gSumFixedTens = digit(0), g.gSumFixedOnes = digit(1);
    } else if (digits.size() == 1) {
      g.gSumFixedHundreds = 0, g.gSumFixedTens = 0, g.gSumFixedOnes = digit(0);
    }
  }

  g.gQuitRequested = 1;
  soundCueClose();
  closeWaitWindow();
  unloadOtherWindows();
  if (!mLeaveFilesAlone) prcSaveSettings();
  g.clearFixedArrays();
  g.gProgramEnding = 1;
  if (mHoldsInstanceLock && services().instanceLock) services().instanceLock->release();
  mHoldsInstanceLock = false;
}

// The unload ends the process: nothing of the program runs after it.
void frmMain::Form_Unload() { forms::endProgram(); }

void frmMain::unloadOtherWindows() {
  // A window whose close fails (a handler of its own throws, the memory running out) stays
  // loaded for the end to take down; the others still close and the settings are still saved.
  // No word of it: nothing is shown any more while the program ends.
  const auto close = [](forms::Form& f) {
    try {
      f.unload();
    } catch (...) {
    }
  };
  if (forms::Form* memo = forms::findLoadedForm("frmMemo")) close(*memo);
  // The step windows refuse to close unless the program itself unloads them.
  struct StepWindow {
    const char* name;
    std::uint8_t ModuleState::*allowClose;
  };
  static constexpr StepWindow kStepWindows[] = {{"frmSosu", &ModuleState::gClosingSumWindow},
                                                {"frmKosu", &ModuleState::gClosingCountWindow},
                                                {"frmData", &ModuleState::gClosingDataWindow}};
  for (const StepWindow& w : kStepWindows) {
    if (forms::Form* f = forms::findLoadedForm(w.name)) {
      g.*w.allowClose = 1;
      close(*f);
    }
  }
  for (const char* name : {"frmFav", "frmDmh", "frmMenu", "frmInfo", "frmSearch", "frmSdata", "frmJkn", "frmTk",
                           "frmEst", "frmAddData"})
    if (forms::Form* f = forms::findLoadedForm(name)) close(*f);
  // Whatever else is still open closes too, so that its close handler can write its settings
  // back before they are saved.
  for (forms::Form* f : forms::loadedForms())
    if (f != this && f->loaded() && !f->unloading()) close(*f);
}

void frmMain::Command3_Click() {
  prcCloseWordEditor();
  if (g.gQuitRequested == 1) return;
  if (forms::msgBox(kQuitQuestion, forms::kYesNoCancel) != MsgResult::Yes) return;
  g.gQuitRequested = 1;
  closeWaitWindow();
  unload();
}

void frmMain::showMainWindow() {
  mHideOnFirstShow = false;
  show();
}

void frmMain::Form_Resize() {
  if (mHideOnFirstShow) {
    mHideOnFirstShow = false;
    hide();
    return;
  }
  if (windowState() == forms::WindowState::Normal && g.gMainAlwaysOnTop == 1) applyTopmost();
}

void frmMain::disableConditionCommands() {
  for (auto* button : {&Command2, &Command4, &Command10, &Command5, &Command8}) (*button)->setEnabled(false);
  UpDown1->setEnabled(false);
  Check2->setEnabled(false);
  lblYks->setEnabled(false);
  Label24->setEnabled(false);
  Command7->setVisible(false);
}

}  // namespace kz::main_window
