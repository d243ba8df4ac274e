// The main window: start-up, the command line, shutdown, requests, banners, dropped files and
// the hidden switches window.
#include "FakeMonitors.h"
#include "support/SessionInstructions.h"
#include "shell/core/settings/SettingsFile.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/startup/CommandLinePath.h"
#include "shell/core/startup/CommandLineSwitches.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/startup/SingleInstance.h"
#include "shell/core/text/StaleSideFiles.h"
#include "shell/core/text/TextFileWriter.h"
#include "shell/core/text/TextFiles.h"
#include "shell/core/windows/MainWindowRequests.h"
#include "shell/core/windows/Twips.h"
#include "shell/ui/frmMDI.h"
#include "shell/ui/frmSecrets.h"
#include "shell/ui/frmWelcome.h"
#include "support/Doubles.h"
#include "support/StandInWindow.h"
#include "support/StateReset.h"
#include "support/TestEnvironment.h"
#include "support/ui/StandInDocuments.h"
#include "support/ui/StandInShell.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utime.h>

using namespace morva;
using test::Doubles;

namespace {

QString makeFile(const QString& path, const QByteArray& bytes = "LOAD 1\r\n")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

QStringList captions(const frmMDI& main)
{
    QStringList list;
    for (QMdiSubWindow* w : main.Workspace()->subWindowList()) {
        if (!w->isHidden())
            list << w->windowTitle();
    }
    return list;
}

StandInWindow* standIn(const QString& name)
{
    return dynamic_cast<StandInWindow*>(Windows().Find(name));
}

// The stand-in editor windows, with the calls the main window makes of the editor recorded.
class RecordingDocuments : public StandInDocuments {
public:
    int OpenSourceFile(const QString& path, bool readOnly, const QString& = QString()) override
    {
        if (!QFile::exists(path))
            return 0;
        opened << path + (readOnly ? " (read-only)" : "");
        current = int(opened.size());
        return -1;
    }
    bool OpenDialogReadOnly() const override { return true; }
    void AddRecentFile(const QString& path) override { recent << path; }
    void ApplyBlindFileRule(int slot) override { blindChecks << slot; }
    void ForbidClose(int slot) override { forbidden << slot; }
    void DisableMiniTutorials(int slot) override { noTutorials << slot; }

    QStringList opened;
    QStringList recent;
    QList<int> blindChecks;
    QList<int> forbidden;
    QList<int> noTutorials;
};

class RecordingInstructionSet : public InstructionSetHost {
public:
    void SelectDialect(int d) override
    {
        selected << d;
        test::SessionInstructions().SetTableDialect(d);
    }
    bool VocabularyBuilt() const override { return test::SessionInstructions().TableDialect() != -2; }
    void SelectDefaultDialect() override
    {
        test::SessionInstructions().SetCurrentDialect(-1);
        SelectDialect(-1);
    }
    void ClearSymbolLabels() override { ++cleared; }
    void ClearSpareArrays() override {}

    QList<int> selected;
    int cleared = 0;
};

class MainWindowTest : public testing::Test {
protected:
    MainWindowTest()
    {
        originalFolder_ = QDir::currentPath();
        State().shell.ProgramFolderPath = test::TestHome() + "/program";
        QDir().mkpath(State().shell.ProgramFolderPath);
        work = test::TestHome() + "/work";
        QDir().mkpath(work);
        State().shell.LaunchFolder = work;
    }
    ~MainWindowTest() override
    {
        main.reset();
        shell.reset();
        QDir::setCurrent(originalFolder_);
        QDir(work).removeRecursively();
    }

    void setCommandLine(const QStringList& arguments)
    {
        State().shell.CommandArguments = arguments;
    }

    // A main window whose greeting windows and process end are recorded, with the parts given
    // and stand-ins for the others.
    frmMDI& makeMain(const ShellParts& given = {})
    {
        main.reset();
        // The old stand-in windows go before the new ones register under their names.
        shell.reset();
        shell = std::make_unique<test::StandInShell>();
        ShellParts parts = shell->Parts();
        if (given.documents)
            parts.documents = given.documents;
        if (given.instructions)
            parts.instructions = given.instructions;
        main = std::make_unique<frmMDI>(parts);
        frmMDI::Greetings& g = main->GreetingCalls();
        g.ConnectionHints = [this](QWidget*) { greetings << "hints"; };
        g.TitleScreen = [this](QWidget*) { greetings << "title"; };
        g.Welcome = [this](QWidget*) { greetings << "welcome"; };
        g.About = [this](QWidget*) { greetings << "about"; };
        main->EndProcess = [this] { ++ended; };
        return *main;
    }

    std::unique_ptr<test::StandInShell> shell;
    std::unique_ptr<frmMDI> main;
    QStringList greetings;
    int ended = 0;
    QString work;

private:
    QString originalFolder_;
};

} // namespace

