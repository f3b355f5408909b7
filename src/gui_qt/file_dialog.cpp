#include "gui_qt/file_dialog.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <algorithm>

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

// Fits the list's columns to its width as long as the user has not dragged one: the size, type
// and date as wide as their texts, the name the rest, but never narrower than a dozen
// full-width characters beside its icon; where that does not fit, the list scrolls sideways.
// Every column can be dragged; from the first drag on the user's widths stay.
class ColumnFit : public QObject {
 public:
  explicit ColumnFit(QTreeView& list) : QObject(&list), list_(list) {
    QHeaderView* header = list.header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The rows, their types (from a thread of the model's) and the folder shown come later,
    // each a change of its own: one fit after them.
    later_.setSingleShot(true);
    later_.setInterval(0);
    connect(&later_, &QTimer::timeout, this, &ColumnFit::fit);
    // A section resized while the header is pressed is the user's drag (Qt resizes sections of
    // its own too, as rows come); a double click on a section's edge fits it the user's way.
    connect(header, &QHeaderView::sectionResized, this, [this] {
      if (pressed_ && !fitting_) byUser_ = true;
    });
    connect(header, &QHeaderView::sectionHandleDoubleClicked, this, [this] { byUser_ = true; });
    heads_ = header->viewport();
    heads_->installEventFilter(this);
    if (QAbstractItemModel* rows = list.model()) {
      const auto soon = [this] { later_.start(); };
      connect(rows, &QAbstractItemModel::rowsInserted, this, soon);
      connect(rows, &QAbstractItemModel::dataChanged, this, soon);
      connect(rows, &QAbstractItemModel::layoutChanged, this, soon);
      connect(rows, &QAbstractItemModel::modelReset, this, soon);
    }
    rows_ = list.viewport();
    rows_->installEventFilter(this);
    fit();
  }

  // The narrowest the name column is fitted to.
  int nameMinimum() const {
    const int icon = list_.iconSize().isValid() ? list_.iconSize().width()
                                                : list_.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &list_);
    return icon + 8 + list_.fontMetrics().horizontalAdvance(QString(12, QChar(0x3042)));  // 12 x "あ"
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Compared with the viewports kept, never asked of the list: a viewport still gets events
    // while the list is being destroyed.
    if (watched == rows_ && event->type() == QEvent::Resize) later_.start();
    if (watched == heads_) {
      if (event->type() == QEvent::MouseButtonPress) pressed_ = true;
      if (event->type() == QEvent::MouseButtonRelease) pressed_ = false;
    }
    return false;
  }

 private:
  void fit() {
    if (byUser_) return;
    QHeaderView* header = list_.header();
    const QAbstractItemView& rows = list_;  // the tree view hides the row measure it overrides
    int others = 0;
    fitting_ = true;
    for (int column : {kSize, kType, kDate}) {
      if (column >= header->count() || header->isSectionHidden(column)) continue;
      const int width = std::max(rows.sizeHintForColumn(column), header->sectionSizeHint(column));
      header->resizeSection(column, width);
      others += width;
    }
    if (header->count() > kName)
      header->resizeSection(kName, std::max(nameMinimum(), list_.viewport()->width() - others));
    fitting_ = false;
  }

  QTreeView& list_;
  QObject* rows_ = nullptr;   // the list's viewport
  QObject* heads_ = nullptr;  // the header's
  QTimer later_;
  bool fitting_ = false;
  bool pressed_ = false;  // on the header
  bool byUser_ = false;
};

}  // namespace

void setUpFileDialog(QFileDialog& dialog) {
  dialog.setProxyModel(new JapaneseColumns(&dialog));
  auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!list) return;
  new ColumnFit(*list);
}

QFileDialog* fileDialogOf(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget())
    if (auto* dialog = qobject_cast<QFileDialog*>(const_cast<QWidget*>(w))) return dialog;
  return nullptr;
}

bool fileDialogsOwnBox(const QWidget* window) {
  const QFileDialog* dialog = fileDialogOf(window);
  return dialog && dialog != window;
}

QStringList qtFilters(const QString& filter) {
  const QStringList parts = filter.split(u'|');
  QStringList out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(u';', u' ');
    const QString& name = parts[i];
    out << (name.contains(u'(') ? name : name + QStringLiteral(" (") + patterns + u')');
  }
  return out;
}

QFileDialog* makeFileDialog(QWidget* parent, const QString& title, const QString& start, const QStringList& filters,
                            const QString& selected, bool save) {
  auto* picker = new QFileDialog(parent, title, start, filters.join(QStringLiteral(";;")));
  setUpFileDialog(*picker);
  picker->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  picker->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!selected.isEmpty()) picker->selectNameFilter(selected);
  return picker;
}

}  // namespace kz::gui
