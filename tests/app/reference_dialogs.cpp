// A plain Qt program with Qt's own widgets as the program's windows hold them, and none of the
// program's event filters: the tests give it and the program the same keys and compare where
// each ends. Its window, titled "kz-reference", holds
// - 名前を付けて保存(&B): the save dialog of the probability window's weight files (the same
//   dialog, filters and start), which writes the file chosen, as the program does;
// - ファイルを開く(&A): the open dialog of those files;
// - a combo box (its list), and a list whose pop-up menu the Menu key or a right click opens.
// What happens goes to standard output, a line each: "saved PATH", "opened PATH", "cancelled",
// "picked N", "menu N".
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>

#include "gui_qt/file_dialog.h"
#include "gui_qt/qt_front_end.h"

namespace {

void say(const QString& line) {
  std::printf("%s\n", line.toUtf8().constData());
  std::fflush(stdout);
}

void runDialog(QWidget& parent, bool save) {
  // As the program's windows do, each dialog starts with the file last chosen.
  static QString last;
  const QString filter = QString::fromUtf8(save ? "KZWファイル(*.kzw)|*.kzw;*.kzw" : "KZWファイル(*.kzw)|*.kzw");
  QFileDialog* dialog =
      kz::gui::makeFileDialog(&parent, QString::fromUtf8(save ? "名前を付けて保存" : "開く"), last,
                              kz::gui::qtFilters(filter), QString(), save);
  const bool accepted = dialog->exec() == QDialog::Accepted;
  QString path = accepted ? dialog->selectedFiles().value(0) : QString();
  delete dialog;
  if (path.isEmpty()) return say(QStringLiteral("cancelled"));
  last = path;
  if (!save) return say(QStringLiteral("opened ") + path);
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".kzw");
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write("reference\r\n");
  say(QStringLiteral("saved ") + path);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  kz::gui::setUpApplication();
  QWidget window;
  window.setWindowTitle(QStringLiteral("kz-reference"));
  auto* layout = new QVBoxLayout(&window);
  auto* save = new QPushButton(QString::fromUtf8("名前を付けて保存(&B)"));
  auto* open = new QPushButton(QString::fromUtf8("ファイルを開く(&A)"));
  auto* combo = new QComboBox;
  for (const char* item : {"伝承するかどうか決めない", "一つも伝承しない", "少なくとも一つ伝承する", "少なくとも二つ伝承する"})
    combo->addItem(QString::fromUtf8(item));
  auto* list = new QListWidget;
  list->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  for (QWidget* w : std::initializer_list<QWidget*>{save, open, combo, list}) layout->addWidget(w);
  QObject::connect(save, &QPushButton::clicked, [&] { runDialog(window, true); });
  QObject::connect(open, &QPushButton::clicked, [&] { runDialog(window, false); });
  QObject::connect(combo, &QComboBox::activated, [](int row) { say(QStringLiteral("picked %1").arg(row)); });
  QObject::connect(list, &QListWidget::customContextMenuRequested, [&](const QPoint& at) {
    QMenu menu;
    for (int i = 0; i < 3; ++i) menu.addAction(QString::fromUtf8("項目%1(&%1)").arg(i + 1))->setData(i);
    if (QAction* chosen = menu.exec(list->viewport()->mapToGlobal(at)))
      say(QStringLiteral("menu %1").arg(chosen->data().toInt()));
  });
  window.resize(400, 300);
  window.show();
  return app.exec();
}
