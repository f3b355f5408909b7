/*
 * Keeps a text together with the counts its callers work in: positions are UTF-16 units as
 * text::charAt counts them, and "folded" positions count each CR LF pair as one. A cached Spot
 * (unit, byte offset, CR LF pairs before it) lets seek walk from the nearest known place instead
 * of from the start. replace is the one place the bytes change: it updates the counts and a Change
 * record of the touched region, while edit and replay add history steps around it. The caret-stop,
 * word and line methods all go through stopAt, so no result falls inside a CR LF pair or a
 * surrogate pair.
 */
#include "forms/text_edit.h"

#include <algorithm>
#include <cstdlib>

#include "platform/text.h"

namespace kz::forms {

namespace {

bool isContinuation(char b) { return (static_cast<unsigned char>(b) & 0xC0) == 0x80; }

// Counts CR LF pairs that do not overlap; a lone CR or LF counts nothing.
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
    // A pair is counted as the walk passes its CR, so the spot between CR and LF already has it:
    // in "a\r\nb" units 1 and 2 both fold to 1, unit 3 to 2.
    if (b == '\r' && s.byte + 1 < text_.size() && text_[s.byte + 1] == '\n') ++s.pairs;
    ++s.unit;
    ++s.byte;
    return true;
  }
  const text::CharAt c = text::charAt(text_, s.byte);
  // A character outside the BMP takes two units; when only one fits before limit the walk stops in
  // front of it rather than inside it.
  if (s.unit + static_cast<int>(c.units) > limit) return false;
  s.unit += static_cast<int>(c.units);
  s.byte += c.bytes;
  return true;
}

void TextEdit::stepBack(Spot& s) const {
  // Valid UTF-8 only: a character starts at the byte before its continuation bytes.
  std::size_t p = s.byte - 1;
  while (p > 0 && isContinuation(text_[p])) --p;
  // Undoes the count made on the CR in stepForward, but only when the spot being left sat between
  // that CR and its LF.
  if (text_[p] == '\r' && s.byte < text_.size() && text_[s.byte] == '\n') --s.pairs;
  s.unit -= static_cast<int>(text::charAt(text_, p).units);
  s.byte = p;
}

void TextEdit::seek(int unit) const {
  unit = std::clamp(unit, 0, units_);
  Spot s = spot_;
  // With invalid bytes stepBack cannot find character starts, so a target behind the cached spot
  // is reached by walking forward from 0.
  if (!clean_) {
    if (unit < s.unit) s = {};
  } else {
    // Valid text: starts from whichever of the cached spot, the start or the end lies fewest units
    // from the target.
    int nearest = std::abs(unit - s.unit);
    if (unit < nearest) {
      s = {};
      nearest = unit;
    }
    if (units_ - unit < nearest) s = end();
  }
  while (s.unit > unit) stepBack(s);
  // Can stop one unit short of the target when the target cuts a character outside the BMP;
  // callers such as byteAt rely on spot_.unit < unit to spot that cut.
  while (s.unit < unit && s.byte < text_.size() && stepForward(s, unit)) {
  }
  spot_ = s;
}

int TextEdit::folded(int pos) const {
  pos = std::clamp(pos, 0, units_);
  seek(pos);
  // Example: in "a\r\nb", pos 3 has one pair before it and folds to 2.
  return pos - spot_.pairs;
}

// The inverse of folded: gives the first unit position that folds to f, so a folded position at a
// CR LF pair maps to before the CR (f 1 in "a\r\nb" gives 1, not 2).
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
  // seek may land one unit before selStart_ when the selection starts inside a character outside
  // the BMP; the walk then covers whole characters past the end, and mid takes the 1-based offset
  // selStart_ - from.unit + 1.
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
  // Pure ASCII has one unit per byte and is valid, so the per-character walk is skipped.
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
  // Byte offsets cached in the old spot no longer fit the text.
  spot_ = {};
}

