// The editor's Translate command against the real translator window: the files beside the
// source, the result box, an abandoned translation, and a program translated and saved as a
// user would, with the keys; and the editor windows as the translator window reaches them.
#include "TranslatingEditorFixture.h"
#include "editor/core/ImageFiles.h"
#include "editor/core/TranslateCommandTexts.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/EditorControl.h"
#include "editor/ui/EditorDocuments.h"
#include "editor/ui/FileOpenSave.h"
#include "editor/ui/frmNotePad.h"
#include "instructions/core/VocabularyRows.h"
#include "shell/core/services/Services.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/NewLine.h"
#include "shell/core/windows/WindowRegistry.h"
#include "support/Doubles.h"
#include "support/SpecialNodes.h"
#include "support/TestEnvironment.h"
#include "translator/core/LabelTable.h"
#include "translator/ui/frmCompiler.h"
#include "support/StateResets.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPointer>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QTest>
#include <QUuid>
#include <memory>

using namespace morva;
using namespace morva::test;

namespace {

class EditorTranslate : public TranslatingEditorFixture {
protected:
    void SetUp() override { SetUpEditor(16, "translate"); }
};

} // namespace

// The debugging file beside the source is the debugger's own data of the same translation, byte
// for byte, and follows the text at every Translate.
TEST_F(EditorTranslate, TheDebuggingFileIsTheDebuggersDataOfThatTranslation)
{
    frmNotePad* window = Open("Twice.mvt", "Lamp EQU 5\r\nStart: LoadX Lamp\r\n RAZED_Cls\r\n GoTo Start\r\n");
    ASSERT_NE(window, nullptr);
    const QString base = folder + "/Twice";
    ASSERT_GT(window->Translate(1), 0);
    const QByteArray first = Read(base + ".debug");
    EXPECT_TRUE(first.contains(" V['0030]\r\n"));
    EXPECT_EQ(first, Read(LiveDebugFolder() + "listfile.dat"));

    window->Text1->setText("Lamp EQU 5\r\n LoadX 7\r\nStart: LoadX Lamp\r\n RAZED_Cls\r\n GoTo Start\r\n");
    ASSERT_GT(window->Translate(1), 0);
    const QByteArray second = Read(base + ".debug");
    EXPECT_NE(second, first);
    EXPECT_TRUE(second.contains(" V['0032]\r\n")) << second.constData();
    EXPECT_EQ(second, Read(LiveDebugFolder() + "listfile.dat"));
}

// Translate starts the simulation context afresh once: the translation does, through the
// document, and neither the command nor the window does it again.
TEST_F(EditorTranslate, ATranslateRebuildsTheSimulationContextOnce)
{
    frmNotePad* window = Open("Once.mvt", "Lamp EQU 5\r\nStart: LoadX Lamp\r\n RAZED_Cls\r\n GoTo Start\r\n");
    ASSERT_NE(window, nullptr);
    for (int i = 0; i < 2; ++i) {
        const int before = window->ContextRebuilds();
        ASSERT_EQ(window->Translate(1), 10);
        EXPECT_EQ(window->ContextRebuilds(), before + 1);
    }
    EXPECT_TRUE(Doubles().errorBox.shown.isEmpty());
}

