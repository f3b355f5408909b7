/*
 * Counts, cuts and searches UTF-8 text in UTF-16 units, and converts between UTF-8, CP932 and
 * other charsets. decodeAt is the shared decoder: len, sliceUnits, byteOfUnit and toU16 walk a
 * string with it, counting 2 units for characters above U+FFFF, and left, right and mid are slices
 * over it. Searches take a byte-level path when byteSearchWorks allows and otherwise compare whole
 * u16strings, folding each unit with foldUnit when case is ignored. CP932 goes through
 * thread-local iconv converters, with ASCII passed through unchanged.
 */
#include "platform/text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kz::text {

namespace {

// ---- UTF-8 walking ----------------------------------------------------------------------

struct CodePoint {
  char32_t cp;
  unsigned bytes;  // bytes taken from the input
};

constexpr char32_t kReplacement = 0xFFFD;

// Continuation bytes have the form 10xxxxxx.
inline bool isCont(unsigned char b) { return (b & 0xC0) == 0x80; }

// Decodes the character at i. Lone surrogates in their 3-byte form are accepted (we write
// them ourselves when a cut splits a pair); any other malformed byte is U+FFFD, one byte.
inline CodePoint decodeAt(std::string_view s, std::size_t i) {
  // i must be below s.size().
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) return {b0, 1};
  const std::size_t left = s.size() - i;
  // Leads C0 and C1 are refused, since they could only spell ASCII in two bytes (an overlong
  // form).
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    if (left >= 2 && isCont(static_cast<unsigned char>(s[i + 1])))
      return {static_cast<char32_t>(((b0 & 0x1F) << 6) | (s[i + 1] & 0x3F)), 2};
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    if (left >= 3) {
      const auto b1 = static_cast<unsigned char>(s[i + 1]);
      const auto b2 = static_cast<unsigned char>(s[i + 2]);
      // E0 with b1 below A0 is overlong. ED A0..BF, the surrogates, is let through as the comment
      // above allows.
      if (isCont(b1) && isCont(b2) && !(b0 == 0xE0 && b1 < 0xA0))
        return {static_cast<char32_t>(((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F)), 3};
    }
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    if (left >= 4) {
      const auto b1 = static_cast<unsigned char>(s[i + 1]);
      const auto b2 = static_cast<unsigned char>(s[i + 2]);
      const auto b3 = static_cast<unsigned char>(s[i + 3]);
      // F0 with b1 below 90 is overlong, and F4 with b1 above 8F would pass U+10FFFF.
      if (isCont(b1) && isCont(b2) && isCont(b3) && !(b0 == 0xF0 && b1 < 0x90) &&
          !(b0 == 0xF4 && b1 > 0x8F))
        return {static_cast<char32_t>(((b0 & 0x07) << 18) | ((b1 & 0x3F) << 12) |
                                      ((b2 & 0x3F) << 6) | (b3 & 0x3F)),
                4};
    }
  }
  // A bad lead or a truncated sequence consumes only its first byte, so the bytes after it are
  // decoded again on their own; for example, E3 41 gives U+FFFD, then 'A'.
  return {kReplacement, 1};
}

// Characters above U+FFFF take a surrogate pair. U+FFFD and lone surrogates take one unit.
inline unsigned unitsOf(char32_t cp) { return cp >= 0x10000 ? 2 : 1; }

// Writes cp in 1 to 4 bytes with no checks. A lone surrogate comes out in its 3-byte form, which
// decodeAt reads back.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// For example, U+1F600 minus 0x10000 is 0xF600, giving high 0xD800+0x3D = 0xD83D and low
// 0xDC00+0x200 = 0xDE00.
inline char16_t highSurrogate(char32_t cp) { return static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)); }
inline char16_t lowSurrogate(char32_t cp) { return static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)); }

