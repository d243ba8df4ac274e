// The editor windows in the program's own main window: its status fields and its caption, which
// shows a maximised editor window's caption after the mode word; start-up and quitting with the
// editor's own document routines.
#include "EditorTestSupport.h"
#include "support/SessionInstructions.h"
#include "editor/core/EditorState.h"
#include "editor/core/MiniTuteRequests.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/EditorControl.h"
#include "editor/ui/EditorParts.h"
#include "editor/ui/FileOpenSave.h"
#include "editor/ui/frmMiniTute.h"
#include "editor/ui/frmNotePad.h"
#include "instructions/core/DialectsRequests.h"
#include "instructions/core/InstructionTable.h"
#include "instructions/core/VocabularyRows.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/TextFiles.h"
#include "shell/core/windows/MainWindowRequests.h"
#include "shell/core/windows/WindowRegistry.h"
#include "shell/ui/frmMDI.h"
#include "support/ChildAtWork.h"
#include "support/Doubles.h"
#include "support/FifoGuard.h"
#include "support/StateResets.h"
#include "support/TestEnvironment.h"
#include "support/ui/RecordingUnhandledCommands.h"
#include "support/ui/StandInShell.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace morva::test {

namespace {

// The document list in the main window's workspace, with the session's instruction set.
void attachDocuments(DocumentList& documents, frmMDI& mdi)
{
    documents.Attach(mdi.Workspace());
    documents.SetInstructionSet(&test::SessionLabels(), &test::SessionBoard(), &test::SessionInstructions());
    documents.SetTranslatorState(&test::SessionTranslator());
    documents.InitDocumentModule();
}

} // namespace

TEST(EditorInMainWindow, StatusFieldsAndModeCaption)
{
    DocumentList documents;
    {
        StandInShell shell;
        frmMDI mdi(shell.Parts());
        mdi.show();
        attachDocuments(documents, mdi);
        frmNotePad* window = documents.Document(documents.NewUntitledDocument());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(mdi.labelInsert->text(), "Ins");
        EXPECT_EQ(mdi.labelPosition->text(), "Line=1 Col=1");
        EXPECT_EQ(documents.MainCaption(), "EDIT");
        window->Text1->SetReadOnly(true);
        documents.UpdateStatusBar();
        EXPECT_EQ(mdi.labelInsert->text(), "R/O");
        EXPECT_TRUE(mdi.labelInsert->autoFillBackground());
        EXPECT_EQ(documents.MainCaption(), "Read Only");

        // A change of the document's caption keeps the mode word.
        window->Text1->insert("x");
        EXPECT_EQ(mdi.windowTitle(), "Read Only - [*Untitled:1]");
        EXPECT_EQ(documents.MainCaption(), "Read Only");

        // A backup shows "AUTOBACK" and puts the caption back as it was.
        const QString shown = mdi.windowTitle();
        for (int tick = 0; tick < 62; ++tick)
            window->tmrAutoBack_Timer();
        EXPECT_EQ(mdi.windowTitle(), shown);
        EXPECT_EQ(documents.MainCaption(), "Read Only");

        // The save question carries the mode word as its title.
        Doubles().messages.answers = {AnswerCancel};
        EXPECT_FALSE(window->Kill());
        ASSERT_EQ(Doubles().messages.boxes.size(), 1);
        EXPECT_EQ(Doubles().messages.boxes[0].title, "Read Only");
        window->Text1->SetModified(false);
        window->Document().Fields().ChangedSinceSave.clear();
    }
}