TEST_F(EditorTranslate, TranslateWritesTheListingSymbolListAndDebuggingFileBesideTheSource)
{
    frmNotePad* window = Open("Lamp.mvt", "Lamp EQU 5\r\nStart: LoadX Lamp\r\n RAZED_Cls\r\n GoTo Start\r\n");
    ASSERT_NE(window, nullptr);
    window->Document().Fields().ImageStale = true;

    ASSERT_EQ(window->Translate(1), 10);
    const QString base = folder + "/Lamp";
    EXPECT_TRUE(Read(base + ".LST").startsWith("=============== PASS 2\r\n"));
    EXPECT_TRUE(Read(base + ".LST").contains("0030  4A 05         Start: LoadX Lamp\r\n"));
    EXPECT_TRUE(Read(base + "_SYMBOLS.TXT").contains("LAMP")) << Read(base + "_SYMBOLS.TXT").constData();
    EXPECT_TRUE(Read(base + ".debug").contains(" V['0030]\r\n"));
    EXPECT_EQ(window->Document().Fields().BoardImage.mid(48).toHex(' ').toUpper(), "4A 05 F0 00 01 C0 00 80 00 30");
    EXPECT_FALSE(window->Document().Fields().ImageStale);
    EXPECT_EQ(window->Document().Fields().ImageDialect, 16);
    EXPECT_EQ(window->Text1->Bytes(), "Lamp EQU 5\r\nStart: LoadX Lamp\r\n RAZED_Cls\r\n GoTo Start\r\n") << "the text is the document's own";
    EXPECT_FALSE(window->windowTitle().startsWith('*')) << "nothing in the text changed";

    ASSERT_FALSE(Doubles().messages.boxes.isEmpty());
    const ShownBox& box = Doubles().messages.boxes.last();
    EXPECT_EQ(box.title, "Wow, It worked!");
    EXPECT_TRUE(box.text.startsWith("Your program translated to 10 bytes of Morva code. " + NewLine + NewLine
                                    + "You have 65477 bytes left in user Flash" + NewLine + NewLine + "There are "))
        << box.text.toStdString();
    EXPECT_FALSE(compiler->isVisible());
    EXPECT_EQ(compiler->windowModality(), Qt::NonModal);
}

// A listing, symbol list or debugging file that leads to a device, a named pipe, a socket or a
// folder (a user throwing listings away through a link to a null device) is never replaced: a box
// names it and says what it is, and the translation goes on.
TEST_F(EditorTranslate, ResultFilesNeverReplaceWhatIsNoOrdinaryFile)
{
    SpecialNodes nodes(folder, "node");
    ASSERT_GE(nodes.Nodes().size(), 8);
    int i = 0;
    for (const SpecialNodes::Node& node : nodes.Nodes()) {
        SCOPED_TRACE(node.what.toStdString());
        const QString base = folder + "/P" + QString::number(++i);
        for (const char* suffix : {".LST", "_SYMBOLS.TXT", ".debug"})
            ASSERT_TRUE(QFile::link(node.path, base + suffix));
        frmNotePad* window = Open("P" + QString::number(i) + ".mvt", "Start: LoadX 5\r\n GoTo Start\r\n");
        ASSERT_NE(window, nullptr);
        Doubles().messages.boxes.clear();
        Doubles().errorBox.shown.clear();
        EXPECT_EQ(window->Translate(1), 5);
        const QString says = node.says + ". Nothing was written to it.";
        ASSERT_EQ(Doubles().errorBox.shown.size(), 1);
        // The file and why, and no source line: none is at fault.
        EXPECT_TRUE(Doubles().errorBox.shown[0].text.endsWith(NewLine + base + ".LST " + says))
            << Doubles().errorBox.shown[0].text.toStdString();
        QStringList texts;
        for (const ShownBox& box : Doubles().messages.boxes)
            texts << box.text;
        EXPECT_TRUE(texts.contains(ResultFileWarningText("symbol list", base + "_SYMBOLS.TXT", base + "_SYMBOLS.TXT " + says)))
            << texts.join("|").toStdString();
        EXPECT_TRUE(texts.contains(ResultFileWarningText("debugging file", base + ".debug", base + ".debug " + says)));
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QString& t) { return t.startsWith("Your program translated to 5 bytes"); }))
            << "the translation goes on";
        for (const char* suffix : {".LST", "_SYMBOLS.TXT", ".debug"})
            EXPECT_TRUE(QFileInfo(base + suffix).isSymLink());
        EXPECT_TRUE(SpecialNodes::Untouched(node));
        window->Kill();
    }
    EXPECT_FALSE(nodes.PipeOpened());
}

