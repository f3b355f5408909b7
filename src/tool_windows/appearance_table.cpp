/*
 * Maps each table source to the window, labels and lists that hold its draws, and lists the
 * condition kinds with their two captions. It also reads a draw's six numbers, works out the
 * ruler's height and visibility, and maps paint settings to colours. Every function here computes
 * only from its arguments; the window code applies the results to its controls.
 */
#include "tool_windows/appearance_table.h"

#include "platform/numbers.h"
#include "platform/text.h"

namespace kz::tool_windows {

namespace {

// The lists by code 0 to 10 (code 3 the numbers text).
constexpr std::array<std::string_view, 11> kSumLists = {"List7", "List8", "List10", "List6", "List1", "List4",
                                                        "List11", "List5", "List9", "List2", "List3"};
// Indexed by code like kSumLists but in another order: code 3 is List1 here and List6 for the sum
// window.
constexpr std::array<std::string_view, 11> kCountLists = {"List4", "List5", "List6", "List1", "List2", "List3",
                                                          "List7", "List10", "List11", "List9", "List12"};

constexpr ConditionKind kKinds[] = {
    {1, "日付(&M)", "日付(&M)"},         {2, "曜日(&N)", "曜日(&N)"},
    {4, "総数(&O)", "奇数偶数割合(&O)"}, {5, "奇数偶数割合(&P)", "間隔合計(&P)"},
    {6, "干支(&Q)", "干支(&Q)"},         {7, "六曜(&R)", "六曜(&R)"},
    {8, "月齢(&S)", "月齢(&S)"},         {9, "平均上下(&T)", "平均上下(&T)"},
    {10, "新規(&U)", "新規(&U)"},
};

}  // namespace

std::string_view sourceListName(TableSource source, int code) {
  // The details window has no source lists, so it gets an empty name, as does any code outside 0
  // to 10.
  if (code < 0 || code > 10 || source == TableSource::DetailsWindow) return {};
  return (source == TableSource::SumWindow ? kSumLists : kCountLists)[static_cast<std::size_t>(code)];
}

std::string_view sourceWindowName(TableSource source) {
  switch (source) {
    case TableSource::SumWindow: return "frmSosu";
    case TableSource::DetailsWindow: return "frmJkn";
    // Every source other than the sum and details windows, CountWindow included, is held by
    // frmKosu.
    default: return "frmKosu";
  }
}

ListSourceLabels listSourceLabels(TableSource source) {
  if (source == TableSource::SumWindow) return {"Label108", "Label109", "List11"};
  return {"Label50", "Label31", "List7"};
}

std::span<const ConditionKind> conditionKinds() { return kKinds; }

int conditionOptionIndex(int code) {
  if (code == 2) return 1;
  // Code 7 gives Option2(5), which is its position in kKinds.
  if (code >= 4 && code <= 10) return code - 2;
  return 0;
}

std::array<int, 6> drawNumbers(std::string_view numbersText) {
  std::array<int, 6> six{};
  for (std::size_t k = 0; k < six.size(); ++k) {
    // The pairs start at 1-based positions 1, 4, 7 and so on; a pair that is not a whole number
    // gives 0.
    const std::string pair = text::mid(numbersText, 1 + 3 * k, 2);
    const auto v = num::strict(pair);
    six[k] = v && *v == static_cast<int>(*v) ? static_cast<int>(*v) : 0;
  }
  return six;
}

int rulerHeight(int draws) {
  if (draws <= 0) return 0;
  // 34 draws give 34 x 270 - 70 = 9110; from 35 draws on the height stays at 9380.
  return draws < 35 ? draws * 270 - 70 : 9380;
}

RulerShown rulerAt(int x, int y, int rows, int gridWidth) {
  // With 10 rows, a pointer below y 2400 (9 x 270 - 30) shows nothing.
  const bool belowRows = rows <= 35 ? y > (rows - 1) * 270 - 30 : y > 9720;
  if (belowRows) return {};
  // Over the header band only the vertical line can show, and only right of x 530.
  if (y < 265) return {false, x >= 530};
  if (x > gridWidth - 370) return {};
  return {true, x >= 530};
}

forms::Color paintColour(int colour) {
  switch (colour) {
    case 0: return 0xC0E0FF;
    case 1: return 0xFFFF80;
    case 2: return 0x00FFFF;
    default: return 0xFFFFFF;
  }
}

// White and the cleared colour 0 are not marks.
bool isBodyMark(forms::Color c) { return c == 0xC0E0FF || c == 0xFFFF80 || c == 0x00FFFF; }

}  // namespace kz::tool_windows
