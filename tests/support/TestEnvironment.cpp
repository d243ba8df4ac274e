/*
 * Gives the process a throwaway home and works inside it from then on. PrepareProcessEnvironment()
 * stores its path in one process-wide string and points the environment at its subfolders; the
 * other functions read that string or those variables, so it must run first. What needs a
 * different TMPDIR drops the present work folder beforehand, and what needs a separate process
 * either forks or starts this program again.
 */
#include "support/TestEnvironment.h"
#include "shell/core/startup/Folders.h"

#include <QByteArray>
#include <QDir>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace morva::test {

namespace {

std::string& home()
{
    static std::string h;
    return h;
}

void removeHome()
{
    // With an empty path QDir means the current directory, which would then be deleted.
    if (!home().empty())
        QDir(QString::fromStdString(home())).removeRecursively();
}

void setFolder(const char* variable, const std::string& path)
{
    ::mkdir(path.c_str(), 0700);
    ::setenv(variable, path.c_str(), 1);
}

} // namespace

void PrepareProcessEnvironment()
{
    // The private home lies in memory where the machine has such a folder: the program syncs each
    // file it saves to the disk, which on a real disk costs the tests more than their own work.
    const char* base = std::getenv("TMPDIR");
    if (!base || !*base)
        base = ::access("/dev/shm", W_OK | X_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/morva32-test-XXXXXX";
    // mkdtemp replaces the X's in place, so it gets a writable string of its own.
    std::string buffer = pattern;
    if (!::mkdtemp(buffer.data()))
        std::abort();
    home() = buffer;
    // Registered after home() was first used: exit runs in reverse order, so removeHome still
    // finds the string alive.
    std::atexit(removeHome);
    ::setenv("HOME", home().c_str(), 1);
    setFolder("XDG_DATA_HOME", home() + "/data");
    setFolder("XDG_CONFIG_HOME", home() + "/config");
    setFolder("XDG_CACHE_HOME", home() + "/cache");
    setFolder("XDG_STATE_HOME", home() + "/state");
    setFolder("XDG_RUNTIME_DIR", home() + "/runtime");
    setFolder("TMPDIR", home() + "/tmp");
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::unsetenv("WAYLAND_DISPLAY");
}

QString TestHome()
{
    return QString::fromStdString(home());
}

void ClearUserFolders()
{
    RemoveTempFolder();
    // A test may leave a file where the program's folder belongs.
    const QString data = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
    QDir(data).removeRecursively();
    QDir().mkpath(data);
}

NoWorkFolder::NoWorkFolder() : saved_(qgetenv("TMPDIR"))
{
    RemoveTempFolder();
    const QString notAFolder = TestHome() + QStringLiteral("/not-a-folder");
    QFile file(notAFolder);
    if (file.open(QIODevice::WriteOnly))
        file.close();
    // A path below a plain file cannot be created, so making any folder there fails.
    qputenv("TMPDIR", notAFolder.toLocal8Bit());
}

NoWorkFolder::~NoWorkFolder()
{
    qputenv("TMPDIR", saved_);
}

QString KilledRunWorkFolder(const QString& parent)
{
    RemoveTempFolder();
    const pid_t child = ::fork();
    // The child leaves through _exit, which skips the exit handlers; otherwise removeHome would
    // delete the home this process still uses.
    if (child == 0) {
        ::setenv("TMPDIR", QFile::encodeName(parent).constData(), 1);
        ::_exit(TempFolder().isEmpty() ? 1 : 0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QString();
    // The name is looked up by the child's process id: child 4242 is matched by Morva32-4242-*.
    // Anything but exactly one match gives an empty answer.
    const QStringList made = QDir(parent).entryList({QStringLiteral("Morva32-%1-*").arg(child)}, QDir::Dirs);
    return made.size() == 1 ? parent + u'/' + made.first() : QString();
}

ChildRun RunOnScreens(const QByteArray& screensJson, const char* variable, const QString& filter, int expectedPasses)
{
    ChildRun run;
    const QString layout = TestHome() + "/screens-" + QString::fromLatin1(variable) + ".json";
    QFile file(layout);
    if (!file.open(QIODevice::WriteOnly) || file.write(screensJson) != screensJson.size()) {
        run.output = "cannot write " + layout;
        return run;
    }
    file.close();

    QProcess child;
    // The child inherits this process's TMPDIR, so the private home it makes for itself lies
    // inside this one and goes with it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(variable), "1");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"-platform", "offscreen:configfile=" + layout, "--gtest_filter=" + filter});
    const bool finished = child.waitForFinished(120000);
    run.output = QString::fromLocal8Bit(child.readAll());
    const QString passes = expectedPasses == 1 ? QStringLiteral("1 test") : QStringLiteral("%1 tests").arg(expectedPasses);
    // The exit code alone is not enough, as a filter that matches no test can also end with 0. The
    // count is checked in the summary: 3 expected passes look for "[  PASSED  ] 3 tests".
    run.passed = finished && child.exitCode() == 0 && run.output.contains("[  PASSED  ] " + passes);
    return run;
}

} // namespace morva::test