TEST_F(MainWindowTest, FirstStartLogsItsStepsAndTheSettingsWrittenAtQuitAreReadBackQuietly)
{
    frmMDI& m = makeMain();
    ASSERT_TRUE(m.Load());

    const QStringList loads = {"frmDataMem", "frmNVem", "frmAnalog", "frmFPoint", "frmiosim", "frmlcd", "frmobqc", "frmSIO"};
    QStringList expected = {"Start at 10:20:30", "Command  <>", "Entered ReadIni", "About to test cmd$",
                            "About to open " + IniFilePath(), "IniFile not found. Abort ReadIni", "Check for quote",
                            "Opend file OK", "Version check skipped: no web site address is set"};
    for (const QString& name : loads)
        expected << "About to load " + name << "Loaded " + name;
    EXPECT_EQ(test::StartupLogLines(), expected);

    EXPECT_EQ(greetings, (QStringList{"hints", "title"}));
    EXPECT_EQ(captions(m), QStringList{"Untitled:1"});
    EXPECT_TRUE(m.isVisible());
    EXPECT_EQ(m.windowTitle(), "Program Editor");
    EXPECT_EQ(State().shell.VersionText, "V7.016");
    EXPECT_EQ(test::SessionInstructions().CurrentDialect(), -1);
    EXPECT_EQ(QDir::currentPath(), State().shell.ProgramFolderPath);

    // The board types are built before the settings are read, and the COM port is opened.
    ASSERT_FALSE(shell->windows.Calls().isEmpty());
    const RecordedCall& boardTypes = shell->windows.Calls().first();
    EXPECT_EQ(boardTypes.window, "frmBoardType");
    EXPECT_EQ(boardTypes.code, 1);
    EXPECT_EQ(boardTypes.args.size(), 2);
    EXPECT_EQ(standIn("frmComms")->Codes(), QList<int>{12});
    EXPECT_FALSE(standIn("frmCommMon")->Visible());

    const QString temp = TempFolder();
    m.close();
    EXPECT_EQ(test::StartupLogLines().mid(expected.size()), (QStringList{"u0", "u1", "u2", "u3", "u4"}));
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(QFileInfo::exists(temp));
    ASSERT_TRUE(QFile::exists(IniFilePath()));
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());

    // The next start reads the file without a message.
    main.reset();
    test::ResetAllState();
    State().shell.ProgramFolderPath = test::TestHome() + "/program";
    ASSERT_TRUE(makeMain().Load());
    EXPECT_TRUE(shell->program.settings.FileRead());
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
    EXPECT_TRUE(Doubles().errorBox.shown.isEmpty());
    EXPECT_EQ(State().shell.ShowWhatsNew, "V7.016");
}

