// The tutorial window with real editor windows: the Mini tutorials menu from the index, the
// unsaved-files refusal, a script played with Next clicks, and the user's close during a wait.
#include "EditorTestSupport.h"
#include "editor/core/EditorState.h"
#include "editor/core/TutorialPlayer.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/EditorControl.h"
#include "editor/ui/FileOpenSave.h"
#include "editor/ui/frmMiniTute.h"
#include "editor/ui/frmNotePad.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/text/TextFiles.h"
#include "shell/core/windows/Twips.h"
#include "shell/core/windows/WindowRegistry.h"
#include "shell/FakeMonitors.h"
#include "shell/ui/WidgetPlacement.h"
#include "shell/ui/WindowsOnScreen.h"
#include "support/Doubles.h"
#include "support/ui/ScreenFits.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QTextBlock>
#include <QTextLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <iostream>

namespace morva::test {

namespace {

// The main window as the tutorial reaches it: the documents it opens, recorded by their request
// codes (8 a new document, 9 a tutorial file, 10 a file opened for editing), and its placement,
// which the tutorial moves. No I/O window; register X is 0.
class TutorialMainWindow : public TutorialWindows {
public:
    explicit TutorialMainWindow(DocumentList& list) : documents(list) {}

    void NewDocument() override
    {
        codes << 8;
        documents.NewUntitledDocument();
    }
    void OpenTutorialFile(const QString& path) override
    {
        codes << 9;
        if (OpenSourceFile(documents, path, true) == -1)
            documents.Current()->Document().Fields().NoClose = QStringLiteral("T");
    }
    void OpenFileReadWrite(const QString& path) override
    {
        codes << 10;
        OpenSourceFile(documents, path, false);
    }
    PlaceableWindow* MainPlacement() override { return placement.get(); }
    PlaceableWindow* IOPlacement() override { return nullptr; }
    void RememberIOVisibility() override {}
    void FullScreenIOPanel() override {}
    void SetBoardIO(int, int, int, const QString&) override {}
    int RegisterX() override { return 0; }

    DocumentList& documents;
    std::unique_ptr<WidgetPlacement> placement;
    QList<int> codes;
};

class MiniTuteWindowTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        State().shell.ProgramFolderPath = FolderPath();
        mainWindow.placement = std::make_unique<WidgetPlacement>(main.get());
        tutorial = std::make_unique<MiniTutorial>(documents, mainWindow, tutorialFlags, runFlag);
    }
    void TearDown() override
    {
        tutorial.reset();
        EditorTest::TearDown();
    }
    QString Lesson(const QStringList& lines)
    {
        const QString path = FolderPath() + "/lesson.txt";
        EXPECT_TRUE(WriteTextLines(path, lines));
        return path;
    }
    // Acts every 20 ms while the script runs.
    void Every20ms(std::function<void()> action)
    {
        auto* timer = new QTimer(main.get());
        QObject::connect(timer, &QTimer::timeout, main.get(), std::move(action));
        timer->start(20);
    }

    TutorialMainWindow mainWindow{documents};
    std::unique_ptr<MiniTutorial> tutorial;
    QMenu menu;
};

} // namespace

TEST_F(MiniTuteWindowTest, MenuFromTheIndex)
{
    FillMiniTutorialsMenu(&menu, documents);
    EXPECT_FALSE(menu.isEnabled());
    EXPECT_FALSE(MiniTuteQuickTour(documents.TourOffer(), *tutorial).TutorialsAvailable()); // as the welcome window asks
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions().at(0)->text(), "Intro (Quick tour)");

    WriteFile("tour.txt", "? tour\r\n");
    WriteFile("timers.txt", "? timers\r\n");
    WriteFile("MiniTute.ndx", "tour.txt, The Quick Tour\r\nnone.txt, Missing\r\ntimers.txt, \"Timers, counting\"\r\n");
    QMenu filled;
    FillMiniTutorialsMenu(&filled, documents);
    EXPECT_TRUE(filled.isEnabled());
    EXPECT_TRUE(MiniTuteQuickTour(documents.TourOffer(), *tutorial).TutorialsAvailable());
    EXPECT_EQ(documents.TourOffer().QuickTourPath, FolderPath() + "/tour.txt");
    ASSERT_EQ(filled.actions().size(), 2);
    EXPECT_EQ(filled.actions().at(0)->objectName(), "mnuAutoDem");
    EXPECT_EQ(filled.actions().at(1)->text(), "Timers, counting");
    EXPECT_EQ(filled.actions().at(1)->data().toString(), FolderPath() + "/timers.txt");
}

