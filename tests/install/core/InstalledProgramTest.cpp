// The installed program: the build installed into a prefix, the prefix moved, and the program
// started from it offscreen with a fresh home. It opens the serial port its settings name (a
// pseudo-terminal), reads its data from the installed data folder, and loads its plugins from
// the installed plugin folder; damaged or mismatched plugins are refused with a log line and the
// program carries on.
#include "comms/core/LinkFrame.h"
#include "support/RawPty.h"
#include "support/SilentWave.h"
#include "support/Waits.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtEndian>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

const QString dataFolder = QStringLiteral(MORVA_DATA_INSTALL_DIR);
const QString shareFolder = QStringLiteral(MORVA_SHARE_INSTALL_DIR);
const QString pluginFolder = QStringLiteral(MORVA_PLUGIN_INSTALL_DIR);
constexpr int waitMs = 60000; // the sanitized program starts slowly on a busy machine

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The download page on 127.0.0.1, naming an older revision than the program's, so that the
// check ends without a box. Keeps the request lines it was sent.
class DownloadPage : public QObject {
public:
    DownloadPage()
    {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                    received_ += socket->readAll();
                    if (!received_.contains("\r\n\r\n"))
                        return;
                    const QByteArray body = "<h2>Download Morva/PC 32-bit V7.1.1</h2>";
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size())
                                  + "\r\nConnection: close\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString Address() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
    const QByteArray& Received() const { return received_; }

private:
    QTcpServer server_;
    QByteArray received_;
};

class InstalledProgram : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        // Installed into one prefix, then moved: nothing may depend on where it was installed.
        const QString first = work.filePath(QStringLiteral("installed"));
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral(MORVA_CMAKE_COMMAND),
                      {QStringLiteral("--install"), QStringLiteral(MORVA_BUILD_DIR), QStringLiteral("--prefix"), first});
        ASSERT_TRUE(install.waitForFinished(waitMs));
        ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();
        ASSERT_TRUE(QDir().rename(first, prefix()));

        home = work.filePath(QStringLiteral("home"));
        ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/run")));
        QFile::setPermissions(home + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        pty = morva::test::OpenRawPty(B300);
        ASSERT_FALSE(pty.path.isEmpty());
        // The port by its path in the settings, as the port dialog leaves it; the welcome window
        // asked for, which shows the read-me text of the data folder.
        writeSettings(QStringLiteral("Morva32.INI"),
                      "Morva32\r\n[MODULE_COMMS]\r\nTOP=1500\r\nLEFT=2250\r\nHEIGHT=810\r\nWIDTH=3870\r\nVISIBLE=False\r\n"
                      "WINDOWSTATE=0\r\nCOMMPORT="
                          + pty.path.toLocal8Bit()
                          + "\r\nALLOW38K=0\r\n[EDITOR]\r\nTOP=0\r\nLEFT=0\r\nHEIGHT=7000\r\nWIDTH=11000\r\nWINDOWSTATE=0\r\n"
                            "SHOWWELCOMEMINITUTE=1\r\nSHOWCONNECTPROMPT=0\r\n");
    }
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
        ::close(pty.master);
        ::close(pty.slave);
    }

    QString prefix() const { return work.filePath(QStringLiteral("moved")); }
    QString dataFile(const QString& name) const { return prefix() + u'/' + dataFolder + u'/' + name; }
    QString pluginFile(const QString& name) const { return prefix() + u'/' + pluginFolder + u'/' + name; }
    void writeSettings(const QString& name, const QByteArray& text)
    {
        writeFile(home + QStringLiteral("/.local/share/Morva32/INIFile/") + name, text);
    }
    QStringList log() const
    {
        return QString::fromLatin1(readFile(home + QStringLiteral("/.local/share/Morva32/StartupLog/Log.Log")))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    bool logHas(const QString& text) const
    {
        return log().contains(text);
    }

    // The installed program from the moved prefix, offscreen, with the fresh home.
    void start()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
        env.insert(QStringLiteral("XDG_STATE_HOME"), home + QStringLiteral("/.local/state"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(home);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(prefix() + QStringLiteral("/bin/morva32"), {});
        ASSERT_TRUE(program.waitForStarted());
    }

    // Until the program has opened the port: it sets the line to 9600 baud.
    bool portOpened()
    {
        return QTest::qWaitFor(
            [this] {
                termios line{};
                return tcgetattr(pty.slave, &line) == 0 && cfgetospeed(&line) == speed_t(B9600);
            },
            waitMs);
    }
    // The board's acknowledgement two, at which the program plays its snap sound.
    void boardAcknowledges()
    {
        const QByteArray frame = morva::WireFrame(QByteArray("\x80\x02", 2));
        ASSERT_EQ(::write(pty.master, frame.constData(), size_t(frame.size())), frame.size());
    }
    // Until the program has read everything the board sent.
    bool lineRead()
    {
        return QTest::qWaitFor(
            [this] {
                int waiting = -1;
                return ::ioctl(pty.slave, FIONREAD, &waiting) == 0 && waiting == 0;
            },
            waitMs);
    }

    QTemporaryDir work;
    QString home;
    morva::test::RawPty pty;
    QProcess program;
};

TEST_F(InstalledProgram, RunsFromAMovedPrefixWithItsPortDataAndPlugins)
{
    for (const char* name : {"readme.txt", "readme1.txt", "MiniTute.ndx"})
        EXPECT_TRUE(QFileInfo(dataFile(QString::fromLatin1(name))).isFile()) << name;
    EXPECT_FALSE(QDir(dataFile(QStringLiteral("tutes"))).isEmpty());
    // The sound the program plays at a board's acknowledgement (the project ships no sounds).
    writeFile(dataFile(QStringLiteral("snap.wav")), morva::test::SilentWave());
    DownloadPage page;
    writeSettings(QStringLiteral("site.ini"), "MakerSiteAddress=" + page.Address().toLatin1() + "\r\n");

    start();
    // The welcome window reads the read-me text from the data folder: without it a box would
    // hold start-up before the version check and the port.
    ASSERT_TRUE(QTest::qWaitFor([&page] { return page.Received().startsWith("GET /morva32_dl.htm?version "); }, waitMs))
        << log().join(u'\n').toStdString();
    EXPECT_TRUE(logHas(QStringLiteral("Plugin loaded: ") + pluginFile(QStringLiteral("morva_fetch.so"))));
    ASSERT_TRUE(portOpened()) << log().join(u'\n').toStdString();
    boardAcknowledges();
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return logHas(QStringLiteral("Plugin loaded: ") + pluginFile(QStringLiteral("morva_sound.so"))); }, waitMs))
        << log().join(u'\n').toStdString();
    EXPECT_EQ(program.state(), QProcess::Running);
}