// Start-up removes the work folder a killed run left in the temporary folder (its lock file
// names it and is free), and keeps one that a running copy holds and the user's own folder of the
// same name form.
TEST_F(MainWindowTest, StartUpRemovesTheWorkFolderOfAKilledRun)
{
    const QString gone = test::KilledRunWorkFolder(QDir::tempPath());
    const QString held = test::KilledRunWorkFolder(QDir::tempPath());
    ASSERT_FALSE(gone.isEmpty());
    ASSERT_FALSE(held.isEmpty());
    const QString users = QDir::tempPath() + "/Morva32-77-drafts";
    for (const QString& folder : {gone, held, users})
        makeFile(folder + "/merge.tmp");
    const utimbuf twoMinutesAgo{::time(nullptr) - 120, ::time(nullptr) - 120};
    ASSERT_EQ(::utime(QFile::encodeName(users).constData(), &twoMinutesAgo), 0);
    const int fd = ::open(QFile::encodeName(held + "/owner.lock").constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ASSERT_TRUE(makeMain().Load());
    EXPECT_FALSE(QFileInfo::exists(gone));
    EXPECT_TRUE(QFileInfo::exists(held + "/merge.tmp"));
    EXPECT_TRUE(QFileInfo::exists(users + "/merge.tmp"));
    QDir(users).removeRecursively();
    ::close(fd);
    QDir(held).removeRecursively();
}

// Start-up removes what a run killed while writing left in the per-user folder and its folders:
// only side files of the program's own name whose lock is free. The user's own files named like
// side files of earlier copies and builds stay, and so does the side file a running copy is
// writing.
TEST_F(MainWindowTest, StartUpRemovesTheSideFilesAKilledRunLeftInThePerUserFolder)
{
    const qint64 gone = (qint64(1) << 22) + 1; // above any process number
    const qint64 running = QCoreApplication::applicationPid();
    // Made first: a side file's name is drawn from its folder.
    for (const QString& folder : {AppDataFolder(), LiveDebugFolder()})
        ASSERT_TRUE(QDir().mkpath(folder));
    const QStringList stale = {SideFileName(AppDataFolder() + "log.log", gone, 1), SideFileName(LiveDebugFolder() + "x.debug", gone, 2),
                               SideFileName(AppDataFolder() + "log.log", running, 3)};
    const QStringList kept = {AppDataFolder() + "readings.2023-11.new", AppDataFolder() + "notes.1-1.new",
                              LiveDebugFolder() + "readings.2023-11.new", LiveDebugFolder() + "notes.1-1.new",
                              AppDataFolder() + "PreProcessed.txt." + QString::number(gone) + "-1.new", AppDataFolder() + "notes.txt",
                              AppDataFolder() + ".morva32-1-2.new", LiveDebugFolder() + ".morva32-" + QString::number(gone) + "-2.new"};
    for (const QString& path : stale + kept)
        makeFile(path);
    TextFileWriter atWork(AppDataFolder() + "PreProcessed.txt");
    atWork.Append(QLatin1StringView("at work"));
    ASSERT_TRUE(makeMain().Load());
    for (const QString& path : stale)
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
    for (const QString& path : kept)
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    EXPECT_TRUE(atWork.Commit());
}

TEST_F(MainWindowTest, CommandLines)
{
    const QString pump = makeFile(work + "/Pump.mvt");
    const QString tank = makeFile(work + "/Tank.mvt");
    const QString quoted = makeFile(work + "/q.mvt\"");
    makeFile(work + "/q.mvt");
    const QString longName = work + "/" + QString(240 - work.size() - 1, 'x');
    ASSERT_EQ(longName.size(), 240);
    const QString tooLong = longName + "y";
    // Names a drive letter or a server name would be read from elsewhere are names here.
    const QString colon = makeFile(work + "/notes:\\a.mvt");
    const QString backslashes = makeFile(work + "/w\\\\x.mvt");
    QDir().mkpath(work + "/Line3.B1D-old");
    const QString inScriptFolder = makeFile(work + "/Line3.B1D-old/p.mvt");
    // Five files of an ordinary project folder, and forty short names: every one opens.
    QDir().mkpath(work + "/projects/line-3");
    QStringList five;
    for (int i = 0; i < 5; ++i)
        five << makeFile(work + QStringLiteral("/projects/line-3/pump-controller-station-%1.mvt").arg(i));
    QStringList forty;
    QStringList fortyOpened;
    for (int i = 0; i < 40; ++i) {
        forty << QStringLiteral("p%1.mvt").arg(i, 2, 10, QLatin1Char('0'));
        fortyOpened << makeFile(work + '/' + forty.last()).toUpper();
    }
    QStringList fiveOpened;
    for (const QString& name : five)
        fiveOpened << name.toUpper();
    struct Case {
        const char* name;
        QStringList arguments;
        QStringList opened;     // the captions of the windows opened
        QStringList builds;     // the build requests
        bool title;             // the title window was shown
        QString folder;         // the open dialog's folder afterwards
        bool tooLongBox;
    };
    const Case cases[] = {
        {"empty", {}, {"Untitled:1"}, {}, true, "", false},
        {"quotes are part of a name", {'"' + pump + '"'}, {"Untitled:1"}, {}, true, "", false},
        {"a quote at the end of a name", {"q.mvt\""}, {quoted.toUpper()}, {}, true, work + "/", false},
        {"every file opens, in order", {pump, "/NoMT", "Tank.mvt"}, {pump.toUpper(), tank.toUpper()}, {}, true, work + "/", false},
        {"a file that does not open leaves the others", {work + "/Missing.mvt", tank}, {tank.toUpper()}, {}, true, work + "/", false},
        {"a build script and a file", {work + "/Line3.b1d", pump}, {pump.toUpper()}, {work + "/Line3.b1d"}, false, work + "/", false},
        {"a switch before the path", {"/NoMT", pump}, {pump.toUpper()}, {}, true, work + "/", false},
        {"a relative path", {"Pump.mvt"}, {pump.toUpper()}, {}, true, work + "/", false},
        {"a path that does not open", {work + "/Missing.mvt"}, {"Untitled:1"}, {}, true, "", false},
        {"a build script in lower case", {work + "/Line3.b1d"}, {}, {work + "/Line3.b1d"}, false, "", false},
        {"no title with its switch", {HiddenSwitchName(HiddenSwitch::NoTitle)}, {"Untitled:1"}, {}, false, "", false},
        {"240 characters is a path", {longName}, {"Untitled:1"}, {}, true, "", false},
        {"241 characters is too long", {tooLong}, {"Untitled:1"}, {}, true, "", true},
        {"a name too long among others", {"Pump.mvt", tooLong, tank}, {pump.toUpper(), tank.toUpper()}, {}, true, work + "/", true},
        {"five files of a project folder", five, fiveOpened, {}, true, work + "/projects/line-3/", false},
        {"forty short names", forty, fortyOpened, {}, true, work + "/", false},
        {"a name with a colon and a backslash", {"notes:\\a.mvt"}, {colon.toUpper()}, {}, true, work + "/", false},
        {"a name with two backslashes", {"w\\\\x.mvt"}, {backslashes.toUpper()}, {}, true, work + "/", false},
        {"a folder named like a build script", {inScriptFolder}, {inScriptFolder.toUpper()}, {}, true, work + "/Line3.B1D-old/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ResetDoubles();
        greetings.clear();
        setCommandLine(c.arguments);
        frmMDI& m = makeMain();
        EXPECT_TRUE(m.Load());
        EXPECT_EQ(captions(m), c.opened);
        EXPECT_EQ(shell->builder.Requests(), c.builds);
        EXPECT_EQ(greetings.contains("title"), c.title);
        EXPECT_EQ(m.OpenDialogFolder(), c.folder);
        const auto& boxes = Doubles().messages.boxes;
        if (c.tooLongBox) {
            EXPECT_EQ(boxes.size(), 1);
            EXPECT_EQ(boxes.value(0).title, "D'oh!");
            EXPECT_EQ(boxes.value(0).style, BoxCritical);
            // The box quotes the start of the name.
            EXPECT_EQ(boxes.value(0).text, "The command line parameter\r\n" + tooLong.left(200) + "..."
                                            + "\r\nis  too long to handle and has been truncated. That probably means you "
                                              "have tried to launch Morva/PC with a path+filename that is over 240 "
                                              "characters long. You will have to open it via the file menu. Sorry.");
        } else {
            EXPECT_TRUE(boxes.isEmpty());
        }
        main.reset();
    }
}

TEST_F(MainWindowTest, ASecondCopyWarnsAndCancelEndsBeforeAnything)
{
    auto first = std::make_unique<SingleInstanceLock>();
    ASSERT_TRUE(first->TryAcquire());

    Doubles().messages.answers = {AnswerCancel};
    EXPECT_FALSE(makeMain().Load());
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes.at(0).text, "Warning there is already a copy of MorvaPC running");
    EXPECT_EQ(Doubles().messages.boxes.at(0).title, "Error");
    EXPECT_EQ(Doubles().messages.boxes.at(0).style, BoxOkCancel | BoxInformation);
    main.reset();
    EXPECT_FALSE(QFile::exists(StartupLogFolder() + "Log.Log"));
    EXPECT_FALSE(QFile::exists(IniFilePath()));
    EXPECT_TRUE(greetings.isEmpty());

    // OK goes on.
    Doubles().messages.answers = {AnswerOk};
    EXPECT_TRUE(makeMain().Load());
    EXPECT_TRUE(QFile::exists(StartupLogFolder() + "Log.Log"));

    // Once the first copy ends, a new one starts without the warning.
    main.reset();
    first.reset();
    Doubles().messages.boxes.clear();
    EXPECT_TRUE(makeMain().Load());
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
}

TEST_F(MainWindowTest, StartUpShowsTheWelcomeWindowAndTheMainWindowComesBackWhenItCloses)
{
    State().shell.ShowWelcomeMiniTute = -1;
    frmMDI& m = makeMain();
    m.GreetingCalls().Welcome = [](QWidget* w) { ShowWelcomeWindow(w); };
    ASSERT_TRUE(m.Load());
    EXPECT_FALSE(m.isVisible());
    frmWelcome* welcome = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<frmWelcome*>(w); found && found->isVisible())
            welcome = found;
    }
    ASSERT_NE(welcome, nullptr);
    welcome->close(); // the window manager's close
    QCoreApplication::processEvents();
    EXPECT_TRUE(m.isVisible());

    // "/NoMT" keeps it away.
    main.reset();
    greetings.clear();
    setCommandLine({"/NoMT"});
    ASSERT_TRUE(makeMain().Load());
    EXPECT_FALSE(greetings.contains("welcome"));
    EXPECT_TRUE(main->isVisible());
}