// Starts a new Change that keeps only a revision one above the last, with every other field reset,
// for changes that are not described as a region.
void TextEdit::wholeChange() {
  const std::uint64_t revision = change_.revision + 1;
  change_ = Change{};
  change_.revision = revision;
}

void TextEdit::assign(std::string text, int selStart, int selLength) {
  text_ = std::move(text);
  recount();
  wholeChange();
  // A new text makes earlier history steps meaningless, so they are dropped.
  history_.clear();
  setSelection(selStart, selLength);
}

bool TextEdit::answerReplace(int start, int count, std::string_view insert) {
  start = std::clamp(start, 0, units_);
  count = std::clamp(count, 0, units_ - start);
  const auto textOf = [this](int from, int n) {
    seek(from);
    const std::size_t b0 = spot_.byte;
    seek(from + n);
    return text_.substr(b0, spot_.byte - b0);
  };
  // When the region already holds that text, replace changes nothing and the history is left as it
  // is.
  if (textOf(start, count) == insert) return replace(start, count, insert);
  // textOf hands the history the current bytes of any unit range it asks for, read through seek
  // before the text is changed.
  history_.amend(start, count, insert, textOf);
  return replace(start, count, insert);
}

void TextEdit::answerText(std::string_view wanted) {
  // The least replacement that makes the text: a step of the history holds what changed, not
  // a whole memo. (A copy: the text given may be a view of this one's.)
  const std::string text(wanted);
  const std::string_view now = text_;
  std::size_t head = 0;
  const std::size_t most = std::min(now.size(), text.size());
  while (head < most && now[head] == text[head]) ++head;
  std::size_t tail = 0;
  while (tail < most - head && now[now.size() - 1 - tail] == text[text.size() - 1 - tail]) ++tail;
  // Whole characters only, and no CR LF pair cut.
  const auto cuts = [&now](std::size_t at) {  // whether a change starting or ending at `at` cuts
    // An edge inside a UTF-8 sequence or between CR and LF is moved outward (head back, tail
    // shorter) until it is not.
    return at > 0 && at < now.size() && (isContinuation(now[at]) || (now[at] == '\n' && now[at - 1] == '\r'));
  };
  while (cuts(head)) --head;
  while (tail > 0 && cuts(now.size() - tail)) --tail;
  // head and tail are byte counts; text::len turns them into the units that answerReplace takes.
  const int start = static_cast<int>(text::len(now.substr(0, head)));
  const int count = static_cast<int>(text::len(now.substr(head, now.size() - tail - head)));
  answerReplace(start, count, text.substr(head, text.size() - tail - head));
  setSelection(0, 0);
}

void TextEdit::setSelection(int start, int length) {
  selStart_ = std::clamp(start, 0, units_);
  // Both values are clamped into the text; the caret is at the end of the selection (caretAtStart_
  // false).
  selLength_ = std::clamp(length, 0, units_ - selStart_);
  caretAtStart_ = false;
}

void TextEdit::setSelectionFrom(int anchor, int caret) {
  anchor = std::clamp(anchor, 0, units_);
  caret = std::clamp(caret, 0, units_);
  selStart_ = std::min(anchor, caret);
  selLength_ = std::abs(caret - anchor);
  // Keeps which end the caret is on, so an anchor after the caret gives a selection with the caret
  // at its start.
  caretAtStart_ = caret < anchor;
}

void TextEdit::select(int start, int length) {
  const int was = caret();
  setSelection(start, length);
  // Only a move of the caret calls history_.separate(); selecting again with the caret where it
  // was leaves the history untouched.
  if (caret() != was) history_.separate();
}

void TextEdit::selectFrom(int anchor, int caret) {
  const int was = this->caret();
  setSelectionFrom(anchor, caret);
  if (this->caret() != was) history_.separate();
}

