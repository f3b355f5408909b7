#include "gui_qt/design_font.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <iterator>

#include <fontconfig/fontconfig.h>

namespace kz::gui {

namespace {

struct FaceSet {
  const char* gothic;
  const char* fixed;
  const char* mincho;
  double scale;
};

// Measured at 96 dpi against the design font's 12-pixel em (half-width digits 6 px, full-width
// characters 12 px, lines 12 px apart): Ume P Gothic matches at the designs' own sizes; Noto
// Sans CJK JP needs to be drawn at 11 pixels for 12 (its digits are 6.66 px wide at 12).
constexpr FaceSet kFaceSets[] = {
    {"Ume P Gothic", "Ume Gothic", "Ume P Mincho", 1.0},                             // fonts-horai-umefont
    {"Noto Sans CJK JP", "Noto Sans Mono CJK JP", "Noto Serif CJK JP", 11.0 / 12.0},  // fonts-noto-cjk
};

// Every name, in every language, of the installed faces one of whose names is `family`.
// fontconfig puts the name in the locale's language first and Qt takes the first as the
// family: under a Japanese locale Qt knows "Ume P Gothic" as "梅Pゴシック".
QStringList namesOfFacesNamed(const QString& family) {
  QStringList names;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* faces = nullptr;
  const QByteArray name = family.toUtf8();
  if (pattern && objects && FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData())))
    faces = FcFontList(nullptr, pattern, objects);  // faces with any name equal to `family`
  for (int i = 0; faces && i < faces->nfont; ++i) {
    FcChar8* value = nullptr;
    for (int k = 0; FcPatternGetString(faces->fonts[i], FC_FAMILY, k, &value) == FcResultMatch; ++k)
      names << QString::fromUtf8(reinterpret_cast<const char*>(value));
  }
  if (faces) FcFontSetDestroy(faces);
  if (objects) FcObjectSetDestroy(objects);
  if (pattern) FcPatternDestroy(pattern);
  return names;
}

// The family itself is installed and drawn, under whichever of its names Qt reports it, not a
// substitute the font matcher offers for its name.
bool installed(const char* family) {
  const QString name = QString::fromUtf8(family);
  return namesOfFacesNamed(name).contains(QFontInfo(QFont(name)).family(), Qt::CaseInsensitive);
}

DesignFaces choose() {
  for (const FaceSet& s : kFaceSets) {
    if (!installed(s.gothic)) continue;
    const auto orGothic = [&s](const char* family) {
      return QString::fromUtf8(installed(family) ? family : s.gothic);
    };
    return {QString::fromUtf8(s.gothic), orGothic(s.fixed), orGothic(s.mincho), s.scale};
  }
  const FaceSet& last = kFaceSets[std::size(kFaceSets) - 1];
  return {QString::fromUtf8(last.gothic), QString::fromUtf8(last.fixed), QString::fromUtf8(last.mincho), last.scale};
}

}  // namespace

const DesignFaces& designFaces() {
  static const DesignFaces faces = choose();
  return faces;
}

int designLinePx(double points, double dpi) {
  return std::max(1, static_cast<int>(std::lround(points * dpi / 72.0)));
}

}  // namespace kz::gui