// Units [a, b) of s (0-based, b may exceed the length).
std::string sliceUnits(std::string_view s, std::size_t a, std::size_t b) {
  if (a >= b) return {};
  // In ASCII, units and bytes match one to one, so a plain substring is the slice.
  if (isAscii(s)) {
    if (a >= s.size()) return {};
    return std::string(s.substr(a, b - a));
  }
  std::string out;
  std::size_t unit = 0;
  std::size_t i = 0;
  std::size_t runStart = std::string_view::npos;  // start of the bytes copied as they are
  // Whole characters in range are copied as runs of the original bytes, so a malformed byte inside
  // a run is kept as it was rather than turned into U+FFFD.
  auto flush = [&](std::size_t end) {
    if (runStart != std::string_view::npos) out.append(s.substr(runStart, end - runStart));
    runStart = std::string_view::npos;
  };
  // Stops once b units are reached. Characters wholly before a are passed over with no output.
  while (i < s.size() && unit < b) {
    const CodePoint c = decodeAt(s, i);
    const unsigned u = unitsOf(c.cp);
    const std::size_t first = unit, last = unit + u;  // this character's units [first, last)
    if (first >= a && last <= b) {
      if (runStart == std::string_view::npos) runStart = i;
    } else if (last > a) {
      // A pair cut by the slice: keep the half inside it.
      flush(i);
      // Slicing "😀" with a=1 keeps its low half U+DE00; with b=1 it keeps the high half. Either
      // half is written in 3 bytes.
      appendUtf8(out, first >= a ? highSurrogate(c.cp) : lowSurrogate(c.cp));
    }
    unit = last;
    i += c.bytes;
  }
  // Closes the last run, whether the loop stopped at b or at the end.
  flush(i);
  return out;
}

// ---- text comparison ----------------------------------------------------------------------

constexpr char16_t kHalfKana[] = {  // U+FF61..U+FF9F as their full-width forms
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9,
    0x30E3, 0x30E5, 0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB,
    0x30AD, 0x30AF, 0x30B1, 0x30B3, 0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1,
    0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5,
    0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4, 0x30E6, 0x30E8, 0x30E9,
    0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x309B, 0x309C};
constexpr char16_t kFullSigns[] = {0x00A2, 0x00A3, 0x00AC, 0x00AF, 0x00A6, 0x00A5, 0x20A9};  // U+FFE0..

// Only A–Z change; bytes of multibyte characters stay as they are.
inline char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Folding maps unit to unit, so the length is kept and a position in the folded copy is the same
// position in the original.
std::u16string folded(std::string_view s) {
  std::u16string u = toU16(s);
  for (auto& c : u) c = foldUnit(c);
  return u;
}

// Byte search that needs no decoding: exact search in any valid UTF-8 (a needle that starts
// with a lead byte can only match at a character boundary), folded search in ASCII.
bool byteSearchWorks(std::string_view hay, std::string_view needle, bool ignoreCase) {
  // Byte-level case folding is right only when neither side holds a non-ASCII character that
  // foldUnit would map.
  if (ignoreCase) return isAscii(hay) && isAscii(needle);
  return needle.empty() || !isCont(static_cast<unsigned char>(needle[0]));
}

std::size_t byteFind(std::string_view hay, std::string_view needle, std::size_t from, bool ignoreCase) {
  if (!ignoreCase) return hay.find(needle, from);
  // A from past the end is clamped so the iterator stays in range.
  const auto it = std::search(hay.begin() + static_cast<std::ptrdiff_t>(std::min(from, hay.size())),
                              hay.end(), needle.begin(), needle.end(),
                              [](char x, char y) { return asciiLower(x) == asciiLower(y); });
  // An empty needle matches at the clamped from; otherwise, reaching the end means no match.
  return it == hay.end() && !needle.empty() ? std::string_view::npos
                                            : static_cast<std::size_t>(it - hay.begin());
}