TEST_F(MiniTuteWindowTest, UnsavedFilesStopATutorial)
{
    frmNotePad* window = Window(documents.NewUntitledDocument());
    Type(window, "x");
    ChooseMiniTutorial(&menu, documents, Lesson({"? never"}));
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes.at(0).title, "Unsaved files alert");
    EXPECT_TRUE(menu.isEnabled());
    EXPECT_FALSE(tutorial->Window().Player().Narrative().contains("never"));
}

TEST_F(MiniTuteWindowTest, PlaysAScriptWithNextClicks)
{
    frmNotePad* before = Window(documents.NewUntitledDocument());
    int clicks = 0;
    bool menuLockedDuringRun = false;
    Every20ms([&] {
        frmMiniTute& tutor = tutorial->Window();
        if (tutor.isVisible() && tutor.cmdNext->isVisible()) {
            menuLockedDuringRun = tutorialFlags.running && !before->mnuH_MiniTute->isEnabled();
            ++clicks;
            QTest::mouseClick(tutor.cmdNext, Qt::LeftButton);
        }
    });
    ChooseMiniTutorial(&menu, documents, Lesson({"CLS", "? Hello", "HOLD", "? World;", "HOLD", "? !"}));

    frmMiniTute& tutor = tutorial->Window();
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(menuLockedDuringRun);
    EXPECT_EQ(tutor.txtNarrative->toPlainText(), "Hello\nWorld!\n");
    EXPECT_FALSE(tutor.isVisible());
    EXPECT_FALSE(tutorialFlags.running);
    EXPECT_FALSE(menu.isEnabled()); // the chosen item's menu, not an editor window's
    EXPECT_TRUE(before->mnuH_MiniTute->isEnabled());
    EXPECT_TRUE(mainWindow.codes.isEmpty());
}

TEST_F(MiniTuteWindowTest, ClosingTheWindowEndsTheTutorial)
{
    const QString demo = WriteFile("demo.mvt", "DEMO\r\n");
    bool closed = false;
    Every20ms([&] {
        frmMiniTute& tutor = tutorial->Window();
        if (!closed && tutor.cmdNext->isVisible()) {
            closed = true;
            tutor.close();
        }
    });
    CallArgs args(1);
    args[1] = Lesson({"CLS", "LOAD demo.mvt", "HOLD", "? never"});
    Windows().CallForm(QStringLiteral("frmMiniTute"), 1, args);
    QTest::qWait(0);

    frmMiniTute& tutor = tutorial->Window();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(tutor.isVisible());
    EXPECT_TRUE(tutor.txtNarrative->toPlainText().isEmpty());
    // The LOAD window closed; with no window left a new untitled one opened with its menu.
    EXPECT_EQ(mainWindow.codes, QList<int>({9, 8}));
    ASSERT_EQ(documents.OpenSlots().size(), 1);
    frmNotePad* left = documents.Document(documents.OpenSlots().constFirst());
    ASSERT_NE(left, nullptr);
    EXPECT_TRUE(left->windowTitle().startsWith("Untitled"));
    EXPECT_TRUE(left->mnuH_MiniTute->isEnabled());
    Q_UNUSED(demo);
}

