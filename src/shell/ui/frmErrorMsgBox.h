#pragma once
// The common error box: a picture, the message in a scrolling text box, "Copy->clipboard" and
// "Dismiss".
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace morva {

class frmErrorMsgBox : public QDialog {
    Q_OBJECT
public:
    explicit frmErrorMsgBox(QWidget* parent = nullptr);

    // Stores the message, takes the title as caption, centres itself and shows modally.
    void Display(const QString& message, int style, const QString& title);
    QString Message() const { return message_; }

    QLabel* Image1;
    QPlainTextEdit* txtMessage;
    QPushButton* Command2; // Copy->clipboard
    QPushButton* Command1; // Dismiss

private:
    void CopyToClipboard();
    QString message_;
};

} // namespace morva
