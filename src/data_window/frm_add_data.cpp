// The manual update window's layout and bindings. Client area 6492 x 1344 twips inside a
// fixed single border and a caption bar: the six numbers in a row, the commands below.
#include "data_window/frm_add_data.h"

#include <string>
#include <vector>

namespace kz::data_window {
namespace {

using forms::ControlDesign;
using T = forms::ControlType;

// Each number column sits 1080 twips to the right of the last: label i starts at 240 + i × 1080,
// so the sixth label starts at 5640 and its spin ends at 6240, inside the 6492-wide client area.
constexpr int kNumberPitch = 1080;
constexpr int kNumberLeft = 240;
constexpr int kNumberTop = 150;
constexpr int kNumberWidth = 360;
constexpr int kCommandTop = 600;
constexpr int kCommandHeight = 495;

// All commands share the top 600 and the height 495; only the place, width, caption and tooltip
// differ.
struct CommandPlace {
  const char* name;
  int left, width;
  const char* caption;
  const char* tip;
};
// Left edges climb 600, 1680, 3480, 4800 with gaps of 60 between buttons, and the last ends at
// 6240, in line with the last spin.
constexpr CommandPlace kCommands[] = {
    {"Command5", 600, 1020, "メモ(&D)", "「メモ」を起動していない場合は別ウィンドウで起動します"},
    {"Command1", 1680, 1740, "追加更新する(&C)", "上記の６つの数字を最新の抽選結果としてデータに加えます"},
    {"Command3", 3480, 1260, "書き変え(&B)", "上記の６つの数字を現在一番最近の抽選結果のデータとして書き変えます"},
    {"Command2", 4800, 1440, "閉じる(&A)", "「手動更新」を閉じます"},
};

// Each label is added just before its spin. The label shows "01" to "06" and the spin starts at
// the matching value 1 to 6, so the label and its spin agree before any change.
std::vector<ControlDesign> buildControls() {
  std::vector<ControlDesign> c;
  for (int i = 0; i < 6; ++i) {
    const int left = kNumberLeft + i * kNumberPitch;
    const std::string designed = "0" + std::to_string(i + 1);
    c.push_back({T::Label, "lblS", i, "", left, kNumberTop, kNumberWidth, 255, designed,
                 {{"BackColor", 0xFFFFFF}, {"BorderStyle", 1}, {"Alignment", 2}}});
    // The spin starts 30 twips above its label and is 315 tall, so it overhangs the 255-tall label
    // by 30 at both ends.
    c.push_back({T::UpDown, "updS", i, "", left + kNumberWidth, kNumberTop - 30, 240, 315, "",
                 {{"Min", 1}, {"Max", 43}, {"Increment", 1}, {"Value", i + 1}}});
  }
  c.push_back({T::CommandButton, "Command4", -1, "", 240, kCommandTop, 255, 255, "？",
               {{"Style", 1}, {"BackColor", 0xFFFFFF}, {"FontBold", true}}});
  for (const CommandPlace& p : kCommands)
    c.push_back({T::CommandButton, p.name, -1, "", p.left, kCommandTop, p.width, kCommandHeight, p.caption,
                 {{"ToolTipText", p.tip}}});
  return c;
}

}  // namespace

// Built once on the first call. The outer size is the client area plus 90 wide and 480 high for
// the border and caption bar: 6582 − 6492 and 1824 − 1344.
const forms::FormDesign& frmAddData::design() {
  static const forms::FormDesign d{"frmAddData",
                                   "Kazusora　手動更新",
                                   0,
                                   0,
                                   6582,
                                   1824,
                                   {{"BorderStyle", 1}, {"MinButton", false}, {"MaxButton", false},
                                    {"StartUpPosition", 2}},
                                   buildControls()};
  return d;
}

// Every spin of the array reports to the same handler with its index; "閉じる(&A)" simply unloads the
// window.
void frmAddData::bind() {
  using forms::Event;
  on(Event::Load, &frmAddData::Form_Load);
  on(Event::QueryUnload, &frmAddData::Form_QueryUnload);
  on(updS, Event::Change, &frmAddData::updS_Change);
  on(Command1, Event::Click, &frmAddData::Command1_Click);
  on(Command3, Event::Click, &frmAddData::Command3_Click);
  on(Command4, Event::Click, &frmAddData::Command4_Click);
  on(Command5, Event::Click, &frmAddData::Command5_Click);
  on(Command2, Event::Click, [this] { unload(); });
}

}  // namespace kz::data_window