TEST_F(EditorTranslate, ClosingTheBoxInPassTwoAndAnsweringYesAbandonsAndKeepsTheOldImage)
{
    QByteArray program;
    for (int i = 0; i < 200; ++i)
        program += " LoadX " + QByteArray::number(i % 256) + "\r\n";
    program += "Top: GoTo Top\r\n";
    frmNotePad* window = Open("Long.mvt", program);
    ASSERT_NE(window, nullptr);
    const QByteArray before = QByteArray(48, '\0') + "old";
    window->Document().Fields().BoardImage = before;

    bool modalWhileRunning = false;
    bool asked = false;
    Doubles().pump.onPump = [&] {
        if (asked || compiler->windowTitle() != "Translating Pass 2")
            return;
        asked = true;
        modalWhileRunning = compiler->isVisible() && compiler->windowModality() == Qt::ApplicationModal;
        Doubles().messages.answers = {AnswerYes};
        compiler->close();
    };
    EXPECT_EQ(window->Translate(1), -1);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(modalWhileRunning);
    EXPECT_EQ(Doubles().messages.boxes.last().title, "Changed your mind then?");
    EXPECT_EQ(window->Document().Fields().BoardImage, before);
    EXPECT_FALSE(QFile::exists(folder + "/Long_SYMBOLS.TXT"));
    EXPECT_FALSE(compiler->isVisible());
    EXPECT_EQ(window->Text1->Bytes(), program);
}

// A translation reads the open documents while it lets events through: closing an editor window
// then (its close box, Ctrl+F4, File > Exit) is refused, and the user may abandon the translation
// as at its progress box. The save question is not asked; once the translation has stopped the
// window closes as usual.
TEST_F(EditorTranslate, ClosingAnEditorWindowDuringATranslationIsRefused)
{
    QByteArray program;
    for (int i = 0; i < 200; ++i)
        program += " LoadX " + QByteArray::number(i % 256) + "\r\n";
    program += "Top: GoTo Top\r\n";
    frmNotePad* other = Open("Other.mvt", " LoadX 1\r\n");
    frmNotePad* window = Open("Long.mvt", program);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(other, window);
    window->Document().Fields().ChangedSinceSave = "T";
    QPointer<frmNotePad> translated(window);
    QPointer<frmNotePad> beside(other);

    int step = 0;
    bool closed = false;
    Doubles().pump.onPump = [&] {
        if (compiler->windowTitle() != "Translating Pass 2" || step >= 2)
            return;
        if (step++ == 0) {
            Doubles().messages.answers = {AnswerNo, AnswerNo};
            closed = translated->close() || beside->close();
        } else {
            Doubles().messages.answers = {AnswerYes};
            closed = closed || translated->close();
        }
    };
    Doubles().messages.boxes.clear();
    EXPECT_EQ(window->Translate(1), -1) << "abandoned";
    Doubles().pump.onPump = nullptr;
    EXPECT_EQ(step, 2);
    EXPECT_FALSE(closed);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(translated);
    ASSERT_TRUE(beside);
    ASSERT_EQ(Doubles().messages.boxes.size(), 3);
    for (const ShownBox& box : Doubles().messages.boxes) {
        EXPECT_EQ(box.text, "Do you want to abandon this translation process?");
        EXPECT_EQ(box.title, "Changed your mind then?");
    }
    EXPECT_EQ(window->Text1->Bytes(), program);

    // Stopped: the window closes as any other, with its save question.
    Doubles().messages.answers = {AnswerNo};
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(Doubles().messages.boxes.last().text.contains("has changed or has been translated"));
}

TEST_F(EditorTranslate, AsAUserWouldTheTranslateKeyThenSave)
{
    frmNotePad* window = Open("Blink.mvt", "; blink the lamp\r\nLoop: Output 1\r\n WAITON 3\r\n GoTo Loop\r\n");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    window->Text1->setFocus();

    QTest::keyClick(window->Text1, Qt::Key_F12, Qt::ShiftModifier);
    EXPECT_TRUE(QFile::exists(folder + "/Blink.LST"));
    EXPECT_TRUE(QFile::exists(folder + "/Blink_SYMBOLS.TXT"));
    EXPECT_TRUE(QFile::exists(folder + "/Blink.debug"));
    EXPECT_FALSE(QFile::exists(folder + "/Blink.b1n"));
    ASSERT_GE(window->Document().Fields().BoardImage.size(), 48);

    // The main window takes the input back from the translator's box.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    QTest::keyClick(window->Text1, Qt::Key_S, Qt::ControlModifier);
    const QByteArray b1n = Read(folder + "/Blink.b1n");
    ASSERT_FALSE(b1n.isEmpty());
    EXPECT_EQ(quint8(b1n.at(0)), 0x7E) << "not stale";
    EXPECT_EQ(b1n.mid(1, b1n.size() - 4), window->Document().Fields().BoardImage);
    EXPECT_EQ(b1n.right(3).toHex(' '), "00 00 10");
}

