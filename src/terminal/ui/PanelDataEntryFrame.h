#pragma once
// The frame of the panel's data entry: "Data entry" over the screen, with the prompt, the entry
// box that takes only digits (Enter presses OK), "OK" and "Cancel" (also Esc). Hidden until the
// board asks for a number.
#include "terminal/core/PanelDataEntry.h"

#include <QGroupBox>

class QLabel;
class QLineEdit;
class QPushButton;

namespace morva {

class PanelDataEntryFrame : public QGroupBox, public PanelDataEntryView {
    Q_OBJECT
public:
    // Attaches itself to the model as its view until it is destroyed.
    PanelDataEntryFrame(QWidget* tab, PanelDataEntry& model);
    ~PanelDataEntryFrame() override;

    // PanelDataEntryView
    void ShowEntry(const QString& prompt) override;
    void HideEntry() override;
    void ClearEntry() override;
    void FocusEntry() override;

    QLabel* lblHMIDataEntryPrompt() const { return prompt_; }
    QLineEdit* txtHMIDataEntry() const { return entry_; }
    QPushButton* cmdHMIDataOK() const { return ok_; }
    QPushButton* cmdHMIDataEntryCancel() const { return cancel_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PanelDataEntry& model_;
    QLabel* prompt_;
    QLineEdit* entry_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

} // namespace morva