// During a run the mode word is given once a frame: the main window's title is set only when it
// changes, and a maximised window's caption stays after the mode word (the title once alternated
// between "RUN" and "RUN - [file]" about 70 times a second).
TEST(EditorInMainWindow, TheTitleIsSetOnlyWhenItChanges)
{
    DocumentList documents;
    {
        StandInShell shell;
        frmMDI mdi(shell.Parts());
        mdi.show();
        documents.Attach(mdi.Workspace());
        documents.SetInstructionSet(&test::SessionLabels(), &test::SessionBoard(), &test::SessionInstructions());
        documents.SetTranslatorState(&test::SessionTranslator());
        RunFlag runFlag;
        documents.SetRunFlag(&runFlag);
        documents.InitDocumentModule();
        frmNotePad* window = documents.Document(documents.NewUntitledDocument());
        ASSERT_NE(window, nullptr);
        window->showMaximized();
        QCoreApplication::processEvents();
        runFlag.SetIsRunning(-1);
        documents.UpdateStatusBar();
        QCoreApplication::processEvents();
        const QString shown = mdi.windowTitle();
        EXPECT_EQ(shown, "RUN - [Untitled:1]");
        int changes = 0;
        QObject::connect(&mdi, &QWidget::windowTitleChanged, window, [&changes] { ++changes; });
        for (int frame = 0; frame < 10; ++frame) {
            documents.UpdateStatusBar();
            QCoreApplication::processEvents();
            EXPECT_EQ(mdi.windowTitle(), shown);
        }
        EXPECT_EQ(changes, 0);
        runFlag.SetIsRunning(0);
        documents.UpdateStatusBar();
        EXPECT_EQ(mdi.windowTitle(), "EDIT - [Untitled:1]");
    }
}

// The untitled document of start-up is made while the main window is still hidden, under the
// main window's first caption; closing it leaves the mode word "EDIT", as closing any other last
// document does, not that first caption.
TEST(EditorInMainWindow, ClosingTheStartUpDocumentLeavesTheModeWord)
{
    DocumentList documents;
    {
        StandInShell shell;
        frmMDI mdi(shell.Parts());
        attachDocuments(documents, mdi);
        ASSERT_EQ(mdi.windowTitle(), "Program Editor");
        frmNotePad* window = documents.Document(documents.NewUntitledDocument());
        ASSERT_NE(window, nullptr);
        mdi.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&mdi));
        QCoreApplication::processEvents();
        EXPECT_EQ(documents.MainCaption(), "EDIT");

        EXPECT_TRUE(window->Kill());
        QCoreApplication::processEvents();
        EXPECT_EQ(mdi.windowTitle(), "EDIT");
    }
}

// A file dropped on an open document's editor opens as one dropped on the main window does; text
// dragged there is the editor's own, and so is a drag of no file (a web link).
TEST(EditorInMainWindow, AFileDroppedOnTheEditorOpens)
{
    DocumentList documents;
    const QString path = TestHome() + "/dropped/D.mvt";
    QDir().mkpath(TestHome() + "/dropped");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("LOADX 1\r\n");
    file.close();
    {
        StandInShell shell;
        frmMDI mdi(shell.Parts());
        mdi.show();
        attachDocuments(documents, mdi);
        frmNotePad* window = documents.Document(documents.NewUntitledDocument());
        ASSERT_NE(window, nullptr);
        QCoreApplication::processEvents();
        QWidget* target = window->Text1->viewport();
        const QPoint at(10, 10);
        // What a drag does to the widget under the pointer: whether the drag was taken.
        const auto drop = [&](const QMimeData& mime) {
            QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &enter);
            if (!enter.isAccepted())
                return false;
            QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &move);
            QDropEvent dropped(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &dropped);
            return dropped.isAccepted();
        };
        const auto captions = [&mdi] {
            QStringList list;
            for (QMdiSubWindow* w : mdi.Workspace()->subWindowList())
                list << w->windowTitle();
            return list;
        };

        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(path)});
        EXPECT_TRUE(drop(files));
        EXPECT_TRUE(captions().contains(QFileInfo(path).absoluteFilePath().toUpper())) << captions().join(" | ").toStdString();
        EXPECT_EQ(window->Text1->text(), QString()) << "the path is not typed into the document";

        // A web link is no file: its text goes in as dragged text does, whether the drag carries
        // the text beside the address or the address alone; no window opens.
        const QString address = QStringLiteral("https://example.org/x.mvt");
        const int windows = int(captions().size());
        for (const bool withText : {true, false}) {
            QMimeData link;
            link.setUrls({QUrl(address)});
            if (withText)
                link.setText(address);
            EXPECT_TRUE(drop(link)) << withText;
            EXPECT_EQ(window->Text1->text(), address) << withText;
            EXPECT_EQ(captions().size(), windows) << withText;
            window->Text1->clear();
        }

        QMimeData text;
        text.setText("GOTO 1");
        EXPECT_TRUE(drop(text));
        EXPECT_EQ(window->Text1->text(), "GOTO 1");
        window->Text1->SetModified(false);
        window->Document().Fields().ChangedSinceSave.clear();
    }
}

