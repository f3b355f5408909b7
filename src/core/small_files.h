// Small services every window uses: the program folder all paths start from, whether a
// window is loaded, the wait after showing one, the memo buttons' opening of the memo window,
// the notice log InfoLog.txt, the data folder and the result file of a multi-prediction run.
// They keep no state of their own.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/datetime.h"

namespace kz {

inline constexpr std::string_view kNoticeLogFileName = "InfoLog.txt";
inline constexpr std::string_view kDataFolderName = "DataFolder";
inline constexpr std::string_view kResultFilePrefix = "結果データ";

// gAppFolder = the program folder (services().programFolder, else the executable's folder),
// ending in exactly one "/".
void prcInitAppFolder();

// True when a window of exactly that name (case-sensitive) is loaded.
bool prcIsFormLoaded(std::string_view formName);

// The wait that follows the showing of a window: pumps until the window is loaded, or has been
// loaded at any moment since its show began (Form::loadedSinceShow: answered and gone already),
// or the program is ending (gQuitRequested 1, or the forms runtime ending); a name no window
// has ends it at once. Showing loads a window before the show returns, so this normally
// returns after one pump. Where pumping can bring no change (no front end) it returns after
// that one pump; under the headless front end it gives up after kHeadlessWaitTurns turns, a
// safety net for a window that never loads.
void prcWaitFormLoaded(std::string_view formName);
inline constexpr long kHeadlessWaitTurns = 100000;

// Pumps while `condition` holds, until the program is ending (gQuitRequested 1, or the forms
// runtime ending): the wait for a window to go or for a state a window sets. A condition on a
// state also asks that the window that would set it is still loaded, so that the wait cannot
// outlive it. Without a front end it does not pump at all (nothing could change); under the
// headless front end it gives up after kHeadlessWaitTurns turns, as prcWaitFormLoaded does.
void prcPumpWhile(const std::function<bool()>& condition);

// Shows a window by name (modeless) and waits until it is loaded (prcWaitFormLoaded); false,
// showing nothing, when no window of that name is known to the program.
bool prcShowFormAndWait(std::string_view formName);

// The memo buttons' action: the memo window frmMemo, when loaded, is set to the normal window
// state (which restores it when minimised); otherwise it is shown and waited for. The caller
// keeps its own guard (gCommandBusy).
void prcOpenMemoWindow();

// The opening of a tool window that tells a failed or stopped load by gStopProcessing 1 (the
// probability settings window, the appearance table): shows it and waits; after such a load
// unloads it again (its close gives gCommandBusy back) and resets the flag. The caller holds
// gCommandBusy and clears it afterwards.
void prcOpenToolWindow(std::string_view formName);

// Writes gLastNoticeText, exactly, as InfoLog.txt (replaced atomically). Failures are silent.
void prcSaveInfoLog();
// Reads InfoLog.txt into gLastNoticeText. A missing or empty file changes nothing. A file
// that cannot be read closes the please-wait window, hides the notices window, shows
// "InfoLogファイルオープンエラー" (unless the program is ending) and sets gStopProcessing to
// 1; gLastNoticeText keeps its value.
void prcLoadInfoLog();

// gAppFolder & "DataFolder".
std::string dataFolderPath();
// Creates the data folder when nothing of that name exists; true when something of that
// name exists afterwards (a plain file of that name counts: writes into it then fail).
bool ensureDataFolder();
// The path for a new file in the data folder: stem & ext, or stem & "_2" & ext, "_3"... for
// the first name no file holds yet, so that files written within one second all survive.
std::string newDataFilePath(std::string_view stem, std::string_view ext);

// Creates the data folder when missing and opens it in the file manager. A folder that
// cannot be created closes the please-wait window and shows "フォルダオープンもしくはフォルダ
// 作成のエラーです" (unless the program is ending). The file manager's answer is not looked at.
void prcOpenDataFolder();

// prefix & "yy_mm_dd" & "_hh_nn_ss" for a moment, the stem of the result files and of the
// CSV exports. Take the moment from one reading of the clock, so that a name made at
// midnight does not join one day's date to the next day's time.
std::string datedFileStem(std::string_view prefix, DateTime t);

// The result file's name for a moment: "結果データyy_mm_dd_hh_nn_ss.txt".
std::string resultFileName(DateTime t);
// Writes gResultText, exactly, as a new result file in the data folder (see newDataFilePath)
// and sets gStopProcessing to 0; on failure closes the please-wait window and sets
// gStopProcessing to 1, without a message (the caller asks whether to retry).
void prcSaveResultFile();

}  // namespace kz
