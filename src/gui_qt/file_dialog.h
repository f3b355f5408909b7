// The file dialogs: Qt's own, with their list in the program's language and whole.
#pragma once

#include <QStringList>

class QFileDialog;
class QWidget;

namespace kz::gui {

// Sets up a dialog just made: the list's sizes, types and dates as the program's locale writes
// them (Qt's model writes sizes and dates in the system's), and columns that show their texts
// whole at the size the dialog opens in, names readable at any size (the list scrolls sideways
// when they do not fit), and every column one the user can drag.
void setUpFileDialog(QFileDialog& dialog);

// The file dialog a widget belongs to: the dialog or a widget in it, or a box of the dialog's
// own over it (its question before it replaces a file); nullptr for any other. These are Qt's
// own widgets, which take their input as Qt gives it to them.
QFileDialog* fileDialogOf(const QWidget* widget);
// A box a file dialog shows over itself (its question before it replaces a file).
bool fileDialogsOwnBox(const QWidget* window);

// "Weight files (*.kzw)|*.kzw|All files (*.*)|*.*" -> Qt's "Weight files (*.kzw)", "All files (*.*)".
QStringList qtFilters(const QString& filter);

// A save or open dialog as the windows ask for it, set up as above: `start` the folder or the
// file first shown, `filters` Qt's name filters and `selected` the one shown first (empty: the
// first). Not yet shown; the caller runs it.
QFileDialog* makeFileDialog(QWidget* parent, const QString& title, const QString& start, const QStringList& filters,
                            const QString& selected, bool save);

}  // namespace kz::gui
