// The statistics window's layout, in twips: the 43 weights in three columns on the left, the
// editing frames in the middle, the boost frame and the commands on the right.
#include <string>
#include <vector>

#include "details_window/frm_tk.h"
#include "platform/numbers.h"

namespace kz::details_window {

namespace {

using forms::ControlDesign;
using forms::Setting;
using T = forms::ControlType;

// The value is the same as kUnselected in frm_tk_tools.cpp. Because the weight boxes start with
// this back colour, every weight starts unselected when the window opens.
constexpr int kWhite = 0xFFFFFF;

void weightLabels(std::vector<ControlDesign>& out) {
  for (int k = 0; k < kNumbers; ++k) {
    // Fifteen weights go in each column. For example, k = 17 gives column 1 and a top of 120 + 240
    // × 2 = 600.
    const int column = k / 15, top = 120 + 240 * (k % 15);
    // The number caption stands at 240 + 1200 × column and is 375 wide. Its caption is the
    // formatted k + 1 followed by a colon.
    out.emplace_back(T::Label, "lblA", k, "", 240 + 1200 * column, top, 255 + 120, 255, num::format00(k + 1) + "：");
    // Each weight box stands 360 twips right of its number caption. The first column's boxes are
    // 200 high, and the others 195.
    out.emplace_back(T::Label, "lblB", k, "", 600 + 1200 * column, top, 615, k < 15 ? 200 : 195, "",
                     std::vector<Setting>{{"BackColor", kWhite}, {"Alignment", 1}});
  }
}

// A frame of the editing tools: its value box and its button.
void editFrame(std::vector<ControlDesign>& out, const char* frame, int top, const char* caption, const char* box,
               const char* button, const char* buttonCaption, const char* toolTip) {
  // The frame is placed inside Frame2 at the given top. The box and button positions that follow
  // are relative to this frame, and the box starts with the text "1".
  out.emplace_back(T::Frame, frame, -1, "Frame2", 120, top, 2055, 735, caption);
  out.emplace_back(T::TextBox, box, -1, frame, 120, 285, 615, 270, "", std::vector<Setting>{{"Text", "1"}});
  out.emplace_back(T::CommandButton, button, -1, frame, 840, 240, 1095, 375, buttonCaption,
                   std::vector<Setting>{{"ToolTipText", toolTip}});
}

}  // namespace

// Built once in a static, like the details window's design, and returned by reference on every
// call.
const forms::FormDesign& frmTk::design() {
  static const forms::FormDesign d = [] {
    std::vector<ControlDesign> c;
    weightLabels(c);
    c.emplace_back(T::Frame, "Frame1", -1, "", 6120, 120, 2535, 1335, "確率変更");
    c.emplace_back(T::CommandButton, "Command3", -1, "Frame1", 120, 240, 2295, 375, "この統計で確率アップ(&E)",
                   std::vector<Setting>{{"ToolTipText", "この統計で強弱を強調してループ回数分の確率アップを行います"}});
    c.emplace_back(T::Label, "Label2", -1, "Frame1", 720, 750, 975, 255, "ループ回数：");
    // The "3" is replaced on load, when prcFillStatistics writes gTkLoopCount into this label.
    c.emplace_back(T::Label, "Label1", -1, "Frame1", 1800, 750, 360, 195, "3", std::vector<Setting>{{"BackColor", kWhite}});
    // The range 1 to 3 matches prcFillStatistics, which resets a gTkLoopCount of 0 or above 3 to
    // 3. The design Value of 1 is overwritten on every fill.
    c.emplace_back(T::UpDown, "UpDown1", -1, "Frame1", 2160, 720, 255, 255, "",
                   std::vector<Setting>{{"Min", 1}, {"Max", 3}, {"Increment", 1}, {"Value", 1}});
    // Shape1 marks the full length of the progress bar. Shape2 starts in the same place at width
    // 0, and boost widens it by Shape1's width divided by the loop count each loop. With 3 loops
    // that is 765 per loop, and the bar is set to the full 2295 when the boost ends.
    c.emplace_back(T::Shape, "Shape1", -1, "Frame1", 120, 1080, 2295, 135, "",
                   std::vector<Setting>{{"FillStyle", 0}, {"FillColor", static_cast<int>(0x80000005)}});
    c.emplace_back(T::Shape, "Shape2", -1, "Frame1", 120, 1080, 0, 135, "",
                   std::vector<Setting>{{"FillStyle", 0}, {"FillColor", 0x0000FF}, {"BorderColor", 0x0000FF}});

    // Frame2 holds the three editing frames at tops 240, 1080 and 1920. Each is 735 high, so the
    // last ends at 2655, inside Frame2's 2775.
    c.emplace_back(T::Frame, "Frame2", -1, "", 3720, 120, 2295, 2775, "色選択した数値の変更");
    editFrame(c, "Frame3", 240, "プラス", "Text1", "Command4", "変更(&A)", "色選択したラベルの数値に指定した値をプラスします");
    editFrame(c, "Frame4", 1080, "マイナス", "Text2", "Command5", "変更(&B)",
              "色選択したラベルの数値から指定した値をマイナスします");
    editFrame(c, "Frame5", 1920, "変更", "Text3", "Command9", "変更(&C)", "色選択したラベルの値を指定した値に変更します");

    c.emplace_back(T::Frame, "Frame6", -1, "", 3720, 3000, 2295, 855, "数値以上を色選択");
    c.emplace_back(T::Label, "Label3", -1, "Frame6", 240, 270, 480, 195, "1", std::vector<Setting>{{"BackColor", kWhite}});
    // The range 1 to 500 matches both Label4's text and prcFillStatistics, which resets a
    // gTkThreshold below 1 or above 500 to 1.
    c.emplace_back(T::UpDown, "UpDown2", -1, "Frame6", 720, 240, 255, 255, "",
                   std::vector<Setting>{{"Min", 1}, {"Max", 500}, {"Increment", 1}, {"Value", 1}});
    c.emplace_back(T::Label, "Label4", -1, "Frame6", 240, 600, 735, 195, "1～500");
    c.emplace_back(T::CommandButton, "Command12", -1, "Frame6", 1080, 240, 1095, 375, "選択(&D)");

    c.emplace_back(T::CommandButton, "Command2", -1, "", 6120, 1560, 855, 375, "メモ(&F)",
                   std::vector<Setting>{{"ToolTipText", "「メモ」を起動していない場合は別ウィンドウで起動します"}});
    c.emplace_back(T::CommandButton, "Command6", -1, "", 7080, 1560, 1575, 375, "すべて色選択(&G)",
                   std::vector<Setting>{{"ToolTipText", "すべてのラベルを色選択します"}});
    c.emplace_back(T::CommandButton, "Command7", -1, "", 6120, 2040, 2535, 375, "すべて色選択解除(&H)",
                   std::vector<Setting>{{"ToolTipText", "すべての色選択を解除します"}});
    c.emplace_back(T::CommandButton, "Command8", -1, "", 6120, 2520, 2535, 375, "表示をデフォルトに戻す(&I)",
                   std::vector<Setting>{{"ToolTipText", "表示されているラベルの数値をデフォルトに戻します"}});
    // The undo button's enabled state is not set here. prcFillStatistics enables it only while
    // gBoostApplied is 1.
    c.emplace_back(T::CommandButton, "Command10", -1, "", 6120, 3000, 2535, 375, "確率アップの取り消し(&J)",
                   std::vector<Setting>{
                       {"ToolTipText", "「この統計で確率アップ」を行った場合、内部的な値を元に戻す事が出来ます"}});
    c.emplace_back(T::CommandButton, "Command1", -1, "", 6120, 3480, 2175, 375, "閉じる(&K)",
                   std::vector<Setting>{{"ToolTipText", "「統計」を閉じます"}});
    // The help button's tooltip is set on each fill, by helpButtonToolTip.
    c.emplace_back(T::CommandButton, "Command11", -1, "", 8400, 3600, 255, 255, "？",
                   std::vector<Setting>{{"Style", 1},
                                        {"BackColor", kWhite},
                                        {"FontName", "ＭＳ Ｐゴシック"},
                                        {"FontBold", true}});
    return forms::FormDesign{"frmTk",
                             "Kazusora  統計",
                             0,
                             0,
                             8892,
                             4104,
                             {{"BorderStyle", 1}, {"MaxButton", false}, {"StartUpPosition", 2}},
                             std::move(c)};
  }();
  return d;
}

}  // namespace kz::details_window