TEST(EditorInMainWindow, EditorMenusTakeTheMainWindowsMenuBar)
{
    DocumentList documents;
    BuildInstructionTable(test::SessionInstructions().Table(), -1);
    // The Instructions help page of the main window's Help menu exists.
    const QString programFolder = TestHome() + "/program";
    QDir().mkpath(programFolder + "/help");
    QFile page(programFolder + "/help/900.html");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    State().shell.ProgramFolderPath = programFolder;
    {
        StandInShell shell;
        frmMDI mdi(shell.Parts());
        mdi.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&mdi));
        attachDocuments(documents, mdi);
        const auto shown = [&mdi] {
            QStringList titles;
            for (QAction* a : mdi.menuBar()->actions()) {
                if (a->isVisible())
                    titles.append(a->text());
            }
            return titles;
        };
        const QStringList mainMenus = {"&File", "&Options", "&Help"};
        const QStringList editorMenus = {"&File", "&Edit", "&Search", "&Run", "&Window", "&Connect", "&Help"};
        EXPECT_EQ(shown(), mainMenus);

        frmNotePad* first = documents.Document(documents.NewUntitledDocument());
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(shown(), editorMenus);
        EXPECT_EQ(mdi.menuBar()->actions().constFirst(), first->mnuFile->menuAction());
        EXPECT_FALSE(first->menuBar->isVisible()) << "the editor window shows no menu bar of its own";

        frmNotePad* second = documents.Document(documents.NewUntitledDocument());
        EXPECT_EQ(mdi.menuBar()->actions().constFirst(), second->mnuFile->menuAction()) << "the active window's menus";
        mdi.Workspace()->setActiveSubWindow(first);
        EXPECT_EQ(mdi.menuBar()->actions().constFirst(), first->mnuFile->menuAction());

        // Ctrl+F1 in the editor is the keyword help (a word that is no instruction beeps), not the
        // main window's Instructions help.
        first->Text1->LoadBytes("NOSUCHWORD");
        first->Text1->setFocus();
        QTest::keyClick(first->Text1, Qt::Key_F1, Qt::ControlModifier);
        EXPECT_EQ(Doubles().sounds.beeps, 1);
        EXPECT_TRUE(Doubles().shell.opened.isEmpty());

        // With every editor window closed, the main window's own menus and keys come back.
        ASSERT_TRUE(second->Kill());
        EXPECT_EQ(mdi.menuBar()->actions().constFirst(), first->mnuFile->menuAction());
        ASSERT_TRUE(first->Kill());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        EXPECT_EQ(shown(), mainMenus);
        mdi.setFocus();
        QTest::keyClick(&mdi, Qt::Key_F1, Qt::ControlModifier);
        ASSERT_EQ(Doubles().shell.opened.size(), 1);
        EXPECT_TRUE(Doubles().shell.opened[0].toLocalFile().endsWith("/help/900.html"));
    }
    test::SessionInstructions().Table().Reset();
}

