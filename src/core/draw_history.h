// The draw-history file 出目データ.txt and the per-draw sums derived from it.
//
// A draw record is 19 characters: ",", then six two-digit numbers 01 to 43, pairwise
// different, each followed by ",". The file holds one record per line, newest first,
// lines ended by CR LF; in gDrawHistoryText every record takes exactly 21 characters.
// All four procedures report through the process-wide variables (core/state.h) and pump
// pending input once per line.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kz {

inline constexpr std::string_view kDrawHistoryFileName = "出目データ.txt";
inline constexpr std::size_t kDrawRecordLength = 19;

// gAppFolder & "出目データ.txt".
std::string drawHistoryPath();

// True when the line is one valid draw record (the numbers need not be in order).
bool isDrawRecord(std::string_view line);

// Reads and validates the file into gDrawHistoryText (each record followed by CR LF).
// Failure (missing or empty file, unreadable, any line that is not a record, a blank line
// included): gDrawHistoryText empty and gStopProcessing 1. No message either way.
void prcReadDrawHistory();

// Writes gDrawHistoryText as the whole file, exactly (an empty text gives an empty file).
// The file is replaced atomically, so a failed write leaves the old one. Failure: the
// please-wait window is closed and gStopProcessing set to 1, without a message.
// Returns whether the write succeeded.
bool prcWriteDrawHistory();

// Number of lines of the file holding two characters or more; 0 when the file is missing
// or unreadable, or when the count would pass 32767.
std::int16_t prcCountHistoryLines();

// The two readers on a file's bytes (the procedures above read the file, then call these).
// The history text the bytes give, each record followed by CR LF; nullopt when they are no
// CP932 text or any line is not a record. Pumps once per line.
std::optional<std::string> drawHistoryFromBytes(std::string_view bytes);
// The count prcCountHistoryLines gives for a file of these bytes.
std::int16_t countHistoryLines(std::string_view bytes);

// Sets gDrawSumsText and gDrawSumList from gDrawHistoryText ("<BR>" counts as CR LF).
// An empty or blank history, or one without CR LF: gStopProcessing 1 quietly. A sum that
// does not fit a byte: gStopProcessing 1, the please-wait window closed and the warning
// "総数の計算中にエラーしました。" (unless the program is ending). On failure the two
// texts keep their previous values.
void prcComputeDrawSums();

}  // namespace kz
