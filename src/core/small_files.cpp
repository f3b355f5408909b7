/*
 * Gives every window the same paths, waits and small file jobs, all built on the global state `g`.
 * Every path starts from `gAppFolder`, so `prcInitAppFolder` must run before any other call here.
 * Waiting means pumping `forms::doEvents` until a check passes: `prcShowFormAndWait` shows a
 * window and waits for it, and the memo and tool openers build on that. Failures are reported to
 * callers through `gStopProcessing` rather than return values, and `gQuitRequested` 1 silences
 * every message box. `prcSaveResultFile` joins `ensureDataFolder`, `datedFileStem` and
 * `newDataFilePath`, so that each run writes a new file.
 */
#include "core/small_files.h"

#include "core/state.h"
#include "forms/form.h"
#include "forms/frontend.h"
#include "forms/runtime.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/read_bounds.h"
#include "platform/services.h"

namespace kz {

namespace {

void closeWaitWindow() {
  // A hook that was set to an empty std::function is skipped, because calling it would throw
  // std::bad_function_call.
  if (const auto& close = moduleHooks().closeWaitWindow) close();
}

std::string noticeLogPath() { return g.gAppFolder + std::string(kNoticeLogFileName); }

// Loaded at any moment since the show, not only at the wait's checks: a window answered within
// the wait's first pump (a scripted answer, a key pressed at once) has come and gone, and
// nothing would load it again. A name no window has never loads either.
bool waitIsOver(std::string_view formName) {
  const forms::Form* form = forms::formNamed(formName);
  return form == nullptr || form->loadedSinceShow() || g.gQuitRequested == 1 || forms::programEnding();
}

}  // namespace

void prcInitAppFolder() {
  std::string folder = services().programFolder.empty() ? executableFolder() : services().programFolder;
  // A folder without a final "/" gets one, for example "/opt/app" becomes "/opt/app/", so that
  // file names can be appended directly.
  if (folder.empty() || folder.back() != '/') folder += '/';
  g.gAppFolder = folder;
}

bool prcIsFormLoaded(std::string_view formName) { return forms::isLoaded(formName); }

void prcWaitFormLoaded(std::string_view formName) {
  forms::FrontEnd* const frontEnd = forms::frontEnd();
  // A null front end also gives false here, so the null case is handled separately in the loop.
  const bool headless = dynamic_cast<forms::HeadlessFrontEnd*>(frontEnd) != nullptr;
  for (long turn = 1;; ++turn) {
    // The pump comes before the check, so every call pumps at least once, even for a name that no
    // window has.
    forms::doEvents();
    if (waitIsOver(formName) || frontEnd == nullptr) return;
    // Under the headless front end, the check on turn 100000 is the last one; after it the
    // function returns.
    if (headless && turn >= kHeadlessWaitTurns) return;
  }
}

void prcPumpWhile(const std::function<bool()>& condition) {
  forms::FrontEnd* const frontEnd = forms::frontEnd();
  if (frontEnd == nullptr) return;
  const bool headless = dynamic_cast<forms::HeadlessFrontEnd*>(frontEnd) != nullptr;
  // The condition is tested before each pump, so a condition that is already false returns without
  // any pumping.
  for (long turn = 1; condition() && g.gQuitRequested != 1 && !forms::programEnding(); ++turn) {
    if (headless && turn > kHeadlessWaitTurns) return;
    forms::doEvents();
  }
}

bool prcShowFormAndWait(std::string_view formName) {
  forms::Form* f = forms::formNamed(formName);
  if (!f) return false;
  f->show();
  prcWaitFormLoaded(formName);
  return true;
}

void prcOpenMemoWindow() {
  constexpr std::string_view kMemoWindow = "frmMemo";
  // An already loaded memo window is only restored, never shown a second time, so its content
  // stays as it is.
  if (forms::Form* memo = forms::findLoadedForm(kMemoWindow)) {
    memo->setWindowState(forms::WindowState::Normal);
  } else {
    prcShowFormAndWait(kMemoWindow);
  }
}

void prcOpenToolWindow(std::string_view formName) {
  prcShowFormAndWait(formName);
  if (g.gStopProcessing == 1) {
    // The flag is reset before the unload, so the window's own close handling does not see a stale
    // 1.
    g.gStopProcessing = 0;
    forms::unloadIfLoaded(formName);
  }
}

void prcSaveInfoLog() {
  forms::doEvents();
  // The result of the write is discarded, which makes a failed save silent.
  files::writeText(noticeLogPath(), g.gLastNoticeText);
}

void prcLoadInfoLog() {
  const std::string path = noticeLogPath();
  if (!files::exists(path)) return;
  // A length that cannot be read (nullopt) does not count as empty, so the file is still read.
  if (const auto length = files::length(path); length && *length == 0) return;
  forms::doEvents();
  const auto text = files::readText(path, read_bounds::kNoticeLog);
  forms::doEvents();
  // Only a successful read replaces the text; on failure the previous value stays.
  if (text) {
    g.gLastNoticeText = *text;
    return;
  }
  closeWaitWindow();
  if (forms::Form* notices = forms::findLoadedForm("frmInfo")) notices->hide();
  if (g.gQuitRequested != 1) forms::msgBox("InfoLogファイルオープンエラー", forms::kWarning);
  g.gStopProcessing = 1;
}

std::string dataFolderPath() { return g.gAppFolder + std::string(kDataFolderName); }

bool ensureDataFolder() {
  const std::string folder = dataFolderPath();
  // The folder is created only when nothing of that name exists, because `||` skips `createFolder`
  // otherwise.
  return files::exists(folder) || files::createFolder(folder);
}

std::string newDataFilePath(std::string_view stem, std::string_view ext) {
  const std::string base = dataFolderPath() + "/" + std::string(stem);
  std::string path = base + std::string(ext);
  // If "stem.txt" exists, the next tries are "stem_2.txt", then "stem_3.txt", until a free name is
  // found.
  for (std::int64_t n = 2; files::exists(path); ++n) path = base + "_" + num::str(n) + std::string(ext);
  return path;
}

void prcOpenDataFolder() {
  if (!ensureDataFolder()) {
    closeWaitWindow();
    if (g.gQuitRequested != 1) forms::msgBox("フォルダオープンもしくはフォルダ作成のエラーです", forms::kWarning);
    return;
  }
  forms::doEvents();
  services().desktop->openFolder(dataFolderPath());
}

std::string datedFileStem(std::string_view prefix, DateTime t) {
  return std::string(prefix) + dt::format(t, "yy_mm_dd") + "_" + dt::format(t, "hh_nn_ss");
}

std::string resultFileName(DateTime t) { return datedFileStem(kResultFilePrefix, t) + ".txt"; }

void prcSaveResultFile() {
  // The pump happens only when the folder still has to be created.
  if (!files::exists(dataFolderPath())) forms::doEvents();
  bool written = ensureDataFolder();
  if (written) {
    // One reading of the clock for both parts, so that a write at midnight gets one moment.
    const std::string path = newDataFilePath(datedFileStem(kResultFilePrefix, services().clock->now()), ".txt");
    forms::doEvents();
    written = files::writeText(path, g.gResultText);
  }
  // Both a folder failure and a write failure end up in the branch below with `gStopProcessing` 1.
  if (written) {
    g.gStopProcessing = 0;
    return;
  }
  closeWaitWindow();
  g.gStopProcessing = 1;
}

}  // namespace kz
