// The installed faces that stand in for the fonts the windows were designed with: "ＭＳ Ｐゴシック"
// 9 point unless a control says otherwise, and its fixed-pitch and Mincho relatives. Chosen
// once, the first set of a short list that this machine has; the list is ordered by how close
// each face's measures come to the design font's (see docs/architecture.md, "Front end").
#pragma once
#include <QString>

namespace kz::gui {

struct DesignFaces {
  QString gothic;  // ＭＳ Ｐゴシック, MS UI Gothic, Meiryo, and any family this machine lacks
  QString fixed;   // ＭＳ ゴシック (fixed pitch)
  QString mincho;  // ＭＳ 明朝, ＭＳ Ｐ明朝
  // A design's point size times this is the size drawn: the designs' texts then take about
  // the room they were given.
  double scale = 1;
};

const DesignFaces& designFaces();

// The pixel height of a design's list row for a font of that many points: the lines of the
// design font, one em apart, whatever the face drawn with.
int designLinePx(double points, double dpi);

}  // namespace kz::gui
