// The system's input box: a long prompt wraps and the whole box, buttons included, fits the
// screen; OK returns what was typed and Cancel returns nothing. The message box shows plain text.
#include "shell/core/services/Services.h"
#include "shell/core/services/ProgramPlugins.h"
#include "shell/ui/QtServices.h"
#include "support/Doubles.h"
#include "support/ui/ModalBoxes.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace morva;

namespace {

// Installs the Qt services, takes their message service, then installs the doubles again, so a
// test reaches the real boxes only through the returned pointer.
MessageService* RealMessages()
{
    // Static, so it is built on the first call and lasts until the process ends, while the
    // installs below run again on each call.
    static ProgramPlugins plugins(QStringLiteral(MORVA_PROGRAM_DIR));
    InstallQtServices(plugins);
    // Read before the doubles go in, because they bring a message service of their own.
    MessageService* real = services().messages;
    test::Doubles().Install();
    return real;
}

} // namespace

TEST(InputBoxWindow, ALongPromptWrapsAndTheBoxFitsTheScreen)
{
    MessageService* messages = RealMessages();
    // Six times 69 characters plus 42 makes 456 characters with no line break, so only word wrap
    // can keep the label narrow.
    const QString prompt = QString("Auto backup makes a copy of every open document at a fixed interval. ").repeated(6) +
                           "Enter the interval in minutes (0 = never):";
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();

    struct Case {
        const char* how;
        bool ok;
        QString expected;
    };
    // Both cases type 2.5 over the default 1, so the empty answer to Cancel shows that typed text
    // is dropped.
    for (const Case& c : {Case{"OK", true, "2.5"}, Case{"Cancel", false, ""}}) {
        SCOPED_TRACE(c.how);
        // Fresh for each case: if the handler never runs, wrapped stays false and okButton stays
        // null, and both fail the checks below.
        bool wrapped = false;
        QRect box;
        QRect okButton;
        // Set up before InputBox is called, since that call does not return until the dialog is
        // closed from in here.
        test::WhenModal<QInputDialog>([&](QInputDialog* dialog) {
            for (const QLabel* label : dialog->findChildren<QLabel*>())
                wrapped = wrapped || (label->text() == prompt && label->wordWrap());
            // The frame geometry counts the title bar and borders as well as the inside.
            box = dialog->frameGeometry();
            const QDialogButtonBox* buttons = dialog->findChild<QDialogButtonBox*>();
            const QPushButton* ok = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
            // A button's own position is relative to its parent, so it is mapped to global
            // coordinates to compare with the screen.
            if (ok)
                okButton = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
            QLineEdit* edit = dialog->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            // Typing then replaces the default 1 instead of adding to it.
            edit->selectAll();
            QTest::keyClicks(edit, "2.5");
            if (c.ok)
                dialog->accept();
            else
                dialog->reject();
        });
        EXPECT_EQ(messages->InputBox(prompt, "AutoBack", "1"), c.expected);
        EXPECT_TRUE(wrapped);
        EXPECT_LE(box.width(), screen.width());
        EXPECT_LE(box.height(), screen.height());
        // A box of fitting size can still stand partly off the screen, so the button's place is
        // checked too; contains is false for a null rectangle.
        EXPECT_TRUE(screen.contains(okButton)) << "OK at " << okButton.x() << "," << okButton.y();
    }
}

TEST(MessageBoxWindow, ShowsTheMessageAsPlainTextAndAnswersWithTheButtonPressed)
{
    MessageService* messages = RealMessages();
    // A source line quoted in a message keeps its angle brackets.
    const QString text = "Bad operand in line: LOAD <b>5</b>";
    struct Case {
        QMessageBox::StandardButton press;
        int expected;
    };
    for (const Case& c : {Case{QMessageBox::Yes, AnswerYes}, Case{QMessageBox::No, AnswerNo}}) {
        QString shown;
        // Starts as a value the test does not expect, so PlainText can only have come from the
        // box. Under AutoText the <b> tags could be read as markup.
        Qt::TextFormat format = Qt::AutoText;
        test::WhenModal<QMessageBox>([&](QMessageBox* box) {
            shown = box->text();
            format = box->textFormat();
            box->button(c.press)->click();
        });
        EXPECT_EQ(messages->MsgBox(text, BoxQuestion | BoxYesNo, "Question"), c.expected);
        EXPECT_EQ(shown, text);
        EXPECT_EQ(format, Qt::PlainText);
    }
}

// A box whose buttons say what they do: each button shows its text (and no Yes or No sign) and
// answers as the plain box's button in its place; closing the box answers what its last button
// (keep, cancel) answers.
TEST(MessageBoxWindow, ButtonsSayWhatTheyDoAndClosingAnswersTheLast)
{
    MessageService* messages = RealMessages();
    struct Case {
        int style;
        QStringList labels;
        // Holds one entry more than labels.
        QList<int> answers; // of each button in turn, then of closing the box
    };
    const QList<Case> cases = {
        {BoxYesNoCancel, {"Put back the earlier text", "Put in the text being saved", "Keep the file as it is"},
         {AnswerYes, AnswerNo, AnswerCancel, AnswerCancel}},
        {BoxYesNo, {"Put in the text being saved", "Keep the file as it is"}, {AnswerYes, AnswerNo, AnswerNo}},
    };
    for (const Case& c : cases) {
        // Runs one step past the last label: with three labels, press 3 closes the box and expects
        // answers[3], AnswerCancel.
        for (int press = 0; press <= c.labels.size(); ++press) {
            SCOPED_TRACE(press < c.labels.size() ? c.labels[press].toStdString() : "closed");
            QStringList shown;
            test::WhenModal<QMessageBox>([&](QMessageBox* box) {
                QList<QAbstractButton*> buttons = box->buttons();
                for (QAbstractButton* button : buttons) {
                    shown << button->text();
                    EXPECT_TRUE(button->icon().isNull()) << "no Yes or No sign beside " << button->text().toStdString();
                }
                if (press == c.labels.size()) {
                    box->close();
                    return;
                }
                // Matched by text, as the order of buttons() need not be that of the labels.
                for (QAbstractButton* button : buttons) {
                    if (button->text() == c.labels[press])
                        button->click();
                }
            });
            EXPECT_EQ(messages->LabelledMsgBox("Which text?", c.style | BoxExclamation, "Morva32", c.labels),
                      c.answers[press]);
            // Both lists are sorted, so the check covers which texts are shown and not their
            // order.
            shown.sort();
            QStringList labels = c.labels;
            labels.sort();
            EXPECT_EQ(shown, labels);
        }
    }
}
