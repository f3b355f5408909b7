#include "gui_qt/convert.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "forms/control.h"
#include "gui_qt/design_font.h"

namespace kz::gui {

namespace {

// System colours by index (the low byte of 0x800000nn), as the Windows desktop of the
// program's users paints them.
constexpr QRgb kSystemColors[] = {
    0xC8C8C8,  // 0 scroll bar
    0x000000,  // 1 desktop
    0x99B4D1,  // 2 active caption
    0xBFCDDB,  // 3 inactive caption
    0xF0F0F0,  // 4 menu
    0xFFFFFF,  // 5 window background
    0x646464,  // 6 window frame
    0x000000,  // 7 menu text
    0x000000,  // 8 window text
    0x000000,  // 9 caption text
    0xB4B4B4,  // 10 active border
    0xF4F7FC,  // 11 inactive border
    0xABABAB,  // 12 application workspace
    0x3399FF,  // 13 highlight
    0xFFFFFF,  // 14 highlighted text
    0xF0F0F0,  // 15 button face
    0xA0A0A0,  // 16 button shadow
    0x6D6D6D,  // 17 grey text
    0x000000,  // 18 button text
    0x434E54,  // 19 inactive caption text
    0xFFFFFF,  // 20 button highlight
    0x696969,  // 21 3D dark shadow
    0xE3E3E3,  // 22 3D light
    0x000000,  // 23 tooltip text
    0xFFFFE1,  // 24 tooltip background
};

// The part is read as UTF-8 so the Japanese literals in familyFor compare as Unicode text.
bool has(const QString& text, const char* part) { return text.contains(QString::fromUtf8(part)); }

}  // namespace

QColor toQColor(forms::Color c) {
  // With the high bit set, the low byte indexes the system table; an index past its end gives the
  // button-face value instead.
  if (c & 0x80000000u) {
    const std::size_t index = c & 0xFFu;
    return QColor(index < std::size(kSystemColors) ? kSystemColors[index] : 0xF0F0F0);
  }
  // Red sits in the low byte: 0x0000FF gives QColor(255, 0, 0), 0xFF0000 gives blue.
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

QString plainCaption(std::string_view caption) { return qs(forms::captionText(caption)); }

// accessAt indexes the output, not the input: "Sa&ve" gives "Save" with accessAt 2. "&&" copies
// one "&" without setting a key, a trailing lone "&" is dropped, and only the first access key
// counts.
QString plainCaption(std::string_view caption, int& accessAt) {
  const QString given = qs(caption);
  QString out;
  out.reserve(given.size());
  accessAt = -1;
  for (qsizetype i = 0; i < given.size(); ++i) {
    if (given[i] == u'&') {
      if (++i == given.size()) break;
      if (given[i] != u'&' && accessAt < 0) accessAt = static_cast<int>(out.size());
    }
    out += given[i];
  }
  return out;
}

// Only CR LF pairs are replaced; a lone CR stays.
QString toLf(std::string_view text) {
  QString t = qs(text);
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return t;
}

QString familyFor(std::string_view name) {
  const QString given = qs(name);
  // NFKC turns full-width letters into ASCII, and lower-casing and removing spaces make "ＭＳ Ｐゴシック"
  // the key "mspゴシック".
  const QString key = given.normalized(QString::NormalizationForm_KC).toLower().remove(u' ');
  const DesignFaces& faces = designFaces();
  // Order matters: the broad Gothic test below takes any key starting with "ms", so Mincho and the
  // exact fixed-pitch names must be tested first.
  if (has(key, "明朝") || key.contains(QStringLiteral("mincho"))) return faces.mincho;
  // "ＭＳ ゴシック" / "MS Gothic" are fixed-pitch; the P and UI variants are proportional.
  if (key == QString::fromUtf8("msゴシック") || key == QStringLiteral("msgothic")) return faces.fixed;
  if (has(key, "ゴシック") || key.contains(QStringLiteral("gothic")) || has(key, "メイリオ") ||
      key.contains(QStringLiteral("meiryo")) || key.startsWith(QStringLiteral("ms")) || has(key, "游") ||
      key.contains(QStringLiteral("osaka")))
    return faces.gothic;
  // A name matching no Japanese pattern keeps its own family when installed; an empty or unknown
  // one gets the gothic face.
  if (!given.isEmpty() && QFontDatabase::hasFamily(given)) return given;
  return faces.gothic;
}

QFont toQFont(const forms::Font& f) {
  const DesignFaces& faces = designFaces();
  const QString family = familyFor(f.name);
  const bool standIn = family == faces.gothic || family == faces.fixed || family == faces.mincho;
  QFont font(family);
  font.setPointSizeF((f.size > 0 ? f.size : 9) * (standIn ? faces.scale : 1.0));
  font.setBold(f.bold);
  font.setItalic(f.italic);
  font.setUnderline(f.underline);
  return font;
}

QFont fitted(QFont font, const QString& text, int width) {
  // Tries 100%, 95%, and so on down to 75% of the size, stopping at the first that fits; when none
  // fits, the 75% font is returned anyway. Text of 12 points that fits only at 10.8 stops at step
  // 2.
  if (width <= 0 || text.isEmpty() || font.pointSizeF() <= 0) return font;
  const qreal base = font.pointSizeF();
  for (int step = 0; step <= 5; ++step) {
    font.setPointSizeF(base * (1.0 - 0.05 * step));
    if (QFontMetricsF(font).horizontalAdvance(text) <= width) break;
  }
  return font;
}

qreal lineStep(const QFont& font) {
  const QFontMetricsF fm(font);
  // The step is capped at 1.25 ems, rounded up: a 16 px em gives at most 20 px, however tall the
  // font's own line box.
  const qreal em = QFontInfo(font).pixelSize();
  return std::min(fm.height(), std::ceil(em * 1.25));
}

namespace {

// Lays the caption out in lines `lineStep` apart; returns the height used and the widest line.
QSizeF layOut(QTextLayout& layout, const QString& text, const QFont& font, qreal width, bool wrap,
              Qt::Alignment hAlign, int underlineAt = -1) {
  QString t = text;
  // QTextLayout does not break lines at '\n'; the Unicode line separator makes it break there.
  t.replace(u'\n', QChar::LineSeparator);
  layout.setText(t);
  layout.setFont(font);
  QTextOption option(hAlign);
  option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
  layout.setTextOption(option);
  // A character outside the BMP is two UTF-16 units, so the underline spans both.
  if (underlineAt >= 0 && underlineAt < t.size()) {
    QTextLayout::FormatRange key;
    key.start = underlineAt;
    key.length = t[underlineAt].isHighSurrogate() ? 2 : 1;
    key.format.setFontUnderline(true);
    layout.setFormats({key});
  }
  const qreal step = lineStep(font);
  // Each line is raised by half of what the shorter step takes from the font height, so the saving
  // is shared above and below the text; the height returned is the line count times step.
  const qreal lead = (QFontMetricsF(font).height() - step) / 2;
  qreal y = 0, widest = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    line.setPosition(QPointF(0, y - lead));
    widest = std::max(widest, line.naturalTextWidth());
    y += step;
  }
  layout.endLayout();
  return {widest, y};
}

}  // namespace

void drawCaption(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
                 Qt::Alignment hAlign, bool wrap, bool vCentre, int underlineAt) {
  if (text.isEmpty()) return;
  QTextLayout layout;
  const QSizeF used = layOut(layout, text, font, rect.width(), wrap, hAlign, underlineAt);
  // Centring uses the laid-out height: three 15 px lines in a 60 px rect start 7.5 px down.
  const qreal top = vCentre ? rect.top() + (rect.height() - used.height()) / 2 : rect.top();
  painter.save();
  // Two extra pixels above and below keep glyphs that reach just past the rect, as raised lines
  // can, from being cut; horizontally the rect still clips.
  painter.setClipRect(rect.adjusted(0, -2, 0, 2), Qt::IntersectClip);
  layout.draw(&painter, QPointF(rect.left(), top));
  painter.restore();
}

QSizeF captionSize(const QString& text, const QFont& font, qreal maxWidth) {
  QTextLayout layout;
  const bool wrap = maxWidth > 0;
  // Without wrapping, a very wide line lets the widest line report its natural width.
  return layOut(layout, text, font, wrap ? maxWidth : 1e6, wrap, Qt::AlignLeft);
}

int shiftOf(Qt::KeyboardModifiers m) {
  return ((m & Qt::ShiftModifier) ? forms::kShiftKey : 0) | ((m & Qt::ControlModifier) ? forms::kCtrlKey : 0) |
         ((m & Qt::AltModifier) ? forms::kAltKey : 0);
}

Qt::KeyboardModifiers modifiersOf(int shift) {
  Qt::KeyboardModifiers m;
  if (shift & forms::kShiftKey) m |= Qt::ShiftModifier;
  if (shift & forms::kCtrlKey) m |= Qt::ControlModifier;
  if (shift & forms::kAltKey) m |= Qt::AltModifier;
  return m;
}

Qt::MouseButton qtButtonOf(int button) {
  switch (button) {
    case forms::kLeftButton: return Qt::LeftButton;
    case forms::kRightButton: return Qt::RightButton;
    case forms::kMiddleButton: return Qt::MiddleButton;
    default: return Qt::NoButton;
  }
}

// Any other button gives 0.
int buttonOf(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return forms::kLeftButton;
    case Qt::RightButton: return forms::kRightButton;
    case Qt::MiddleButton: return forms::kMiddleButton;
    default: return 0;
  }
}

