// The probability settings window: a weight from 1 to 3000 per number, shown in 43 rows, from
// which Apply and OK rebuild the number pool (frmMain.List1: "01" weight(1) times, "02"
// weight(2) times, ...). It opens from the count window's "確率(&U)" with the starting weights of
// the listed draws and disables the count window while it is up.
//
// A row is the number's caption lblC(i), its weight lblD(i) (orange when selected), the spinner
// Upd(i) and the change display lblE(i). The weight is the label's number; the spinner holds it
// too, or its nearer end when the weight lies outside 1 to 3000 (a file's 0, a starting weight
// above 3000), so the commands read and step the label, and Apply waits after any change of it,
// whether the spinner moved or not. The values behind the window are weights.h and
// weight_file.h; the rows and the commands on the weights are est_weights.cpp, the weight files
// est_files.cpp, the selection and emphasis est_selection.cpp.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "forms/form.h"
#include "tool_windows/weight_file.h"
#include "tool_windows/weights.h"

namespace kz::tool_windows {

inline constexpr forms::Color kRowSelected = 0x80C0FF;   // orange
inline constexpr forms::Color kRowUnselected = 0xFFFFFF;

class frmEst : public forms::Form {
 public:
  frmEst() : Form(design()) {}
  static const forms::FormDesign& design();

  template <class T>
  using Ctl = forms::Ctl<T>;
  template <class T>
  using CtlArray = forms::CtlArray<T>;
  using Label = forms::Label;
  using CommandButton = forms::CommandButton;
  using UpDown = forms::UpDown;

  // --- the weight rows ---------------------------------------------------------------------------
  CtlArray<Label> lblC{this, "lblC"};  // "01：" ...
  CtlArray<Label> lblD{this, "lblD"};  // the weight; orange when selected
  CtlArray<UpDown> Upd{this, "Upd"};
  CtlArray<Label> lblE{this, "lblE"};  // the change since the weights were last set outright

  // --- the command column, top to bottom ------------------------------------------------------
  Ctl<CommandButton> Command20{this, "Command20"};  // ファイルを開く(&A)
  Ctl<CommandButton> Command21{this, "Command21"};  // 名前を付けて保存(&B)
  Ctl<CommandButton> Command5{this, "Command5"};    // 簡単ファイルを開く(&C)
  Ctl<CommandButton> Command3{this, "Command3"};    // 簡単保存(&D)
  Ctl<CommandButton> Command6{this, "Command6"};    // デフォルトの値を表示(&E)
  Ctl<CommandButton> Command7{this, "Command7"};    // 現在の設定状況(&F)
  Ctl<CommandButton> Command12{this, "Command12"};  // すべてを１にする(&G)
  Ctl<CommandButton> Command18{this, "Command18"};  // すべてに10プラス(&H)
  Ctl<CommandButton> Command8{this, "Command8"};    // メモ(&I)
  Ctl<CommandButton> Command9{this, "Command9"};    // すべて色選択(&J)
  Ctl<CommandButton> Command11{this, "Command11"};  // すべて色解除(&K)
  Ctl<CommandButton> Command4{this, "Command4"};    // 適用(&L): enabled while weights wait to be applied
  Ctl<CommandButton> Command1{this, "Command1"};    // ＯＫ(&M)
  Ctl<CommandButton> Command2{this, "Command2"};    // 閉じる(&N)
  Ctl<CommandButton> Command22{this, "Command22"};  // ？
  Ctl<forms::FileDialog> CommonDialog1{this, "CommonDialog1"};

  // --- Frame1: the selected weights together; Frame5: the weather page -------------------------
  Ctl<CommandButton> Command15{this, "Command15"};  // ↑(&O)
  Ctl<CommandButton> Command16{this, "Command16"};  // ↓(&P)
  Ctl<forms::TextBox> Text1{this, "Text1"};         // the bulk value
  Ctl<CommandButton> Command13{this, "Command13"};  // 一括変更(&Q)
  Ctl<CommandButton> Command19{this, "Command19"};  // 天気予報(&R)

  // --- Frame2 to Frame4: selection by threshold, top count, emphasis ---------------------------
  Ctl<Label> Label1{this, "Label1"};  // gEstThreshold
  Ctl<UpDown> UpDown1{this, "UpDown1"};
  Ctl<CommandButton> Command10{this, "Command10"};  // 選択(&S)
  Ctl<Label> Label2{this, "Label2"};  // gEstTopCount
  Ctl<UpDown> UpDown2{this, "UpDown2"};
  Ctl<CommandButton> Command14{this, "Command14"};  // 選択(&T)
  Ctl<Label> Label3{this, "Label3"};  // gEstEmphasisRank
  Ctl<UpDown> UpDown3{this, "UpDown3"};
  Ctl<CommandButton> Command17{this, "Command17"};  // 強調(&U)

  // --- the rows, for the commands and the files ---------------------------------------------------
  int weight(int i);
  Weights weights();
  bool selected(int i);
  void setSelected(int i, bool on);
  // Sets a row's weight outright: the label first, then the spinner, whose change handler
  // then finds no difference. Any change of the weight enables Apply.
  void setWeight(int i, int w);
  void clearChanges();
  void clearSelection();

  // The coin of the ties and the emphasis steps: Int(Rnd x 2 + 1) after the stirring. Tests
  // put their own.
  CoinFlip coin;

 protected:
  void bind() override;

 private:
  // est_weights.cpp
  void bindWeights();
  void Form_Load();
  void Form_Resize();
  void Form_QueryUnload();
  void prcSetWeightsFromCounts();
  void prcBuildNumberPoolFromWeights();
  void prcRaiseSelectedWeights();
  // Changes a row's weight by a relative amount, from the weight shown: the spinner arrows,
  // "↑(&O)", "↓(&P)", "すべてに10プラス(&H)" and the emphasis loop.
  void stepWeight(int i, int by);
  void prcShowDefaultWeights();
  void Upd_Change(int index);
  void Text1_Change();
  void Command12_Click();
  void Command13_Click();
  void Command18_Click();
  void Command15_Click();
  void Command16_Click();
  void Command7_Click();
  void Command4_Click();
  void Command1_Click();

  // est_files.cpp
  void bindFiles();
  void prcQuickSaveWeights();
  void prcQuickOpenWeights();
  void Command5_Click();
  void Command20_Click();
  void Command21_Click();
  // Puts a file's weights into the rows, all or none; a bad file (or none read) shows its
  // message: `readFailure`, or the one of a weight out of range.
  WeightFileRead takeWeightFile(const std::optional<std::string>& bytes, std::string_view readFailure);

  // est_selection.cpp
  void bindSelection();
  void prcSelectTopWeights();
  void prcEmphasiseTopWeights();
  void Command10_Click();

  std::uint8_t mWeightsReady = 0;
  std::uint8_t mFirstLoad = 0;
};

frmEst& estForm();

// The common frame of the window's commands: gDrillDownBusy cleared first (unless kept), the
// gCommandBusy guard, and the window disabled while the command runs (unless it stays usable).
namespace est_frame {
inline constexpr int kUsual = 0, kKeepsDrillDown = 1, kStaysEnabled = 2;
}
void runEstCommand(frmEst& w, int frame, const std::function<void()>& command);

}  // namespace kz::tool_windows
