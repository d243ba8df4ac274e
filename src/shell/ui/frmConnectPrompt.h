#pragma once
// The connection hints: how to connect a board, with two buttons that decide whether the
// window appears again at the next start (ShowConnectPrompt).
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace morva {

class frmConnectPrompt : public QDialog {
    Q_OBJECT
public:
    explicit frmConnectPrompt(QWidget* parent = nullptr);

    QPlainTextEdit* Text1() const { return text1_; }
    QPushButton* OKButton() const { return okButton_; }
    QPushButton* CancelButton() const { return cancelButton_; }

private:
    QPlainTextEdit* text1_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
};

// Start-up's connection hints, modal. "Thanks for the hint" leaves ShowConnectPrompt -1, "I get
// it. Don't show this again" sets it to 0.
void ShowConnectionHints(QWidget* parent = nullptr);

} // namespace morva
