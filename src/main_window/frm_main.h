// The main window: the program's first and last window. Its Load is the whole start-up, its
// QueryUnload the whole shutdown; it shows the six predicted numbers, the commands of the
// run, the summary of the conditions the count window handed over (each with an on/off
// switch), the favourite word's editor, the random source, the manual shuffle, the quick
// memo pane and a few tools. Its hidden lists are data stores every window shares:
// List1 (the number pool), List2 (sorted scratch list), lst1All/lst2All/lst3All (the sum
// pools) and lstTempAll (the sums sorted).
#pragma once
#include <string>
#include <string_view>

#include "forms/form.h"

namespace kz::main_window {

class frmMain : public forms::Form {
 public:
  frmMain() : Form(design()) {}
  static const forms::FormDesign& design();

  template <class T>
  using Ctl = forms::Ctl<T>;
  using Label = forms::Label;
  using Shape = forms::Shape;
  using CommandButton = forms::CommandButton;
  using CheckBox = forms::CheckBox;

  // --- the six numbers and the run's status -----------------------------------------------------
  Ctl<Shape> Shape14{this, "Shape14"};
  Ctl<Shape> Shape10{this, "Shape10"};
  Ctl<Shape> Shape11{this, "Shape11"};
  Ctl<Shape> Shape12{this, "Shape12"};
  Ctl<Shape> Shape13{this, "Shape13"};
  Ctl<Shape> Shape32{this, "Shape32"};
  Ctl<Shape> Shape33{this, "Shape33"};
  Ctl<Label> Label1{this, "Label1"};
  Ctl<Label> Label2{this, "Label2"};
  Ctl<Label> Label3{this, "Label3"};
  Ctl<Label> Label4{this, "Label4"};
  Ctl<Label> Label5{this, "Label5"};
  Ctl<Label> Label6{this, "Label6"};
  Ctl<Label> Label11{this, "Label11"};
  Ctl<Label> lbl1Sig{this, "lbl1Sig"};
  Ctl<Label> lblCnt{this, "lblCnt"};

  // --- commands ------------------------------------------------------------------------------------
  Ctl<CommandButton> Command1{this, "Command1"};   // 条件設定(&A)
  Ctl<CommandButton> Command2{this, "Command2"};   // 予想(&B)
  Ctl<CommandButton> Command10{this, "Command10"}; // 中止(&C)
  Ctl<CommandButton> Command4{this, "Command4"};   // 戻る(&D)
  Ctl<CommandButton> Command5{this, "Command5"};   // シャッフル(&E)
  Ctl<CommandButton> Command7{this, "Command7"};   // コピー(&J)
  Ctl<CommandButton> Command6{this, "Command6"};   // メモ(&F)
  Ctl<CommandButton> Command8{this, "Command8"};   // フォルダ(&H)
  Ctl<CommandButton> Command9{this, "Command9"};   // ？
  Ctl<CommandButton> Command3{this, "Command3"};   // 終了(&G)
  Ctl<CommandButton> Command12{this, "Command12"}; // >> / <<
  Ctl<CommandButton> Command11{this, "Command11"}; // テキストリセット(&L)

  // --- run settings ------------------------------------------------------------------------------
  Ctl<Shape> Shape30{this, "Shape30"};
  Ctl<CheckBox> Check2{this, "Check2"};
  Ctl<forms::UpDown> UpDown1{this, "UpDown1"};
  Ctl<Label> lblYks{this, "lblYks"};
  Ctl<Label> Label24{this, "Label24"};
  Ctl<Label> Label26{this, "Label26"};
  Ctl<Label> Label27{this, "Label27"};
  Ctl<forms::UpDown> UpDown2{this, "UpDown2"};
  Ctl<Shape> Shape31{this, "Shape31"};
  Ctl<CheckBox> Check3{this, "Check3"};
  Ctl<Shape> Shape29{this, "Shape29"};
  Ctl<Label> Label25{this, "Label25"};
  Ctl<Label> lblShuffle{this, "lblShuffle"};