// Byte offset of unit k (0-based); npos when k falls inside a surrogate pair.
std::size_t byteOfUnit(std::string_view s, std::size_t k) {
  std::size_t unit = 0, i = 0;
  while (i < s.size() && unit < k) {
    const CodePoint c = decodeAt(s, i);
    unit += unitsOf(c.cp);
    i += c.bytes;
  }
  // In "😀a", k=1 falls inside the pair and gives npos, k=2 gives byte 4, and k=5 lies past the end
  // and gives s.size().
  return unit == k ? i : (unit > k ? std::string_view::npos : s.size());
}

// ---- iconv ----------------------------------------------------------------------------------

class Converter {
 public:
  // A failed iconv_open gives (iconv_t)-1. ok() checks for it before each use, and the destructor
  // skips closing it.
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // The offset of the first character the conversion stops at (one the target cannot hold,
  // bytes that are no valid input, input cut inside a character); npos when all converts.
  std::size_t stopsAt(std::string_view in) {
    if (in.empty()) return std::string_view::npos;
    if (!ok()) return 0;
    // Resets any shift state left by the last call on this shared converter.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    // The output is thrown away, since only how far the input got matters; one fixed buffer is
    // refilled after each E2BIG.
    char scratch[4096];
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    for (;;) {
      char* dst = scratch;
      std::size_t dstLeft = sizeof scratch;
      if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) != static_cast<std::size_t>(-1)) return std::string_view::npos;
      // On EILSEQ or EINVAL, src is left at the offending character, and its byte offset is
      // returned.
      if (errno != E2BIG) return static_cast<std::size_t>(src - in.data());
    }
  }

  // Whole-input conversion; any unconvertible or incomplete input fails.
  std::optional<std::string> run(std::string_view in) {
    if (!ok()) return std::nullopt;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    // Starts at twice the input plus slack and doubles on E2BIG.
    std::string out(in.size() * 2 + 16, '\0');
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    std::size_t done = 0;
    for (;;) {
      char* dst = out.data() + done;
      std::size_t dstLeft = out.size() - done;
      // A call made with no input left passes null input, which asks iconv to write its reset
      // sequence instead.
      const std::size_t r = iconv(cd_, srcLeft ? &src : nullptr, &srcLeft, &dst, &dstLeft);
      // done is counted from dstLeft, so it covers the bytes written on earlier passes too.
      done = out.size() - dstLeft;
      if (r != static_cast<std::size_t>(-1)) break;  // all input taken
      // EILSEQ: a character the target cannot hold; EINVAL: input cut inside a character.
      if (errno != E2BIG) return std::nullopt;
      // Growing keeps the written prefix. dst is rebuilt from done on the next pass, since the
      // buffer may have moved.
      out.resize(out.size() * 2);
    }
    out.resize(done);
    return out;
  }

 private:
  iconv_t cd_;
};

Converter& utf8ToCp932() {
  // iconv descriptors carry conversion state, so each thread gets its own.
  thread_local Converter c("CP932", "UTF-8");
  return c;
}
Converter& cp932ToUtf8() {
  thread_local Converter c("UTF-8", "CP932");
  return c;
}

std::string lowerAscii(std::string_view s) {
  std::string r(s);
  for (auto& c : r) c = asciiLower(c);
  return r;
}

bool isValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const CodePoint c = decodeAt(s, i);
    // A one-byte U+FFFD from a byte at or above 0x80 marks a malformed byte. A real U+FFFD decodes
    // as 3 bytes and passes.
    if (c.cp == kReplacement && c.bytes == 1 && static_cast<unsigned char>(s[i]) >= 0x80) return false;
    // The surrogates that decodeAt lets through are refused here.
    if (c.cp >= 0xD800 && c.cp <= 0xDFFF) return false;
    i += c.bytes;
  }
  return true;
}

}  // namespace

// ---- CP932 ------------------------------------------------------------------------------------

