// The U and V window offscreen: typing into both hex boxes with the caret rules, keys that would
// change U's length, the index label, repaints from requests, and the registration.
#include "peripherals/devices/core/UVRequests.h"
#include "peripherals/devices/ui/frmUV.h"
#include "support/SettingsSections.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace morva::test {
namespace {

// Each test drives a real window over its own U and V registers: keys and mouse clicks go in
// through the widgets, and the result is read both from the boxes and from the registers. U is
// shown as hex text with three characters a byte, so byte n has its digits at 3n and 3n+1 and a
// separator at 3n+2. Flush comes before the checks that follow a registry request.
class UVWindowTest : public testing::Test {
protected:
    UVWindowTest()
    {
        window = RegisterUVWindow(uv);
        window->show();
    }
    // The body runs before the members are destroyed, so the window goes while the registers it
    // was given still exist.
    ~UVWindowTest() override { delete window; }

    // The caret in U is a selection of one digit, so its place is read from the selection.
    QString SelectedU() const { return window->txtUAsHex()->textCursor().selectedText(); }
    int SelectionStart() const { return window->txtUAsHex()->textCursor().selectionStart(); }

    UVRegisters uv;
    frmUV* window = nullptr;
};

TEST_F(UVWindowTest, TypingIntoUKeepsItsLength)
{
    QPlainTextEdit* hex = window->txtUAsHex();
    hex->setFocus();
    EXPECT_EQ(window->Label1()->text(), QStringLiteral("0"));
    EXPECT_EQ(SelectedU(), QStringLiteral("0"));

    // The caret goes 0, 1, 3: after the second digit it skips the separator at 2. The label is the
    // caret divided by 3, here 1.
    QTest::keyClicks(hex, QStringLiteral("41"));
    EXPECT_EQ(uv.ReadU(0, 1), QByteArray("A"));
    EXPECT_EQ(window->UCaret(), 3);
    EXPECT_EQ(SelectionStart(), 3);
    EXPECT_EQ(window->Label1()->text(), QStringLiteral("1"));
    // U has 20 bytes; the 19 still zero are each shown as a dot.
    EXPECT_EQ(window->txtUAsText()->text(), QStringLiteral("A") + QString(19, u'.'));

    // Not a digit: nothing; lower case is taken upper case.
    QTest::keyClicks(hex, QStringLiteral("Gz"));
    EXPECT_EQ(hex->toPlainText().left(5), QStringLiteral("41 00"));
    // 15 is the first digit of byte 5. The digit typed moves the caret to 16, still in byte 5, so
    // the label reads 5.
    window->SetUCaret(15);
    QTest::keyClicks(hex, QStringLiteral("a"));
    EXPECT_EQ(hex->toPlainText().mid(15, 2), QStringLiteral("A0"));
    EXPECT_EQ(window->Label1()->text(), QStringLiteral("5"));

    // Keys that would delete, paste or break the line change nothing.
    QApplication::clipboard()->setText(QStringLiteral("FFFFFF"));
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_Backspace),
                                      QKeySequence(QKeySequence::Paste), QKeySequence(Qt::Key_Return)})
        QTest::keySequence(hex, keys);
    EXPECT_EQ(hex->toPlainText(), uv.UHexText());
    EXPECT_EQ(hex->toPlainText().size(), UVRegisters::UTextLength);

    // Left steps over the separator into the previous byte's second digit; End and Right stop
    // at the last digit, where typing keeps the caret.
    window->SetUCaret(3);
    QTest::keyClick(hex, Qt::Key_Left);
    EXPECT_EQ(window->UCaret(), 1);
    QTest::keyClick(hex, Qt::Key_Right);
    EXPECT_EQ(window->UCaret(), 3);
    QTest::keyClick(hex, Qt::Key_End);
    QTest::keyClick(hex, Qt::Key_Right);
    // The last byte is number 19, so its second digit is at 19 * 3 + 1 = 58.
    EXPECT_EQ(window->UCaret(), 58);
    // Both digits land at 58, the second over the first: 00 becomes 09, then 0C.
    QTest::keyClicks(hex, QStringLiteral("9C"));
    EXPECT_EQ(window->UCaret(), 58);
    EXPECT_EQ(uv.ReadU(19, 1), QByteArray("\x0c"));
    QTest::keyClick(hex, Qt::Key_Home);
    EXPECT_EQ(window->Label1()->text(), QStringLiteral("0"));
}

TEST_F(UVWindowTest, ClicksPutTheCaretOnADigit)
{
    QPlainTextEdit* hex = window->txtUAsHex();
    QTextCursor cursor(hex->document());
    cursor.setPosition(8); // the separator after byte 2
    const QRect at = hex->cursorRect(cursor);
    QTest::mouseClick(hex->viewport(), Qt::LeftButton, {}, at.center() + QPoint(1, 0));
    // A remainder of 2 would be a separator; either neighbouring digit is accepted.
    EXPECT_EQ(window->UCaret() % 3 == 2, false);
    EXPECT_EQ(SelectedU().size(), 1);
    EXPECT_EQ(window->Label1()->text(), QString::number(window->UCaret() / 3));
}

TEST_F(UVWindowTest, TypingIntoV)
{
    QLineEdit* v = window->txtV();
    v->setFocus();
    window->SetVCaret(0);
    // 3 fills the first digit and c the second, where the caret stays; x is ignored and 9 replaces
    // c, leaving 39.
    QTest::keyClicks(v, QStringLiteral("3cx9"));
    EXPECT_EQ(v->text(), QStringLiteral("39"));
    EXPECT_EQ(uv.GetV(), 0x39);
    EXPECT_EQ(v->selectedText(), QStringLiteral("9"));
    QTest::keyClick(v, Qt::Key_Backspace);
    QTest::keyClick(v, Qt::Key_Delete);
    EXPECT_EQ(v->text(), QStringLiteral("39"));
    QTest::keyClick(v, Qt::Key_Home);
    QTest::keyClicks(v, QStringLiteral("F"));
    EXPECT_EQ(uv.GetV(), 0xF9);
}

TEST_F(UVWindowTest, RequestsThroughTheRegistryRepaintTheBoxes)
{
    CallArgs args;
    // The character code 3 serves twice: the text is written from byte 3, at text position 9, and
    // V becomes 03.
    args.setCharCode(1, 3);
    args[2] = QStringLiteral("ABC");
    EXPECT_EQ(Windows().CallForm(UVWindowName, UVWriteUSetV, args), 0);
    window->Flush();
    EXPECT_EQ(window->txtUAsHex()->toPlainText().mid(9, 8), QStringLiteral("41 42 43"));
    EXPECT_EQ(window->txtV()->text(), QStringLiteral("03"));
    EXPECT_EQ(window->txtUAsText()->text(), QStringLiteral("...ABC") + QString(14, u'.'));

    // The settings keep the window's designed size.
    const QSize size = window->size();
    CallArgs lines;
    Windows().CallForm(UVWindowName, UVSaveSettings, lines);
    // Only the height and width of the lines just saved are replaced, so an unchanged size shows
    // that loading passes over these two.
    lines[3] = QStringLiteral("HEIGHT=15000");
    lines[4] = QStringLiteral("WIDTH=15000");
    Windows().CallForm(UVWindowName, UVLoadSettings, lines);
    EXPECT_EQ(window->size(), size);

    delete window;
    // Cleared so that the fixture's destructor does not delete the window a second time.
    window = nullptr;
    EXPECT_FALSE(Windows().IsRegistered(UVWindowName));
}

} // namespace
} // namespace morva::test
