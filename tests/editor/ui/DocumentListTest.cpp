#include "EditorTestSupport.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/EditorControl.h"
#include "editor/ui/frmNotePad.h"

namespace morva::test {

TEST_F(EditorTest, NewWindowsTakeSlotsAndReuseFreedOnes)
{
    EXPECT_EQ(NewUntitledDocument(), 1);
    EXPECT_EQ(Window(1)->windowTitle(), "Untitled:1");
    EXPECT_EQ(NewUntitledDocument(), 2);
    ASSERT_TRUE(Window(1)->Kill());
    EXPECT_EQ(NewUntitledDocument(), 1);
    EXPECT_EQ(Window(1)->windowTitle(), "Untitled:1");
    EXPECT_EQ(NewUntitledDocument(), 3);
    EXPECT_EQ(Documents().SlotCount(), 3);
}

} // namespace morva::test
