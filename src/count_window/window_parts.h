// What the count window's files share: the main window's controls reached by name (each write
// runs the main window's own handler), its sort scratch list, the table's columns, the combo
// boxes' filling and the reading of a value label.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "core/past_draw_table_design.h"
#include "core/window_access.h"
#include "forms/runtime.h"

namespace kz::count_window {

inline constexpr std::string_view kMainWindow = "frmMain";
inline constexpr std::string_view kDataWindow = "frmData";
inline constexpr std::string_view kSumWindow = "frmSosu";
inline constexpr std::string_view kMemoWindow = "frmMemo";

inline constexpr forms::Color kInForce = 0xC0FFFF;
inline constexpr forms::Color kOff = 0xFFFFFF;

template <class T>
T& mainControl(std::string_view id) {
  return core::windowControl<T>(kMainWindow, id);
}

// The main window's hidden sorted list that the windows sort short texts in (SortScratchList).
inline forms::ListBox& scratchList() { return core::windowList(kMainWindow, "List2"); }

// The first selected option of an array from index `from` up to `to` (excluded); -1 for none.
int firstSelected(const forms::CtlArray<forms::OptionButton>& options, int from, int to);

// The past-draw table's columns as the design lays them out: list, caption and head labels.
std::span<const core::PastDrawColumnDesign> pastDrawColumns();

// Fills a condition's combo box with its items and shows the code's item; a code beyond the
// items (a damaged settings file) falls back to 0 first.
void showComboCode(forms::ComboBox& combo, std::span<const std::string_view> items, std::uint8_t& code);

// A value label's caption as a whole number; throws std::runtime_error when it holds none or
// one beyond the variable's width (the command's error handling takes it from there).
std::uint8_t labelByte(const forms::Label& label);
std::int16_t labelInt16(const forms::Label& label);

}  // namespace kz::count_window