// The menus as a user opens them with the keyboard: Alt and the menu's letter, then the item's
// letters (the Connect menu and the Font item of Configure had none).
TEST(EditorInMainWindow, MenusOpenFromTheKeyboard)
{
    DocumentList documents;
    ScriptedDialogs dialogs;
    documents.SetDialogs(&dialogs);
    RecordingUnhandledCommands unhandled;
    documents.SetUnhandledCommands(&unhandled);
    {
        StandInShell shell;
        frmMDI mdi(shell.Parts());
        mdi.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&mdi));
        attachDocuments(documents, mdi);
        frmNotePad* window = documents.Document(documents.NewUntitledDocument());
        ASSERT_NE(window, nullptr);
        struct Case {
            QList<Qt::Key> keys; // the first with Alt
            std::function<bool()> reached;
            const char* what;
        };
        const Case cases[] = {
            {{Qt::Key_C, Qt::Key_P}, [&unhandled] { return unhandled.clicks == QStringList{"mnuPort"}; }, "Connect > COM Port"},
            {{Qt::Key_F, Qt::Key_I, Qt::Key_C}, [&unhandled] { return unhandled.clicks == QStringList{"mnuFCCommPort"}; },
             "File > Configure > Comm Port"},
            {{Qt::Key_F, Qt::Key_I, Qt::Key_F}, [&dialogs] { return dialogs.fontsOffered.size() == 1; },
             "File > Configure > Font"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            unhandled.clicks.clear();
            window->Text1->setFocus();
            QTest::keyClick(QApplication::focusWidget(), c.keys.at(0), Qt::AltModifier);
            for (qsizetype i = 1; i < c.keys.size(); ++i) {
                QWidget* popup = QApplication::activePopupWidget();
                ASSERT_NE(popup, nullptr) << "no menu open before key " << i;
                QTest::keyClick(popup, c.keys.at(i));
            }
            EXPECT_TRUE(c.reached());
            while (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        }
    }
}

// The editor's Options menu is hidden: its Alt+letter opens nothing and leaves the keyboard with
// the editor, so the text typed next goes into it. The main window's own Options menu, shown
// while no editor is open, still opens.
TEST(EditorInMainWindow, AHiddenMenuTakesNoKey)
{
    DocumentList documents;
    {
        StandInShell shell;
        frmMDI mdi(shell.Parts());
        mdi.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&mdi));
        attachDocuments(documents, mdi);

        QTest::keyClick(&mdi, Qt::Key_O, Qt::AltModifier);
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr) << "the main window's Options menu";
        EXPECT_EQ(popup, mdi.mnuOptions);
        popup->close();

        frmNotePad* window = documents.Document(documents.NewUntitledDocument());
        ASSERT_NE(window, nullptr);
        ASSERT_FALSE(window->mnuOptions->menuAction()->isVisible());
        window->Text1->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), window->Text1);
        QTest::keyClick(window->Text1, Qt::Key_O, Qt::AltModifier);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), window->Text1) << "the keyboard stays with the editor";
        QTest::keyClicks(QApplication::focusWidget(), "abc");
        EXPECT_EQ(window->Text1->Bytes(), "abc");
        // The menus that show still open from their letters.
        QTest::keyClick(window->Text1, Qt::Key_F, Qt::AltModifier);
        popup = QApplication::activePopupWidget();
        EXPECT_EQ(popup, window->mnuFile);
        while ((popup = QApplication::activePopupWidget()))
            popup->close();
    }
}

namespace {

// The program's main window with the editor's document routines, its greetings and the end of
// the process recorded.
class ProgramWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        State().shell.ProgramFolderPath = TestHome() + "/program";
        QDir().mkpath(State().shell.ProgramFolderPath);
        folder = TestHome() + "/documents";
        QDir().mkpath(folder);
        State().shell.LaunchFolder = folder;
        makeMain();
    }
    // The main window afresh, with a document list that holds no window.
    void makeMain()
    {
        main.reset();
        documentList.Reset();
        ShellParts parts = shell.Parts();
        parts.documents = &documents;
        main = std::make_unique<frmMDI>(parts);
        frmMDI::Greetings& g = main->GreetingCalls();
        g.ConnectionHints = g.TitleScreen = g.Welcome = g.About = [](QWidget*) {};
        ended = 0;
        main->EndProcess = [this] { ++ended; };
        documentList.Attach(main->Workspace());
        documentList.SetInstructionSet(&test::SessionLabels(), &test::SessionBoard(), &test::SessionInstructions());
        documentList.SetTranslatorState(&test::SessionTranslator());
    }
    void TearDown() override
    {
        main.reset();
        QDir(folder).removeRecursively();
    }
    void setCommandLine(const QStringList& arguments)
    {
        State().shell.CommandArguments = arguments;
    }
    QStringList captions() const
    {
        QStringList list;
        for (QMdiSubWindow* w : main->Workspace()->subWindowList()) {
            if (!w->isHidden())
                list << w->windowTitle();
        }
        return list;
    }

    DocumentList documentList;
    EditorDocumentHost documents{documentList};
    StandInShell shell;
    std::unique_ptr<frmMDI> main;
    QString folder;
    int ended = 0;
};

} // namespace

