// The main of the window tests that need a window manager's frames and states: the process
// starts an X server with a window manager and runs the tests again in a child process, with the
// widget application on that display. A suite's prefix names the set-up it runs under, the
// window manager and the scale ("FluxboxScale1_5/..." under fluxbox at scale 1.5; a suite
// without one under openbox at scale 1), and the screen when it is not 1366 x 768
// ("IcewmScale1_5Screen1920x1080"): the tests of each set-up run on a display of their own.
// Listing the tests needs no display.
#include "WindowManagerDisplay.h"
#include "support/TestEnvironment.h"
#include "support/TestSession.h"

#include <QApplication>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

const char* const displayVariable = "MORVA_TEST_DISPLAY";
const char* const managerVariable = "MORVA_TEST_WINDOW_MANAGER";
const char* const managerNameVariable = "MORVA_TEST_WINDOW_MANAGER_NAME";

bool listing(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return true;
    }
    return false;
}

// A set-up read from a suite's prefix: "OpenboxScale1", "FluxboxScale1_5",
// "IcewmScale1_5Screen1920x1080".
struct SetUp {
    morva::test::WindowManager manager = morva::test::WindowManager::Openbox;
    double scale = 1;
    QSize screen = QSize(1366, 768);
};

SetUp setUpNamed(const QString& prefix)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^([A-Za-z][A-Za-z0-9]*?)Scale([0-9_]+)(?:Screen([0-9]+)x([0-9]+))?$")).match(prefix);
    if (!match.hasMatch())
        return {};
    SetUp setUp{morva::test::WindowManagerNamed(match.captured(1).toLower()), match.captured(2).replace(u'_', u'.').toDouble()};
    if (match.hasCaptured(3))
        setUp.screen = QSize(match.captured(3).toInt(), match.captured(4).toInt());
    return setUp;
}

// The tests the arguments select, each by its full name, by the prefix of its suite; none when
// they cannot be listed.
std::optional<QMap<QString, QStringList>> selectedTests(const QStringList& arguments)
{
    QProcess lister;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    lister.setProcessEnvironment(env);
    lister.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    lister.start(QCoreApplication::applicationFilePath(), arguments + QStringList{QStringLiteral("--gtest_list_tests")});
    if (!lister.waitForFinished(60000) || lister.exitStatus() != QProcess::NormalExit || lister.exitCode() != 0)
        return std::nullopt;
    QMap<QString, QStringList> tests;
    // "Prefix/Suite.\n  Test  # GetParam() = ...\n".
    QString suite;
    for (const QString& line : QString::fromLocal8Bit(lister.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        if (!line.startsWith(u' ')) {
            suite = line.trimmed();
            continue;
        }
        const QString test = line.trimmed().section(u' ', 0, 0);
        const QString prefix = suite.contains(u'/') ? suite.section(u'/', 0, 0) : QString();
        tests[prefix].append(suite + test);
    }
    return tests;
}

} // namespace

int main(int argc, char** argv)
{
    morva::test::PrepareProcessEnvironment();
    const QByteArray display = qgetenv(displayVariable);
    if (display.isEmpty() && !listing(argc, argv)) {
        QCoreApplication app(argc, argv);
        QStringList arguments = app.arguments().mid(1);
        const std::optional<QMap<QString, QStringList>> tests = selectedTests(arguments);
        if (!tests) {
            std::fprintf(stderr, "the tests cannot be listed\n");
            return 1;
        }
        arguments.removeIf([](const QString& a) { return a.startsWith(QLatin1String("--gtest_filter=")); });
        int result = 0;
        for (auto it = tests->begin(); it != tests->end(); ++it) {
            const SetUp setUp = setUpNamed(it.key());
            const morva::test::WindowManagerDisplay screen(setUp.screen, setUp.manager);
            std::fprintf(stderr, "Under %s at scale %g on %dx%d:\n", qPrintable(morva::test::WindowManagerName(setUp.manager)),
                         setUp.scale, setUp.screen.width(), setUp.screen.height());
            if (!screen.Failure().isEmpty()) {
                std::fprintf(stderr, "%s\n", qPrintable(screen.Failure()));
                result = 1;
                continue;
            }
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QString::fromLatin1(displayVariable), screen.Name());
            env.insert(QString::fromLatin1(managerVariable), QString::number(screen.ManagerPid()));
            env.insert(QString::fromLatin1(managerNameVariable), morva::test::WindowManagerName(setUp.manager));
            env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(setUp.scale));
            env.remove(QStringLiteral("QT_SCREEN_SCALE_FACTORS"));
            env.remove(QStringLiteral("QT_AUTO_SCREEN_SCALE_FACTOR"));
            // The X and desktop libraries keep blocks to the end of the process, and the keyboard
            // library hands strndup a string that is not ended within its bound.
            env.insert(QStringLiteral("ASAN_OPTIONS"),
                       env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0:strict_string_checks=0"));
            QProcess child;
            child.setProcessEnvironment(env);
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(QCoreApplication::applicationFilePath(),
                        arguments + QStringList{QStringLiteral("--gtest_filter=") + it->join(u':')});
            if (!child.waitForStarted(10000) || !child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit
                || child.exitCode() != 0)
                result = 1;
        }
        return result;
    }
    if (!display.isEmpty()) {
        ::setenv("DISPLAY", display.constData(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    QApplication app(argc, argv);
    return morva::test::RunTests(argc, argv);
}
