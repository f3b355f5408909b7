// The memo window: a free text and 43 number buttons that the user marks, kept between runs in
// MemoData.dat and Memo2Data.dat when its save box is ticked. The marks are also a small store
// other windows share: the appearance table writes them, the count window's memo import reads
// them, both by the buttons' colour (kMemoMarked). It also starts the calculator, opens the data
// folder and can stay above other windows.
#pragma once
#include <string>

#include "forms/form.h"
#include "tool_windows/memo_files.h"

namespace kz::tool_windows {

inline constexpr forms::Color kMemoMarked = 0xC0FFC0;
inline constexpr forms::Color kMemoUnmarked = 0xFFFFFF;
inline constexpr forms::Color kMemoResetLit = 0xC0C0FF;

class frmMemo : public forms::Form {
 public:
  frmMemo() : Form(design()) {}
  static const forms::FormDesign& design();

  template <class T>
  using Ctl = forms::Ctl<T>;
  using CommandButton = forms::CommandButton;

  Ctl<forms::TextBox> Text1{this, "Text1"};
  Ctl<forms::Label> Label1{this, "Label1"};
  forms::CtlArray<CommandButton> cmdD{this, "cmdD"};  // cmdD(i): number i + 1
  Ctl<CommandButton> Command3{this, "Command3"};      // リセット(&G): its colour tells whether any mark exists
  Ctl<forms::CheckBox> Check1{this, "Check1"};        // save on close: gMemoSaveOnClose
  Ctl<forms::CheckBox> Check2{this, "Check2"};        // on top: gMemoAlwaysOnTop
  Ctl<CommandButton> Command6{this, "Command6"};      // 電卓を起動(&D)
  Ctl<CommandButton> Command7{this, "Command7"};      // フォルダ(&C)
  Ctl<CommandButton> Command2{this, "Command2"};      // テキストをリセット(&B)
  Ctl<CommandButton> Command1{this, "Command1"};      // 閉じる(&A)
  Ctl<CommandButton> Command5{this, "Command5"};      // ？
  Ctl<CommandButton> Command4{this, "Command4"};      // ショートカットキー選択用(&H): no action

  // The marks as the buttons' colours hold them.
  MemoMarks marks();
  // Recolours the reset button by whether any number is marked.
  void prcUpdateResetButton();

  void prcMdataOpen();
  void prc2MdataOpen();

 protected:
  void bind() override;

 private:
  void Form_Load();
  void Form_Resize();
  void Form_QueryUnload(forms::EventArgs& e);
  void cmdD_Click(int index);
  void Command3_Click();
  void Command1_Click();
  void Check2_Click();
  void Command6_Click();
  void Command7_Click();

  void applyOnTop();
  void prcMdataSave();
  void prc2MdataSave();

  // A file the load has not read (not yet, or it could not) is written at the close only when
  // its part was changed since the load began: an unread file is never replaced by what the
  // window did not get from it.
  bool mTextUnread = false;
  bool mMarksUnread = false;
  std::string mTextAtLoad;
  std::string mMarksAtLoad;
};

frmMemo& memoForm();

}  // namespace kz::tool_windows