  // --- condition summary: panels, titles, values, switches ---------------------------------------
  Ctl<Shape> Shape8{this, "Shape8"};
  Ctl<Shape> Shape9{this, "Shape9"};
  Ctl<Shape> Shape15{this, "Shape15"};
  Ctl<Shape> Shape16{this, "Shape16"};
  Ctl<Shape> Shape17{this, "Shape17"};
  Ctl<Shape> Shape18{this, "Shape18"};
  Ctl<Shape> Shape19{this, "Shape19"};
  Ctl<Shape> Shape20{this, "Shape20"};
  Ctl<Shape> Shape21{this, "Shape21"};
  Ctl<Shape> Shape22{this, "Shape22"};
  Ctl<Shape> Shape23{this, "Shape23"};
  Ctl<Shape> Shape24{this, "Shape24"};
  Ctl<Shape> Shape25{this, "Shape25"};
  Ctl<Shape> Shape26{this, "Shape26"};
  Ctl<Shape> Shape27{this, "Shape27"};
  Ctl<Shape> Shape28{this, "Shape28"};
  Ctl<Label> Label7{this, "Label7"};
  Ctl<Label> Label8{this, "Label8"};
  Ctl<Label> Label9{this, "Label9"};
  Ctl<Label> Label10{this, "Label10"};
  Ctl<Label> Label12{this, "Label12"};
  Ctl<Label> Label13{this, "Label13"};
  Ctl<Label> Label14{this, "Label14"};
  Ctl<Label> Label15{this, "Label15"};
  Ctl<Label> Label16{this, "Label16"};
  Ctl<Label> Label17{this, "Label17"};
  Ctl<Label> Label18{this, "Label18"};
  Ctl<Label> Label19{this, "Label19"};
  Ctl<Label> Label20{this, "Label20"};
  Ctl<Label> Label21{this, "Label21"};
  Ctl<Label> Label22{this, "Label22"};
  Ctl<Label> Label23{this, "Label23"};
  Ctl<Label> lblDatasu{this, "lblDatasu"};
  Ctl<Label> lblYoubi{this, "lblYoubi"};
  Ctl<Label> lblSosu{this, "lblSosu"};
  Ctl<Label> lblKigu{this, "lblKigu"};
  Ctl<Label> lblKobetu{this, "lblKobetu"};
  Ctl<Label> lblKankakugoukei{this, "lblKankakugoukei"};
  Ctl<Label> lblAveUd{this, "lblAveUd"};
  Ctl<Label> lblDensyou{this, "lblDensyou"};
  Ctl<Label> lblSame{this, "lblSame"};
  Ctl<Label> lblRinsetu{this, "lblRinsetu"};
  Ctl<Label> lblJgi{this, "lblJgi"};
  Ctl<Label> lblFav{this, "lblFav"};
  Ctl<Label> lblSeven{this, "lblSeven"};
  Ctl<Label> lblSaisyo{this, "lblSaisyo"};
  Ctl<Label> lblSaidai{this, "lblSaidai"};
  Ctl<Label> lblRansu{this, "lblRansu"};
  Ctl<CheckBox> Check1{this, "Check1"};
  Ctl<CheckBox> chkKigu{this, "chkKigu"};
  Ctl<CheckBox> chkSkobetu{this, "chkSkobetu"};
  Ctl<CheckBox> chkKankaku{this, "chkKankaku"};
  Ctl<CheckBox> chkAve{this, "chkAve"};
  Ctl<CheckBox> chkDensyo{this, "chkDensyo"};
  Ctl<CheckBox> chkKakodeme{this, "chkKakodeme"};
  Ctl<CheckBox> chkRinsetu{this, "chkRinsetu"};
  Ctl<CheckBox> chkJogai{this, "chkJogai"};
  Ctl<CheckBox> chkRandKotoba{this, "chkRandKotoba"};
  Ctl<CheckBox> chkKmr{this, "chkKmr"};
  Ctl<CheckBox> chkKankakuSyo{this, "chkKankakuSyo"};
  Ctl<CheckBox> chkKankakuDai{this, "chkKankakuDai"};
  forms::CtlArray<forms::OptionButton> optRansu{this, "optRansu"};

  // --- the favourite word's editor ---------------------------------------------------------------
  Ctl<forms::Frame> Frame1{this, "Frame1"};
  Ctl<forms::TextBox> Text2{this, "Text2"};
  Ctl<CommandButton> cmdChange{this, "cmdChange"};