TEST_F(MainWindowTest, ADialectIsPutInForceWhenNoSettingsOrNoDialectSectionWereRead)
{
    RecordingInstructionSet instructions;
    // A file abandoned at an unknown section before the dialects' one.
    QDir().mkpath(IniFileFolder());
    QStringList lines{"V7.016", "[Nonsense]", "A=1", "B=1", "C=1", "D=1", "E=1", "", "[DIALECTS]", "DIALECT=5"};
    WriteTextLines(IniFilePath(), lines);
    frmMDI& m = makeMain({.instructions = &instructions});
    ASSERT_TRUE(m.Load());
    EXPECT_TRUE(shell->program.settings.FileRead());
    EXPECT_EQ(instructions.selected, QList<int>{-1});
    EXPECT_EQ(test::SessionInstructions().CurrentDialect(), -1);
    main.reset();
}

TEST_F(MainWindowTest, ExitWritesTheSettingsTwiceAndAMinimisedWindowSavesItsNormalState)
{
    frmMDI& m = makeMain();
    ASSERT_TRUE(m.Load());
    m.move(120, 90);
    m.resize(500, 300);
    m.showMinimized();
    QCoreApplication::processEvents();
    m.Exit();
    EXPECT_EQ(standIn("frmUV")->Codes().count(2), 2);
    const QStringList file = ReadTextLines(IniFilePath());
    const qsizetype editor = file.indexOf("[EDITOR]");
    ASSERT_GE(editor, 0);
    EXPECT_EQ(file.mid(editor + 1, 6),
              (QStringList{"TOP=1350", "LEFT=1800", "HEIGHT=4560", "WIDTH=7560", "VISIBLE=True", "WINDOWSTATE=0"}))
        << "the frame's rectangle: the inside and a frame of 2 pixels";
    EXPECT_EQ(ended, 1);
}

