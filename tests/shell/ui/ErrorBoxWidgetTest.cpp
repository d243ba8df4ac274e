/*
 * Raises an error through ErrorBox with the real Qt window behind it and doubles for the other
 * services, then checks the window's text, its two buttons, the clipboard and the beep.
 */
#include "shell/core/services/ErrorBox.h"
#include "shell/core/services/Services.h"
#include "shell/core/services/ProgramPlugins.h"
#include "shell/ui/QtServices.h"
#include "shell/ui/frmErrorMsgBox.h"
#include "support/Doubles.h"
#include "support/ui/ModalBoxes.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace morva;

TEST(frmErrorMsgBox, ShowsTheMessageWithItsLineAndCopiesItToTheClipboard)
{
    // The real error box window, with the other services still the test's doubles.
    static ProgramPlugins plugins(QStringLiteral(MORVA_PROGRAM_DIR));
    InstallQtServices(plugins);
    // The pointer is taken before the doubles replace the installed services, then put back over
    // theirs.
    ErrorBoxDisplay* window = services().errorBox;
    test::Doubles().Install();
    services().errorBox = window;

    const QString line = QString("  STO 300").leftJustified(250, ' ') + ";" + QChar(255)
        + "L[000012] T[0]  F[C:\\work\\main.MVT]";
    QApplication::clipboard()->setText("before");

    QString caption, shown, objectName;
    bool sawButtons = false;
    bool openAfterCopy = false;
    // Set up before ErrorBox is called, because the handler works the box while it is open;
    // results go into locals for checking afterwards.
    test::WhenModal<frmErrorMsgBox>([&](frmErrorMsgBox* box) {
        objectName = box->objectName();
        caption = box->windowTitle();
        shown = box->txtMessage->toPlainText();
        sawButtons = box->Command2->text() == "Copy->clipboard" && box->Command1->text() == "Dismiss";
        box->Command2->click();
        openAfterCopy = box->isVisible();
        box->Command1->click();
    });
    ErrorBox("Value out of range", 1, line);

    EXPECT_TRUE(openAfterCopy); // copying leaves the box open
    EXPECT_EQ(objectName, "frmErrorMsgBox");
    EXPECT_TRUE(ErrorTitles().contains(caption));
    EXPECT_TRUE(sawButtons);
    const QString expected = "Value out of range\r\n\r\nError detected in line 13 of file main.MVT";
    // The text widget gives back its line ends as \n, while the clipboard keeps \r\n.
    EXPECT_EQ(shown, QString(expected).replace("\r\n", "\n"));
    EXPECT_EQ(QApplication::clipboard()->text(), expected);
    EXPECT_EQ(test::Doubles().sounds.beeps, 1);
}