namespace {

// CP932's converter writes the yen sign and the overline as the bytes 5C and 7E, which every
// reader (this program's, files' and pages' alike) takes as the backslash and the tilde:
// "¥1,980" would come back as a backslash and "1,980". Written as their full-width forms (81 8F,
// 81 50) they come back looking as they went, as every other character CP932 holds under a
// second code does. The bytes 5C and 7E still read as the backslash and the tilde.
constexpr std::string_view kYenSign = "\xC2\xA5", kFullWidthYenSign = "\xEF\xBF\xA5";    // ¥ ￥
constexpr std::string_view kOverline = "\xE2\x80\xBE", kFullWidthMacron = "\xEF\xBF\xA3";  // ‾ ￣

std::optional<std::string> encodeCp932(std::string_view utf8) {
  // Without either sign, the input goes to iconv as it is, with no copy.
  if (utf8.find(kYenSign) == std::string_view::npos && utf8.find(kOverline) == std::string_view::npos)
    return utf8ToCp932().run(utf8);
  std::string look;
  look.reserve(utf8.size() + 8);
  for (std::size_t i = 0; i < utf8.size();) {
    const std::string_view rest = utf8.substr(i);
    if (rest.starts_with(kYenSign)) {
      look += kFullWidthYenSign;
      i += kYenSign.size();
    } else if (rest.starts_with(kOverline)) {
      look += kFullWidthMacron;
      i += kOverline.size();
    } else {
      // Both signs begin with lead bytes, so a match can only start at a character's first byte.
      look += utf8[i++];
    }
  }
  // Any character CP932 cannot hold still makes the whole result nullopt.
  return utf8ToCp932().run(look);
}

}  // namespace

std::optional<std::string> toCp932(std::string_view utf8) {
  // ASCII bypasses iconv, so it never fails; backslash and tilde stay as 5C and 7E.
  if (isAscii(utf8)) return std::string(utf8);
  return encodeCp932(utf8);
}

std::optional<std::string> fromCp932(std::string_view bytes) {
  if (isAscii(bytes)) return std::string(bytes);
  return cp932ToUtf8().run(bytes);
}

bool fitsCp932(std::string_view utf8) { return toCp932(utf8).has_value(); }

// Returns UTF-8, not CP932 bytes. Each pass asks iconv where conversion of the rest stops, keeps
// the text before that point, writes '?' for the stopping character and drops it; for example,
// "a😀b" becomes "a?b".
std::string withinCp932(std::string_view utf8) {
  if (isAscii(utf8)) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  for (;;) {
    const std::size_t stop = utf8ToCp932().stopsAt(utf8);
    if (stop == std::string_view::npos) break;
    out.append(utf8.substr(0, stop));
    out += '?';
    // decodeAt at stop gives the stopping character's length, or 1 for a malformed byte, so each
    // pass moves on at least one byte.
    utf8.remove_prefix(stop + decodeAt(utf8, stop).bytes);
  }
  out.append(utf8);
  return out;
}

// Round-trips through CP932 so the result reads as it would come back, with '?' for lost
// characters and ¥ in its full-width form from encodeCp932. If either conversion fails, the '?'
// version is returned.
std::string asCp932Keeps(std::string_view utf8) {
  std::string kept = withinCp932(utf8);
  if (isAscii(kept)) return kept;
  const auto bytes = toCp932(kept);
  if (!bytes) return kept;
  return fromCp932(*bytes).value_or(kept);
}