TEST_F(MainWindowTest, ExitWhileStartUpWaitsForTheUserEndsTheProgramOnce)
{
    // The user picks File > Exit while a start-up box is still up: each box in turn.
    for (const char* box : {"hints", "title"}) {
        SCOPED_TRACE(box);
        main.reset();
        greetings.clear();
        test::ResetAllState();
        State().shell.ProgramFolderPath = test::TestHome() + "/program";
        frmMDI& m = makeMain();
        m.GreetingCalls().ConnectionHints = [this, box](QWidget*) {
            greetings << "hints";
            if (QLatin1String(box) == "hints")
                main->Exit();
        };
        m.GreetingCalls().TitleScreen = [this, box](QWidget*) {
            greetings << "title";
            if (QLatin1String(box) == "title")
                main->Exit();
        };
        // No event loop is to run: the program ends here, once.
        EXPECT_FALSE(m.Load());
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(greetings.last(), QString::fromLatin1(box));
        EXPECT_TRUE(captions(m).isEmpty()) << "no document is made after the exit";
        EXPECT_FALSE(test::StartupLogLines().contains("About to load frmDataMem"));
        EXPECT_EQ(test::StartupLogLines().last(), "u4");
        EXPECT_TRUE(QFile::exists(IniFilePath()));
        ended = 0;
    }
}

