#include "StandInLinkParts.h"
#include "comms/core/CommsLink.h"
#include "comms/core/CommsRequests.h"
#include "comms/core/PortChoice.h"
#include "comms/ui/frmCommMon.h"
#include "comms/ui/frmSetPort.h"
#include "shell/core/windows/ModalWindow.h"
#include "shell/core/windows/RequestCodes.h"
#include "support/Doubles.h"
#include "support/LinkStandIns.h"
#include "support/ui/ModalBoxes.h"
#include "support/ui/ScreenFits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>

using namespace morva;

namespace {

class FixedPorts : public PortLister {
public:
    // A test fills the list before opening the dialog; left empty, it stands for a machine with no
    // ports.
    QList<PresentPort> PresentPorts() const override { return ports; }
    QList<PresentPort> ports;
};

class SetPortDialog : public testing::Test {
protected:
    FixedPorts lister;
    test::StandInLinkParts parts;
    // Declaration order matters: the link is built from parts, and entry takes lister, link and
    // button, so those four must come first.
    CommsLink link{parts.Parts()};
    StandInPortButton button;
    SetPortWindow entry{lister, link, button};

    void showModal(const std::function<void(frmSetPort*)>& action)
    {
        // The action is registered before the window opens, since the next call holds the test
        // until the dialog has closed.
        test::WhenModal<frmSetPort>([action](frmSetPort* dialog) { action(dialog); });
        EXPECT_TRUE(ShowModalWindow(Windows(), SetPortWindowName));
    }
};

TEST_F(SetPortDialog, ListsPresetsAndOkChoosesTheTypedPath)
{
    // The first path is a prefix of the second, so preselecting ttyUSB10 shows that the whole path
    // is compared.
    lister.ports = {{"USB Serial", "/dev/ttyUSB1"}, {"USB Serial", "/dev/ttyUSB10"}};
    link.SetComPortNumber("/dev/ttyUSB10");
    link.SetAllow38K(false);
    showModal([](frmSetPort* d) {
        EXPECT_EQ(d->windowTitle(), "Comms Port");
        EXPECT_EQ(d->cmbCOMports()->count(), 2);
        EXPECT_EQ(d->cmbCOMports()->currentText(), "USB Serial (ttyUSB10)");
        EXPECT_FALSE(d->chkAllow38K()->isChecked());
        EXPECT_TRUE(d->txtHelpBox()->toPlainText().startsWith("Select the COM port"));
        d->chkAllow38K()->setChecked(true);
        d->cmbCOMports()->setEditText("/dev/pts/9");
        d->cmdPortOK()->click();
    });
    EXPECT_EQ(link.Status().ComPortNumber, "/dev/pts/9");
    // The caption drops "/dev/", and comparing the whole list also proves that it was set exactly
    // once.
    EXPECT_EQ(button.captions, QList<QString>{"COM:pts/9"});
    EXPECT_EQ(link.ChosenPort(), "/dev/pts/9") << "the link answers the choice to the parts above it";
    EXPECT_TRUE(link.Allow38K());

    // Cancel keeps the box as left but sets the 38400 box again at the next opening; Enter in the
    // box presses Cancel.
    link.SetAllow38K(false);
    showModal([](frmSetPort* d) {
        // The typed path matches neither listed port, so it appears in full instead of as a
        // description with a short name.
        EXPECT_EQ(d->cmbCOMports()->currentText(), "/dev/pts/9");
        EXPECT_FALSE(d->chkAllow38K()->isChecked());
        d->chkAllow38K()->setChecked(true);
        d->cmbCOMports()->setEditText("/dev/ttyUSB1");
        d->cmbCOMports()->setFocus();
        QTest::keyClick(d->cmbCOMports(), Qt::Key_Return);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(link.Status().ComPortNumber, "/dev/pts/9");
    EXPECT_FALSE(link.Allow38K());
}

TEST_F(SetPortDialog, NoPortWarnsAndShowsTheSelectText)
{
    showModal([](frmSetPort* d) {
        EXPECT_EQ(d->cmbCOMports()->count(), 0);
        EXPECT_EQ(d->cmbCOMports()->currentText(), "(Select COM port)");
        d->cmdPortOK()->click();
    });
    // ASSERT stops the test here, because first() on an empty list is not allowed.
    ASSERT_FALSE(test::Doubles().messages.boxes.isEmpty());
    EXPECT_EQ(test::Doubles().messages.boxes.first().title, "No COM port");
    EXPECT_EQ(link.Status().ComPortNumber, "");
    EXPECT_EQ(button.captions, QList<QString>{"COM:?"});
    EXPECT_EQ(link.ChosenPort(), "");
}

TEST(CommMon, FieldsSwitchAndPortLineOnlyWhileShown)
{
    frmCommMon monitor;
    EXPECT_EQ(monitor.lblTx->text(), "Tx:");
    monitor.AppendRxSim("CS\r\n");
    monitor.ShowEeprom("Perm: 01 ");
    EXPECT_EQ(monitor.txtRxSim->toPlainText(), "CS\n");
    EXPECT_EQ(monitor.lblEeprom->text(), "Perm: 01 ");
    EXPECT_FALSE(monitor.Timer1.isActive());
    SerialPortControl port;
    monitor.WatchPort(&port);
    monitor.SetMonitorVisible(true);
    EXPECT_TRUE(monitor.Timer1.isActive());
    // No timer tick can have been waited for at this point, so showing the monitor has to fill the
    // port line itself.
    EXPECT_EQ(monitor.lblComm1->text(), "Comm1:  .Open=False .Settings=9600,N,8,1");
    monitor.SetMonitorVisible(false);
    EXPECT_FALSE(monitor.Timer1.isActive());
}

} // namespace

// The dialog can be cut to a work area 400 x 300 pixels large (800 x 600 at twice the scale), its
// frame included, and keeps its buttons inside it.
TEST_F(SetPortDialog, FitsAScreenOfFourHundredByThreeHundredPixels)
{
    showModal([](frmSetPort* d) {
        const QSize least = d->minimumSizeHint();
        // Out of 400 x 300, this leaves 4 pixels of width and 30 of height for the window frame.
        EXPECT_LE(least.width(), 396) << least.width();
        EXPECT_LE(least.height(), 270) << least.height();
        d->resize(least);
        // Pending layout events have to run before the button positions are read.
        QCoreApplication::processEvents();
        // pos() is relative to the parent widget, so comparing it with the dialog's rectangle
        // relies on both buttons being direct children of the dialog.
        for (const QWidget* control : {static_cast<QWidget*>(d->cmdPortOK()), static_cast<QWidget*>(d->cmdPortCancel())})
            EXPECT_TRUE(d->rect().contains(QRect(control->pos(), control->size())));
        d->cmdPortCancel()->click();
    });
}

// On the screens the program starts on, at every scale: the dialog lies whole on the work area,
// or is fitted to it as it shows with its buttons on it.
TEST_F(SetPortDialog, OnEveryScreenAtEveryScaleItsControlsCanBeReached)
{
    frmSetPort dialog(lister, link, button);
    std::string table = test::ScreenFitsTableHead();
    test::ExpectReachableOnEveryScreen("frmSetPort", &dialog, table);
    std::cout << table;
}