// Translate reads the text and changes none of it: a saved document stays saved (no "*", no
// question on closing), and the new image still reaches the image file when the window closes.
// Undoing back to the saved text takes the "*" away again.
TEST_F(EditorTranslate, ASavedDocumentStaysSavedThroughTranslateAndUndo)
{
    frmNotePad* window = Open("Saved.mvt", "Loop: Output 1\r\n GoTo Loop\r\n");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    window->Text1->setFocus();
    QTest::keyClicks(window->Text1, "; blink\r");
    EXPECT_TRUE(window->windowTitle().startsWith('*'));
    QTest::keyClick(window->Text1, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(window->windowTitle().startsWith('*'));
    const QByteArray saved = Read(folder + "/Saved.mvt");
    ASSERT_TRUE(saved.startsWith("; blink"));

    QTest::keyClick(window->Text1, Qt::Key_F12, Qt::ShiftModifier);
    ASSERT_GE(window->Document().Fields().BoardImage.size(), 48);
    EXPECT_FALSE(window->windowTitle().startsWith('*')) << "Translate changed nothing";
    EXPECT_FALSE(FlagSet(window->Document().Fields().ChangedSinceSave));

    // An edit undone: the text is the saved text again.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    window->Text1->setFocus();
    QTest::keyClicks(window->Text1, "zz");
    EXPECT_TRUE(window->windowTitle().startsWith('*'));
    QTest::keyClick(window->Text1, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(window->Text1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->Text1->Bytes(), saved);
    EXPECT_FALSE(window->windowTitle().startsWith('*'));
    EXPECT_FALSE(FlagSet(window->Document().Fields().ChangedSinceSave));

    const qsizetype boxes = Doubles().messages.boxes.size();
    const QByteArray image = window->Document().Fields().BoardImage;
    EXPECT_TRUE(window->Kill());
    EXPECT_EQ(Doubles().messages.boxes.size(), boxes) << "closing asked about saving";
    const QByteArray b1n = Read(folder + "/Saved.b1n");
    ASSERT_FALSE(b1n.isEmpty()) << "the new image reaches the image file";
    EXPECT_EQ(b1n.mid(1, b1n.size() - 4), image);
    EXPECT_EQ(Read(folder + "/Saved.mvt"), saved);
}

TEST(EditorDocuments, ThePreprocessedTextOpensInANewReadOnlyWindow)
{
    DocumentList documents;
    RegisteredStandIn dialects(QStringLiteral("frmDialects"));
    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    documents.Attach(area);
    documents.SetInstructionSet(&test::SessionLabels(), &test::SessionBoard(), &test::SessionInstructions());
    documents.SetTranslatorState(&test::SessionTranslator());
    EditorDocuments editor(documents);
    const QStringList lines = {"Line one", " LoadX 5 ;" + QString(QChar(255)) + "L[000001] T[1]  F[X]"};
    editor.ShowPreprocessedText("/SRC/PROG_preprocessed.mvt", lines);

    const int slot = documents.CurrentDocument();
    frmNotePad* window = documents.Document(slot);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "/SRC/PROG_preprocessed.mvt");
    EXPECT_TRUE(window->Text1->ReadOnly());
    EXPECT_EQ(window->Text1->GetLine(1), lines.at(1));
    EXPECT_EQ(window->Text1->GetLineNo(), 0);
    ASSERT_FALSE(Doubles().messages.boxes.isEmpty());
    EXPECT_EQ(Doubles().messages.boxes.last().title, "Read only File");
    EXPECT_EQ(editor.WindowCount(), 1);
    EXPECT_EQ(editor.WindowLineCount(0), 3);
    EXPECT_EQ(editor.CurrentDocument(), &window->Document()); // the window's document is translated
}