// The simulator's windows and the other tool windows stay above the main window: the window
// manager is told they are transient for it.
TEST_F(MainWindowTest, ToolWindowsAreTransientForTheMainWindow)
{
    frmMDI& m = makeMain();
    ASSERT_TRUE(m.Load());
    QWidget registers(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    registers.show();
    ASSERT_NE(m.windowHandle(), nullptr);
    EXPECT_EQ(registers.windowHandle()->transientParent(), m.windowHandle());
}

TEST_F(MainWindowTest, AnEditorWindowThatStaysOpenKeepsTheProgramRunning)
{
    // An editor window whose user chose to keep unsaved work refuses to close.
    class Keeper : public QWidget {
    protected:
        void closeEvent(QCloseEvent* event) override { event->ignore(); }
    };
    frmMDI& m = makeMain();
    ASSERT_TRUE(m.Load());
    QMdiSubWindow* kept = m.Workspace()->addSubWindow(new Keeper);
    kept->show();
    m.close();
    EXPECT_TRUE(m.isVisible());
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(test::StartupLogLines().last(), "u0");
    EXPECT_FALSE(QFile::exists(IniFilePath()));

    delete kept; // its work saved elsewhere, the window is gone
    m.close();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(test::StartupLogLines().last(), "u4");
}

// A board set running hides the main window. The box that then asks about the running board
// closes (over the window that was active: the main window, now hidden, the Module window, or
// none), and so does a top-level window of its own (the terminal): neither starts the end of the
// program, so no window is asked to close (the Module window would ask "Do you want to quit
// Morva/PC?"). Qt's last-window rule acts only inside the program's event loop: the test runs in
// one. The main window comes back when the board stops, and its own close ends the program.
TEST_F(MainWindowTest, AWindowThatClosesWhileTheMainWindowIsHiddenForARunningBoardEndsNothing)
{
    class ModuleWindow : public QWidget {
    public:
        ModuleWindow() : QWidget(nullptr, Qt::Tool) {}
        int closes = 0;

    protected:
        void closeEvent(QCloseEvent* event) override
        {
            ++closes;
            event->ignore();
        }
    };
    frmMDI& m = makeMain();
    ASSERT_TRUE(m.Load());
    m.show();
    ModuleWindow module;
    module.show();
    const auto linkState = [](const QString& state) {
        CallArgs args(2);
        args[1] = state;
        Windows().CallForm("frmMDI", MdiLinkStateChanged, args);
    };
    bool ran = false;
    QTimer::singleShot(0, &m, [&] {
        for (QWidget* owner : {static_cast<QWidget*>(&m), static_cast<QWidget*>(&module), static_cast<QWidget*>(nullptr)}) {
            SCOPED_TRACE(owner ? owner->metaObject()->className() : "no owner");
            linkState(QStringLiteral("1"));
            EXPECT_FALSE(m.isVisible());
            QMessageBox box(owner);
            box.setWindowTitle(QStringLiteral("Wow, It worked!"));
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            QTimer::singleShot(0, &box, [&box] { box.button(QMessageBox::Yes)->click(); });
            EXPECT_EQ(box.exec(), QMessageBox::Yes);
            QCoreApplication::processEvents();
            QWidget terminal;
            terminal.show();
            terminal.close();
            QCoreApplication::processEvents();
            EXPECT_EQ(module.closes, 0) << "no window is asked to close";
            EXPECT_EQ(ended, 0);
            linkState(QStringLiteral("2"));
            EXPECT_TRUE(m.isVisible());
        }
        ran = true;
        QCoreApplication::exit(0);
    });
    QApplication::exec();
    EXPECT_TRUE(ran);
    m.close();
    EXPECT_EQ(ended, 1);
}

TEST_F(MainWindowTest, Requests)
{
    // The stand-in windows, with the slot calls recorded.
    class SlotRecorder : public StandInDocuments {
    public:
        void ForbidClose(int slot) override { forbidden << slot; }
        void DisableMiniTutorials(int slot) override { noTutorials << slot; }
        QList<int> forbidden;
        QList<int> noTutorials;
    } documents;
    frmMDI& m = makeMain({.documents = &documents});
    m.show();
    const QString pump = makeFile(work + "/Pump.mvt");
    const QString tank = makeFile(work + "/Tank.mvt");
    const QString quoted = makeFile(work + "/q.mvt\"");
    makeFile(work + "/q.mvt");
    QList<int>& forbidden = documents.forbidden;
    QList<int>& noTutorials = documents.noTutorials;
    documents.current = 4;

    const auto call = [](int code, const QString& arg = QString()) {
        CallArgs args(2);
        args[1] = arg;
        return Windows().CallForm("frmMDI", code, args);
    };

    // Codes without a request change nothing.
    for (int code : {0, 4, 5, 6, 7, 14, 99, -1})
        EXPECT_EQ(call(code, "1"), 0) << code;

    // A key pressed in a tool window goes on to the current editor window.
    struct Editor : CallFormTarget {
        int CallForm(int code, CallArgs& args) override
        {
            keys << QString::number(code) + u':' + args.at(1) + u':' + args.at(2);
            return args.at(1) == QLatin1String("116") ? 1 : 0;
        }
        QStringList keys;
    } editor;
    Windows().RegisterDocument(4, &editor);
    // The editor window's answer comes back: 1 when the key ran a command.
    CallArgs key{QStringLiteral("116"), QStringLiteral("2")};
    EXPECT_EQ(Windows().CallForm("frmMDI", MdiForwardShortcutKey, key), 1);
    CallArgs other{QStringLiteral("65"), QStringLiteral("0")};
    EXPECT_EQ(Windows().CallForm("frmMDI", MdiForwardShortcutKey, other), 0);
    EXPECT_EQ(editor.keys, (QStringList{QStringLiteral("1:116:2"), QStringLiteral("1:65:0")}));
    Windows().UnregisterDocument(4, &editor);
    EXPECT_TRUE(captions(m).isEmpty());
    EXPECT_TRUE(m.isVisible());

    // The link state: hidden while the board's program runs.
    struct Link {
        const char* state;
        bool visible;
    };
    for (const Link& l : {Link{"1", false}, Link{"2", true}, Link{"3", true}, Link{"0", true}, Link{"3", true}}) {
        SCOPED_TRACE(l.state);
        EXPECT_EQ(call(MdiLinkStateChanged, l.state), 0);
        EXPECT_EQ(m.isVisible(), l.visible);
    }

    // New, tutorial and read-write files.
    EXPECT_EQ(call(MdiNewDocument), 0);
    EXPECT_EQ(call(MdiOpenTutorialFile, work + "/None.mvt"), 0);
    EXPECT_TRUE(forbidden.isEmpty());
    EXPECT_EQ(call(MdiOpenTutorialFile, pump), -1);
    EXPECT_EQ(forbidden, QList<int>{4});
    EXPECT_EQ(call(MdiOpenFileReadWrite, work + "/None.mvt"), 0);
    EXPECT_EQ(call(MdiOpenFileReadWrite, pump), -1);
    EXPECT_EQ(noTutorials, QList<int>{4});
    EXPECT_EQ(captions(m), (QStringList{"Untitled:1", pump.toUpper(), pump.toUpper()}));

    // The not-in-board banner, as the simulator's runs reach it, shows only while a board is
    // connected and stopped; the requests by name do the same.
    MainWindowNotices& notices = m;
    for (int linkState : {0, 1, 3}) {
        call(MdiLinkStateChanged, QString::number(linkState));
        notices.ShowNotInBoard(true);
        EXPECT_FALSE(m.lblNotInBoard->isVisibleTo(&m)) << linkState;
        call(MdiShowNotInBoardBanner);
        EXPECT_FALSE(m.lblNotInBoard->isVisibleTo(&m)) << linkState;
    }
    call(MdiLinkStateChanged, QStringLiteral("2"));
    notices.ShowNotInBoard(true);
    EXPECT_TRUE(m.lblNotInBoard->isVisible());
    call(MdiLinkStateChanged, QStringLiteral("0")); // a change of link state alone does not hide it
    EXPECT_TRUE(m.lblNotInBoard->isVisible());
    notices.ShowNotInBoard(false);
    EXPECT_FALSE(m.lblNotInBoard->isVisible());
    call(MdiLinkStateChanged, QStringLiteral("2"));
    call(MdiShowNotInBoardBanner);
    EXPECT_TRUE(m.lblNotInBoard->isVisible());
    call(MdiHideNotInBoardBanner);
    EXPECT_FALSE(m.lblNotInBoard->isVisible());
    EXPECT_EQ(m.lblNotInBoard->text(), "Simulating in Morva/PC. NOT running in board. CTRL+F12 to transfer to board");

    EXPECT_EQ(NormaliseDialect(65535), -1);
    EXPECT_EQ(NormaliseDialect(-1), -1);
    EXPECT_EQ(NormaliseDialect(16), 16);
    EXPECT_EQ(NormaliseDialect(65534), 65534);
    ShowNoIONotice();
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes.at(0).text,
              "The IO window is being supressed to prevent a crash in debug mode. See Command$ switch /NoIO");
    EXPECT_EQ(Doubles().messages.boxes.at(0).title, "Morva32");
    main.reset();
}

