#pragma once
// The what's-new offer: whether to look at the download page for what this version brings.
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace morva {

class frmWhatsNew : public QDialog {
    Q_OBJECT
public:
    explicit frmWhatsNew(QWidget* parent = nullptr);

    QLabel* Label1() const { return label1_; }
    QPushButton* cmdYes() const { return cmdYes_; }
    QPushButton* cmdNo() const { return cmdNo_; }
    QCheckBox* chkDontAsk() const { return chkDontAsk_; }

private:
    void finish(bool openPage);

    QLabel* label1_;
    QPushButton* cmdYes_;
    QPushButton* cmdNo_;
    QCheckBox* chkDontAsk_;
};

} // namespace morva
