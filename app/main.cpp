// Morva32: the development environment for the Morva controller boards.
#include "shell/core/AppState.h"
#include "shell/core/Folders.h"
#include "shell/ui/QtServices.h"
#include "shell/ui/frmMDI.h"

#include <QApplication>
#include <QStringList>

namespace {

// Window positions are part of the settings; Wayland ignores positions that clients ask for,
// so the program runs on X11 there unless the user chose a platform.
void choosePlatform(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "-platform")
            return;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
}

} // namespace

int main(int argc, char** argv)
{
    choosePlatform(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morva32"));
    QApplication::setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    morva::State().shell.CommandLine = arguments.join(u' ');
    morva::InstallQtServices();

    morva::frmMDI main;
    main.show();
    const int rc = QApplication::exec();
    morva::RemoveTempFolder();
    return rc;
}
