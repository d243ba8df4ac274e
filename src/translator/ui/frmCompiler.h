#pragma once
// The translator window: never a working window, only the small progress box of a translation
// (and of a download), a view of the translator's service (TranslatorService), which runs the
// translations and answers the window's requests. Closing the box goes to the service: during a
// translation it asks whether to abandon it; during a download it cancels it.
#include "translator/core/TranslatorService.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <memory>

class QProgressBar;

namespace morva {

class WidgetPlacement;

class frmCompiler : public QWidget, public TranslatorProgressView {
    Q_OBJECT
public:
    // Attaches itself to the service as its view for as long as it exists; hidden.
    explicit frmCompiler(TranslatorService& service, QWidget* parent = nullptr);
    ~frmCompiler() override;

    QProgressBar* Gauge1 = nullptr;

    // TranslatorProgressView
    PlaceableWindow& Placement() override;
    void ShowBox(bool modal) override;
    void HideBox() override;
    void ShowCaption(const QString& caption) override;
    // The bar repaints at most once a frame; 0 and 100 at once.
    void ShowProgress(int value) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void centre();
    // Puts the value waiting for the bar on it.
    void showProgress();

    TranslatorService& service_;
    std::unique_ptr<WidgetPlacement> placement_;
    // The bar repaints itself at once whenever its value changes: it takes a new value at most
    // once a frame, the last one waiting for the end of the frame.
    int progressValue_ = 0;
    QElapsedTimer progressShown_;
    QTimer progressFrame_;
};

} // namespace morva
