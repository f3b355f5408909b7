// The memo window's two files in the program folder: MemoData.dat, the free text in CP932 as
// the text box holds it (a character CP932 cannot hold as "?"), and Memo2Data.dat, 43
// characters "0" or "1", one per number. Neither has a header or a final line end; a 0-byte
// file counts as absent.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kz::tool_windows {

inline constexpr std::string_view kMemoTextFileName = "MemoData.dat";
inline constexpr std::string_view kMemoMarksFileName = "Memo2Data.dat";

using MemoMarks = std::array<bool, 43>;  // index i: number i + 1

// What the memo's text box holds at most, in UTF-16 units (its MaxLength). Each unit is at
// most 2 bytes in MemoData.dat (a pair of surrogates is one "?", a CR LF 2 bytes), so the
// reader's bound of 32 MiB takes back whole whatever the box held.
inline constexpr int kMemoTextUnits = 16 * 1024 * 1024;

// The text of MemoData.dat's bytes; nullopt when they are not CP932.
std::optional<std::string> memoTextFromFile(std::string_view bytes);

// The numbers Memo2Data.dat marks: character i + 1 "1" marks number i + 1; any other
// character, and characters missing from a shorter file, mark nothing; those after the 43rd
// are ignored. nullopt when the bytes are not CP932.
std::optional<MemoMarks> memoMarksFromFile(std::string_view bytes);

// "1" or "0" per number, 43 characters.
std::string memoMarksText(const MemoMarks& marks);

}  // namespace kz::tool_windows
