// The yardstick for the launch figure: the smallest Qt widgets program with a window of its own,
// a main window holding a plain text edit.
#include <QApplication>
#include <QMainWindow>
#include <QPlainTextEdit>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.setCentralWidget(new QPlainTextEdit(&window));
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}