TEST_F(ProgramWindow, AFileOnTheCommandLineThatCannotBeOpenedLeavesOneEmptyDocument)
{
    setCommandLine({folder + "/Missing.mvt"});
    ASSERT_TRUE(main->Load());
    ASSERT_EQ(captions().size(), 1) << captions().join(", ").toStdString();
    EXPECT_EQ(documentList.OpenSlots().size(), 1);
    ASSERT_FALSE(Doubles().messages.boxes.isEmpty());
    EXPECT_TRUE(Doubles().messages.boxes.last().text.startsWith("Unable to open file "));
    EXPECT_TRUE(main->OpenDialogFolder().isEmpty());
}

// A named pipe or a device on the command line: start-up goes on at once, with a box that names
// the file as given, and the user starts with one empty document.
TEST_F(ProgramWindow, AFileOnTheCommandLineThatIsNoOrdinaryFileDoesNotHoldUpStartUp)
{
    const QString pipe = folder + "/pipe.mvt";
    FifoGuard guard(pipe);
    ASSERT_TRUE(guard.Made());
    const QString zero = folder + "/zero";
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    for (const QString& given : {pipe, zero}) {
        SCOPED_TRACE(given.toStdString());
        makeMain();
        Doubles().messages.boxes.clear();
        setCommandLine({given});
        ASSERT_TRUE(main->Load());
        EXPECT_EQ(captions().size(), 1) << captions().join(", ").toStdString();
        ASSERT_FALSE(Doubles().messages.boxes.isEmpty());
        const QString text = Doubles().messages.boxes.last().text;
        EXPECT_TRUE(text.startsWith(given + " is a ")) << text.toStdString();
    }
    EXPECT_FALSE(guard.Unblocked()) << "start-up opened the named pipe and waited for it";
}

TEST_F(ProgramWindow, QuittingAsksEveryChangedDocumentBeforeAnyWindowCloses)
{
    ASSERT_TRUE(main->Load());
    ASSERT_EQ(captions(), QStringList{"Untitled:1"});
    ASSERT_TRUE(documentList.Document(1)->Kill());
    QCoreApplication::processEvents();
    QStringList paths;
    for (const char* name : {"First.mvt", "Second.mvt"}) {
        const QString path = folder + '/' + name;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(" LOAD 1\r\n");
        file.close();
        ASSERT_EQ(OpenSourceFile(documentList, path, false), -1);
        documentList.Current()->Text1->insert("X");
        paths << path;
    }
    const QList<int> openSlots = documentList.OpenSlots();
    ASSERT_EQ(openSlots.size(), 2);

    // Yes (saved) for the first, Cancel for the second: both stay, nothing else happens.
    Doubles().messages.boxes.clear();
    Doubles().messages.answers = {AnswerYes, AnswerCancel};
    main->close();
    EXPECT_EQ(Doubles().messages.boxes.size(), 2);
    EXPECT_EQ(documentList.OpenSlots(), openSlots);
    EXPECT_EQ(captions().size(), 2);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(ended, 0);
    EXPECT_FALSE(QFile::exists(IniFilePath()));
    QFile saved(paths.at(0));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "X LOAD 1\r\n");

    // The next quit asks again, only the document still changed; No lets it close unsaved.
    Doubles().messages.boxes.clear();
    Doubles().messages.answers = {AnswerNo};
    main->close();
    EXPECT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_TRUE(documentList.OpenSlots().isEmpty());
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(QFile::exists(IniFilePath()));
}