// The desktop finds the installed program: its icon at each size of the icon theme, its menu
// entry (which desktop-file-validate accepts, where it is installed) and its source file type.
TEST_F(InstalledProgram, PutsItsIconDesktopEntryAndFileTypeInPlace)
{
    const QString share = prefix() + u'/' + shareFolder;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString icon = share + QStringLiteral("/icons/hicolor/%1x%1/apps/morva32.png").arg(size);
        const QByteArray png = readFile(icon);
        ASSERT_GE(png.size(), 24) << icon.toStdString();
        // The PNG signature, then the header chunk with the width and height.
        EXPECT_TRUE(png.startsWith("\x89PNG\r\n\x1a\n") && png.mid(12, 4) == "IHDR") << icon.toStdString();
        const auto number = [&png](int at) { return qFromBigEndian<quint32>(png.constData() + at); };
        EXPECT_EQ(number(16), quint32(size));
        EXPECT_EQ(number(20), quint32(size));
    }

    const QString entry = share + QStringLiteral("/applications/morva32.desktop");
    const QStringList lines = QString::fromUtf8(readFile(entry)).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty()) << entry.toStdString();
    EXPECT_EQ(lines.first(), "[Desktop Entry]");
    for (const char* line : {"Type=Application", "Name=Morva32", "Icon=morva32", "Exec=morva32 %F", "Terminal=false",
                             "Categories=Development;IDE;", "MimeType=text/x-morva32;"})
        EXPECT_TRUE(lines.contains(QLatin1String(line))) << line;
    EXPECT_TRUE(QFileInfo(prefix() + QStringLiteral("/bin/morva32")).isExecutable());
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (!validator.isEmpty()) {
        QProcess validate;
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(validator, {entry});
        ASSERT_TRUE(validate.waitForFinished(waitMs));
        const QByteArray said = validate.readAll();
        EXPECT_EQ(validate.exitCode(), 0) << said.toStdString();
        EXPECT_TRUE(said.isEmpty()) << said.toStdString();
    }

    const QString type = QString::fromUtf8(readFile(share + QStringLiteral("/mime/packages/morva32.xml")));
    EXPECT_TRUE(type.contains(QStringLiteral("<mime-type type=\"text/x-morva32\">"))) << type.toStdString();
    EXPECT_TRUE(type.contains(QStringLiteral("<glob pattern=\"*.mvt\"/>"))) << type.toStdString();
}