// The quick tour shipped with the program, as a user takes it with the keyboard: beside the
// example (not on top of it), each step shown from its first line, its paragraphs wrapped to the
// box rather than line by line, and Next ready for Enter at every step.
TEST_F(MiniTuteWindowTest, TheQuickTourAsAUserTakesIt)
{
    State().shell.ProgramFolderPath = QStringLiteral(MORVA_PROGRAM_DIR);
    FillMiniTutorialsMenu(&menu, documents);
    ASSERT_FALSE(documents.TourOffer().QuickTourPath.isEmpty());
    const QSize screenTwips = PrimaryScreenTwips();
    const QRect screen(0, 0, TwipsToPixels(screenTwips.width()), TwipsToPixels(screenTwips.height()));
    int steps = 0;
    int patience = 0; // ticks to wait for the window to take the focus
    QStringList faults;
    bool besideChecked = false;
    Every20ms([&] {
        frmMiniTute& tutor = tutorial->Window();
        if (!tutor.isVisible() || !tutor.cmdNext->isVisible() || tutor.Player().Narrative().isEmpty())
            return;
        if (QApplication::focusWidget() != tutor.cmdNext && ++patience < 50)
            return;
        patience = 0;
        ++steps;
        const QString step = QString::number(steps) + ": ";
        QPlainTextEdit* box = tutor.txtNarrative;
        if (box->cursorForPosition(QPoint(0, 0)).position() != 0)
            faults << step + "the box does not show the step's first line";
        for (QTextBlock block = box->document()->firstBlock(); block.isValid(); block = block.next()) {
            const QTextBlock next = block.next();
            if (block.layout()->lineCount() > 1 && next.isValid() && !next.text().isEmpty())
                faults << step + "a wrapped line runs on in the next: " + block.text();
        }
        if (!documents.OpenSlots().isEmpty()) {
            besideChecked = true;
            if (tutor.frameGeometry().intersects(main->frameGeometry()))
                faults << step + "the tutorial window covers the example";
            if (!screen.contains(tutor.frameGeometry()) || !screen.contains(main->frameGeometry()))
                faults << step + "a window is off the screen: " + QString("%1,%2 %3x%4 and %5,%6 %7x%8")
                                                                        .arg(tutor.frameGeometry().x())
                                                                        .arg(tutor.frameGeometry().y())
                                                                        .arg(tutor.frameGeometry().width())
                                                                        .arg(tutor.frameGeometry().height())
                                                                        .arg(main->frameGeometry().x())
                                                                        .arg(main->frameGeometry().y())
                                                                        .arg(main->frameGeometry().width())
                                                                        .arg(main->frameGeometry().height());
        }
        QWidget* focus = QApplication::focusWidget();
        if (focus != tutor.cmdNext) {
            faults << step + "Next has not the focus: " + (focus ? focus->objectName() : QString("none"));
            QTest::mouseClick(tutor.cmdNext, Qt::LeftButton);
            return;
        }
        QTest::keyClick(focus, Qt::Key_Return);
    });
    ChooseMiniTutorial(&menu, documents, documents.TourOffer().QuickTourPath);

    EXPECT_GE(steps, 5);
    EXPECT_TRUE(besideChecked);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty()) << "every command is known";
}

// 800 x 600 at twice the scale, a work area of 400 x 300: the tutorial window, wider than the work
// area, is cut to it as it shows, its frame no larger than it, and its controls scroll: the narrative's right
// edge, with its scroll bar, can be scrolled into view (kept at its size, it lay past the screen).
TEST_F(MiniTuteWindowTest, OnEveryScreenAtEveryScaleItsControlsCanBeReached)
{
    FakeMonitors monitors;
    const QRect work(0, 0, 400, 300);
    monitors.Add(1, work, work);
    monitors.ratio = 2;
    ScopedMonitorPlatform scope(&monitors);
    frmMiniTute& window = tutorial->Window();
    std::string table = ScreenFitsTableHead();
    ExpectReachableOnEveryScreen("frmMiniTute", &window, table);
    std::cout << table;

    // The frame this platform puts round a window, as seen round the windows shown before.
    NoteFrame(&window, QMargins(2, 2, 2, 2));
    window.ShowWindow();
    QCoreApplication::processEvents();
    const QSize outer = window.frameGeometry().size();
    EXPECT_TRUE(outer.width() <= work.width() && outer.height() <= work.height())
        << outer.width() << "x" << outer.height() << " is larger than the work area";
    auto* view = window.findChild<QScrollArea*>();
    ASSERT_NE(view, nullptr) << "the window is cut with no view that scrolls";
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
    const QPlainTextEdit* narrative = window.txtNarrative;
    const QPoint rightEdge = narrative->mapTo(&window, QPoint(narrative->width() - 1, 0));
    EXPECT_TRUE(window.rect().contains(rightEdge)) << "the narrative's right edge cannot be reached";
    window.HideWindow();
    NoteFrame(&window, QMargins());
}

} // namespace morva::test
