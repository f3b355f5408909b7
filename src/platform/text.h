// Text helpers with the semantics the program's windows rely on.
// Text is UTF-8 inside the program. Positions and lengths count UTF-16 code units,
// and positions are 1-based, as the windows' code counts them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kz::text {

// --- CP932 (Shift_JIS as Windows has it) -------------------------------------------------
// A character CP932 cannot hold is an error (nullopt), never a silent '?'. The yen sign "¥" and
// the overline "‾" are written as their full-width forms "￥" (81 8F) and "￣" (81 50), which
// read back looking as they went; the bytes 5C and 7E read as the backslash and "~".
std::optional<std::string> toCp932(std::string_view utf8);
std::optional<std::string> fromCp932(std::string_view bytes);
// Decodes a body in the named charset (iconv name, case-insensitive; "Shift_JIS", "x-sjis",
// "windows-31j" and "cp932" all mean CP932). Empty charset means UTF-8. Invalid input: nullopt.
std::optional<std::string> decode(std::string_view bytes, std::string_view charset);
// True when the whole text can be written in CP932.
bool fitsCp932(std::string_view utf8);
// The text with each character CP932 cannot hold ("é", "™", an emoji, "𠮷": one "?" for a
// character outside the BMP, whose two units are one character) as "?", every other character
// as it is, so that one such character never costs the rest of the text. Bytes that are no
// valid UTF-8, and a lone surrogate, become "?" each too. The result always converts with
// toCp932.
std::string withinCp932(std::string_view utf8);
// The text as reading back a CP932 file written with it gives it: withinCp932's "?" for what
// CP932 cannot hold, and each character CP932 holds under another's code as that one ("〜" as
// "～", "−" as "－", "‖" as "∥", "¥" as "￥"). Each character stays one character, in place;
// one outside the BMP ("?") becomes one unit instead of two. Boxes whose text a file keeps take
// their text through it, so that what a run computes from the text a later run computes too.
std::string asCp932Keeps(std::string_view utf8);

// --- UTF-16 units ---------------------------------------------------------------------
// Bytes that are no valid UTF-8 read as U+FFFD, one unit each. A cut through a surrogate
// pair (possible only with characters outside the BMP) leaves a lone surrogate, kept in
// the 3-byte form UTF-8 would give it, so that lengths and positions stay consistent;
// such a text is refused by toCp932.
std::u16string toU16(std::string_view utf8);
std::string fromU16(std::u16string_view u16);
std::size_t len(std::string_view s);                                   // in UTF-16 units
// The character that starts at byte i (i < s.size()), as len() counts it: its bytes and its
// units (2 for a character outside the BMP). `valid` is false for a byte that starts no valid
// UTF-8 sequence (one byte, one unit); a lone surrogate in its 3-byte form is a character.
struct CharAt {
  unsigned bytes;
  unsigned units;
  bool valid;
  char32_t cp;  // U+FFFD for an invalid byte
};
CharAt charAt(std::string_view s, std::size_t i);
std::string left(std::string_view s, std::size_t n);
std::string right(std::string_view s, std::size_t n);
// 1-based start; start past the end gives "", n past the end takes the rest.
std::string mid(std::string_view s, std::size_t start, std::size_t n = SIZE_MAX);
// 1-based position of needle at or after start, 0 when absent. Empty needle gives start
// (when start <= len + 1).
std::size_t inStr(std::string_view hay, std::string_view needle, std::size_t start = 1,
                  bool ignoreCase = false);
std::size_t inStrRev(std::string_view hay, std::string_view needle);   // last occurrence, 0 none
std::string replaceAll(std::string_view s, std::string_view find, std::string_view with,
                       bool ignoreCase = false);
// ignoreCase selects the system's text comparison: letters compare without regard to case
// and the full-width and half-width forms of a character are equal ("Ａ", "a" and "A";
// "５" and "5"; "ｶ" and "カ"; "　" and " "). Each unit folds to one unit, so positions hold.
bool equalsIgnoreCase(std::string_view a, std::string_view b);
// Compare with the text comparison above, by UTF-16 units: <0, 0, >0.
int compareText(std::string_view a, std::string_view b);
char16_t foldUnit(char16_t c);  // the unit the text comparison compares
// True when every byte is below 0x80 (then units are bytes).
bool isAscii(std::string_view s);
std::string toUpper(std::string_view s);                                // ASCII letters only
std::string toLower(std::string_view s);

// Every CR LF pair taken out, then every LF left, then every CR: what a one-line box keeps of a
// text with line breaks (a paste).
std::string withoutLineBreaks(std::string_view s);

// Trim removes blanks (U+0020) only, never tabs, line ends or full-width spaces.
std::string trim(std::string_view s);
std::string ltrim(std::string_view s);
std::string rtrim(std::string_view s);

// A fixed-length text of exactly n units: padded with blanks or cut.
std::string fixedText(std::string_view s, std::size_t n);
// n zero characters, the start value of a fixed-length text.
std::string zeroText(std::size_t n);

// Splits at every occurrence of sep (sep non-empty); "a,,b" gives three parts, "" gives one.
std::vector<std::string> split(std::string_view s, std::string_view sep);
// Joins with sep between the parts.
std::string join(const std::vector<std::string>& parts, std::string_view sep);
// The text n times over: repeat(" ", 3) is "   ".
std::string repeat(std::string_view s, std::size_t n);

}  // namespace kz::text