  // --- quick memo pane (outside the narrow window) ------------------------------------------------
  Ctl<forms::TextBox> Text1{this, "Text1"};

  // --- hidden data-store lists -------------------------------------------------------------------
  Ctl<forms::ListBox> List1{this, "List1"};          // NumberPool
  Ctl<forms::ListBox> List2{this, "List2"};          // SortScratchList (sorted)
  Ctl<forms::ListBox> lst1All{this, "lst1All"};      // SumPool: all sums
  Ctl<forms::ListBox> lst2All{this, "lst2All"};      // SumPool: odd sums
  Ctl<forms::ListBox> lst3All{this, "lst3All"};      // SumPool: even sums
  Ctl<forms::ListBox> lstTempAll{this, "lstTempAll"};  // the range's sums, sorted

  // --- procedures other parts of the window and other windows call --------------------------------
  // Closes the favourite word's editor: Frame1 disabled and hidden, Text2 emptied.
  void prcCloseWordEditor();
  // Control states around a prediction run (Command2's enabled state is the command's own).
  void prcSetRunningControls();
  void prcSetIdleControls();
  // Control states around a manual shuffle.
  void prcSetShuffleRunningControls();
  void prcSetShuffleIdleControls();
  // Ends the program after a fatal failure: gProgramEnding = 1, then the main window unloads,
  // whose shutdown runs without its question.
  void prcEndProgram();
  // Makes the main window visible (the notices window does so when it closes).
  void showMainWindow();
  // The six number labels, Label1 to Label6, and their rims, Shape10..13, Shape32, Shape33.
  Label& numberLabel(int i);  // i = 0..5
  Shape& numberRim(int i);

  // Narrow and wide widths of the window (without and with the quick memo pane), in twips.
  static constexpr int kNarrowWidth = 7050;
  static constexpr int kWideWidth = 9675;

 protected:
  void bind() override;

 private:
  // start-up and shutdown
  void Form_Load();
  bool runStartup();  // false when the start-up ended the program
  bool startupEnds(); // the program ended (or is ending) while the start-up ran
  bool showNoticeIfNew();
  void setIdleState();
  // The commands that need handed-over conditions: disabled, the copy command hidden.
  void disableConditionCommands();
  void Form_QueryUnload(forms::EventArgs& e);
  void Form_Unload();
  void Form_Resize();
  void Command3_Click();
  void unloadOtherWindows();

  // summary switches
  void summarySwitch_Click(std::string_view name);
  void showFixedNumbersOfSwitch(bool ticked);
  void Check1_Click();
  void Check2_Click();
  void updateBackCommand();

  // back to the count window
  void Command4_Click();

  // word, random source, shuffle
  void lblFav_Click();
  void cmdChange_Click();
  void Text2_KeyPress(forms::EventArgs& e);
  void optRansu_Click(int index);
  void Command5_MouseMove();
  void Command5_MouseDown();
  void Command5_Click();
  void runManualShuffle(bool fromMouse);

  // commands and tools
  void Command1_Click();
  void Check3_Click();
  void applyTopmost();
  void Command11_Click();
  void Command12_Click();
  void Command6_Click();
  void Command7_Click();
  void Command8_Click();
  void Command9_Click();
  void UpDown1_Change();
  void UpDown2_Change();

  // predict and stop
  void Command2_MouseDown();
  void Command2_Click();
  void runPredictCommand();
  void Command10_Click();

  // A refused second start must leave the running instance's files alone; so must a start-up
  // that fails before it has the settings, whose values would be no one's.
  bool mLeaveFilesAlone = false;
  bool mSettingsRead = false;
  bool mHoldsInstanceLock = false;
  // The start-up left the main window hidden behind the notices window.
  bool mHideOnFirstShow = false;
};

// The main window's one instance.
frmMain& mainForm();

// The twelve condition switches of the summary, by name.
extern const char* const kSummarySwitches[12];

// Registers the four forms of this folder and installs the shared module's hooks into the
// main window (close the please-wait window, unload the main window, end the program).
void registerForms();
void installModuleHooks();

}  // namespace kz::main_window