int buttonsOf(Qt::MouseButtons b) {
  return ((b & Qt::LeftButton) ? forms::kLeftButton : 0) | ((b & Qt::RightButton) ? forms::kRightButton : 0) |
         ((b & Qt::MiddleButton) ? forms::kMiddleButton : 0);
}

namespace {
struct KeyPair {
  int qt, code;
};
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},       {Qt::Key_Backtab, 9},   {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},    {Qt::Key_Shift, 16},    {Qt::Key_Control, 17},  {Qt::Key_Alt, 18},
    {Qt::Key_Pause, 19},    {Qt::Key_CapsLock, 20}, {Qt::Key_Escape, 27},   {Qt::Key_Space, 32},
    {Qt::Key_PageUp, 33},   {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},      {Qt::Key_Home, 36},
    {Qt::Key_Left, 37},     {Qt::Key_Up, 38},       {Qt::Key_Right, 39},    {Qt::Key_Down, 40},
    {Qt::Key_Insert, 45},   {Qt::Key_Delete, 46},
};
}  // namespace

int keyCodeOf(int k, Qt::KeyboardModifiers m) {
  // Qt's values for letters and digits equal their ASCII codes. A digit with the keypad modifier
  // becomes 96..105 instead, so keypad 5 gives 101. F1 gives 112 and F12 gives 123.
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return (m & Qt::KeypadModifier) ? 96 + (k - Qt::Key_0) : k;
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 112 + (k - Qt::Key_F1);
  // Tab and Backtab both give 9, and Return and Enter both give 13; Shift is reported separately,
  // through shiftOf.
  for (const KeyPair& p : kKeys)
    if (p.qt == k) return p.code;
  // The operator keys have codes only on the keypad; on the main keyboard they give 0.
  if (m & Qt::KeypadModifier) {
    static constexpr KeyPair kPad[] = {
        {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107}, {Qt::Key_Minus, 109}, {Qt::Key_Period, 110}, {Qt::Key_Slash, 111}};
    for (const KeyPair& p : kPad)
      if (p.qt == k) return p.code;
  }
  return 0;
}

