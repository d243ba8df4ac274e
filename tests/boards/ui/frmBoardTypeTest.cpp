#include "boards/core/BoardIdentifier.h"
#include "boards/core/BoardTypeTable.h"
#include "boards/ui/frmBoardType.h"
#include "instructions/core/CurrentBoard.h"
#include "instructions/core/Dialects.h"
#include "support/SessionInstructions.h"
#include "shell/core/windows/CallArgs.h"
#include "shell/core/windows/ModalWindow.h"
#include "shell/core/windows/WindowRegistry.h"
#include "support/BoardStandIns.h"
#include "support/Doubles.h"
#include "support/RegistryPorts.h"
#include "support/ui/ModalBoxes.h"
#include "support/ui/ScreenFits.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>

using namespace morva;
using morva::test::Doubles;

namespace {

class BoardTypeDialog : public testing::Test {
protected:
    int request(int code)
    {
        CallArgs two(2);
        return Windows().CallForm("frmBoardType", code, two);
    }

    // Shows the dialog the way the editor's menu item does and runs the action once it is up; the
    // action closes it or leaves it open for the test to see.
    void showModal(const std::function<void(frmBoardType*)>& action)
    {
        // Registered before the show, since a modal show does not return to the test until the
        // dialog has closed.
        test::WhenModal<frmBoardType>([action](frmBoardType* dialog) { action(dialog); });
        EXPECT_TRUE(ShowModalWindow(Windows(), "frmBoardType"));
    }

    StandInBoardIdentifier link;
    CurrentBoard board{test::SessionInstructions()};
    // Declared last because it is built on the two members above, and so is destroyed before them.
    BoardTypeWindow entry{link, board};
};

} // namespace

TEST_F(BoardTypeDialog, ListRequestBuildsTheTableTheDialogShowsWhenMade)
{
    // Start-up's request builds the table only: the dialog is made when first wanted.
    test::SessionInstructions().SetCurrentDialect(16);
    EXPECT_EQ(request(1), 0);
    // The request alone must leave no such window behind; the call to Window() below makes it.
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_NE(window->objectName(), "frmBoardType");
    frmBoardType* dialog = entry.Window();
    EXPECT_EQ(dialog->objectName(), "frmBoardType");
    EXPECT_EQ(dialog->windowTitle(), "Board Type");
    EXPECT_FALSE(dialog->isVisible());
    QComboBox* list = dialog->lstBoards();
    ASSERT_EQ(list->count(), 147);
    EXPECT_EQ(list->itemText(0), "Pel857");
    EXPECT_EQ(list->itemText(146), "Type 254");
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_FALSE(list->isEditable());

    // Other codes do nothing; the same dialog answers every request.
    list->setCurrentIndex(3);
    EXPECT_EQ(request(0), 0);
    EXPECT_EQ(request(2), 0);
    EXPECT_EQ(list->currentIndex(), 3);
    EXPECT_EQ(entry.Window(), dialog);
}

TEST_F(BoardTypeDialog, OkHandsTheChosenRecordOverAndHides)
{
    // The capitals differ from the table's "Kex732" on purpose: the name is matched without regard
    // to case.
    board.SetCurrentBoardName("KEX732");
    QString preselected;
    showModal([&](frmBoardType* dialog) {
        preselected = dialog->lstBoards()->currentText();
        dialog->lstBoards()->setCurrentIndex(dialog->lstBoards()->findText("Ny57+48Zendo"));
        QTest::mouseClick(dialog->cmdOK(), Qt::LeftButton);
    });
    EXPECT_EQ(preselected, "Kex732");
    EXPECT_FALSE(entry.Window()->isVisible());
    // Stops the test here if nothing was handed over, as first() must not be called on an empty
    // list.
    ASSERT_EQ(link.records.size(), 1);
    EXPECT_EQ(RecordByte(link.records.first(), RecordBoardTypeCode), 121);
    EXPECT_EQ(RecordByte(link.records.first(), RecordInputCount), 40);

    // The next showing preselects by the board's name, whatever was picked last.
    board.SetCurrentBoardName("Ow5+16ZENDO");
    showModal([&](frmBoardType* dialog) {
        preselected = dialog->lstBoards()->currentText();
        QTest::mouseClick(dialog->cmdCancel(), Qt::LeftButton);
    });
    EXPECT_EQ(preselected, "Ow5+16Zendo");
    // Still the one record from the first showing: Cancel hands nothing over.
    EXPECT_EQ(link.records.size(), 1);
    EXPECT_EQ(Doubles().sounds.beeps, 0);
}

TEST_F(BoardTypeDialog, OkWithoutAModelOrWhileLinkedBeepsAndStaysOpen)
{
    board.SetCurrentBoardName("KEX41EDU");
    // Starts at 0 so that the check for -1 fails if the action never runs.
    int selected = 0;
    bool openWithoutModel = false;
    bool openWhileLinked = false;
    showModal([&](frmBoardType* dialog) {
        selected = dialog->lstBoards()->currentIndex();
        QTest::mouseClick(dialog->cmdOK(), Qt::LeftButton);
        openWithoutModel = dialog->isVisible();
        // Linked only now, with the dialog already up, so the state has to be asked for at the
        // click. Row 0 is then selected, which leaves the link as the only reason to refuse.
        link.linked = true;
        dialog->lstBoards()->setCurrentIndex(0);
        QTest::mouseClick(dialog->cmdOK(), Qt::LeftButton);
        openWhileLinked = dialog->isVisible();
        // Both refused clicks left the dialog open, so it is closed here to end the modal show.
        // The two beeps counted below are those of the clicks.
        QTest::keyClick(dialog->lstBoards(), Qt::Key_Escape);
    });
    EXPECT_EQ(selected, -1);
    EXPECT_TRUE(openWithoutModel);
    EXPECT_TRUE(openWhileLinked);
    EXPECT_EQ(Doubles().sounds.beeps, 2);
    EXPECT_TRUE(link.records.isEmpty());
    EXPECT_FALSE(entry.Window()->isVisible());
}

TEST_F(BoardTypeDialog, DialectChangeRebuildsTheListWithTheNewStackDepth)
{
    SelectDialectWithWindows(3);
    frmBoardType* dialog = entry.Window();
    dialog->lstBoards()->setCurrentIndex(5);
    SelectDialectWithWindows(12);
    // The selected row 5 is gone, which shows that the list was filled anew.
    EXPECT_EQ(dialog->lstBoards()->currentIndex(), -1);

    board.SetCurrentBoardName("Type 253");
    // OK is clicked without picking a row, so the record handed over is the one preselected by
    // name.
    showModal([&](frmBoardType* shown) { QTest::mouseClick(shown->cmdOK(), Qt::LeftButton); });
    ASSERT_EQ(link.records.size(), 1);
    // The record was built under dialect 12; one left from dialect 3 would carry the old depth.
    EXPECT_EQ(RecordByte(link.records.first(), RecordGosubStackSize), 6);
    EXPECT_EQ(RecordByte(link.records.first(), RecordAnalogConfiguration), 253);
}

// On the screens the program starts on, at every scale: the dialog lies whole on the work area,
// or is fitted to it as it shows with its buttons on it.
TEST_F(BoardTypeDialog, OnEveryScreenAtEveryScaleItsControlsCanBeReached)
{
    test::SessionInstructions().SetCurrentDialect(16);
    // The table comes first, so that the dialog is measured with its list filled.
    ASSERT_EQ(request(1), 0);
    std::string table = test::ScreenFitsTableHead();
    test::ExpectReachableOnEveryScreen("frmBoardType", entry.Window(), table);
    std::cout << table;
}
