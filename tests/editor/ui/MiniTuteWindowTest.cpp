// The tutorial window with real editor windows: the Mini tutorials menu from the index, the
// unsaved-files refusal, a script played with Next clicks, and the user's close during a wait.
#include "EditorTestSupport.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/EditorControl.h"
#include "editor/ui/FileOpenSave.h"
#include "editor/ui/frmMiniTute.h"
#include "editor/ui/frmNotePad.h"
#include "shell/core/AppState.h"
#include "shell/core/TextFiles.h"
#include "shell/core/WindowRegistry.h"
#include "support/Doubles.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace morva::test {

namespace {

// The main window's requests the tutorial sends: 8 a new document, 9 a tutorial file.
class TutorialMainWindow : public CallFormTarget {
public:
    int CallForm(int code, CallArgs& args) override
    {
        codes << code;
        if (code == 8) {
            NewUntitledDocument();
            return 0;
        }
        if (code == 9 && OpenSourceFile(args.at(1), true) == -1) {
            Documents().Current()->Document().Fields().NoClose = QStringLiteral("T");
            return -1;
        }
        return 0;
    }
    QList<int> codes;
};

class MiniTuteWindowTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        State().shell.ProgramFolderPath = FolderPath();
        Windows().Register(QStringLiteral("frmMDI"), &mainWindow);
        RegisterMiniTuteWindow();
    }
    void TearDown() override
    {
        UnloadMiniTuteWindow();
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

    TutorialMainWindow mainWindow;
    QMenu menu;
};

} // namespace

TEST_F(MiniTuteWindowTest, MenuFromTheIndex)
{
    FillMiniTutorialsMenu(&menu);
    EXPECT_FALSE(menu.isEnabled());
    EXPECT_FALSE(State().editor.TutorialsAvailable);
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions().at(0)->text(), "Intro (Quick tour)");

    WriteFile("tour.txt", "? tour\r\n");
    WriteFile("timers.txt", "? timers\r\n");
    WriteFile("MiniTute.ndx", "tour.txt, The Quick Tour\r\nnone.txt, Missing\r\ntimers.txt, \"Timers, counting\"\r\n");
    QMenu filled;
    FillMiniTutorialsMenu(&filled);
    EXPECT_TRUE(filled.isEnabled());
    EXPECT_TRUE(State().editor.TutorialsAvailable);
    EXPECT_EQ(State().editor.QuickTourPath, FolderPath() + "/tour.txt");
    ASSERT_EQ(filled.actions().size(), 2);
    EXPECT_EQ(filled.actions().at(0)->objectName(), "mnuAutoDem");
    EXPECT_EQ(filled.actions().at(1)->text(), "Timers, counting");
    EXPECT_EQ(filled.actions().at(1)->data().toString(), FolderPath() + "/timers.txt");
}

TEST_F(MiniTuteWindowTest, UnsavedFilesStopATutorial)
{
    frmNotePad* window = Window(NewUntitledDocument());
    Type(window, "x");
    ChooseMiniTutorial(&menu, Lesson({"? never"}));
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes.at(0).title, "Unsaved files alert");
    EXPECT_TRUE(menu.isEnabled());
    EXPECT_FALSE(MiniTuteWindow().Player().Narrative().contains("never"));
}

TEST_F(MiniTuteWindowTest, PlaysAScriptWithNextClicks)
{
    frmNotePad* before = Window(NewUntitledDocument());
    int clicks = 0;
    bool menuLockedDuringRun = false;
    Every20ms([&] {
        frmMiniTute& tutor = MiniTuteWindow();
        if (tutor.isVisible() && tutor.cmdNext->isVisible()) {
            menuLockedDuringRun = State().editor.TutorialRunning && !before->mnuH_MiniTute->isEnabled();
            ++clicks;
            QTest::mouseClick(tutor.cmdNext, Qt::LeftButton);
        }
    });
    ChooseMiniTutorial(&menu, Lesson({"CLS", "? Hello", "HOLD", "? World;", "HOLD", "? !"}));

    frmMiniTute& tutor = MiniTuteWindow();
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(menuLockedDuringRun);
    EXPECT_EQ(tutor.txtNarrative->toPlainText(), "Hello\nWorld!\n");
    EXPECT_FALSE(tutor.isVisible());
    EXPECT_FALSE(State().editor.TutorialRunning);
    EXPECT_FALSE(menu.isEnabled()); // the chosen item's menu, not an editor window's
    EXPECT_TRUE(before->mnuH_MiniTute->isEnabled());
    EXPECT_TRUE(mainWindow.codes.isEmpty());
}

TEST_F(MiniTuteWindowTest, ClosingTheWindowEndsTheTutorial)
{
    const QString demo = WriteFile("demo.mvt", "DEMO\r\n");
    bool closed = false;
    Every20ms([&] {
        frmMiniTute& tutor = MiniTuteWindow();
        if (!closed && tutor.cmdNext->isVisible()) {
            closed = true;
            tutor.close();
        }
    });
    CallArgs args(1);
    args[1] = Lesson({"CLS", "LOAD demo.mvt", "HOLD", "? never"});
    Windows().CallForm(QStringLiteral("frmMiniTute"), 1, args);
    QTest::qWait(0);

    frmMiniTute& tutor = MiniTuteWindow();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(tutor.isVisible());
    EXPECT_TRUE(tutor.txtNarrative->toPlainText().isEmpty());
    // The LOAD window closed; with no window left a new untitled one opened with its menu.
    EXPECT_EQ(mainWindow.codes, QList<int>({9, 8}));
    ASSERT_EQ(Documents().OpenSlots().size(), 1);
    frmNotePad* left = Documents().Document(Documents().OpenSlots().constFirst());
    ASSERT_NE(left, nullptr);
    EXPECT_TRUE(left->windowTitle().startsWith("Untitled"));
    EXPECT_TRUE(left->mnuH_MiniTute->isEnabled());
    Q_UNUSED(demo);
}

} // namespace morva::test
