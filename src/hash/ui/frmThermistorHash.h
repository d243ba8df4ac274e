#pragma once
// The thermistor fit window: shows the fit of one #THERMISTOR command (the result table and the
// coefficients) while the translation waits for "Continue translating" or "Stop translating",
// and a sandbox for trying other values.
#include "hash/core/ThermistorFit.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace morva {

class frmThermistorHash : public QWidget, public ThermistorFitter {
public:
    explicit frmThermistorHash(QWidget* parent = nullptr);

    // Fills the boxes with the command's values and fits them; with Bits above 0 the window is
    // shown and the call waits, handling events, for the user's choice. -1 continue, 0 stop
    // (also after a refusal or an over-ranging fit).
    int ThermistorParam(const QString& sourceLineText, const ThermistorValues& values,
                        ThermistorCoefficients& result) override;

    // The result table and the coefficient list of the last good fit.
    void EvaluateResult(int order);

    bool ContinueChosen() const { return continueChosen_; }
    bool StopChosen() const { return stopChosen_; }
    bool SandboxOpen() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Fits the values of the boxes; false when they could not be fitted (the window says why,
    // or the over-ranging box has been shown) and the last good result stays.
    bool Recalculate();
    // The boxes read as values; empty with the reason when Order or Bits do not fit 16 bits.
    std::optional<ThermistorValues> readBoxes(QString& why) const;
    void writeBoxes(const ThermistorValues& values);
    void copyToClipboard();
    void toggleSandbox();
    void fixSize();

    QLabel* lblSourceLine_;
    QLabel* lblResultHeading_;
    QPlainTextEdit* txtResult_;
    QPlainTextEdit* txtHelp_;
    QPushButton* cmdContinue_;
    QPushButton* cmdCancel_;
    QPushButton* cmdSandBox_;
    QGroupBox* fraSandBox_;
    QWidget* controls_ = nullptr; // every control, in a view that scrolls
    QLineEdit* txtR25_;
    QLineEdit* txtBeta_;
    QLineEdit* txtVfeed_;
    QLineEdit* txtVfs_;
    QLineEdit* txtRfeed_;
    QLineEdit* txtTheta_;
    QLineEdit* txtTmin_;
    QLineEdit* txtTmax_;
    QLineEdit* txtOrder_;
    QLineEdit* txtBits_;
    QLabel* lblScale_;
    QLabel* lblStatus_;
    QPlainTextEdit* txtCoefficients_;
    QPushButton* cmdRecalc_;
    QPushButton* cmdCopy_;

    ThermistorFit fit_;      // the last good fit
    bool lastFitGood_ = false;
    QString lastFailure_; // why the last fit failed
    bool continueChosen_ = false;
    bool stopChosen_ = false;
    TemperatureScale scale_ = TemperatureScale::Celsius;
};

} // namespace morva
