#pragma once
// The hidden switches window: the hidden command-line switches and what each does. Only the
// editor's Help item "Secret features" opens it.
#include <QDialog>

class QPlainTextEdit;

namespace morva {

class frmSecrets : public QDialog {
    Q_OBJECT
public:
    explicit frmSecrets(QWidget* parent = nullptr);
    QPlainTextEdit* Secrets;
};

// Shows the window, modeless; an open one comes to the front.
frmSecrets* ShowSecrets();

} // namespace morva
