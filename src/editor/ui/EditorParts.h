/*
 * Two thin adapters let code that knows only the DocumentHost and BuildRequests interfaces drive
 * the editor. Both work on a DocumentList handed in at construction, so calls through either one
 * reach the same documents when they are given the same list. Neither adapter keeps any other
 * state.
 */
#pragma once
// The editor as the main window reaches it (shell/core/ShellParts.h): its documents, with the
// editor-wide services the main window starts, and the project builder.
#include "shell/core/startup/ShellParts.h"

namespace morva {

class DocumentList;

class EditorDocumentHost : public DocumentHost {
public:
    explicit EditorDocumentHost(DocumentList& documents) : documents_(documents) {}

    void InitDocumentModule() override;
    void InitPrintSettings() override;
    int NewUntitledDocument() override;
    int OpenSourceFile(const QString& path, bool readOnly, const QString& shown = QString()) override;
    void OpenWithDialog(const QString& initialFolder) override;
    bool OpenDialogReadOnly() const override;
    bool AnyDocumentOpen() const override;
    int CurrentDocument() const override;
    void AddRecentFile(const QString& path) override;
    void ApplyBlindFileRule(int slot) override;
    void ForbidClose(int slot) override;
    void DisableMiniTutorials(int slot) override;
    void ToggleToolbar() override;
    bool AskToCloseAll() override;
    void DeleteTempFolder() override;
    bool OpeningFile() const override;
    void AfterOpening(std::function<void()> action) override;

private:
    // Held by reference and not owned: the list must outlive this object.
    DocumentList& documents_;
};

class EditorBuilder : public BuildRequests {
public:
    explicit EditorBuilder(DocumentList& documents) : documents_(documents) {}

    void StartBuild(const QString& scriptPath) override;
    void BuildWithDialog() override;

private:
    // Not owned either; the list must outlive the builder.
    DocumentList& documents_;
};

} // namespace morva