// Records the step with the selection and the removed bytes from before the change; nothing is
// recorded when replace reports no change.
bool TextEdit::edit(int start, int count, std::string_view insert, EditKind kind, bool multiLine) {
  start = std::clamp(start, 0, units_);
  count = std::clamp(count, 0, units_ - start);
  TextHistory::Edit e;
  e.start = start;
  e.kind = kind;
  e.anchor = anchor();
  e.caret = caret();
  if (count > 0) {
    seek(start);
    const std::size_t from = spot_.byte;
    seek(start + count);
    e.removed = text_.substr(from, spot_.byte - from);
  }
  // A line break typed with nothing removed counts as an empty line when the text is empty or the
  // caret's line is empty and is the line of the history's last break.
  e.emptyLine = kind == EditKind::LineBreak && count == 0 &&
                (units_ == 0 || (lineStart(start) == lineEnd(start) && lineStart(start) == history_.lineOfLastBreak()));
  e.inserted = insert;
  if (!replace(start, count, insert)) return false;
  history_.setMultiLine(multiLine);
  history_.record(std::move(e));
  return true;
}

// Returns false when the history has nothing to undo or redo; otherwise applies the step and
// restores its anchor and caret, returning whether the text actually changed.
bool TextEdit::replay(bool redo) {
  const std::optional<TextHistory::Replay> r = redo ? history_.redo() : history_.undo();
  if (!r) return false;
  const bool changed = replace(r->start, r->count, r->insert);
  setSelectionFrom(r->anchor, r->caret);
  return changed;
}

// --- caret stops ---------------------------------------------------------------------------------

namespace {

constexpr char32_t kJoinerChar = 0x200D;

// A code point that goes with the character before it: combining marks (the kana's voiced
// marks among them), variation selectors, skin tones, tags and the joiner.
bool goesWithPrevious(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
         (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F) || c == 0x3099 || c == 0x309A ||
         (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF) || (c >= 0x1F3FB && c <= 0x1F3FF) ||
         (c >= 0xE0020 && c <= 0xE007F) || c == kJoinerChar;
}
// Two of these in a row make one caret stop (nextStop, previousStop).
bool isFlagLetter(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }

// Classes for word moves: a run of one class of letters or kana or kanji is one word, each sign is
// a word alone, blanks are skipped after a word.
enum WordKind { kBlank, kBreak, kLetters, kHiragana, kKatakana, kKanji, kSign };

WordKind wordKindOf(char32_t c) {
  if (c == ' ' || c == '\t' || c == 0x3000) return kBlank;
  if (c == '\r' || c == '\n') return kBreak;
  if (c < 0x80) {
    // Letters, digits and the underscore make a word; every other ASCII character is a sign.
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    return alnum ? kLetters : kSign;
  }
  if (c >= 0x3041 && c <= 0x309F) return kHiragana;
  if ((c >= 0x30A0 && c <= 0x30FF) || (c >= 0xFF66 && c <= 0xFF9F)) return kKatakana;
  if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF) ||
      c >= 0x20000 || c == 0x3005)
    return kKanji;
  if ((c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A) ||
      (c >= 0xC0 && c < 0x2000 && c != 0xD7 && c != 0xF7))
    return kLetters;
  return kSign;
}

}  // namespace

// Returns 0 at the end of the text, which ends the joining loop in nextStop; a byte that is no
// valid UTF-8 stands for itself.
char32_t TextEdit::codePointAt(const Spot& s) const {
  if (s.byte >= text_.size()) return 0;
  const auto b0 = static_cast<unsigned char>(text_[s.byte]);
  if (b0 < 0x80) return b0;
  const text::CharAt c = text::charAt(text_, s.byte);
  return c.valid ? c.cp : b0;
}

// Moves any position that falls between CR and LF back to before the CR, so callers never split
// the pair: in "a\r\nb" stopAt(2) gives unit 1.
TextEdit::Spot TextEdit::stopAt(int pos) const {
  seek(pos);  // the start of a character outside the BMP that `pos` cuts
  if (spot_.unit > 0 && spot_.byte < text_.size() && text_[spot_.byte] == '\n' && text_[spot_.byte - 1] == '\r')
    seek(spot_.unit - 1);
  return spot_;
}

