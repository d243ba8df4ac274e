// Find, Replace, Replace All and Repeat on the current document, through the Search menu and its
// dialogs, with their histories and the "Cannot find" message.
#include "EditorTestSupport.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/EditorControl.h"
#include "editor/ui/SearchDialogs.h"
#include "editor/ui/frmNotePad.h"
#include "support/Doubles.h"
#include "support/Waits.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHash>
#include <QLineEdit>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace morva::test {

namespace {

class FindReplace : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        window = Window(documents.NewUntitledDocument());
        window->Text1->LoadBytes("LOADX 1\r\nloadx 2\r\nPreLOADX 3\r\nLOADX 4\r\n");
        window->Text1->setCursorPosition(0, 0);
    }
    QString Text() const { return QString::fromLatin1(window->Text1->Bytes()); }
    QString Selected() const { return window->Text1->selectedText(); }
    int SelectedLine() const
    {
        int line = 0, index = 0, l2 = 0, i2 = 0;
        window->Text1->getSelection(&line, &index, &l2, &i2);
        return line;
    }
    static void Fill(SearchDialog* d, const QString& text, bool matchCase = false, bool whole = false, bool up = false,
                     bool entire = false)
    {
        d->comboText->setEditText(text);
        d->chkCase->setChecked(matchCase);
        d->chkWholeWords->setChecked(whole);
        (up ? d->optDirectionUp : d->optDirectionDown)->setChecked(true);
        (entire ? d->optOriginEntire : d->optOriginCursor)->setChecked(true);
    }
    frmNotePad* window = nullptr;
};

} // namespace

TEST_F(FindReplace, TheFindDialogFromTheSearchMenu)
{
    window->findChild<QAction*>("mnuSFind")->trigger();
    frmFind* find = FindDialog(documents);
    ASSERT_TRUE(find->isVisible());
    EXPECT_EQ(find->windowTitle(), "Find");
    EXPECT_TRUE(find->optDirectionDown->isChecked());
    EXPECT_TRUE(find->optOriginCursor->isChecked());
    EXPECT_FALSE(find->cmdOK->isEnabled()) << "nothing to find yet";

    Fill(find, "loadx");
    EXPECT_TRUE(find->cmdOK->isEnabled());
    find->cmdOK->click();
    EXPECT_FALSE(find->isVisible());
    EXPECT_EQ(Selected(), "LOADX");
    EXPECT_EQ(SelectedLine(), 0);
    EXPECT_EQ(find->FindHistory(), QStringList{"loadx"});
    EXPECT_EQ(find->comboText->count(), 1);

    // Repeat goes on from the hit: case does not matter, parts of words count.
    window->findChild<QAction*>("mnuSFindNext")->trigger();
    EXPECT_EQ(SelectedLine(), 1);
    window->findChild<QAction*>("mnuSFindNext")->trigger();
    EXPECT_EQ(SelectedLine(), 2);
    window->findChild<QAction*>("mnuSFindNext")->trigger();
    EXPECT_EQ(SelectedLine(), 3);
    EXPECT_FALSE(main->labelPosition->text().contains(SearchWrappedToStartNote));
    // Past the end the search goes on from the start, and the status bar says so until the next hit.
    window->findChild<QAction*>("mnuSFindNext")->trigger();
    EXPECT_EQ(SelectedLine(), 0);
    EXPECT_TRUE(main->labelPosition->text().contains(SearchWrappedToStartNote));
    window->findChild<QAction*>("mnuSFindNext")->trigger();
    EXPECT_EQ(SelectedLine(), 1);
    EXPECT_FALSE(main->labelPosition->text().contains(SearchWrappedToStartNote));
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());

    // Text that is nowhere: the message.
    SearchRequest absent;
    absent.findText = "loadz";
    EXPECT_FALSE(FindInEditor(documents, absent, false));
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes[0].text, "Cannot find \"loadz\"");
    EXPECT_EQ(Doubles().messages.boxes[0].title, "Morva32");
    EXPECT_EQ(Doubles().messages.boxes[0].style, BoxOkOnly);

    // A second search files its text on top; an earlier text comes back to the top.
    find->show();
    Fill(find, "PreLOADX", false, false, false, true);
    find->cmdOK->click();
    EXPECT_EQ(SelectedLine(), 2);
    find->show();
    Fill(find, "loadx", false, false, false, true);
    find->cmdOK->click();
    EXPECT_EQ(find->FindHistory(), (QStringList{"loadx", "PreLOADX"}));
}

