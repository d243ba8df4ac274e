// The yardstick for the launch and typing figures: the smallest Qt widgets program with a window
// of its own, a main window holding a plain text edit (with the text of the file given, if one is).
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QPlainTextEdit>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    auto* edit = new QPlainTextEdit(&window);
    if (argc > 1) {
        QFile file(QString::fromLocal8Bit(argv[1]));
        if (file.open(QIODevice::ReadOnly))
            edit->setPlainText(QString::fromLatin1(file.readAll()));
    }
    window.setCentralWidget(edit);
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}
