#include "EditorTestSupport.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/EditorControl.h"
#include "editor/ui/frmNotePad.h"
#include "support/StateResets.h"

namespace morva::test {

TEST_F(EditorTest, NewWindowsTakeSlotsAndReuseFreedOnes)
{
    EXPECT_EQ(documents.NewUntitledDocument(), 1);
    EXPECT_EQ(Window(1)->windowTitle(), "Untitled:1");
    EXPECT_EQ(documents.NewUntitledDocument(), 2);
    ASSERT_TRUE(Window(1)->Kill());
    EXPECT_EQ(documents.NewUntitledDocument(), 1);
    EXPECT_EQ(Window(1)->windowTitle(), "Untitled:1");
    EXPECT_EQ(documents.NewUntitledDocument(), 3);
    EXPECT_EQ(documents.SlotCount(), 3);
}

// A second list, with its own main window, numbers and frees its windows on its own: closing one
// of its windows frees its slot there and leaves this list's windows as they are.
TEST_F(EditorTest, EachListKeepsTheWindowsItOpened)
{
    DocumentList other;
    TestMainWindow otherMain;
    other.Attach(otherMain.area);
    other.SetInstructionSet(&test::SessionLabels(), &test::SessionBoard(), &test::SessionInstructions());
    other.SetTranslatorState(&test::SessionTranslator());
    ASSERT_EQ(documents.NewUntitledDocument(), 1);
    ASSERT_EQ(documents.NewUntitledDocument(), 2);
    ASSERT_EQ(other.NewUntitledDocument(), 1);
    frmNotePad* theirs = other.Document(1);
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(&theirs->List(), &other);
    EXPECT_EQ(&Window(1)->List(), &documents);
    EXPECT_EQ(theirs->parentWidget()->window(), &otherMain);

    ASSERT_TRUE(theirs->Kill());
    EXPECT_FALSE(other.AnyDocumentOpen());
    EXPECT_EQ(documents.OpenSlots(), QList<int>({1, 2}));
    EXPECT_EQ(other.NewUntitledDocument(), 1);
}

} // namespace morva::test
