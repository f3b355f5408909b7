// The memo window's layout: the text on the right, the number buttons in nine rows of five on
// the left with the reset button after 43, the boxes and commands along the bottom.
#include "core/help_page.h"
#include "tool_windows/frm_memo.h"

#include "platform/numbers.h"

namespace kz::tool_windows {

// Builds the memo form's description once, on the first call, and returns that same object
// afterwards.
const forms::FormDesign& frmMemo::design() {
  using T = forms::ControlType;
  static const forms::FormDesign d = [] {
    std::vector<forms::ControlDesign> c;
    // The text box's MaxLength is kMemoTextUnits. The memo reader's bound is checked at compile
    // time to hold at least twice that many bytes.
    c.emplace_back(T::TextBox, "Text1", -1, "", 2640, 120, 8055, 3495, "",
                   std::vector<forms::Setting>{{"MultiLine", true}, {"ScrollBars", 3}, {"MaxLength", kMemoTextUnits}});
    // Beside the on-top box: the save box's caption needs the room up to the calculator.
    c.emplace_back(T::Label, "Label1", -1, "", 3000, 4110, 1500, 255, "65535文字まで");
    // Sits at the top left, above the number buttons.
    c.emplace_back(T::CommandButton, "Command4", -1, "", 120, 120, 2415, 255, "ショートカットキー選択用(&H)");
    // Button n goes to column (n − 1) % 5 and row (n − 1) / 5. For n = 43 that is column 2, row 8:
    // left 1080, top 3360. The array index n − 1 is what cmdD(i) uses for number i + 1.
    for (int n = 1; n <= 43; ++n) {
      const int column = (n - 1) % 5, row = (n - 1) / 5;
      // Every number button starts white, the value of kMemoUnmarked, so a fresh window shows no
      // marks until a file's marks are read in.
      c.emplace_back(T::CommandButton, "cmdD", n - 1, "", 120 + 480 * column, 480 + 360 * row, 495, 255,
                     num::format00(n), std::vector<forms::Setting>{{"Style", 1}, {"BackColor", 0xFFFFFF}});
    }
    // At left 1560, top 3360, the reset button fills the slot after number 43: column 3 of row 8.
    // It starts white, and Command3_Click does nothing while it stays white.
    c.emplace_back(T::CommandButton, "Command3", -1, "", 1560, 3360, 975, 255, "リセット(&G)",
                   std::vector<forms::Setting>{{"Style", 1}, {"BackColor", 0xFFFFFF}, {"ToolTipText", "数値をリセットします"}});
    c.emplace_back(T::CheckBox, "Check1", -1, "", 120, 3720, 4455, 255, "「メモ」を閉じる時にデータを保存する(&E)",
                   std::vector<forms::Setting>{
                       {"ToolTipText", "「メモ」を閉じる際に数値およびテキストデータを保存する場合はチェックを入れます"}});
    c.emplace_back(T::CheckBox, "Check2", -1, "", 120, 4080, 2535, 255, "常に手前に表示する(&F)",
                   std::vector<forms::Setting>{{"ToolTipText", "「メモ」を常に手間に表示する場合はチェックを入れます"}});
    c.emplace_back(T::CommandButton, "Command6", -1, "", 5040, 3720, 1335, 615, "電卓を起動(&D)",
                   std::vector<forms::Setting>{{"ToolTipText", "Windows標準の電卓を起動します"}});
    c.emplace_back(T::CommandButton, "Command7", -1, "", 6480, 3720, 1215, 615, "フォルダ(&C)",
                   std::vector<forms::Setting>{{"ToolTipText", "データ出力先のフォルダを起動します"}});
    c.emplace_back(T::CommandButton, "Command2", -1, "", 7800, 3720, 1815, 615, "テキストをリセット(&B)",
                   std::vector<forms::Setting>{{"ToolTipText", "表示しているテキストをリセットします"}});
    c.emplace_back(T::CommandButton, "Command1", -1, "", 9720, 3720, 975, 615, "閉じる(&A)",
                   std::vector<forms::Setting>{{"ToolTipText", "「メモ」を閉じます"}});
    c.emplace_back(T::CommandButton, "Command5", -1, "", 4680, 4080, 255, 255, "？", helpButtonLook());
    // The form is 10908 by 4536 with a fixed border and no maximize button.
    return forms::FormDesign{"frmMemo",
                             "Kazusora  メモ",
                             0,
                             0,
                             10908,
                             4536,
                             {{"BorderStyle", 1}, {"MaxButton", false}, {"MinButton", true}, {"StartUpPosition", 2}},
                             std::move(c)};
  }();
  return d;
}

}  // namespace kz::tool_windows
