// Another program's text box, for the tests that drag text out of the program's boxes: a
// one-line editor that takes drops, at 900,100 on the display it is started on; each text it
// comes to hold is written to the file its argument names.
#include <QApplication>
#include <QFile>
#include <QLineEdit>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) return 2;
  const QString path = QString::fromLocal8Bit(argv[1]);
  QLineEdit box;
  box.setWindowTitle(QStringLiteral("drop target"));
  box.setGeometry(900, 100, 300, 40);
  QObject::connect(&box, &QLineEdit::textChanged, [&path](const QString& text) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(text.toUtf8());
  });
  box.show();
  return app.exec();
}
