// Small conversions between the forms model and Qt: colours, texts, fonts, keys, mouse
// buttons, twips and pixels, and the drawing of caption text with compact line spacing.
#pragma once
#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <Qt>
#include <string>
#include <string_view>

#include "forms/types.h"

class QPainter;

namespace kz::gui {

// 0xBBGGRR, or a system colour (high bit set) drawn as the desktop the windows were made for.
QColor toQColor(forms::Color color);

inline QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string utf8(const QString& s) { return s.toStdString(); }

// A caption as plain text: the "&" before an access key dropped, "&&" shown as "&".
QString plainCaption(std::string_view caption);
// The same, and where the access key stands in it (-1: none), to be underlined.
QString plainCaption(std::string_view caption, int& accessAt);
// Line ends as the model writes them (CR LF) to Qt's plain-text form (LF).
QString toLf(std::string_view text);

// Qt font for a model font. Windows Japanese names (ＭＳ Ｐゴシック, MS UI Gothic, ...) and
// families this machine lacks become the design faces (design_font.h), at their scale.
QFont toQFont(const forms::Font& font);
QString familyFor(std::string_view name);
// The font, shrunk in small steps until `text` fits `width` pixels on one line, down to three
// quarters of its size: the designs were measured with narrower fonts.
QFont fitted(QFont font, const QString& text, int width);

// Distance between two lines of caption text. CJK fonts carry tall line boxes; captions were
// designed for fonts whose lines are about their point size apart, so lines are set closer.
qreal lineStep(const QFont& font);
// Draws caption text inside `rect`, wrapped at its width (never wrapped when `wrap` is false)
// between words or, in Japanese, between any two characters, aligned by `hAlign`
// (Qt::AlignLeft/Right/HCenter), from the top or centred vertically; the character at
// `underlineAt` (an access key) underlined.
void drawCaption(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
                 Qt::Alignment hAlign, bool wrap, bool vCentre, int underlineAt = -1);
// Size the caption needs: width at most `maxWidth` when wrapping (<= 0: no wrapping).
QSizeF captionSize(const QString& text, const QFont& font, qreal maxWidth);
// Whether a text's extent (or its laid-out size) fits the room; an excess below a hundredth of
// a pixel is rounding, not a cut.
inline bool fitsIn(qreal need, qreal room) { return need <= room + 0.01; }
inline bool fitsIn(const QSizeF& need, const QSizeF& room) {
  return fitsIn(need.width(), room.width()) && fitsIn(need.height(), room.height());
}

// Modifier and button codes of the model's mouse and key events.
int shiftOf(Qt::KeyboardModifiers modifiers);
int buttonOf(Qt::MouseButton button);
int buttonsOf(Qt::MouseButtons buttons);
// And back, for input made on the model's behalf (a scripted pointer).
Qt::KeyboardModifiers modifiersOf(int shift);
Qt::MouseButton qtButtonOf(int button);
// The key code of the model (letters upper-case ASCII, keypad digits 96..105, F1 = 112 ...);
// 0 for keys it has no code for.
int keyCodeOf(int qtKey, Qt::KeyboardModifiers modifiers);
// The Qt key of a key code (the first that gives it), 0 for none.
int qtKeyOf(int keyCode);
// The character pressKey() types for that key code and shift state, 0 for none.
int typedByKey(int keyCode, int shift);

// Twips and pixels at the screen's logical dots per inch (1440 twips per inch, so 15 twips
// per pixel at 96 dpi).
struct Scale {
  double dpi = 96;
  int px(double twips) const;
  float twips(double px) const;
  static Scale ofScreen();
};

}  // namespace kz::gui
