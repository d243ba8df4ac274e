#pragma once
// A main window of the tests' own for the editor windows: a workspace and the two status
// fields, with scripted common dialogs.
#include "editor/core/TutorialFlags.h"
#include "support/SessionTranslator.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/EditorDialogs.h"
#include "simulator/core/run/RunFlag.h"
#include "support/StandInWindow.h"
#include "support/ui/RecordingUnhandledCommands.h"
#include "translator/core/DocumentTranslator.h"
#include "translator/core/TranslatorFlags.h"

#include <QLabel>
#include <QMainWindow>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

class QMdiArea;

namespace morva {
class frmNotePad;
}

namespace morva::test {

class ScriptedDialogs : public EditorDialogs {
public:
    QString OpenFile(QWidget* parent, const QString& startFolder, const QString& fileName, bool* readOnly) override;
    QString SaveFile(QWidget* parent) override;
    bool ChooseFont(QWidget* parent, QFont* font, const QColor& textColour) override;
    bool ChooseColour(QWidget* parent, QColor* colour) override;
    bool Print(QWidget* parent, QPrinter* printer, const QString& outputFile) override;
    bool PrintSetup(QWidget* parent, QPrinter* printer) override;
    void About(QWidget* parent) override;

    QStringList openAnswers;    // "" for Cancel; used front first
    bool openReadOnly = false;
    QStringList saveAnswers;    // "" for Cancel; used front first
    std::optional<QFont> fontAnswer;   // none: Cancel
    std::optional<QColor> colourAnswer; // none: Cancel
    QStringList openStartFolders;
    QStringList openFileNames;
    int saveCalls = 0;
    QList<QFont> fontsOffered;
    QString printToPdf;     // the print dialog prints to this PDF file; empty: Cancel
    bool printSetupAnswer = false;
    int printCalls = 0;
    QStringList printFilesOffered;
    int printSetupCalls = 0;
    int aboutCalls = 0;
};

// A translator that records the documents it was handed and translates nothing (no image).
class RecordingTranslator : public DocumentTranslator {
public:
    Translation Translate(TranslatedDocument& document, const QString&) override
    {
        translated.append(&document);
        Translation none;
        none.Result = 0;
        return none;
    }
    int Preprocess(TranslatedDocument& document) override
    {
        preprocessed.append(&document);
        return 0;
    }
    QList<TranslatedDocument*> translated;
    QList<TranslatedDocument*> preprocessed;
};

class TestMainWindow : public QMainWindow {
public:
    TestMainWindow();
    QMdiArea* area = nullptr;
    QLabel* labelInsert = nullptr;
    QLabel* labelPosition = nullptr;
};

// Each test gets its own document list with a fresh main window attached to it, scripted dialogs,
// a recording translator, a record of what the editor windows had nothing to run, and stand-ins
// for the other windows they send requests to.
class EditorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A file in the test's own folder holding the bytes.
    QString WriteFile(const QString& name, const QByteArray& bytes);
    QString FolderPath() const;
    static QByteArray ReadFile(const QString& path);

    // The window of a slot (fails the test when there is none).
    frmNotePad* Window(int slot);
    // Types text at the caret as the user would.
    static void Type(frmNotePad* window, const QString& text);

    ScriptedDialogs dialogs;
    // The program's own dialogs, for the tests of the dialogs themselves.
    QtEditorDialogs qtDialogs;
    RecordingTranslator recordingTranslator;
    // The run flag and the tutorial's flags the document list is handed.
    RunFlag runFlag;
    TutorialFlags tutorialFlags;
    TranslatorStateFlags translatorFlags{test::SessionTranslator()};
    RecordingUnhandledCommands unhandled;
    StandInWindows otherWindows;
    // Outlives the main window, whose editor windows it lists.
    DocumentList documents;
    ProgramRun programRun{State().shell};
    std::unique_ptr<TestMainWindow> main;
    QString folder_;
};

} // namespace morva::test