std::optional<std::string> decode(std::string_view bytes, std::string_view charset) {
  // Content-Type parameters may come quoted and padded.
  while (!charset.empty() && (charset.front() == ' ' || charset.front() == '"' || charset.front() == '\''))
    charset.remove_prefix(1);
  while (!charset.empty() && (charset.back() == ' ' || charset.back() == '"' || charset.back() == '\''))
    charset.remove_suffix(1);
  // Names are compared lowercased after quotes and spaces are trimmed, so "\"Shift_JIS\"" matches.
  const std::string name = lowerAscii(charset);
  // Pages that say Shift_JIS are written by Windows tools and use its extensions (①, ～, 髙).
  static constexpr std::string_view kCp932Names[] = {
      "shift_jis", "shift-jis", "sjis", "x-sjis", "windows-31j", "cp932",
      "ms932", "csshiftjis", "ms_kanji", "x-ms-cp932", "cswindows31j"};
  // Every CP932 alias goes to the same converter.
  for (auto n : kCp932Names)
    if (name == n) return fromCp932(bytes);
  // With no charset the bytes are taken as UTF-8; they must validate, and a leading byte order
  // mark is dropped.
  if (name.empty() || name == "utf-8" || name == "utf8") {
    if (!isValidUtf8(bytes)) return std::nullopt;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    return std::string(bytes);
  }
  // A name with "/" would switch on iconv's transliteration or ignore modes, which would
  // hide unconvertible bytes.
  if (name.find('/') != std::string::npos) return std::nullopt;
  // Other names get a converter for this call only; an unknown name leaves it not ok, and run
  // returns nullopt.
  Converter c("UTF-8", name.c_str());
  auto text = c.run(bytes);
  // The converter's output is checked again, so malformed bytes or surrogates from it are refused.
  if (text && !isValidUtf8(*text)) return std::nullopt;
  return text;
}

// ---- UTF-16 units ---------------------------------------------------------------------------

bool isAscii(std::string_view s) {
  const char* p = s.data();
  std::size_t n = s.size();
  // Tests eight bytes at a time: any byte with its top bit set makes the masked word nonzero.
  // memcpy avoids an unaligned read.
  while (n >= 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    if (w & 0x8080808080808080ULL) return false;
    p += 8;
    n -= 8;
  }
  while (n--) {
    if (static_cast<unsigned char>(*p++) >= 0x80) return false;
  }
  return true;
}

// Malformed bytes become U+FFFD, and lone surrogates become one unit, so the result's size equals
// len().
std::u16string toU16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const CodePoint c = decodeAt(utf8, i);
    if (c.cp >= 0x10000) {
      out += highSurrogate(c.cp);
      out += lowSurrogate(c.cp);
    } else {
      out += static_cast<char16_t>(c.cp);
    }
    i += c.bytes;
  }
  return out;
}

std::string fromU16(std::u16string_view u16) {
  std::string out;
  out.reserve(u16.size());
  for (std::size_t i = 0; i < u16.size(); ++i) {
    const char16_t c = u16[i];
    // Only a high surrogate followed by a low one is joined. A lone one is written in its 3-byte
    // form, which toU16 reads back to the same unit.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < u16.size() && u16[i + 1] >= 0xDC00 && u16[i + 1] <= 0xDFFF) {
      appendUtf8(out, 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (u16[i + 1] - 0xDC00));
      ++i;
    } else {
      appendUtf8(out, c);
    }
  }
  return out;
}

std::size_t len(std::string_view s) {
  if (isAscii(s)) return s.size();
  std::size_t units = 0;
  for (std::size_t i = 0; i < s.size();) {
    const CodePoint c = decodeAt(s, i);
    units += unitsOf(c.cp);
    i += c.bytes;
  }
  return units;
}

CharAt charAt(std::string_view s, std::size_t i) {
  const CodePoint c = decodeAt(s, i);
  // Uses the same malformed-byte test as isValidUtf8, but surrogates still count as valid here.
  const bool invalid = c.cp == kReplacement && c.bytes == 1 && static_cast<unsigned char>(s[i]) >= 0x80;
  return {c.bytes, unitsOf(c.cp), !invalid, c.cp};
}

std::string left(std::string_view s, std::size_t n) { return sliceUnits(s, 0, n); }

// For "a😀", n=1 slices units [2,3), which keeps only the low half of the pair.
std::string right(std::string_view s, std::size_t n) {
  const std::size_t l = len(s);
  return n >= l ? std::string(s) : sliceUnits(s, l - n, l);
}

