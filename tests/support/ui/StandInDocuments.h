#pragma once
// The editor's stand-in for the main window's tests: a file's text in a plain read-only window of
// the workspace, captioned with its path, and "Untitled:" windows. The workspace is the main
// window's ("frmMDI"), found when the first window is added.
#include "shell/core/startup/ShellParts.h"

#include <QPointer>

class QMdiArea;
class QMdiSubWindow;

namespace morva {

class StandInDocuments : public DocumentHost {
public:
    StandInDocuments() = default;

    void InitDocumentModule() override {}
    void InitPrintSettings() override {}
    int NewUntitledDocument() override;
    int OpenSourceFile(const QString& path, bool readOnly, const QString& shown = QString()) override;
    void OpenWithDialog(const QString&) override {}
    bool OpenDialogReadOnly() const override { return false; }
    bool AnyDocumentOpen() const override;
    int CurrentDocument() const override { return current; }
    void AddRecentFile(const QString&) override {}
    void ApplyBlindFileRule(int) override {}
    void ForbidClose(int) override {}
    void DisableMiniTutorials(int) override {}
    void ToggleToolbar() override {}
    // The plain windows ask nothing.
    bool AskToCloseAll() override { return true; }
    void DeleteTempFolder() override;
    // The plain windows open at once.
    bool OpeningFile() const override { return false; }
    void AfterOpening(std::function<void()> action) override { action(); }

    // The slot the main window reads as the current editor window.
    int current = 0;

private:
    QMdiSubWindow* addWindow(const QString& caption, const QString& text);
    QMdiArea* workspace();

    QPointer<QMdiArea> workspace_;
    int count_ = 0;
};

} // namespace morva
