#pragma once
// The simulator's run of an editor document: run control over the document's text and symbols
// and over the window that shows it, served to the editor as its DocumentRun. The factory makes
// one for every editor window as it opens, all of them on the one simulated processor.
#include "editor/core/DocumentRunFactory.h"
#include "editor/core/EditorDocument.h"
#include "simulator/core/run/RunControl.h"
#include "simulator/core/run/ProcessorState.h"

namespace morva {

// The editor document as the simulator reads and marks it.
class EditorSimulatedDocument : public SimulatedDocument {
public:
    explicit EditorSimulatedDocument(EditorDocument& document) : document_(document), text_(document.Text()) {}

    int LineCount() const override { return text_.LineCount(); }
    QString LineText(int index) const override { return text_.LineText(index); }
    int CaretLine() const override { return text_.CaretLine(); }
    qint64 TextRevision() const override { return text_.TextRevision(); }
    void GoToLine(int index) override { text_.GoToLine(index); }
    void SelectLine(int line, bool scrollIntoView) override { text_.CaretToLine(line, scrollIntoView); }
    int HighlightedLine() const override { return text_.HighlightedLine(); }
    void SetHighlightedLine(int line) override { text_.SetHighlightedLine(line); }
    void ShowHighlightedLine() override { text_.ShowHighlightedLine(); }
    bool HasBookmark(int line) const override { return text_.HasBookmark(line); }
    void ToggleBookmarkAtCaret() override { document_.ToggleBookmarkAtCaret(); }
    qint32 LineOfLabel(const QString& name) override { return document_.LineOfLabel(name); }
    void ResetSymbols() override { document_.ResetSymbols(); }
    void MarkNvem0NotBuilt() override { document_.MarkNvem0NotBuilt(); }
    bool ContextStale() const override { return document_.ContextStale(); }
    void ClearContextStale() override { document_.ClearContextStale(); }

private:
    EditorDocument& document_;
    DocumentText& text_;
};

// The editor window as run control drives it; the not-in-board banner is the main window's.
class EditorRunWindow : public RunWindow {
public:
    EditorRunWindow(DocumentWindow& window, MainWindowNotices& notices) : window_(window), notices_(notices) {}

    void SetEditingEnabled(bool enabled) override { window_.SetEditingEnabled(enabled); }
    void UpdateStatusBar() override { window_.UpdateStatusBar(); }
    void ShowNotInBoard(bool show) override { notices_.ShowNotInBoard(show); }
    void ShowBreakCaption(bool running) override { window_.ShowBreakCaption(running); }
    void ShowPermRecallMode(int mode) override { window_.ShowPermRecallMode(mode); }
    void FocusEditor() override { window_.FocusEditor(); }
    void LetTutorialFollow() override { window_.LetTutorialFollow(); }

private:
    DocumentWindow& window_;
    MainWindowNotices& notices_;
};

class EditorDocumentRun : public DocumentRun {
public:
    EditorDocumentRun(SimulatorCore& core, EditorDocument& document, DocumentWindow& window);

    void Run(RunCommand command) override;
    int LineService(int mode, CallArgs& record) override;
    int StepLine() override { return control_.StepLine(); }
    void RebuildSimulationContext() override { control_.RebuildSimulationContext(); }
    void SetPermRecallMode(int mode) override { control_.SetPermRecallMode(mode); }
    void HighlightCaretLine() override { control_.HighlightCaretLine(); }
    void KeyPressed() override { control_.KeyPressed(); }
    bool InTaskQueue() const override { return processor_.InTaskQueue(); }

    RunControl& Control() { return control_; }

private:
    const ProcessorState& processor_;
    EditorSimulatedDocument document_;
    EditorRunWindow window_;
    RunControl control_;
};

class SimulatorRunFactory : public DocumentRunFactory {
public:
    explicit SimulatorRunFactory(SimulatorCore& core) : core_(core) {}
    std::unique_ptr<DocumentRun> MakeRun(EditorDocument& document, DocumentWindow& window) override;

private:
    SimulatorCore& core_;
};

} // namespace morva
