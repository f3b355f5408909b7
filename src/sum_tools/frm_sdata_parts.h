// What the sum distribution window's design and its handlers share: the head rows as one table
// (each label with the sum window's label it repeats, or its fixed caption), and the spin
// buttons with their value labels, ranges, stored variables and load rules.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "core/state.h"
#include "forms/form.h"
#include "forms/types.h"

namespace kz::sum_tools {

struct HeadCell {
  std::string_view label;
  std::string_view source;   // the sum window's label whose caption it shows; "" for a fixed caption
  std::string_view caption;  // the design caption
};
struct HeadRow {
  int top;
  forms::Color colour;  // of the shapes under the labels
  std::array<HeadCell, 11> cells;
};
// Columns 回数, 日付, 曜日, 出目, 総数, 奇数偶数, 干支, 六曜, 月齢, 平均上下, 新規.
inline constexpr std::array<HeadRow, 4> kHeadRows = {{
    {120, 0xFFC0C0,
     {{{"Label8", "", "回数"}, {"Label9", "", "日付"}, {"Label10", "", "曜日"}, {"Label11", "", "過去の出目データ"},
       {"Label12", "", "総数"}, {"Label13", "", "奇数偶数の割合"}, {"Label14", "", "干支"}, {"Label31", "", "六曜"},
       {"Label34", "", "月齢"}, {"Label56", "", "平均上下"}, {"Label57", "", "新規"}}}},
    {360, 0xFFFFFF,
     {{{"Label37", "Label136", ""}, {"Label38", "Label137", ""}, {"Label39", "Label138", ""}, {"Label43", "", "次回"},
       {"Label44", "", "次回"}, {"Label45", "", "次回"}, {"Label40", "Label139", ""}, {"Label41", "Label140", ""},
       {"Label42", "Label141", ""}, {"Label58", "", "次回"}, {"Label59", "", "次回"}}}},
    {600, 0xC0FFFF,
     {{{"Label15", "Label115", ""}, {"Label16", "Label116", ""}, {"Label17", "Label117", ""},
       {"Label18", "Label118", ""}, {"Label19", "Label119", ""}, {"Label20", "Label120", ""},
       {"Label21", "Label121", ""}, {"Label32", "Label131", ""}, {"Label35", "Label134", ""},
       {"Label60", "Label12", ""}, {"Label61", "Label24", ""}}}},
    {840, 0xC0FFC0,
     {{{"Label22", "Label123", ""}, {"Label23", "Label124", ""}, {"Label24", "Label125", ""},
       {"Label25", "Label126", ""}, {"Label26", "Label127", ""}, {"Label27", "Label128", ""},
       {"Label28", "Label129", ""}, {"Label33", "Label132", ""}, {"Label36", "Label135", ""},
       {"Label62", "Label15", ""}, {"Label63", "Label27", ""}}}},
}};
// The head-row labels move this far down when the window loads.
inline constexpr int kHeadLabelDrop = 40;

// A spin button with its white value label; `option` is the condition it selects (-1: none).
// At the load a stored value outside [loadLow, loadHigh] becomes `fallback`.
struct SpinSetting {
  std::string_view spin;
  std::string_view label;
  int min, max, designValue;
  const char* designCaption;
  int option;
  int loadLow, loadHigh, fallback;
  int (*get)();
  void (*set)(int);
};

#define KZ_SDATA_VAR(var, type)                                 \
  [] { return static_cast<int>(g.var); }, [](int v) { g.var = static_cast<type>(v); }

// The eight parameter spins of the conditions, in the order the load puts them in.
inline constexpr std::array<SpinSetting, 8> kConditionSpins = {{
    {"UpDown1", "Label2", 1, 10, 1, "1", 0, 1, 10, 2, KZ_SDATA_VAR(gSdataCountMin, std::uint8_t)},
    {"UpDown10", "Label55", 1, 255, 1, "1", 1, 1, 255, 1, KZ_SDATA_VAR(gSdataCountMax, std::uint8_t)},
    {"UpDown2", "Label6", 0, 9, 0, "0", 2, 0, 9, 1, KZ_SDATA_VAR(gSdataLastDigit, std::uint8_t)},
    {"UpDown3", "Label29", 3, 19, 8, "8", 3, 3, 19, 3, KZ_SDATA_VAR(gSdataDigitSum, std::uint8_t)},
    {"UpDown4", "Label30", 2, 3, 3, "3", 4, 2, 3, 2, KZ_SDATA_VAR(gSdataDigitCount, std::uint8_t)},
    {"UpDown5", "Label46", 0, 9, 5, "5", 5, 0, 9, 5, KZ_SDATA_VAR(gSdataTensDigit, std::uint8_t)},
    {"UpDown8", "Label51", 21, 243, 21, "21", 10, 21, 243, 21, KZ_SDATA_VAR(gSdataRangeLow, std::uint8_t)},
    {"UpDown9", "Label54", 21, 243, 21, "243", 10, 21, 243, 21, KZ_SDATA_VAR(gSdataRangeHigh, std::uint8_t)},
}};
// X of the unseen sums and X of "プラス(マイナス)する(&O)".
inline constexpr SpinSetting kUnseenSpin{"UpDown6", "Label49", 1, 9, 1, "1", -1, 1, 9, 1,
                                         KZ_SDATA_VAR(gSdataUnseenAddX, std::uint8_t)};
inline constexpr SpinSetting kAdjustSpin{"UpDown7", "Label50", -9, 9, 1, "1", -1, -9, 9, 1,
                                         KZ_SDATA_VAR(gSdataAdjustX, std::int16_t)};
#undef KZ_SDATA_VAR

inline constexpr std::string_view kUnseenCommandToolTip =
    "過去にない総数を追加します(「データ数決定画面」で過去にない総数を追加する設定になっている場合のみこのコマンドが有効です)";
inline constexpr std::string_view kUnseenNeedsTickToolTip = "「データ数決定画面」で「過去にない総数を加える」のチェックが必要です";

// The first selected option among the first `count` elements of an option array; -1 when none.
inline int firstSelected(const forms::CtlArray<forms::OptionButton>& options, int count) {
  for (int i = 0; i < count; ++i)
    if (options(i)->value()) return i;
  return -1;
}

}  // namespace kz::sum_tools
