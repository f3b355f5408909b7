// A push button that draws its own caption as the designs' buttons show it: centred on as many
// lines as its height holds, wrapped between words or, in Japanese, between any two
// characters, the access key underlined. Command buttons are such buttons; so are graphical
// (Style 1) option buttons and check boxes, checkable ones that stay pressed while their value
// is on (the model sets the value; a click never toggles the button itself). A graphical
// button's face is flat in its BackColor (the palette's Button), raised or pressed in its edges.
#pragma once
#include <QPushButton>
#include <QRectF>
#include <string_view>

class QPainter;

namespace kz::gui {

class CaptionButton : public QPushButton {
 public:
  explicit CaptionButton(QWidget* parent);

  // The caption as the model holds it ("&" before the access key) and the font to draw it in.
  void setCaption(std::string_view caption, const QFont& font);
  // Graphical (Style 1): the face in the palette's Button colour, not the style's shaded bevel.
  void setGraphical(bool graphical);
  const QString& shownCaption() const { return shown_; }
  // Where the caption is laid out: inside the bevel.
  QRectF captionRect() const;
  // Whether the caption, laid out as it is drawn, fits captionRect().
  bool captionFits() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void nextCheckState() override {}

 private:
  void drawFace(QPainter& p, bool pressed) const;

  bool graphical_ = false;
  QString shown_;
  int accessAt_ = -1;
};

}  // namespace kz::gui
