// The details window's summary panel as tables: its columns (rectangles and labels per row) and
// which head-row label of the sum or count window each of its 33 value labels shows.
#pragma once
#include <array>
#include <cstdint>

namespace kz::details_window {

inline constexpr int kPanelRows = 4;  // caption row, next draw, newest draw, previous draw
inline constexpr int kPanelRowHeight = 255;
inline constexpr std::array<int, kPanelRows> kPanelRowTops = {120, 360, 600, 840};
inline constexpr std::array<std::uint32_t, kPanelRows> kPanelRowColours = {0xFFC0C0, 0xFFFFFF, 0xC0E0FF, 0xC0FFC0};

struct PanelColumn {
  int left, width;
  const char* caption;
  std::array<const char*, kPanelRows> shapes;
  std::array<const char*, kPanelRows> labels;
};

// Left to right; the sum column (index 4) and the odd/even column (index 5) change places for
// the count window, whose interval-sum column stands right of its odd/even column.
inline constexpr PanelColumn kPanelColumns[] = {
    {240, 855, "回数", {"Shape1", "Shape28", "Shape2", "Shape15"}, {"Label3", "Label29", "Label2", "Label16"}},
    {1080, 855, "日付", {"Shape3", "Shape29", "Shape9", "Shape16"}, {"Label4", "Label30", "Label10", "Label17"}},
    {1920, 615, "曜日", {"Shape4", "Shape30", "Shape10", "Shape17"}, {"Label5", "Label31", "Label11", "Label18"}},
    {2520, 1695, "過去の出目データ", {"Shape5", "Shape31", "Shape11", "Shape18"}, {"Label6", "Label32", "Label12", "Label19"}},
    {4200, 615, "総数", {"Shape6", "Shape32", "Shape12", "Shape19"}, {"Label7", "Label33", "Label13", "Label20"}},
    {4800, 1575, "奇数偶数割合", {"Shape7", "Shape33", "Shape13", "Shape20"}, {"Label8", "Label34", "Label14", "Label21"}},
    {6360, 615, "干支", {"Shape8", "Shape34", "Shape14", "Shape21"}, {"Label9", "Label35", "Label15", "Label22"}},
    {6960, 615, "六曜", {"Shape22", "Shape35", "Shape23", "Shape24"}, {"Label23", "Label36", "Label24", "Label25"}},
    {7560, 615, "月齢", {"Shape25", "Shape36", "Shape26", "Shape27"}, {"Label26", "Label37", "Label27", "Label28"}},
    {8160, 975, "平均上下", {"Shape37", "Shape38", "Shape39", "Shape40"}, {"Label38", "Label39", "Label40", "Label41"}},
    {9120, 615, "新規", {"Shape41", "Shape42", "Shape43", "Shape44"}, {"Label42", "Label43", "Label44", "Label45"}},
};
inline constexpr int kSumColumn = 4;
inline constexpr int kOddEvenColumn = 5;

// A value label of the panel and the head label it shows: of the sum window, of the count
// window; nullptr for the fixed text "次回".
struct PanelSource {
  const char* label;
  const char* fromSum;
  const char* fromCount;
};
inline constexpr PanelSource kPanelSources[] = {
    // next draw
    {"Label29", "Label136", "Label38"},
    {"Label30", "Label137", "Label65"},
    {"Label31", "Label138", "Label66"},
    {"Label32", nullptr, nullptr},
    {"Label33", nullptr, nullptr},
    {"Label34", nullptr, nullptr},
    {"Label39", nullptr, nullptr},
    {"Label43", nullptr, nullptr},
    {"Label35", "Label139", "Label67"},
    {"Label36", "Label140", "Label68"},
    {"Label37", "Label141", "Label69"},
    // newest draw (the count window's interval sum in the sum's place)
    {"Label2", "Label115", "Label43"},
    {"Label10", "Label116", "Label44"},
    {"Label11", "Label117", "Label45"},
    {"Label12", "Label118", "Label46"},
    {"Label13", "Label119", "Label48"},
    {"Label14", "Label120", "Label47"},
    {"Label15", "Label121", "Label49"},
    {"Label24", "Label131", "Label60"},
    {"Label27", "Label134", "Label63"},
    {"Label40", "Label12", "Label4"},
    {"Label44", "Label24", "Label8"},
    // previous draw
    {"Label16", "Label123", "Label51"},
    {"Label17", "Label124", "Label52"},
    {"Label18", "Label125", "Label53"},
    {"Label19", "Label126", "Label54"},
    {"Label20", "Label127", "Label56"},
    {"Label21", "Label128", "Label55"},
    {"Label22", "Label129", "Label57"},
    {"Label25", "Label132", "Label61"},
    {"Label28", "Label135", "Label64"},
    {"Label41", "Label15", "Label5"},
    {"Label45", "Label27", "Label9"},
};

}  // namespace kz::details_window