// The start of the character before s, with a CR LF pair taken as one: from after the LF it goes
// to before the CR.
TextEdit::Spot TextEdit::characterBefore(Spot s) const {
  seek(s.unit - 1);
  if (spot_.byte > 0 && text_[spot_.byte] == '\n' && text_[spot_.byte - 1] == '\r') seek(spot_.unit - 1);
  return spot_;
}

// One stop covers a CR LF pair, a pair of flag letters, or a character with every following code
// point that goes with it; e.g. "e" plus a combining mark is one stop of two units.
int TextEdit::nextStop(int pos) const {
  Spot s = stopAt(pos);
  if (s.byte >= text_.size()) return units_;
  if (text_[s.byte] == '\r' && s.byte + 1 < text_.size() && text_[s.byte + 1] == '\n') return s.unit + 2;
  const char32_t first = codePointAt(s);
  stepForward(s, units_);
  if (isFlagLetter(first) && isFlagLetter(codePointAt(s))) stepForward(s, units_);
  for (char32_t c = codePointAt(s); c != 0 && goesWithPrevious(c); c = codePointAt(s)) {
    stepForward(s, units_);
    // A joiner joins the character after it too.
    if (c == kJoinerChar && codePointAt(s) >= 0x80) stepForward(s, units_);
  }
  return s.unit;
}

int TextEdit::previousStop(int pos) const {
  const Spot at = stopAt(pos);
  // A pos inside a pair or a character outside the BMP has its stop at that character's start.
  if (at.unit < pos || at.unit == 0) return at.unit;
  Spot p = characterBefore(at);
  char32_t c = codePointAt(p);
  while (p.unit > 0) {
    const Spot before = characterBefore(p);
    const char32_t b = codePointAt(before);
    // Walks back while the character at p joins the one before; a line break never joins, and two
    // flag letters join only as one pair, so the walk stops after taking one.
    const bool joined = goesWithPrevious(c) || (b == kJoinerChar && c >= 0x80) || (isFlagLetter(c) && isFlagLetter(b));
    if (!joined || b == '\n' || b == '\r') break;
    if (isFlagLetter(c) && isFlagLetter(b)) {
      p = before;
      break;
    }
    p = before;
    c = b;
  }
  return p.unit;
}

// Like previousStop but one character at a time, with no joining; a CR LF pair is still one step.
int TextEdit::previousCharacter(int pos) const {
  const Spot at = stopAt(pos);
  if (at.unit < pos || at.unit == 0) return at.unit;
  return characterBefore(at).unit;
}

int TextEdit::lineStart(int pos) const {
  const Spot s = stopAt(pos);
  if (s.byte == 0) return 0;
  // Searches back from the byte before the stop for the nearest CR or LF; the units between it and
  // the stop are subtracted.
  const std::size_t brk = std::string_view(text_).find_last_of("\r\n", s.byte - 1);
  const std::size_t from = brk == std::string_view::npos ? 0 : brk + 1;
  return s.unit - static_cast<int>(text::len(std::string_view(text_).substr(from, s.byte - from)));
}

int TextEdit::lineEnd(int pos) const {
  const Spot s = stopAt(pos);
  // The first CR or LF at or after the stop ends the line; none means the line runs to the end of
  // the text.
  const std::size_t brk = std::string_view(text_).find_first_of("\r\n", s.byte);
  if (brk == std::string_view::npos) return units_;
  return s.unit + static_cast<int>(text::len(std::string_view(text_).substr(s.byte, brk - s.byte)));
}

