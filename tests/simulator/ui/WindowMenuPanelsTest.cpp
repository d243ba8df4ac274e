// Simulator panels opened from the editor window's Window menu, as a user clicks the item.
#include "EditorTestSupport.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/frmNotePad.h"
#include "peripherals/devices/core/SerialDeviceStatus.h"
#include "peripherals/devices/ui/frmTSP.h"
#include "shell/ui/WindowsOnScreen.h"
#include "support/Doubles.h"

#include <QAction>
#include <QRadioButton>
#include <QWindow>

namespace morva::test {
namespace {

class WindowMenuPanelsTest : public EditorTest {};

// The serial-device panel: shown with a warning that the feature is discontinued, then the
// user's choice is the status the program reads; hidden again without a warning. It stays above
// the main window as the other simulator windows do.
TEST_F(WindowMenuPanelsTest, TheTspItemShowsThePanelWhoseChoiceTheProgramReads)
{
    SerialDeviceStatus panel;
    SerialDeviceStatusWindows* windows = RegisterSerialDeviceStatus(panel);
    KeepToolWindowsAbove(main.get());
    main->show();
    frmNotePad* editor = Window(documents.NewUntitledDocument());
    auto* item = editor->findChild<QAction*>(QStringLiteral("mnuWTSP"));
    ASSERT_NE(item, nullptr);
    CallArgs args;
    EXPECT_EQ(Windows().CallForm(TspWindowName, TspGetStatus, args), TspErr);

    item->trigger();
    ASSERT_NE(windows->Window(), nullptr);
    EXPECT_TRUE(windows->Window()->isVisible());
    EXPECT_EQ(windows->Window()->windowHandle()->transientParent(), main->windowHandle());
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes.at(0).text, QStringLiteral("TSP is a discontinued feature. Do not use for new projects"));
    EXPECT_EQ(Doubles().messages.boxes.at(0).title, QStringLiteral("Warning"));

    windows->Window()->optStatus(TspData)->click();
    EXPECT_EQ(Windows().CallForm(TspWindowName, TspGetStatus, args), TspData);

    item->trigger();
    EXPECT_FALSE(windows->Window()->isVisible());
    EXPECT_EQ(Doubles().messages.boxes.size(), 1);
    delete windows;
}

} // namespace
} // namespace morva::test