std::string mid(std::string_view s, std::size_t start, std::size_t n) {
  // Positions are 1-based, and a start of 0 counts as 1.
  if (start < 1) start = 1;
  const std::size_t a = start - 1;
  // a + n is capped at SIZE_MAX instead of wrapping, so a huge n means "to the end".
  const std::size_t b = n > SIZE_MAX - a ? SIZE_MAX : a + n;
  return sliceUnits(s, a, b);
}

// Returns a 1-based unit position, or 0 when there is no match.
std::size_t inStr(std::string_view hay, std::string_view needle, std::size_t start, bool ignoreCase) {
  if (start < 1) start = 1;
  if (byteSearchWorks(hay, needle, ignoreCase)) {
    if (isAscii(hay)) {
      // A start one past the end can still match an empty needle there; any later start finds
      // nothing.
      if (start > hay.size() + 1) return 0;
      const std::size_t p = byteFind(hay, needle, start - 1, ignoreCase);
      return p == std::string_view::npos ? 0 : p + 1;
    }
    // A start inside a surrogate pair gives npos and falls through to the u16 search, which can
    // match the pair's low half.
    const std::size_t from = byteOfUnit(hay, start - 1);
    if (from != std::string_view::npos) {
      // byteOfUnit gives the end both for one past the last unit and for anything later; the
      // length check tells the two apart.
      if (from == hay.size() && len(hay) + 1 < start) return 0;
      const std::size_t p = byteFind(hay, needle, from, ignoreCase);
      // For hay "éab", needle "b" and start 1: from is 0, p is 3, and len("éa") is 2, giving 1+2 =
      // 3.
      return p == std::string_view::npos ? 0 : start + len(hay.substr(from, p - from));
    }
  }
  const std::u16string h = ignoreCase ? folded(hay) : toU16(hay);
  const std::u16string n = ignoreCase ? folded(needle) : toU16(needle);
  if (start > h.size() + 1) return 0;
  const std::size_t p = h.find(n, start - 1);
  return p == std::u16string::npos ? 0 : p + 1;
}

std::size_t inStrRev(std::string_view hay, std::string_view needle) {
  if (byteSearchWorks(hay, needle, false)) {
    const std::size_t p = hay.rfind(needle);
    if (p == std::string_view::npos) return 0;
    // An empty needle gives the length, the last position; otherwise the result is the units
    // before the match plus one.
    return needle.empty() ? len(hay) : len(hay.substr(0, p)) + 1;
  }
  const std::u16string h = toU16(hay);
  const std::u16string n = toU16(needle);
  const std::size_t p = h.rfind(n);
  if (p == std::u16string::npos) return 0;
  return n.empty() ? h.size() : p + 1;
}

std::string replaceAll(std::string_view s, std::string_view find, std::string_view with, bool ignoreCase) {
  // An empty search text would match everywhere, so the input comes back unchanged.
  if (find.empty()) return std::string(s);
  if (byteSearchWorks(s, find, ignoreCase)) {
    std::string out;
    out.reserve(s.size());
    std::size_t from = 0;
    for (;;) {
      const std::size_t p = byteFind(s, find, from, ignoreCase);
      if (p == std::string_view::npos) break;
      out.append(s.substr(from, p - from));
      out.append(with);
      // Matching resumes after the replaced text, so matches never overlap and the replacement is
      // never searched.
      from = p + find.size();
    }
    out.append(s.substr(from));
    return out;
  }
  const std::u16string orig = toU16(s);
  // Positions found in the folded copy cut the unfolded original, so unmatched parts keep their
  // own case and width.
  const std::u16string h = ignoreCase ? folded(s) : orig;
  const std::u16string f = ignoreCase ? folded(find) : toU16(find);
  const std::u16string w = toU16(with);
  std::u16string out;
  std::size_t from = 0;
  for (;;) {
    const std::size_t p = h.find(f, from);
    if (p == std::u16string::npos) break;
    out.append(orig, from, p - from);
    out.append(w);
    from = p + f.size();
  }
  out.append(orig, from);
  return fromU16(out);
}