int TextEdit::nextWord(int pos) const {
  int p = stopAt(pos).unit;
  if (p >= units_) return units_;
  const WordKind kind = wordKindOf(codePointAt(stopAt(p)));
  // A line break is a word alone: a CR LF pair is passed in one step.
  if (kind == kBreak) return nextStop(p);
  p = nextStop(p);
  // A sign or blank moves one stop; a run of one other kind moves to its end; trailing blanks are
  // then skipped. "foo  bar" from 0 gives 5.
  if (kind != kSign && kind != kBlank)
    while (p < units_ && wordKindOf(codePointAt(stopAt(p))) == kind) p = nextStop(p);
  while (p < units_ && wordKindOf(codePointAt(stopAt(p))) == kBlank) p = nextStop(p);
  return p;
}

int TextEdit::previousWord(int pos) const {
  int p = stopAt(pos).unit;
  const auto kindBefore = [this](int at) { return wordKindOf(codePointAt(stopAt(previousStop(at)))); };
  if (p == 0) return 0;
  // Mirrors nextWord: blanks before pos are skipped first, then one run of the kind found. "foo
  // bar" from 8 gives 5, from 5 gives 0.
  if (kindBefore(p) == kBreak) return previousStop(p);
  while (p > 0 && kindBefore(p) == kBlank) p = previousStop(p);
  if (p == 0) return 0;
  const WordKind kind = kindBefore(p);
  p = previousStop(p);
  if (kind != kSign && kind != kBreak)
    while (p > 0 && kindBefore(p) == kind) p = previousStop(p);
  return p;
}

std::size_t TextEdit::byteAt(int unit, bool& split) {
  seek(unit);
  // The unit cuts a character outside the BMP: its four bytes are rewritten as its two halves as
  // text::left and text::mid give them, so the unit gets a byte offset of its own, and split is
  // set.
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
  // Nothing removed and nothing inserted: only the caret moves to start and false is returned.
  if (count == 0 && insert.empty()) {
    setSelection(start, 0);
    return false;
  }
  bool split = false;
  const std::size_t b0 = byteAt(start, split);
  // Read before the second byteAt moves spot_; pairs counted up to the start of the region.
  const int pairsBeforeStart = spot_.pairs;
  // Tells whether start sits between a CR and its LF, whose pair is then already in
  // pairsBeforeStart.
  const bool lfAtStart = b0 < text_.size() && text_[b0] == '\n';
  const std::size_t b1 = byteAt(start + count, split);
  // The same bytes again are no change: the caret goes to the end of the region and false is
  // returned; a split half has changed the bytes, so it always counts.
  if (!split && std::string_view(text_).substr(b0, b1 - b0) == insert) {
    setSelection(start + count, 0);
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
  // A pair split by start was counted at its CR, which now lies inside the region, so it is taken
  // off.
  const int pairsBeforeRegion = pairsBeforeStart - (crBefore && lfAtStart ? 1 : 0);
  // Example: "a\rb", replacing "b" (unit 2) by "\nc": the region widens to "\rb" from unit 1, old
  // pairs 0; after the change "\r\nc" holds 1 pair, units_ goes 3 to 4, and Change has start 1,
  // removed 2, folded start 1, folded removed 2, byte start 1, bytes 3.
  const int oldPairs = pairsIn(std::string_view(text_).substr(regionByte, b1 + lfAfter - regionByte));

  text_.replace(b0, b1 - b0, insert);
  const std::size_t after = b0 + insert.size();
  // Invalid inserted bytes, or continuation bytes left right after the insertion, mean the counts
  // cannot be patched locally.
  if (!valid || (after < text_.size() && isContinuation(text_[after]))) {
    // Bytes that are no UTF-8 may join their neighbours into other characters: counted anew.
    recount();
    wholeChange();
    // The caret goes after the inserted bytes, counted in units from the text start.
    setSelection(static_cast<int>(text::len(std::string_view(text_).substr(0, after))), 0);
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
  // The caret lands after the inserted units; seeking to it leaves the cached spot at the caret
  // for the next call.
  setSelection(start + inserted, 0);
  seek(selStart_);
  return true;
}

}  // namespace kz::forms
