/*
 * Lets the user pick the link's serial port in a modal dialog and hands the choice to
 * ApplyPortChoice on OK; Cancel hands nothing over. SetPortWindow stands in the window registry
 * and makes the dialog at first need, so later showings reuse it with its list. Ports go from the
 * PortLister through ComPortListFill into the combo box, and come back as text that
 * PortFromChoiceText reads against the listed entries.
 */
#include "comms/ui/frmSetPort.h"

#include "comms/core/CommsLink.h"
#include "comms/core/CommsRequests.h"
#include "comms/core/PortChoice.h"
#include "shell/core/services/Services.h"
#include "shell/core/text/NewLine.h"
#include "shell/core/windows/RequestCodes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>

namespace morva {

void FillComPortList(QComboBox* box, const PortLister& lister, const QString& chosen, bool hideBluetooth)
{
    const PortListFill fill = ComPortListFill(lister.PresentPorts(), chosen, hideBluetooth);
    box->clear();
    for (qsizetype i = 0; i < fill.names.size(); ++i)
        box->addItem(fill.names[i], fill.paths[i]);
    if (fill.names.isEmpty())
        MsgBox(NoComPortMessage(), BoxExclamation, QStringLiteral("No COM port"));
    // Selecting an entry, or none, makes an editable box rewrite its own text, so setEditText has
    // to follow; with nothing selected the box would otherwise be blank instead of showing the
    // prompt.
    box->setCurrentIndex(fill.selected);
    box->setEditText(fill.selected >= 0 ? fill.names[fill.selected] : SelectComPortText);
}

// Goes by the text, not the current index, since a typed device path need not be an entry. The
// list is rebuilt from the box's items, so the text is judged against what the user saw, not
// against the ports present by now.
QString SelectedComPort(const QComboBox* box)
{
    PortListFill listed;
    for (int i = 0; i < box->count(); ++i) {
        listed.names.append(box->itemText(i));
        listed.paths.append(box->itemData(i).toString());
    }
    return PortFromChoiceText(box->currentText(), listed);
}

QString frmSetPort::HelpText()
{
    return QStringLiteral("Select the COM port your Morva board is connected to from the above list. ") + NewLine +
           NewLine +
           QStringLiteral("Hint: If you are using a USB to COM adaptor, you can plug and unplug the adaptor") +
           QStringLiteral(" and note which port appears and disappears from the list when you click \"Refresh list\".") +
           NewLine + NewLine +
           QStringLiteral("Uncheck the \"Allow 38400 baud\" check box below only if you have special reason") +
           QStringLiteral(" to to restrict the baudrate to 9600, say if you are using a wireless connection.") +
           QStringLiteral(" HINT: You will have to reset (power cycle) your board if you uncheck the box in the ") +
           QStringLiteral("middle of a session. Once the board has switched to 38400, that's the only way to get") +
           QStringLiteral("it back down to 9600.") + NewLine + NewLine +
           QStringLiteral("Uncheck \"Hide Bluetooth ports\" if you want to see all the COM ports assigned to Bluetooth.");
}

frmSetPort::frmSetPort(const PortLister& lister, CommsLink& link, PortButtonView& button, QWidget* parent)
    : QDialog(parent)
    , lister_(lister)
    , link_(link)
    , button_(button)
{
    setObjectName(SetPortWindowName);
    setWindowTitle(QStringLiteral("Comms Port"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    cmbCOMports_ = new QComboBox(this);
    cmbCOMports_->setObjectName(QStringLiteral("cmbCOMports"));
    cmbCOMports_->setEditable(true);
    // Keeps Enter from adding typed text as an entry, which would have no path as its item data.
    cmbCOMports_->setInsertPolicy(QComboBox::NoInsert);
    cmbCOMports_->setEditText(SelectComPortText);
    cmdRefresh_ = new QPushButton(QStringLiteral("Refresh list"), this);
    cmdRefresh_->setObjectName(QStringLiteral("cmdRefresh"));
    txtHelpBox_ = new QTextEdit(this);
    txtHelpBox_->setObjectName(QStringLiteral("txtHelpBox"));
    txtHelpBox_->setReadOnly(true); // typed characters are discarded
    txtHelpBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtHelpBox_->setStyleSheet(QStringLiteral("color: blue"));
    chkAllow38K_ = new QCheckBox(QStringLiteral("Allow 38400 baud"), this);
    chkAllow38K_->setObjectName(QStringLiteral("chkAllow38K"));
    chkAllow38K_->setChecked(true);
    chkAllow38K_->setToolTip(QStringLiteral("Uncheck to limit baudrate to 9600."));
    chkHideBTports_ = new QCheckBox(QStringLiteral("Hide Bluetooth ports"), this);
    chkHideBTports_->setObjectName(QStringLiteral("chkHideBTports"));
    chkHideBTports_->setChecked(true);
    cmdPortOK_ = new QPushButton(QStringLiteral("OK"), this);
    cmdPortOK_->setObjectName(QStringLiteral("cmdPortOK"));
    // With autoDefault off, neither OK nor Refresh becomes the default button on getting the
    // focus; Cancel keeps that role.
    cmdPortOK_->setAutoDefault(false);
    cmdPortCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cmdPortCancel_->setObjectName(QStringLiteral("cmdPortCancel"));
    cmdPortCancel_->setDefault(true);
    cmdRefresh_->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(cmbCOMports_, 0, 0, 1, 3);
    grid->addWidget(cmdRefresh_, 0, 3);
    grid->addWidget(txtHelpBox_, 1, 0, 1, 4);
    // The check boxes one above the other, the buttons at the right of the lower one: the dialog
    // fits a screen 400 pixels wide (800 at twice the scale).
    auto* bottom = new QGridLayout;
    bottom->addWidget(chkAllow38K_, 0, 0);
    bottom->addWidget(chkHideBTports_, 1, 0);
    bottom->setColumnStretch(1, 1);
    bottom->addWidget(cmdPortOK_, 1, 2);
    bottom->addWidget(cmdPortCancel_, 1, 3);
    grid->addLayout(bottom, 2, 0, 1, 4);
    resize(480, 330);

    connect(cmdRefresh_, &QPushButton::clicked, this, &frmSetPort::fill);
    connect(chkHideBTports_, &QCheckBox::clicked, this, &frmSetPort::fill);
    connect(cmdPortOK_, &QPushButton::clicked, this, &frmSetPort::okClicked);
    connect(cmdPortCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

// A refill overwrites the box's text and starts again from the link's port, so a port typed or
// picked but not yet confirmed with OK is lost.
void frmSetPort::fill()
{
    FillComPortList(cmbCOMports_, lister_, link_.Status().ComPortNumber, chkHideBTports_->isChecked());
}

void frmSetPort::ShowModal()
{
    // Place, list and help text are set once; a port typed before Cancel is therefore still in the
    // box at the next showing.
    if (!loaded_) {
        loaded_ = true;
        // Centres the dialog without its frame: 480 x 330 on a 1920 x 1080 screen at the origin
        // gives (959, 539) - (239, 164) = (720, 375).
        if (QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->geometry().center() - rect().center());
        fill();
        txtHelpBox_->setPlainText(HelpText());
    }
    // Read from the link at each showing, so a tick changed and then cancelled does not linger.
    chkAllow38K_->setChecked(link_.Allow38K());
    exec();
}

void frmSetPort::okClicked()
{
    ApplyPortChoice(link_, button_, SelectedComPort(cmbCOMports_), chkAllow38K_->isChecked());
    accept();
}

SetPortWindow::SetPortWindow(const PortLister& lister, CommsLink& link, PortButtonView& button)
    : lister_(lister)
    , link_(link)
    , button_(button)
{
    Windows().Register(SetPortWindowName, this);
}

SetPortWindow::~SetPortWindow()
{
    // Leaves the registry first, so that no request can reach a target whose dialog is gone. The
    // dialog has no parent and is deleted here; if it was never made, the pointer is null and
    // delete does nothing.
    Windows().Unregister(SetPortWindowName, this);
    delete window_.data();
}

int SetPortWindow::CallForm(int code, CallArgs& args)
{
    (void)code;
    (void)args;
    return 0;
}

void SetPortWindow::ShowModal()
{
    Window()->ShowModal();
}

// The QPointer turns null should the dialog be deleted elsewhere; the next call then makes a new
// one, which fills its list again when shown.
frmSetPort* SetPortWindow::Window()
{
    if (!window_)
        window_ = new frmSetPort(lister_, link_, button_);
    return window_.data();
}

} // namespace morva
