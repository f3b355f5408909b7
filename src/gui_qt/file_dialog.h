// The file dialogs: Qt's own, with their list in the program's language and whole.
#pragma once

class QFileDialog;

namespace kz::gui {

// Sets up a dialog just made: the list's sizes, types and dates as the program's locale writes
// them (Qt's model writes sizes and dates in the system's), and columns that show their texts
// whole at the size the dialog opens in, names readable at any size (the list scrolls sideways
// when they do not fit), and every column one the user can drag.
void setUpFileDialog(QFileDialog& dialog);

}  // namespace kz::gui