TEST_F(MainWindowTest, TheNotSimulatedBannerStaysFifteenTicks)
{
    frmMDI& m = makeMain();
    m.show();
    EXPECT_EQ(m.Timer1->interval(), 100);
    EXPECT_TRUE(m.Timer1->isActive());
    m.Timer1->stop(); // the test gives the ticks
    const auto tick = [&m] { m.fsmNotSimulated("T"); };
    MainWindowNotices& notices = m;

    notices.ReportNotSimulated("PWMOUT");
    EXPECT_TRUE(m.lblNotSimulated->isVisible());
    EXPECT_EQ(m.lblNotSimulated->text(), "PWMOUT Instruction not simulated");
    for (int i = 1; i <= 15; ++i) {
        tick();
        EXPECT_TRUE(m.lblNotSimulated->isVisible()) << i;
    }
    tick();
    EXPECT_FALSE(m.lblNotSimulated->isVisible());
    EXPECT_EQ(m.NotSimulated().Ticks(), 0);
    tick();
    EXPECT_EQ(m.NotSimulated().Ticks(), 0);

    // A new request restarts the count with its own mnemonic.
    notices.ReportNotSimulated("A");
    for (int i = 0; i < 10; ++i)
        tick();
    notices.ReportNotSimulated("B");
    EXPECT_EQ(m.lblNotSimulated->text(), "B Instruction not simulated");
    for (int i = 0; i < 15; ++i)
        tick();
    EXPECT_TRUE(m.lblNotSimulated->isVisible());
    tick();
    EXPECT_FALSE(m.lblNotSimulated->isVisible());
    m.fsmNotSimulated("X"); // other events do nothing
    EXPECT_FALSE(m.lblNotSimulated->isVisible());
}

// On a narrow main window the banner ends before the dialect field's text, which stays whole.
TEST_F(MainWindowTest, TheNotSimulatedBannerLeavesTheDialectFieldInView)
{
    frmMDI& m = makeMain();
    m.resize(520, 400);
    m.show();
    QCoreApplication::processEvents();
    m.Timer1->stop();
    m.lblDialect->setText("D = -1 (Anything goes)");
    const auto dialectTextLeft = [&m] {
        return m.lblDialect->geometry().right() + 1 - m.lblDialect->fontMetrics().horizontalAdvance(m.lblDialect->text());
    };
    static_cast<MainWindowNotices&>(m).ReportNotSimulated("aComRx_StrFind2");
    ASSERT_TRUE(m.lblNotSimulated->isVisible());
    EXPECT_LT(m.lblNotSimulated->geometry().right(), dialectTextLeft());
    m.resize(900, 400);
    QCoreApplication::processEvents();
    EXPECT_GE(m.lblNotSimulated->width(), TwipsToPixels(5175)) << "its own width where there is room";
    m.resize(500, 400);
    QCoreApplication::processEvents();
    EXPECT_LT(m.lblNotSimulated->geometry().right(), dialectTextLeft());
    // Too narrow for the whole text: it shows its start, with the mnemonic, and fits.
    m.resize(380, 400);
    QCoreApplication::processEvents();
    const QString shown = m.lblNotSimulated->text();
    EXPECT_TRUE(shown.startsWith("aComRx")) << shown.toStdString();
    EXPECT_LE(m.lblNotSimulated->fontMetrics().horizontalAdvance(shown), m.lblNotSimulated->contentsRect().width());
    m.resize(900, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(m.lblNotSimulated->text(), "aComRx_StrFind2 Instruction not simulated");
    main.reset();
}

TEST_F(MainWindowTest, DroppedFilesOpenOneByOne)
{
    RecordingDocuments documents;
    RecordingInstructionSet instructions;
    frmMDI& m = makeMain({.documents = &documents, .instructions = &instructions});
    m.show();
    const QString a = makeFile(work + "/A.mvt");
    const QString c = makeFile(work + "/C.mvt");
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(work + "/B-missing.mvt"), QUrl::fromLocalFile(c)});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&m, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&m, &drop);

    EXPECT_EQ(documents.opened, (QStringList{a + " (read-only)", c + " (read-only)"}));
    EXPECT_EQ(documents.recent, (QStringList{a, c}));
    EXPECT_EQ(instructions.cleared, 2);
    EXPECT_EQ(documents.blindChecks, (QList<int>{1, 2}));
    main.reset();
}

