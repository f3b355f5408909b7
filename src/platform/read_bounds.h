// How much of each of the program's files its reader takes in, in one place. A reader of a
// first line reads up to that line's end and never further; a reader of a whole file reads it
// whole. A file (or first line) longer than its bound reads as one that cannot be read, and
// its reader does what it does for such a file. Each bound is far above any real file of its
// kind, and far below what would fill the memory or hold up the start.
#pragma once
#include <cstddef>

namespace kz::read_bounds {

inline constexpr std::size_t kKiB = 1024;
inline constexpr std::size_t kMiB = 1024 * kKiB;

// file                           what is read  bound         a real file
// AppData.dat                    first line    64 KiB        under 1 KB; 188 fields of at most 254 characters: 48 KB
// Kkrt.dat, *.kzw                first line    64 KiB        under 200 bytes; 43 fields of at most 254: 11 KB
// TimeOut.txt, user1.txt         first line    64 KiB        a number; an address
// Pi.dat, fibo.dat               first line    1 MiB         10 KB of digits
// 出目データ.txt                 whole         16 MiB        about 3 KB a year (100 draws of 32 bytes)
// InfoLog.txt                    whole         16 MiB        a few notices a year
// MemoData.dat                   whole         32 MiB        a long memo is some hundred KB; the memo box holds 16 Mi units, 2 bytes each at most
// Memo2Data.dat                  whole         64 KiB        43 bytes
// crrect_answer3.mp3             whole         8 MiB         16 KB; held in memory while the program runs
// a shipped file copied in       whole         16 MiB        70 KB at most
inline constexpr std::size_t kSettingsLine = 64 * kKiB;
inline constexpr std::size_t kWeightLine = 64 * kKiB;
inline constexpr std::size_t kWebSettingLine = 64 * kKiB;
inline constexpr std::size_t kDigitsLine = 1 * kMiB;
inline constexpr std::size_t kDrawHistory = 16 * kMiB;
inline constexpr std::size_t kNoticeLog = 16 * kMiB;
inline constexpr std::size_t kMemoText = 32 * kMiB;
inline constexpr std::size_t kMemoMarks = 64 * kKiB;
inline constexpr std::size_t kSoundCue = 8 * kMiB;
inline constexpr std::size_t kShippedFile = 16 * kMiB;

}  // namespace kz::read_bounds
