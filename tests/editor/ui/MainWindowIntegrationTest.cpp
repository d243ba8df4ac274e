// The editor windows in the program's own main window: its status fields and its caption, which
// shows a maximised editor window's caption after the mode word.
#include "EditorTestSupport.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/EditorControl.h"
#include "editor/ui/frmNotePad.h"
#include "shell/core/AppState.h"
#include "shell/ui/frmMDI.h"
#include "support/Doubles.h"

#include "instructions/core/InstructionTable.h"
#include "instructions/core/VocabularyRows.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace morva::test {

TEST(EditorInMainWindow, StatusFieldsAndModeCaption)
{
    Documents().Reset();
    {
        frmMDI mdi;
        mdi.show();
        Documents().Attach(mdi.Workspace());
        InitDocumentModule();
        frmNotePad* window = Documents().Document(NewUntitledDocument());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(mdi.labelInsert->text(), "Ins");
        EXPECT_EQ(mdi.labelPosition->text(), "Line=1 Col=1");
        EXPECT_EQ(MainCaption(), "EDIT");
        window->Text1->SetReadOnly(true);
        UpdateStatusBar();
        EXPECT_EQ(mdi.labelInsert->text(), "R/O");
        EXPECT_TRUE(mdi.labelInsert->autoFillBackground());
        EXPECT_EQ(MainCaption(), "Read Only");

        // A change of the document's caption keeps the mode word.
        window->Text1->insert("x");
        EXPECT_EQ(mdi.windowTitle(), "Read Only - [*Untitled:1]");
        EXPECT_EQ(MainCaption(), "Read Only");

        // A backup shows "AUTOBACK" and puts the caption back as it was.
        const QString shown = mdi.windowTitle();
        for (int tick = 0; tick < 62; ++tick)
            window->tmrAutoBack_Timer();
        EXPECT_EQ(mdi.windowTitle(), shown);
        EXPECT_EQ(MainCaption(), "Read Only");

        // The save question carries the mode word as its title.
        Doubles().messages.answers = {vbCancel};
        EXPECT_FALSE(window->Kill());
        ASSERT_EQ(Doubles().messages.boxes.size(), 1);
        EXPECT_EQ(Doubles().messages.boxes[0].title, "Read Only");
        window->Text1->SetModified(false);
        window->Fields().ChangedSinceSave.clear();
    }
    Documents().Reset();
}

TEST(EditorInMainWindow, EditorMenusTakeTheMainWindowsMenuBar)
{
    Documents().Reset();
    BuildInstructionTable(-1);
    // The Instructions help page of the main window's Help menu exists.
    const QString programFolder = TestHome() + "/program";
    QDir().mkpath(programFolder + "/help");
    QFile page(programFolder + "/help/900.html");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    State().shell.ProgramFolderPath = programFolder;
    {
        frmMDI mdi;
        mdi.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&mdi));
        Documents().Attach(mdi.Workspace());
        InitDocumentModule();
        const auto shown = [&mdi] {
            QStringList titles;
            for (QAction* a : mdi.menuBar()->actions()) {
                if (a->isVisible())
                    titles.append(a->text());
            }
            return titles;
        };
        const QStringList mainMenus = {"&File", "&Options", "&Help"};
        const QStringList editorMenus = {"&File", "&Edit", "&Search", "&Run", "&Window", "Connect", "&Help"};
        EXPECT_EQ(shown(), mainMenus);

        frmNotePad* first = Documents().Document(NewUntitledDocument());
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(shown(), editorMenus);
        EXPECT_EQ(mdi.menuBar()->actions().constFirst(), first->mnuFile->menuAction());
        EXPECT_FALSE(first->menuBar->isVisible()) << "the editor window shows no menu bar of its own";

        frmNotePad* second = Documents().Document(NewUntitledDocument());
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
    Documents().Reset();
    ResetInstructionTable();
}

} // namespace morva::test