TEST_F(FindReplace, CaseWholeWordsAndDirection)
{
    struct Row {
        const char* what;
        bool matchCase, whole, up, entire;
        int caretLine;
        QList<int> hits; // lines of the successive hits, the last one past the end of the document
    };
    const Row rows[] = {
        {"match case", true, false, false, true, 0, {0, 2, 3, 0}},
        {"whole words", false, true, false, true, 0, {0, 1, 3, 0}},
        {"case and whole words", true, true, false, true, 0, {0, 3, 0}},
        {"up from the caret", false, false, true, false, 3, {2, 1, 0, 3}},
        {"up over the entire scope", true, true, true, true, 1, {3, 0, 3}},
        {"down from the caret", false, false, false, false, 1, {1, 2, 3, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Doubles().messages.boxes.clear();
        window->Text1->setCursorPosition(row.caretLine, 0);
        SearchRequest r;
        r.findText = "LOADX";
        r.matchCase = row.matchCase;
        r.wholeWords = row.whole;
        r.up = row.up;
        r.entireScope = row.entire;
        QList<int> hits;
        if (FindInEditor(documents, r, false))
            hits.append(SelectedLine());
        while (hits.size() < row.hits.size() && RepeatLastSearch(documents))
            hits.append(SelectedLine());
        EXPECT_EQ(hits, row.hits);
        EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
        EXPECT_TRUE(main->labelPosition->text().contains(row.up ? SearchWrappedToEndNote : SearchWrappedToStartNote));
    }
}

TEST_F(FindReplace, ReplaceOneAndReplaceAll)
{
    window->findChild<QAction*>("mnuSearchReplace")->trigger();
    frmReplace* replace = ReplaceDialog(documents);
    ASSERT_TRUE(replace->isVisible());
    EXPECT_EQ(replace->windowTitle(), "Replace");
    EXPECT_EQ(replace->optOriginCursor->text(), "&From cursor");
    EXPECT_FALSE(replace->cmdOK->isEnabled());
    EXPECT_FALSE(replace->cmdReplaceAll->isEnabled());

    // OK replaces the next occurrence and selects the new text.
    window->Text1->setCursorPosition(1, 0);
    Fill(replace, "loadx", true);
    replace->comboNewText->setEditText("LOADY");
    replace->cmdOK->click();
    EXPECT_FALSE(replace->isVisible());
    EXPECT_EQ(Text(), "LOADX 1\r\nLOADY 2\r\nPreLOADX 3\r\nLOADX 4\r\n");
    EXPECT_EQ(Selected(), "LOADY");
    EXPECT_EQ(replace->FindHistory(), QStringList{"loadx"});
    EXPECT_EQ(replace->NewTextHistory(), QStringList{"LOADY"});

    // Replace All, whole words, over the entire document, as one undoable change.
    replace->show();
    Fill(replace, "LOADX", false, true, false, true);
    replace->comboNewText->setEditText("LOADX2");
    replace->cmdReplaceAll->click();
    EXPECT_EQ(Text(), "LOADX2 1\r\nLOADY 2\r\nPreLOADX 3\r\nLOADX2 4\r\n");
    EXPECT_EQ(replace->FindHistory(), (QStringList{"LOADX", "loadx"}));
    window->Text1->ExecuteCmd(EditorControl::CmdUndo);
    EXPECT_EQ(Text(), "LOADX 1\r\nLOADY 2\r\nPreLOADX 3\r\nLOADX 4\r\n");
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());

    // Nothing to replace: the message, and the text stays.
    SearchRequest none;
    none.findText = "ZZZ";
    none.replacement = "Q";
    none.entireScope = true;
    EXPECT_EQ(ReplaceAllInEditor(documents, none), 0);
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes[0].text, "Cannot find \"ZZZ\"");
}

// A search from the caret finds what lies above it; Replace All from the caret, with no
// selection, covers the whole document. An occurrence that spans the caret counts as well.
TEST_F(FindReplace, SearchesFromTheCaretGoOnPastTheEnd)
{
    struct Row {
        const char* what;
        bool up;
        int caretLine, caretIndex;
        const char* find;
        int foundLine; // the line Find selects
        int replaced;  // the number Replace All replaces
    };
    const Row rows[] = {
        {"down, only above the caret", false, 3, 0, "PreLOADX", 2, 1},
        {"up, only below the caret", true, 0, 0, "LOADX 4", 3, 1},
        {"down, spanning the caret", false, 3, 2, "LOADX 4", 3, 1},
        {"up, spanning the caret", true, 0, 3, "LOADX 1", 0, 1},
        {"down, on both sides", false, 2, 0, "loadx", 2, 4},
    };
    const QString text = Text();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        window->Text1->LoadBytes(text.toLatin1());
        window->Text1->setCursorPosition(row.caretLine, row.caretIndex);
        SearchRequest r;
        r.findText = row.find;
        r.up = row.up;
        r.replacement = "Z";
        const QString note = row.up ? SearchWrappedToEndNote : SearchWrappedToStartNote;
        ASSERT_TRUE(FindInEditor(documents, r, false));
        EXPECT_EQ(SelectedLine(), row.foundLine);
        EXPECT_EQ(Selected().toUpper(), QString(row.find).toUpper());
        EXPECT_EQ(main->labelPosition->text().contains(note), row.foundLine != row.caretLine || row.caretIndex > 0);

        window->Text1->setCursorPosition(row.caretLine, row.caretIndex);
        EXPECT_EQ(ReplaceAllInEditor(documents, r), row.replaced);
        EXPECT_FALSE(Text().contains(row.find, Qt::CaseInsensitive));
        EXPECT_TRUE(main->labelPosition->text().contains(note));
        EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
    }
}

