// The keypad window offscreen: its keys laid out from the vocabulary at the first show, a client
// area of exactly 4 x 4 keys, and a key that runs its instruction.
#include "instructions/core/Dialects.h"
#include "peripherals/io/ui/frmCommandPad.h"
#include "support/Doubles.h"
#include "support/RegistryPorts.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace morva::test {
namespace {

class NoSymbols : public OperandSymbolSource {
public:
    QString ResolveSymbol(const QString& text) override { return text; }
    qint32 SymbolValue(const QString&, NameUse) override { return -1; }
    qint32 Nvem0LabelAddress(const QString&) override { return -1; }
    qint32 LabelValue(const QString&) override { return -2; }
};

class NoDocument : public DocumentSymbolReset {
public:
    bool ForgetDefinitions() override { return false; }
};

class RecordingRunner : public InstructionRunner {
public:
    int ExecuteInstruction(LineRecord& record) override
    {
        // The text is copied before the line field is cleared. An instruction without an operand
        // leaves the space at its end, as in "Push ".
        mnemonics.append(record.at(FieldMnemonic) + u' ' + record.at(FieldOperand));
        record[FieldLine].clear();
        return 0;
    }
    bool Executing() const override { return false; }
    QStringList mnemonics;
};

TEST(CommandPadWindow, KeysRunTheirInstructions)
{
    SelectDialectWithWindows(AnythingGoes);
    NoSymbols symbols;
    NoDocument document;
    RecordingRunner runner;
    CommandPad pad(SessionInstructions(), runner, symbols, document);
    frmCommandPad* window = RegisterCommandPadWindow(pad);
    EXPECT_FALSE(window->KeysLaidOut());
    window->show();
    ASSERT_TRUE(window->KeysLaidOut());

    const QPushButton* first = window->cmdKey(0);
    EXPECT_EQ(first->text(), QStringLiteral("Not"));
    EXPECT_EQ(window->cmdKey(15)->text(), QStringLiteral("Loadx"));
    EXPECT_EQ(window->size(), QSize(4 * first->width(), 4 * first->height()));
    EXPECT_EQ(window->cmdKey(15)->geometry().bottomRight(), window->rect().bottomRight());

    QTest::mouseClick(window->cmdKey(3), Qt::LeftButton); // Push
    // The answer is queued only now because Push asks for nothing; On takes the 7 as its operand.
    Doubles().messages.inputAnswers = QStringList{"7"};
    QTest::mouseClick(window->cmdKey(9), Qt::LeftButton); // On
    EXPECT_EQ(runner.mnemonics, (QStringList{"Push ", "On 7"}));

    window->grab().save(QStringLiteral("frmCommandPad.png"));
    delete window;
}

} // namespace
} // namespace morva::test
