/*
 * Answers the editor's dialogs from values a test sets beforehand, and gives each test a main
 * window and a document list wired to them. A dialog method notes the call where a test may want
 * to check it, then returns the scripted answer, or an empty or false one when none was set. SetUp
 * attaches the list to the window's area, hands it its parts and then initialises it. The file
 * helpers work in a folder made for the one test, which TearDown removes after the windows are
 * gone.
 */
#include "EditorTestSupport.h"
#include "WindowLayout.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/EditorControl.h"
#include "editor/ui/frmNotePad.h"
#include "support/TestEnvironment.h"
#include "support/StateResets.h"

#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QPrinter>
#include <QStatusBar>
#include <QTest>
#include <QUuid>

namespace morva::test {

// Answers are used up in order: with two set, the third call returns an empty name. The read-only
// choice is written even when no name is returned.
QString ScriptedDialogs::OpenFile(QWidget*, const QString& startFolder, const QString& fileName, bool* readOnly)
{
    openStartFolders.append(startFolder);
    openFileNames.append(fileName);
    if (readOnly)
        *readOnly = openReadOnly;
    return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
}

QString ScriptedDialogs::SaveFile(QWidget*)
{
    ++saveCalls;
    return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
}

// The offered font is copied before the answer overwrites it, and the caller's font changes only
// when the method returns true.
bool ScriptedDialogs::ChooseFont(QWidget*, QFont* font, const QColor&)
{
    fontsOffered.append(*font);
    if (!fontAnswer)
        return false;
    *font = *fontAnswer;
    return true;
}

bool ScriptedDialogs::ChooseColour(QWidget*, QColor* colour)
{
    if (!colourAnswer)
        return false;
    *colour = *colourAnswer;
    return true;
}

// Acceptance sends the pages to the PDF file the test named, so no real printer is used. The
// outputFile argument is only noted.
bool ScriptedDialogs::Print(QWidget*, QPrinter* printer, const QString& outputFile)
{
    ++printCalls;
    printFilesOffered.append(outputFile);
    if (printToPdf.isEmpty())
        return false;
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(printToPdf);
    return true;
}

bool ScriptedDialogs::PrintSetup(QWidget*, QPrinter*)
{
    ++printSetupCalls;
    return printSetupAnswer;
}

void ScriptedDialogs::About(QWidget*)
{
    ++aboutCalls;
}

TestMainWindow::TestMainWindow()
{
    setWindowTitle(QStringLiteral("Morva32"));
    // The area and the labels are children of the window, so they are destroyed with it.
    area = new QMdiArea(this);
    setCentralWidget(area);
    labelInsert = new QLabel(this);
    labelInsert->setObjectName(QStringLiteral("labelInsert"));
    labelPosition = new QLabel(this);
    labelPosition->setObjectName(QStringLiteral("labelPosition"));
    statusBar()->addWidget(labelInsert);
    statusBar()->addWidget(labelPosition, 1);
    resize(900, 600);
}

void EditorTest::SetUp()
{
    main = std::make_unique<TestMainWindow>();
    main->show();
    main->activateWindow();
    documents.Attach(main->area);
    documents.SetDialogs(&dialogs);
    documents.SetInstructionSet(&test::SessionLabels(), &test::SessionBoard(), &test::SessionInstructions());
    documents.SetTranslatorState(&test::SessionTranslator());
    documents.SetCommandParts({.translator = &recordingTranslator, .translatorFlags = &translatorFlags});
    documents.SetRunFlag(&runFlag);
    documents.SetTutorialStatus(&tutorialFlags);
    documents.SetMenuWindows(EditorMenuWindowNames());
    documents.SetProgramRun(&programRun);
    documents.SetUnhandledCommands(&unhandled);
    documents.InitDocumentModule();
    // A fresh identifier keeps files left by one test out of the next.
    folder_ = TestHome() + QStringLiteral("/files-") + QUuid::createUuid().toString(QUuid::Id128);
    QDir().mkpath(folder_);
}

void EditorTest::TearDown()
{
    // Destroying the main window takes its editor windows without asking.
    main.reset();
    QDir(folder_).removeRecursively();
}

QString EditorTest::FolderPath() const
{
    return folder_;
}

// The file is closed, and so fully written, when the method returns. A failed open is reported but
// the path still comes back.
QString EditorTest::WriteFile(const QString& name, const QByteArray& bytes)
{
    const QString path = folder_ + u'/' + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

QByteArray EditorTest::ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    // An empty file gives empty bytes, which a test can tell from the marker above.
    return file.readAll();
}

frmNotePad* EditorTest::Window(int slot)
{
    frmNotePad* window = documents.Document(slot);
    // Not an assertion that ends the test, since those need a void function; the caller gets the
    // null pointer.
    EXPECT_NE(window, nullptr) << "no window in slot " << slot;
    return window;
}

void EditorTest::Type(frmNotePad* window, const QString& text)
{
    window->Text1->setFocus();
    // The keys go through the control's own key handling, so the document reacts as it does to a
    // user, for example by marking its image stale.
    QTest::keyClicks(window->Text1, text);
}

} // namespace morva::test
