// The appearance table's layout: the grid on the left, the command column on the right, the
// ruler's lines and the condition strip over the grid.
#include "core/help_page.h"
#include "tool_windows/frm_dmh.h"

namespace kz::tool_windows {

// Builds the form description once, on the first call, inside a function-local static, and hands
// back that same object on every later call. Each control entry gives the type, the name, the
// array index (-1 for a single control), the container, then left, top, width, height, caption and
// settings.
const forms::FormDesign& frmDmh::design() {
  using T = forms::ControlType;
  using forms::Setting;
  static const forms::FormDesign d = [] {
    std::vector<forms::ControlDesign> c;
    // The grid has 44 columns, one fixed header column and 43 more, and one fixed header row over
    // one data row. It runs from 0 to 12495, so the command column at 12600 starts just to its
    // right.
    c.emplace_back(T::Grid, "msfg1", -1, "", 0, 0, 12495, 9855, "",
                   std::vector<Setting>{{"Rows", 2},
                                        {"Cols", 44},
                                        {"FixedRows", 1},
                                        {"FixedCols", 1},
                                        {"BackColor", 0x80000005},
                                        {"ForeColor", 0x00FF00}});
    // The four buttons share everything but name, top, caption and tip. Their tops step by 480
    // from 120 (120, 600, 1080, 1560), so a 375-high button leaves a gap of 105 before the next.
    const struct {
      const char* name;
      int top;
      const char* caption;
      const char* tip;
    } commands[] = {{"Command1", 120, "メモ(&A)", "「メモ」を起動していない場合は別ウィンドウで起動します"},
                    {"Command4", 600, "クリアー(&B)", "色選択をクリアーします"},
                    {"Command3", 1080, "メモに保存(&C)", "桃色部分(緑色選択)の緑色選択をメモに移します"},
                    {"Command2", 1560, "閉じる(&D)", "「出目表」を閉じます"}};
    for (const auto& b : commands)
      c.emplace_back(T::CommandButton, b.name, -1, "", 12600, b.top, 1935, 375, b.caption,
                     std::vector<Setting>{{"ToolTipText", b.tip}});
    const char* checks[] = {"ルーラー表示(&E)", "縦の色選択(&F)", "横の色選択(&G)", "条件を表示(&H)"};
    // The names come from k + 1 (Check1 to Check4), and the tops step by 360 from 2160: 2160,
    // 2520, 2880, 3240.
    for (int k = 0; k < 4; ++k)
      c.emplace_back(T::CheckBox, "Check" + std::to_string(k + 1), -1, "", 12600, 2160 + 360 * k, 1935, 255, checks[k]);
    // Sits at top 3600, below the last check box, which ends at 3240 + 255 = 3495.
    c.emplace_back(T::CommandButton, "Command5", -1, "", 14280, 3600, 255, 255, "？", helpButtonLook());
    c.emplace_back(T::Frame, "Frame1", -1, "", 12600, 3960, 1935, 1680, "セルの選択色");
    const char* colours[] = {"橙色(&I)", "水色(&J)", "黄色(&K)", "白色(&L)"};
    // Four members of one control array, Option1(0) to Option1(3), placed in Frame1's own
    // coordinates. The last one's top is 240 + 360 × 3 = 1320 and it ends at 1575, inside the
    // frame's 1680.
    for (int k = 0; k < 4; ++k)
      c.emplace_back(T::OptionButton, "Option1", k, "Frame1", 120, 240 + 360 * k, 1695, 255, colours[k]);
    c.emplace_back(T::Frame, "Frame2", -1, "", 12600, 5760, 1935, 3480, "条件の種類");
    // Nine Option2 members with empty captions here. The last one, at top 240 + 360 × 8 = 3120,
    // ends at 3375, inside Frame2's 3480.
    for (int k = 0; k < 9; ++k) c.emplace_back(T::OptionButton, "Option2", k, "Frame2", 120, 240 + 360 * k, 1695, 255, "");
    // The ruler's lines follow the pointer, so they always lie under it: they take no mouse
    // input, and every press, move and release goes to the grid beneath.
    const std::vector<Setting> line{{"BorderStyle", 0}, {"BackColor", 0xFF00FF}, {"MouseTransparent", true}};
    // A 15-high frame with the shared line settings makes the horizontal line. The next one, 15
    // wide, makes the vertical line.
    c.emplace_back(T::Frame, "lineX", -1, "", 530, 360, 11590, 15, "", line);
    c.emplace_back(T::Frame, "lineY", -1, "", 11160, 265, 15, 9495, "", line);
    // A borderless coloured frame that holds Label1. The label has a transparent back and
    // AutoSize, so its text shows on the frame's colour.
    c.emplace_back(T::Frame, "Frame3", -1, "", 14760, 4080, 975, 180, "",
                   std::vector<Setting>{{"BorderStyle", 0}, {"BackColor", 0xC00000}});
    c.emplace_back(T::Label, "Label1", -1, "Frame3", 0, 0, 975, 180, "",
                   std::vector<Setting>{{"BackStyle", 0}, {"ForeColor", 0x00FFFF}, {"AutoSize", true}});
    // The form is 14664 by 9876 with a fixed border and no maximize button.
    return forms::FormDesign{"frmDmh",
                             "Kazusora　出目表",
                             0,
                             0,
                             14664,
                             9876,
                             {{"BorderStyle", 1}, {"MaxButton", false}, {"MinButton", true}, {"StartUpPosition", 2}},
                             std::move(c)};
  }();
  return d;
}

}  // namespace kz::tool_windows