namespace {

// The dialects window as the editor windows reach it: each activation puts the window's dialect
// in force, and its notice lets events through meanwhile.
class PumpingDialects : public CallFormTarget {
public:
    PumpingDialects() { Windows().Register(DialectsWindowName, this); }
    ~PumpingDialects() override { Windows().Unregister(DialectsWindowName, this); }
    int CallForm(int code, CallArgs&) override
    {
        if (code == DialectsSetDialect)
            DoEvents();
        return 0;
    }
};

} // namespace

// File > Exit while the file on the command line is still opening (its image beside it): the
// quit comes among the events that the open lets through. It waits until the open has
// returned, so nothing closes under the half-made window, and then the program ends.
TEST_F(ProgramWindow, QuittingWhileTheCommandLineFileOpensWaitsForTheOpen)
{
    const QString source = folder + "/Prog.mvt";
    ASSERT_TRUE(WriteTextLines(source, {" LOAD 1"}));
    QFile image(folder + "/Prog.b1n");
    ASSERT_TRUE(image.open(QIODevice::WriteOnly));
    image.write(QByteArray("\xFE" "abc\x00\xFF\xFF", 7));
    image.close();
    PumpingDialects dialects;
    bool quit = false;
    Doubles().pump.onPump = [&] {
        if (!quit && documentList.OpeningFile()) {
            quit = true;
            main->findChild<QAction*>("mnuFExit")->trigger();
        }
    };
    setCommandLine({source});
    main->show();
    main->activateWindow();
    main->Load();
    ASSERT_TRUE(quit) << "no events passed while the file opened";
    ASSERT_EQ(documentList.OpenSlots(), QList<int>{1}) << "the quit went ahead during the open";
    EXPECT_EQ(documentList.Document(1)->Document().Fields().BoardImage, "abc");
    EXPECT_EQ(ended, 0);
    // Once the open has returned, the quit goes ahead.
    for (int i = 0; i < 10 && ended == 0; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(documentList.OpenSlots().isEmpty());
    Doubles().pump.onPump = {};
}

// Every road that opens a file knows it by the file, not by its name: a hard link in another
// folder to the file the command line opened is refused on each, with the same box.
TEST_F(ProgramWindow, EveryRoadRefusesAnotherNameOfAnOpenFile)
{
    ScriptedDialogs dialogs;
    documentList.SetDialogs(&dialogs);
    const QString source = folder + "/F.mvt";
    ASSERT_TRUE(WriteTextLines(source, {" LOAD 1"}));
    QDir().mkpath(folder + "/other");
    const QString link = folder + "/other/F-link.mvt";
    ASSERT_EQ(::link(QFile::encodeName(source).constData(), QFile::encodeName(link).constData()), 0);
    setCommandLine({source});
    ASSERT_TRUE(main->Load());
    ASSERT_EQ(documentList.OpenSlots().size(), 1);
    struct Road {
        const char* name;
        std::function<void()> open;
    };
    const Road roads[] = {
        {"File > Open of the main window", [&] { main->OpenFile(); }},
        {"File > Open of the editor window", [&] { documentList.Current()->mnuFOpen->trigger(); }},
        {"a drop", [&] { main->OpenDroppedFiles({link}); }},
        {"a mini tutorial's request", [&] {
             CallArgs args(1);
             args[1] = link;
             main->CallForm(MdiOpenFileReadWrite, args);
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        dialogs.openAnswers = {link};
        Doubles().errorBox.shown.clear();
        road.open();
        EXPECT_EQ(documentList.OpenSlots().size(), 1);
        ASSERT_EQ(Doubles().errorBox.shown.size(), 1);
        EXPECT_EQ(Doubles().errorBox.shown[0].text, OpenTwiceMessage);
    }
}

// Closing the main window while File > Open waits for another copy of the program to finish
// saving the file, or during a box of the open (the wait ran out; the file is a blind file):
// the close waits until the open has ended, boxes answered, and the editor window whose command
// it is is still there when the command goes on. Then the program ends.
TEST_F(ProgramWindow, ClosingWhileAnOpenWaitsForAnotherCopysSaveWaitsForTheOpen)
{
    ScriptedDialogs dialogs;
    const QString source = folder + "/Busy.mvt";
    const QByteArray name = QFile::encodeName(source);
    struct Way {
        const char* name;
        QStringList lines;
        bool saveEndsInTime; // else the wait runs out and a box says so
        bool opens;
        int boxes;
    };
    const Way ways[] = {
        {"closed during the wait", {" LOAD 1"}, true, true, 0},
        {"closed during the box that says the wait ran out", {" LOAD 1"}, false, false, 1},
        {"a blind file, closed during the wait: its box comes after", {"; BLIND FILE", " LOAD 1"}, true, true, 1},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_TRUE(WriteTextLines(source, way.lines));
        makeMain();
        documentList.SetDialogs(&dialogs);
        ASSERT_TRUE(main->Load());
        ASSERT_EQ(documentList.OpenSlots().size(), 1);
        ChildAtWork writer("morva32", [&name] { ::flock(::open(name.constData(), O_RDWR), LOCK_EX); });
        bool closed = false;
        bool wentAhead = false;
        const auto look = [&] { wentAhead = wentAhead || ended != 0 || !main->isVisible(); };
        const auto closeOnce = [&] {
            if (!std::exchange(closed, true))
                main->close();
            look();
        };
        int pumps = 0;
        Doubles().pump.onPump = [&] {
            Doubles().clock.Advance(1000);
            ++pumps;
            if (way.saveEndsInTime && pumps == 1)
                closeOnce();
            if (way.saveEndsInTime && pumps == 3)
                EXPECT_EQ(writer.Finish(), 0);
            look();
        };
        // A box lets events through while the user reads it.
        Doubles().messages.boxes.clear();
        Doubles().messages.whileShown = [&](const ShownBox&) {
            closeOnce();
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            look();
        };
        dialogs.openAnswers = {source};
        QPointer<frmNotePad> editor = documentList.Current();
        ASSERT_NE(editor, nullptr);
        editor->mnuFOpen->trigger();
        Doubles().pump.onPump = {};
        Doubles().messages.whileShown = {};
        ASSERT_TRUE(closed);
        EXPECT_FALSE(wentAhead) << "the close went ahead during the open";
        EXPECT_NE(editor, nullptr);
        EXPECT_EQ(documentList.OpenSlots().size(), way.opens ? 2 : 1);
        EXPECT_EQ(Doubles().messages.boxes.size(), way.boxes);
        // Once the open has returned, the close goes ahead and the program ends.
        for (int i = 0; i < 100 && ended == 0; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(ended, 1);
        EXPECT_TRUE(documentList.OpenSlots().isEmpty());
        EXPECT_FALSE(main->isVisible());
        if (!way.saveEndsInTime)
            EXPECT_EQ(writer.Finish(), 0);
    }
}

// The editor window whose File > Open waits for another copy's save may be closed meanwhile: it
// closes at once, the file opens once the save has ended, and the command does not go on with
// the window that is gone. The command runs from the event loop, as a key's does, so that the
// closed window is deleted during the wait.
TEST_F(ProgramWindow, TheEditorWindowWhoseOpenWaitsMayBeClosedMeanwhile)
{
    ScriptedDialogs dialogs;
    documentList.SetDialogs(&dialogs);
    const QString source = folder + "/Busy.mvt";
    ASSERT_TRUE(WriteTextLines(source, {" LOAD 1"}));
    const QByteArray name = QFile::encodeName(source);
    ASSERT_TRUE(main->Load());
    QPointer<frmNotePad> editor = documentList.Current();
    ASSERT_NE(editor, nullptr);
    ChildAtWork writer("morva32", [&name] { ::flock(::open(name.constData(), O_RDWR), LOCK_EX); });
    int pumps = 0;
    Doubles().pump.onPump = [&] {
        Doubles().clock.Advance(1000);
        if (++pumps == 1)
            QTimer::singleShot(0, editor, [&editor] { editor->close(); });
        if (pumps == 5)
            EXPECT_EQ(writer.Finish(), 0);
    };
    dialogs.openAnswers = {source};
    bool done = false;
    QTimer::singleShot(0, main.get(), [&] {
        editor->mnuFOpen->trigger();
        done = true;
    });
    for (int i = 0; i < 1000 && !done; ++i)
        QCoreApplication::processEvents();
    Doubles().pump.onPump = {};
    ASSERT_TRUE(done);
    EXPECT_EQ(editor, nullptr);
    ASSERT_EQ(documentList.OpenSlots().size(), 1);
    EXPECT_EQ(documentList.Current()->Document().Fields().Path, source);
}

namespace {

// What a mini tutorial reaches of the program: the file it shows opens through the editor's
// document routines and may not be closed by the user.
class TutorialFiles : public TutorialWindows {
public:
    explicit TutorialFiles(DocumentHost& documents) : documents_(documents) {}
    void NewDocument() override { documents_.NewUntitledDocument(); }
    void OpenTutorialFile(const QString& path) override
    {
        if (documents_.OpenSourceFile(path, true) == -1)
            documents_.ForbidClose(documents_.CurrentDocument());
    }
    void OpenFileReadWrite(const QString& path) override { documents_.OpenSourceFile(path, false); }
    PlaceableWindow* MainPlacement() override { return nullptr; }
    PlaceableWindow* IOPlacement() override { return nullptr; }
    void RememberIOVisibility() override {}
    void FullScreenIOPanel() override {}
    void SetBoardIO(int, int, int, const QString&) override {}
    int RegisterX() override { return 0; }

private:
    DocumentHost& documents_;
};

} // namespace

// Ending the program while a mini tutorial shows its example ends the tutorial: its file does
// not refuse the close, nothing is asked, the settings are written and the program ends.
TEST_F(ProgramWindow, QuittingDuringAMiniTutorialEndsIt)
{
    ASSERT_TRUE(main->Load());
    TutorialFiles tutorialFiles(documents);
    TutorialFlags tutorialFlags;
    RunFlag runFlag;
    MiniTutorial tutorial(documentList, tutorialFiles, tutorialFlags, runFlag);
    documentList.SetMiniTutorial(&tutorial);
    QFile demo(folder + "/demo.mvt");
    ASSERT_TRUE(demo.open(QIODevice::WriteOnly));
    demo.write(" LOAD 1\r\n");
    demo.close();
    const QString lesson = folder + "/lesson.txt";
    ASSERT_TRUE(WriteTextLines(lesson, {"CLS", "LOAD demo.mvt", "HOLD", "? never"}));

    bool quit = false;
    bool shown = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, main.get(), [&] {
        if (!quit && tutorial.Window().cmdNext->isVisible()) {
            quit = true;
            shown = documentList.OpenSlots().size() == 2;
            Doubles().messages.boxes.clear();
            main->close();
        }
    });
    timer.start(20);
    // Should the quit be refused, the tutorial goes on: Next ends it after a while.
    QTimer::singleShot(5000, main.get(), [&tutorial] { tutorial.Window().Player().ClickNext(); });
    CallArgs args(1);
    args[1] = lesson;
    Windows().CallForm(MiniTuteWindowName, frmMiniTute::RequestStartScript, args);

    EXPECT_TRUE(quit);
    EXPECT_TRUE(shown) << "the example was on show";
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty()) << Doubles().messages.boxes.constFirst().text.toStdString();
    EXPECT_TRUE(documentList.OpenSlots().isEmpty());
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(QFile::exists(IniFilePath()));
    EXPECT_FALSE(tutorial.Window().Player().Running());
    EXPECT_FALSE(tutorial.Window().Player().Narrative().contains("never"));
    documentList.SetMiniTutorial(nullptr);
}

} // namespace morva::test
