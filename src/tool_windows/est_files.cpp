// The probability settings window's weight files: the quick file Kkrt.dat in the program folder
// and named ".kzw" files through the file dialog. Reading changes only the rows; the pool
// changes with the next Apply or OK.
#include "core/messages.h"
#include "core/state.h"
#include "platform/files.h"
#include "platform/read_bounds.h"
#include "platform/services.h"
#include "tool_windows/frm_est.h"
#include "tool_windows/weight_file.h"

namespace kz::tool_windows {

using forms::Event;
using namespace est_frame;

namespace {

constexpr std::string_view kMayHoldUnseenSums = "このコマンドは過去にない総数を加えた確率の設定を含んでいる場合があります。";
constexpr std::string_view kIncorrectFile = "ファイルが正しくありません。";

// Joined without adding a separator, so gAppFolder must end with one.
std::string quickFilePath() { return g.gAppFolder + std::string(kQuickWeightFileName); }

// Both close the wait window before the message box.
void warn(std::string_view text) { closeWaitAndTell(text, forms::kWarning); }
void inform(std::string_view text) { closeWaitAndTell(text, forms::kInformation); }

}  // namespace

void frmEst::bindFiles() {
  on(Command3, Event::Click, [this] { runEstCommand(*this, kUsual, [this] { prcQuickSaveWeights(); }); });
  on(Command5, Event::Click, &frmEst::Command5_Click);
  on(Command20, Event::Click, &frmEst::Command20_Click);
  on(Command21, Event::Click, &frmEst::Command21_Click);
}

// Only a Read outcome copies the weights into the rows, through setWeight so any changed row
// enables Apply; Unreadable and OutOfRange warn and leave every row as it was. A failed read
// passes no bytes and is judged on a default-built content.
WeightFileRead frmEst::takeWeightFile(const std::optional<std::string>& bytes, std::string_view readFailure) {
  const WeightFileContent content = bytes ? readWeightFile(*bytes) : WeightFileContent{};
  if (content.outcome == WeightFileRead::Unreadable) warn(readFailure);
  if (content.outcome == WeightFileRead::OutOfRange) warn(kIncorrectFile);
  if (content.outcome != WeightFileRead::Read) return content.outcome;
  for (int i = 0; i < kNumbers; ++i) setWeight(i, content.weights[static_cast<std::size_t>(i)]);
  return content.outcome;
}

// --- the quick file ----------------------------------------------------------------------------------

void frmEst::prcQuickSaveWeights() {
  // Saves the weights shown in the labels, not the spinner positions.
  if (files::writeText(quickFilePath(), weightFileText(weights())))
    inform("「簡単保存」が完了しました。");
  else
    warn("「簡単保存」に失敗しました。");
}

void frmEst::prcQuickOpenWeights() {
  const std::string path = quickFilePath();
  if (!files::exists(path)) return warn("ファイルが見つかりませんでした。");
  // An empty file is refused; a length that cannot be read lets the read go ahead.
  if (const auto length = files::length(path); length && *length == 0) return warn("ファイルサイズが違います。");
  switch (takeWeightFile(files::readFirstLineBytes(path, read_bounds::kWeightLine), "「簡単ファイルを開く」際にエラーしました。")) {
    case WeightFileRead::Read: return inform("「簡単ファイルを開く」作業が完了しました。");
    // Only Unreadable raises the stop flag, which makes Command5 skip clearing the change
    // displays; after OutOfRange they are cleared although no row changed.
    case WeightFileRead::Unreadable: g.gStopProcessing = 1; return;
    case WeightFileRead::OutOfRange: return;
  }
}

void frmEst::Command5_Click() {
  runEstCommand(*this, kUsual, [this] {
    inform(kMayHoldUnseenSums);
    clearSelection();
    // Apply is enabled before the read, whether or not the read changes anything.
    Command4->setEnabled(true);
    prcQuickOpenWeights();
    // After a read that failed the change displays keep what they showed.
    if (g.gStopProcessing == 1 || g.gQuitRequested == 1) {
      g.gStopProcessing = 0;
      return;
    }
    clearChanges();
  });
}

// --- named files ------------------------------------------------------------------------------------

void frmEst::Command20_Click() {
  // kStaysEnabled keeps this window enabled around the file dialog.
  runEstCommand(*this, kStaysEnabled, [this] {
    inform(kMayHoldUnseenSums);
    forms::FileDialog& dialog = *CommonDialog1;
    dialog.setCancelError(true);
    dialog.setFlags(0x1000);
    dialog.setFilter("KZWファイル(*.kzw)|*.kzw");
    // A cancelled dialog returns without a message.
    if (!dialog.showOpen()) return;
    const std::string path = dialog.fileName();
    // Unlike the quick file, an empty file here is dropped silently.
    if (const auto length = files::length(path); length && *length == 0) return;
    if (!hasWeightFileExtension(path)) return warn("ファイルの拡張子が「.kzw」ではありません。");
    // Any outcome but Read returns before the change displays are cleared.
    if (takeWeightFile(files::readFirstLineBytes(path, read_bounds::kWeightLine), "ファイルを開く作業に失敗しました。") != WeightFileRead::Read) return;
    clearChanges();
    inform("ファイルを開く作業が完了しました。");
  });
}

void frmEst::Command21_Click() {
  runEstCommand(*this, kStaysEnabled, [this] {
    forms::FileDialog& dialog = *CommonDialog1;
    dialog.setCancelError(true);
    dialog.setFlags(0x806);
    dialog.setFilter("KZWファイル(*.kzw)|*.kzw;*.kzw");
    if (!dialog.showSave()) return;
    const std::string path = dialog.fileName();
    if (!hasWeightFileExtension(path)) {
      // The beep needs the desktop service; the warning comes either way.
      if (const auto& desktop = services().desktop) desktop->beep();
      return warn("拡張子が「.kzw」ではありません");
    }
    // Success gives no message, unlike the quick save.
    if (!files::writeText(path, weightFileText(weights()))) warn("ファイル保存エラー");
  });
}

}  // namespace kz::tool_windows