TEST_F(FindReplace, ReplacementsThatHoldTheTextAndReadOnlyDocuments)
{
    SearchRequest r;
    r.findText = "X";
    r.replacement = "XX";
    r.entireScope = true;
    r.matchCase = true;
    EXPECT_EQ(ReplaceAllInEditor(documents, r), 3) << "each occurrence once, also when the new text holds it";
    EXPECT_EQ(Text(), "LOADXX 1\r\nloadx 2\r\nPreLOADXX 3\r\nLOADXX 4\r\n");

    window->Text1->SetReadOnly(true);
    const QString before = Text();
    EXPECT_EQ(ReplaceAllInEditor(documents, r), 0);
    EXPECT_TRUE(FindInEditor(documents, r, true)) << "a read-only document is only searched";
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(Doubles().sounds.beeps, 2);
}

TEST_F(FindReplace, RepeatWithoutASearchOpensTheFindDialog)
{
    window->findChild<QAction*>("mnuSFindNext")->trigger();
    EXPECT_TRUE(FindDialog(documents)->isVisible());
    FindDialog(documents)->cmdCancel->click();
    EXPECT_FALSE(FindDialog(documents)->isVisible());

    // The search menu's keys reach the dialogs from the editor.
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    window->Text1->setFocus();
    QTest::keyClick(window->Text1, Qt::Key_H, Qt::ControlModifier);
    EXPECT_TRUE(ReplaceDialog(documents)->isVisible());
}

// Repeat repeats the last search of the same program's windows, not one made elsewhere.
TEST_F(FindReplace, RepeatKeepsToItsOwnDocumentList)
{
    SearchRequest r;
    r.findText = "LOADX";
    ASSERT_TRUE(FindInEditor(documents, r, false));
    DocumentList other;
    EXPECT_FALSE(RepeatLastSearch(other));
    EXPECT_TRUE(RepeatLastSearch(documents));
}

// An editor window taking the focus brings its program's open Find dialog to the front, and no
// other window that only shares the dialog's name.
TEST_F(FindReplace, FocusBringsTheProgramsOwnFindDialogToTheFront)
{
    class RaiseCount : public QObject {
    public:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::ZOrderChange)
                ++raised[watched];
            return false;
        }
        QHash<QObject*, int> raised;
    } count;
    window->findChild<QAction*>("mnuSFind")->trigger();
    frmFind* find = FindDialog(documents);
    ASSERT_TRUE(find->isVisible());
    QWidget stranger;
    stranger.setObjectName(find->objectName());
    stranger.show();
    find->installEventFilter(&count);
    stranger.installEventFilter(&count);

    window->Text1_GotFocus();
    EXPECT_EQ(count.raised.value(find), 1);
    EXPECT_EQ(count.raised.value(&stranger), 0);

    find->hide();
    window->Text1_GotFocus();
    EXPECT_EQ(count.raised.value(find), 1) << "a hidden dialog stays hidden";
}

} // namespace morva::test

