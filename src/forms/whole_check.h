// The model's judge of whether a window shows its texts whole (FrontEnd::cutTexts by default):
// each visible control's caption or text, measured as a label would need it (`measure`, the
// front end's text measure), against the room the control leaves it. That room is the
// control's rectangle less the frame the original platform draws around the text, in twips
// (15 a pixel):
//
//   label                    the whole label (a border of 15 on each side with BorderStyle 1);
//                            the caption wraps at its width unless the label sizes itself
//                            without WordWrap
//   command button, and a    30 on each side (the raised edge); the caption wraps over
//   graphical (Style 1)      that width onto as many lines as the height holds
//   check or option box
//   plain check or option    the box and its gap, 255, on the box's side; the caption wraps
//   box                      beside the box onto as many lines as the height holds
//   frame                    the caption on one line, 90 in from either side
//   tab control              each visible tab an equal share of the width, 90 in from each
//                            side of its share, one line
//   text box (one line)      45 on each side (sunken border and inner margin; 15 without a
//                            border); multi-line boxes scroll and are not judged
//   list box                 each item on one line, 30 in on each side, less the vertical
//                            scroll bar (240) when the items outnumber the rows the box shows
//                            (rows one line of its font high)
//   combo box                its text, 45 in on each side, less the drop-down button (240);
//                            each item in the drop-down list as in a list box eight rows high
//   grid                     each cell of a column wider than 0 and a row higher than 0, on
//                            one line 30 in from either side of its column (a cell of several
//                            lines must also fit its row's height)
//
// A caption of several lines needs the lines the measure gives; a control holds as many lines
// of its font as its room's height, but always at least one (a caption on a short control
// still shows its one line). Controls that are hidden, on a hidden container or tab page, or
// on a form not shown are never judged, nor are empty texts and controls without area.
#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "forms/frontend.h"
#include "forms/types.h"

namespace kz::forms {

class Form;

using TextMeasure = std::function<TextSize(std::string_view text, const Font& font, int wrapWidth)>;

// Every visible text of the form that its control cuts, in the order of the form's controls
// (a list's rows and a grid's cells in order).
std::vector<CutText> cutTextsByModel(Form& form, const TextMeasure& measure);

}  // namespace kz::forms