TEST_F(InstalledProgram, RefusesDamagedAndMismatchedPluginsAndCarriesOn)
{
    const QString sound = pluginFile(QStringLiteral("morva_sound.so"));
    const QString fetch = pluginFile(QStringLiteral("morva_fetch.so"));
    const QByteArray soundBytes = readFile(sound);
    writeFile(sound, soundBytes.left(4096)); // truncated
    writeFile(fetch, soundBytes);            // a plugin of another interface
    writeFile(dataFile(QStringLiteral("snap.wav")), morva::test::SilentWave());
    DownloadPage page;
    writeSettings(QStringLiteral("site.ini"), "MakerSiteAddress=" + page.Address().toLatin1() + "\r\n");

    start();
    const auto refused = [this](const QString& plugin) {
        const QString line = QStringLiteral("Plugin not loaded: ") + plugin + QStringLiteral(": ");
        return QTest::qWaitFor(
            [&] {
                const QStringList lines = log();
                return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(line); });
            },
            waitMs);
    };
    ASSERT_TRUE(refused(fetch)) << log().join(u'\n').toStdString();
    // Start-up goes on: the port is opened and read.
    ASSERT_TRUE(portOpened()) << log().join(u'\n').toStdString();
    boardAcknowledges();
    ASSERT_TRUE(refused(sound)) << log().join(u'\n').toStdString();
    boardAcknowledges();
    ASSERT_TRUE(lineRead()) << "the program did not read the second acknowledgement";
    // It goes on after it.
    EXPECT_TRUE(morva::test::HoldsFor([this] { return program.state() == QProcess::Running; }, 500))
        << "the program ended after the second acknowledgement";
    EXPECT_TRUE(page.Received().isEmpty());
}

// The README's uninstall line removes every file an install into a prefix with a blank in its
// name put there, and nothing beside it.
TEST(InstalledProgramRemoval, TheReadmesLineRemovesWhatTheManifestListsWhateverThePrefix)
{
    const QString readme = QString::fromUtf8(readFile(QStringLiteral(MORVA_SOURCE_DIR "/README.md")));
    const QRegularExpressionMatch found =
        QRegularExpression(QStringLiteral("`([^`]*build/release/install_manifest\\.txt[^`]*)`")).match(readme);
    ASSERT_TRUE(found.hasMatch()) << "no uninstall line in the README";
    QString line = found.captured(1).replace(QStringLiteral("build/release/install_manifest.txt"),
                                             QStringLiteral(MORVA_BUILD_DIR "/install_manifest.txt"));

    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString prefix = work.filePath(QStringLiteral("sp ace"));
    const QString beside = work.filePath(QStringLiteral("sp")); // what a split name would reach
    writeFile(beside, "not installed");
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(MORVA_CMAKE_COMMAND),
                  {QStringLiteral("--install"), QStringLiteral(MORVA_BUILD_DIR), QStringLiteral("--prefix"), prefix});
    ASSERT_TRUE(install.waitForFinished(waitMs));
    ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();
    // The manifest as the install writes it, one absolute name a line; made from the prefix here,
    // since the other installs of this run rewrite the build folder's own at the same time.
    QStringList installed;
    QDirIterator files(prefix, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext())
        installed << files.next();
    ASSERT_GE(installed.size(), 10);
    const QString manifest = work.filePath(QStringLiteral("install_manifest.txt"));
    writeFile(manifest, installed.join(u'\n').toUtf8() + '\n');
    line.replace(QStringLiteral(MORVA_BUILD_DIR "/install_manifest.txt"), manifest);

    QProcess removal;
    removal.setProcessChannelMode(QProcess::MergedChannels);
    removal.setWorkingDirectory(work.path());
    removal.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), line});
    ASSERT_TRUE(removal.waitForFinished(waitMs));
    EXPECT_EQ(removal.exitCode(), 0) << line.toStdString() << "\n" << removal.readAll().toStdString();
    for (const QString& file : installed)
        EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
    EXPECT_EQ(readFile(beside), "not installed");
}

} // namespace