TEST_F(MainWindowTest, StatusBarAndMenus)
{
    frmMDI& m = makeMain();
    m.resize(800, 400);
    m.show();
    QCoreApplication::processEvents();
    // The dialect field keeps to the right end of the status bar.
    EXPECT_EQ(m.lblDialect->geometry().right() + 1, m.pictStatusBar->width() - 3);
    EXPECT_EQ(m.pictStatusBar->height(), 23);
    EXPECT_EQ(m.labelInsert->text(), "Ovr");
    EXPECT_EQ(m.lblDialect->text(), "Dialect");
    EXPECT_FALSE(m.lblNotInBoard->isVisible());
    EXPECT_FALSE(m.lblNotSimulated->isVisible());
    EXPECT_EQ(m.findChild<QLabel*>("lblDialect"), m.lblDialect);

    EXPECT_EQ(m.mnuOVP->shortcut(), QKeySequence(Qt::Key_F11));
    EXPECT_EQ(m.mnuHInstructions->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F1));
    EXPECT_FALSE(m.mnuOToolbar->isVisible());
    for (QAction* item : m.mnuRecentFile)
        EXPECT_FALSE(item->isVisible());

    // File > New, Help > About and Show Welcome Window.
    m.mnuFNew->trigger();
    m.mnuFNew->trigger();
    EXPECT_EQ(captions(m), (QStringList{"Untitled:1", "Untitled:2"}));
    m.mnuHelpAbout->trigger();
    m.mnuOptionShowWelcome->trigger();
    EXPECT_EQ(greetings, (QStringList{"about", "welcome"}));

    // Options > Virtual Processor arranges the simulator windows.
    StandInWindows& standIns = shell->windows;
    standIns.Find("frmVP")->SetVisible(true);
    m.mnuOVP->trigger();
    EXPECT_FALSE(standIns.Find("frmVP")->Visible());
    EXPECT_EQ(standIns.Find("frmVP")->Codes(), QList<int>{6});
}

TEST(Secrets, TheWindowListsTheHiddenSwitches)
{
    const QString text = SecretsText();
    const QStringList lines = text.split("\r\n");
    ASSERT_EQ(lines.size(), 14);
    EXPECT_EQ(lines.last(), "");
    EXPECT_EQ(lines.at(0), "===== SECRET FUNCTIONS ====");
    EXPECT_EQ(lines.at(3), "(UPPER/lower Case is important)");
    EXPECT_EQ(lines.at(5), HiddenSwitchName(HiddenSwitch::SecretFeatures) + "       Make this window accessible");
    EXPECT_EQ(lines.at(11), HiddenSwitchName(HiddenSwitch::SettingsReset) + "     Kills .ini file for debugging");
    EXPECT_EQ(lines.at(12), "/NoVcheck inhibit online version check");

    // The names are all different, none holds another or a plain switch, and each is a known
    // switch of the command line.
    QStringList names;
    for (HiddenSwitch s : {HiddenSwitch::SecretFeatures, HiddenSwitch::ObjectOutput, HiddenSwitch::NoScrambling,
                           HiddenSwitch::CommsMonitor, HiddenSwitch::NoTitle, HiddenSwitch::SettingsReset})
        names << HiddenSwitchName(s);
    for (const QString& a : names) {
        EXPECT_TRUE(IsKnownSwitch(a));
        for (const QString& b : names + QStringList{SwitchNoMT, SwitchNoIO, SwitchGoRarOR, SwitchShowHex, SwitchCompTestFile}) {
            if (a != b)
                EXPECT_FALSE(a.contains(b) || b.contains(a)) << a.toStdString() << " " << b.toStdString();
        }
    }

    frmSecrets* window = ShowSecrets();
    EXPECT_EQ(window->windowTitle(), "Secrets");
    EXPECT_EQ(window->size(), QSize(457, 276));
    EXPECT_EQ(window->Secrets->toPlainText(), QString(text).replace("\r\n", "\n"));
    EXPECT_EQ(ShowSecrets(), window);
    window->close();
}
