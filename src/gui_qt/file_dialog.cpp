#include "gui_qt/file_dialog.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>

namespace kz::gui {

namespace {

// QFileSystemModel's columns.
enum Column { kName, kSize, kType, kDate };

// Writes the sizes and dates with the program's locale (the model itself uses the system's,
// English under C), and a folder's type as the Japanese desktop names it (Qt's Japanese
// translation lacks it). The files' types are the MIME comments, already in the program's
// locale.
class JapaneseColumns : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || index.column() == kName) return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    const bool folder = files->isDir(source);
    const QLocale locale;  // the program's: Japanese, set at the start
    switch (index.column()) {
      case kSize:
        // "110 バイト", "1.3 KB": powers of 1024 named as Japanese desktops name them.
        if (folder) return QString();
        return locale.formattedDataSize(files->size(source), 1, QLocale::DataSizeTraditionalFormat);
      case kType: return folder ? QStringLiteral("フォルダー") : QIdentityProxyModel::data(index, role);
      case kDate: return locale.toString(files->lastModified(source), QLocale::ShortFormat);
      default: return QIdentityProxyModel::data(index, role);
    }
  }
};

}  // namespace

void setUpFileDialog(QFileDialog& dialog) {
  dialog.setProxyModel(new JapaneseColumns(&dialog));
  auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!list) return;
  // The size, type and date as wide as their texts; the name takes the rest.
  QHeaderView* header = list->header();
  header->setStretchLastSection(false);
  header->setSectionResizeMode(kName, QHeaderView::Stretch);
  for (int column : {kSize, kType, kDate}) header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

}  // namespace kz::gui