char16_t foldUnit(char16_t c) {
  if (c < 0x80) return static_cast<char16_t>(asciiLower(static_cast<char>(c)));
  if (c >= 0xFF01 && c <= 0xFF5E) {  // full-width ASCII forms
    // Full-width ASCII shifts down by 0xFEE0; for example, U+FF21 becomes 'A', then 'a'.
    return static_cast<char16_t>(asciiLower(static_cast<char>(c - 0xFEE0)));
  }
  if (c == 0x3000) return u' ';
  // Both ranges index the tables above from the start of the range.
  if (c >= 0xFF61 && c <= 0xFF9F) return kHalfKana[c - 0xFF61];
  if (c >= 0xFFE0 && c <= 0xFFE6) return kFullSigns[c - 0xFFE0];
  return c;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) { return compareText(a, b) == 0; }

int compareText(std::string_view a, std::string_view b) {
  // When both sides are ASCII, the lowered bytes are compared, and a shorter prefix sorts first.
  if (isAscii(a) && isAscii(b)) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
      const char x = asciiLower(a[i]), y = asciiLower(b[i]);
      if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
  }
  // Otherwise, folded UTF-16 units are compared by value, so the order follows code units, not any
  // locale.
  const std::u16string x = folded(a), y = folded(b);
  const int r = x.compare(y);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// Only ASCII letters change; every other byte is kept.
std::string toUpper(std::string_view s) {
  std::string r(s);
  for (auto& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

std::string toLower(std::string_view s) { return lowerAscii(s); }

std::string withoutLineBreaks(std::string_view s) {
  std::string out = replaceAll(s, "\r\n", "");
  out = replaceAll(out, "\n", "");
  return replaceAll(out, "\r", "");
}

std::string ltrim(std::string_view s) {
  // Only the space character is trimmed; tabs and line breaks stay.
  const std::size_t p = s.find_first_not_of(' ');
  return p == std::string_view::npos ? std::string() : std::string(s.substr(p));
}

std::string rtrim(std::string_view s) {
  const std::size_t p = s.find_last_not_of(' ');
  return p == std::string_view::npos ? std::string() : std::string(s.substr(0, p + 1));
}

std::string trim(std::string_view s) {
  const std::size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  const std::size_t b = s.find_last_not_of(' ');
  return std::string(s.substr(a, b - a + 1));
}

std::string fixedText(std::string_view s, std::size_t n) {
  const std::size_t l = len(s);
  // Longer text is cut to n units by left, which can keep half of a surrogate pair. Shorter text
  // is padded with spaces up to n units.
  if (l >= n) return l == n ? std::string(s) : left(s, n);
  std::string r(s);
  r.append(n - l, ' ');
  return r;
}

std::string zeroText(std::size_t n) { return std::string(n, '\0'); }

std::vector<std::string> split(std::string_view s, std::string_view sep) {
  std::vector<std::string> parts;
  // An empty separator gives the whole string as one part.
  if (sep.empty()) {
    parts.emplace_back(s);
    return parts;
  }
  std::size_t from = 0;
  for (;;) {
    const std::size_t p = s.find(sep, from);
    if (p == std::string_view::npos) break;
    parts.emplace_back(s.substr(from, p - from));
    from = p + sep.size();
  }
  // The tail after the last separator is always added, so k separators give k+1 parts, and an
  // empty text gives one empty part.
  parts.emplace_back(s.substr(from));
  return parts;
}

std::string join(const std::vector<std::string>& parts, std::string_view sep) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out.append(sep);
    out.append(parts[i]);
  }
  return out;
}

std::string repeat(std::string_view s, std::size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (std::size_t i = 0; i < n; ++i) out.append(s);
  return out;
}

}  // namespace kz::text