namespace morva::test {

// Tab walks each dialog's fields top to bottom: from the text to find to the replacement text
// (once it went from the text to find to Match Case), then the options frame by frame and the
// buttons. An option pair is entered at its checked option (once at the unchecked one, where
// Space flipped the setting), also after the other was chosen.
TEST_F(FindReplace, TabGoesThroughTheFieldsTopToBottom)
{
    struct Case {
        const char* menuItem;
        QWidget* dialog;
        QStringList order;
    };
    const Case cases[] = {
        {"mnuSFind", FindDialog(documents), {"comboText", "chkCase", "chkWholeWords", "optDirection", "optOrigin", "cmdOK", "cmdCancel"}},
        {"mnuSearchReplace", ReplaceDialog(documents),
         {"comboText", "comboNewText", "chkCase", "chkWholeWords", "optDirection", "optOrigin", "cmdOK",
          "cmdReplaceAll", "cmdCancel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menuItem);
        window->findChild<QAction*>(c.menuItem)->trigger();
        QWidget* dialog = c.dialog;
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        auto* find = dialog->findChild<QComboBox*>("comboText");
        find->setEditText("LOADX"); // OK and Replace All take the focus only when enabled
        ASSERT_TRUE(WaitUntil([] { return QApplication::focusWidget() != nullptr; }));
        QStringList visited;
        for (qsizetype i = 0; i < c.order.size(); ++i) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            QTest::keyClick(focus, Qt::Key_Tab);
            // The editing line of a combo box stands for its box, a radio button for its pair.
            if (qobject_cast<QComboBox*>(focus->parentWidget()))
                focus = focus->parentWidget();
            QString name = focus->objectName();
            if (auto* option = qobject_cast<QRadioButton*>(focus)) {
                EXPECT_TRUE(option->isChecked()) << "Tab entered its pair at the unchecked " << name.toStdString();
                name.chop(1);
            }
            visited << name;
        }
        EXPECT_EQ(visited, c.order) << visited.join(' ').toStdString();
        auto* up = dialog->findChild<QRadioButton*>("optDirection0");
        auto* down = dialog->findChild<QRadioButton*>("optDirection1");
        up->setChecked(true);
        EXPECT_TRUE(up->focusPolicy() & Qt::TabFocus);
        EXPECT_FALSE(down->focusPolicy() & Qt::TabFocus);
        down->setChecked(true);
        dialog->hide();
    }
}

// Return in a field searches for what was typed there, case and all, though the history holds
// the same text in another case: a history entry never takes the typed text's place.
TEST_F(FindReplace, ReturnSearchesForTheTextAsTyped)
{
    struct Case {
        const char* what;
        bool replace;
        bool inNewText; // Return pressed in the new-text field
    };
    const QList<Case> cases = {
        {"Find", false, false},
        {"Replace, in the find field", true, false},
        {"Replace, in the new-text field", true, true},
    };
    for (const Case& c : cases) {
        window->Text1->LoadBytes("line abc here\r\nline ABC here\r\n");
        window->Text1->setCursorPosition(0, 0);
        SearchDialog* dialog = nullptr;
        if (c.replace) {
            window->findChild<QAction*>("mnuSearchReplace")->trigger();
            dialog = ReplaceDialog(documents);
        } else {
            window->findChild<QAction*>("mnuSFind")->trigger();
            dialog = FindDialog(documents);
        }
        auto* replace = qobject_cast<frmReplace*>(dialog);
        QApplication::setActiveWindow(dialog);
        const auto typeAndReturn = [&](const QString& text, const QString& newText) {
            dialog->comboText->lineEdit()->clear();
            dialog->comboText->setFocus();
            QTest::keyClicks(dialog->comboText->lineEdit(), text);
            if (replace) {
                replace->comboNewText->lineEdit()->clear();
                replace->comboNewText->setFocus();
                QTest::keyClicks(replace->comboNewText->lineEdit(), newText);
            }
            QComboBox* field = c.inNewText ? replace->comboNewText : dialog->comboText;
            field->setFocus();
            QTest::keyClick(field->lineEdit(), Qt::Key_Return);
        };

        // First the text in small letters, without Match Case; it goes into the history.
        dialog->chkCase->setChecked(false);
        typeAndReturn("abc", "xyz");
        EXPECT_FALSE(dialog->isVisible()) << c.what;
        EXPECT_EQ(SelectedLine(), 0) << c.what;

        // Then in capitals with Match Case: found on the second line, and kept as typed.
        window->Text1->setCursorPosition(0, 0);
        dialog->show();
        QApplication::setActiveWindow(dialog);
        dialog->chkCase->setChecked(true);
        typeAndReturn("ABC", "XYZ");
        EXPECT_FALSE(dialog->isVisible()) << c.what;
        EXPECT_EQ(dialog->FindHistory(), (QStringList{"ABC", "abc"})) << c.what;
        if (replace) {
            EXPECT_EQ(replace->NewTextHistory(), (QStringList{"XYZ", "xyz"})) << c.what;
            EXPECT_EQ(Text(), "line xyz here\r\nline XYZ here\r\n") << c.what;
        } else {
            EXPECT_EQ(Selected(), "ABC") << c.what;
            EXPECT_EQ(SelectedLine(), 1) << c.what;
        }
        dialog->hide();
    }
}

} // namespace morva::test
