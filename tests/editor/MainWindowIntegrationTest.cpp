// The editor windows in the program's own main window: its status fields and its caption, which
// shows a maximised editor window's caption after the mode word.
#include "EditorTestSupport.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/EditorControl.h"
#include "editor/ui/frmNotePad.h"
#include "shell/core/AppState.h"
#include "shell/ui/frmMDI.h"
#include "support/Doubles.h"

#include <QLabel>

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

} // namespace morva::test
