#include "forms/text_edit.h"

#include <algorithm>
#include <cstdlib>

#include "platform/text.h"

namespace kz::forms {

namespace {

bool isContinuation(char b) { return (static_cast<unsigned char>(b) & 0xC0) == 0x80; }

int pairsIn(std::string_view s) {
  int n = 0;
  for (std::size_t at = s.find("\r\n"); at != std::string_view::npos; at = s.find("\r\n", at + 2)) ++n;
  return n;
}

}  // namespace

// --- walking ---------------------------------------------------------------------------------------

bool TextEdit::stepForward(Spot& s, int limit) const {
  const char b = text_[s.byte];
  if (static_cast<unsigned char>(b) < 0x80) {
    if (s.unit >= limit) return false;
    if (b == '\r' && s.byte + 1 < text_.size() && text_[s.byte + 1] == '\n') ++s.pairs;
    ++s.unit;
    ++s.byte;
    return true;
  }
  const text::CharAt c = text::charAt(text_, s.byte);
  if (s.unit + static_cast<int>(c.units) > limit) return false;
  s.unit += static_cast<int>(c.units);
  s.byte += c.bytes;
  return true;
}

void TextEdit::stepBack(Spot& s) const {
  // Valid UTF-8 only: a character starts at the byte before its continuation bytes.
  std::size_t p = s.byte - 1;
  while (p > 0 && isContinuation(text_[p])) --p;
  if (text_[p] == '\r' && s.byte < text_.size() && text_[s.byte] == '\n') --s.pairs;
  s.unit -= static_cast<int>(text::charAt(text_, p).units);
  s.byte = p;
}

void TextEdit::seek(int unit) const {
  unit = std::clamp(unit, 0, units_);
  Spot s = spot_;
  if (!clean_) {
    if (unit < s.unit) s = {};
  } else {
    int nearest = std::abs(unit - s.unit);
    if (unit < nearest) {
      s = {};
      nearest = unit;
    }
    if (units_ - unit < nearest) s = end();
  }
  while (s.unit > unit) stepBack(s);
  while (s.unit < unit && s.byte < text_.size() && stepForward(s, unit)) {
  }
  spot_ = s;
}

int TextEdit::folded(int pos) const {
  pos = std::clamp(pos, 0, units_);
  seek(pos);
  return pos - spot_.pairs;
}

int TextEdit::unfolded(int f) const {
  f = std::clamp(f, 0, foldedLength());
  const auto foldedAt = [](const Spot& s) { return s.unit - s.pairs; };
  Spot s = spot_;
  if (!clean_) {
    if (f <= foldedAt(s)) s = {};
  } else {
    int nearest = std::abs(f - foldedAt(s));
    if (f < nearest) {
      s = {};
      nearest = f;
    }
    if (foldedLength() - f < nearest) s = end();
  }
  // Back to before it, then forward to its first position.
  while (s.unit > 0 && foldedAt(s) >= f) stepBack(s);
  while (foldedAt(s) < f && s.byte < text_.size()) {
    Spot next = s;
    if (!stepForward(next, units_)) break;
    if (foldedAt(next) > f) {  // between the two units of a character outside the BMP
      spot_ = s;
      return s.unit + (f - foldedAt(s));
    }
    s = next;
  }
  spot_ = s;
  return s.unit;
}

// --- the text ------------------------------------------------------------------------------------

std::string TextEdit::selText() const {
  if (selLength_ == 0) return {};
  seek(selStart_);
  const Spot from = spot_;
  Spot to = from;
  while (to.unit < selStart_ + selLength_ && to.byte < text_.size() && stepForward(to, units_)) {
  }
  // The characters cut at either edge as text::mid cuts them.
  return text::mid(std::string_view(text_).substr(from.byte, to.byte - from.byte),
                   static_cast<std::size_t>(selStart_ - from.unit) + 1, static_cast<std::size_t>(selLength_));
}

void TextEdit::recount() {
  units_ = 0;
  clean_ = true;
  if (text::isAscii(text_)) {
    units_ = static_cast<int>(text_.size());
  } else {
    for (std::size_t i = 0; i < text_.size();) {
      const text::CharAt c = text::charAt(text_, i);
      units_ += static_cast<int>(c.units);
      clean_ = clean_ && c.valid;
      i += c.bytes;
    }
  }
  pairs_ = pairsIn(text_);
  spot_ = {};
}

void TextEdit::wholeChange() {
  const std::uint64_t revision = change_.revision + 1;
  change_ = Change{};
  change_.revision = revision;
}

void TextEdit::assign(std::string text, int selStart, int selLength) {
  text_ = std::move(text);
  recount();
  wholeChange();
  select(selStart, selLength);
}

void TextEdit::select(int start, int length) {
  selStart_ = std::clamp(start, 0, units_);
  selLength_ = std::clamp(length, 0, units_ - selStart_);
}

std::size_t TextEdit::byteAt(int unit, bool& split) {
  seek(unit);
  if (spot_.unit < unit) {
    const std::string_view pair = std::string_view(text_).substr(spot_.byte, 4);
    text_.replace(spot_.byte, 4, text::left(pair, 1) + text::mid(pair, 2));
    split = true;
    seek(unit);
  }
  return spot_.byte;
}

bool TextEdit::replace(int start, int count, std::string_view insert) {
  start = std::clamp(start, 0, units_);
  count = std::clamp(count, 0, units_ - start);
  if (count == 0 && insert.empty()) {
    select(start, 0);
    return false;
  }
  bool split = false;
  const std::size_t b0 = byteAt(start, split);
  const int pairsBeforeStart = spot_.pairs;
  const bool lfAtStart = b0 < text_.size() && text_[b0] == '\n';
  const std::size_t b1 = byteAt(start + count, split);
  if (!split && std::string_view(text_).substr(b0, b1 - b0) == insert) {
    select(start + count, 0);
    return false;
  }
  int inserted = 0;
  bool valid = true;
  for (std::size_t i = 0; i < insert.size();) {
    const text::CharAt c = text::charAt(insert, i);
    inserted += static_cast<int>(c.units);
    valid = valid && c.valid;
    i += c.bytes;
  }
  // The replaced region, widened by a CR before it and an LF after it: no CR LF pair crosses
  // its edges, before or after.
  const int crBefore = b0 > 0 && text_[b0 - 1] == '\r' ? 1 : 0;
  const int lfAfter = b1 < text_.size() && text_[b1] == '\n' ? 1 : 0;
  const int regionStart = start - crBefore;
  const std::size_t regionByte = b0 - static_cast<std::size_t>(crBefore);
  const int pairsBeforeRegion = pairsBeforeStart - (crBefore && lfAtStart ? 1 : 0);
  const int oldPairs = pairsIn(std::string_view(text_).substr(regionByte, b1 + lfAfter - regionByte));

  text_.replace(b0, b1 - b0, insert);
  const std::size_t after = b0 + insert.size();
  if (!valid || (after < text_.size() && isContinuation(text_[after]))) {
    // Bytes that are no UTF-8 may join their neighbours into other characters: counted anew.
    recount();
    wholeChange();
    select(static_cast<int>(text::len(std::string_view(text_).substr(0, after))), 0);
    return true;
  }
  const int newPairs = pairsIn(std::string_view(text_).substr(regionByte, after + lfAfter - regionByte));
  units_ += inserted - count;
  pairs_ += newPairs - oldPairs;

  const std::uint64_t revision = change_.revision + 1;
  change_ = Change{};
  change_.revision = revision;
  change_.whole = split;  // a half of a pair outside the region changed its bytes too
  change_.start = regionStart;
  change_.removed = crBefore + count + lfAfter;
  change_.foldedStart = regionStart - pairsBeforeRegion;
  change_.foldedRemoved = change_.removed - oldPairs;
  change_.byteStart = regionByte;
  change_.bytes = after + lfAfter - regionByte;

  // The text before the region is as it was: walk on from its start to the caret.
  spot_ = {regionStart, regionByte, pairsBeforeRegion};
  select(start + inserted, 0);
  seek(selStart_);
  return true;
}

}  // namespace kz::forms
