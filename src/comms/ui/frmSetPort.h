#pragma once
// The port dialog: the user picks the serial port of the board link from the ports present (or
// types a device path), allows or forbids 38400 baud, and OK moves the link to that port.
#include "comms/core/ComPortList.h"
#include "shell/core/windows/ModalWindow.h"
#include "shell/core/windows/WindowRegistry.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTextEdit;

namespace morva {

class CommsLink;
class PortButtonView;

// Fills a port box with the present ports (the port dialog's and the terminal's): the entries,
// each with its path as item data, then "(Select COM port)" as the text and the preselected
// entry selected: the port chosen for the link (`chosen`) when present. An empty list is reported
// in the "No COM port" warning.
void FillComPortList(QComboBox* box, const PortLister& lister, const QString& chosen, bool hideBluetooth);
// The port that the box's text names; empty when none.
QString SelectedComPort(const QComboBox* box);

class frmSetPort : public QDialog {
    Q_OBJECT
public:
    frmSetPort(const PortLister& lister, CommsLink& link, PortButtonView& button, QWidget* parent = nullptr);

    // Shows the dialog until OK or Cancel hides it. The list is filled at the first showing only.
    void ShowModal();

    QComboBox* cmbCOMports() const { return cmbCOMports_; }
    QPushButton* cmdRefresh() const { return cmdRefresh_; }
    QTextEdit* txtHelpBox() const { return txtHelpBox_; }
    QCheckBox* chkAllow38K() const { return chkAllow38K_; }
    QCheckBox* chkHideBTports() const { return chkHideBTports_; }
    QPushButton* cmdPortOK() const { return cmdPortOK_; }
    QPushButton* cmdPortCancel() const { return cmdPortCancel_; }

    static QString HelpText();

private:
    void fill();
    void okClicked();

    const PortLister& lister_;
    CommsLink& link_;
    PortButtonView& button_;
    bool loaded_ = false;
    QComboBox* cmbCOMports_;
    QPushButton* cmdRefresh_;
    QTextEdit* txtHelpBox_;
    QCheckBox* chkAllow38K_;
    QCheckBox* chkHideBTports_;
    QPushButton* cmdPortOK_;
    QPushButton* cmdPortCancel_;
};

// The dialog's place in the window registry ("frmSetPort"): made at its first showing, kept
// until this is destroyed. It answers no requests.
class SetPortWindow : public CallFormTarget, public ShowsModally {
public:
    SetPortWindow(const PortLister& lister, CommsLink& link, PortButtonView& button);
    ~SetPortWindow() override;
    SetPortWindow(const SetPortWindow&) = delete;
    SetPortWindow& operator=(const SetPortWindow&) = delete;

    int CallForm(int code, CallArgs& args) override;
    void ShowModal() override;
    frmSetPort* Window();

private:
    const PortLister& lister_;
    CommsLink& link_;
    PortButtonView& button_;
    QPointer<frmSetPort> window_;
};

} // namespace morva
