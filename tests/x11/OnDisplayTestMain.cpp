// The main of the window tests that need a window manager's frames and states: the process
// starts an X server with a window manager and runs the tests again in a child process, with the
// widget application on that display. Listing the tests needs no display.
#include "WindowManagerDisplay.h"
#include "support/TestEnvironment.h"
#include "support/TestSession.h"

#include <QApplication>
#include <QProcess>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* const displayVariable = "MORVA_TEST_DISPLAY";
const char* const managerVariable = "MORVA_TEST_WINDOW_MANAGER";

bool listing(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    morva::test::PrepareProcessEnvironment();
    const QByteArray display = qgetenv(displayVariable);
    if (display.isEmpty() && !listing(argc, argv)) {
        QCoreApplication app(argc, argv);
        const morva::test::WindowManagerDisplay screen(QSize(1366, 768));
        if (!screen.Failure().isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(screen.Failure()));
            return 1;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(displayVariable), screen.Name());
        env.insert(QString::fromLatin1(managerVariable), QString::number(screen.ManagerPid()));
        // The X and desktop libraries keep blocks to the end of the process, and the keyboard
        // library hands strndup a string that is not ended within its bound.
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0:strict_string_checks=0"));
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), app.arguments().mid(1));
        if (!child.waitForStarted(10000) || !child.waitForFinished(-1))
            return 1;
        return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : 1;
    }
    if (!display.isEmpty()) {
        ::setenv("DISPLAY", display.constData(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::unsetenv("QT_SCALE_FACTOR");
    }
    QApplication app(argc, argv);
    return morva::test::RunTests(argc, argv);
}