int qtKeyOf(int keyCode) {
  // The first matching pair wins, so 9 gives Key_Tab and 13 gives Key_Return. Keypad and
  // function-key codes are not mapped back and give 0.
  if ((keyCode >= 'A' && keyCode <= 'Z') || (keyCode >= '0' && keyCode <= '9')) return keyCode;
  for (const KeyPair& p : kKeys)
    if (p.code == keyCode) return p.qt;
  return 0;
}

int typedByKey(int key, int shift) {
  using namespace forms::keys;
  // Back, Return, Escape and Space type their own code, and keypad digits type the digit. A letter
  // is lower case unless Shift is held, so 'A' without shift gives 'a'.
  if (key == kBack || key == kReturn || key == kEscape || key == kSpace) return key;
  if (key >= '0' && key <= '9') return key;
  if (key >= 96 && key <= 105) return '0' + (key - 96);
  if (key >= 'A' && key <= 'Z') return (shift & forms::kShiftKey) ? key : key - 'A' + 'a';
  return 0;
}

// Rounds to the nearest pixel: 100 twips at 96 dpi is 6.67 px, giving 7.
int Scale::px(double twips) const { return static_cast<int>(std::lround(twips * dpi / 1440.0)); }

// Rounds to whole twips: 7 px at 96 dpi gives 105.
float Scale::twips(double px) const { return static_cast<float>(std::round(px * 1440.0 / dpi)); }

Scale Scale::ofScreen() {
  Scale s;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) s.dpi = screen->logicalDotsPerInch();
  // With no primary screen, or a reported value below 48, the default of 96 dpi is used.
  if (s.dpi < 48) s.dpi = 96;
  return s;
}

}  // namespace kz::gui
