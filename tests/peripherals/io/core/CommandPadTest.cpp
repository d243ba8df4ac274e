// The instruction keypad: its keys from the vocabulary, the operand question asked until the
// answer is a byte value, what reaches the executor, its errors, and a key refused while an
// instruction waits.
#include "instructions/core/Dialects.h"
#include "peripherals/io/core/CommandPad.h"
#include "support/Doubles.h"
#include "support/RegistryPorts.h"

#include <QList>
#include <gtest/gtest.h>

namespace morva::test {
namespace {

// "LAMP" is 5; every other name is undefined.
class LampSymbols : public OperandSymbolSource {
public:
    QString ResolveSymbol(const QString& text) override { return text; }
    // The case is ignored, so "lamp" gives 5 as well; -1 stands for an undefined name.
    qint32 SymbolValue(const QString& name, NameUse) override
    {
        return name.compare(QLatin1String("LAMP"), Qt::CaseInsensitive) == 0 ? 5 : -1;
    }
    qint32 Nvem0LabelAddress(const QString&) override { return -1; }
    qint32 LabelValue(const QString&) override { return -2; }
};

// Counts how often the definitions are dropped before a lookup; the document flag is the answer
// given, false when there is no current document.
class CountingSymbolReset : public DocumentSymbolReset {
public:
    bool ForgetDefinitions() override
    {
        ++resets;
        return document;
    }
    int resets = 0;
    bool document = true;
};

// Stands in for the executor: it keeps each line it is handed and answers with the outcome and
// message the test has set.
class RecordingRunner : public InstructionRunner {
public:
    int ExecuteInstruction(LineRecord& record) override
    {
        // The copy is taken before the message is written, so the kept record shows the line as
        // the pad built it, while the pad finds the message in its own record.
        records.append(record);
        record[FieldLine] = message;
        return outcome;
    }
    bool Executing() const override { return executing; }

    QList<LineRecord> records;
    int outcome = 0;
    QString message;
    bool executing = false;
};

class CommandPadTest : public testing::Test {
protected:
    CommandPadTest() { SelectDialectWithWindows(AnythingGoes); }

    // Returns the texts of the boxes shown so far in the test, so a later check includes the
    // earlier ones.
    QStringList ErrorBoxes() const
    {
        QStringList texts;
        for (const ShownBox& box : Doubles().errorBox.shown)
            texts.append(box.text);
        return texts;
    }
    // Queues the replies to the operand question, one for each time it is asked, and replaces what
    // was queued before.
    void Answer(const QStringList& answers) { Doubles().messages.inputAnswers = answers; }

    LampSymbols symbols;
    CountingSymbolReset documentSymbols;
    RecordingRunner runner;
    // Declared last because it is built from the runner and the symbol doubles above it.
    CommandPad pad{SessionInstructions(), runner, symbols, documentSymbols};
};

TEST_F(CommandPadTest, KeysFromTheVocabulary)
{
    const std::array<QString, CommandPad::KeyCount> captions = pad.KeyCaptions();
    const QStringList expected = {"Not", "Input", "Store", "Push", "Xor", "Output", "Recall", "Pop",
                                  "Or",  "On",    "Incx",  "Swap", "And", "Off",    "Decx",   "Loadx"};
    EXPECT_EQ(QStringList(captions.cbegin(), captions.cend()), expected);
}

TEST_F(CommandPadTest, OperandPrompts)
{
    // Input gets an explanation after the blank line, while the prompt for Store ends with the
    // blank line itself.
    EXPECT_EQ(CommandPad::OperandPrompt(QStringLiteral("Input")),
              QStringLiteral(" From which INPUT?\r\n\r\n(The command you selected on the CommandPad needs to specify an "
                             "I/O pin number)"));
    EXPECT_EQ(CommandPad::OperandPrompt(QStringLiteral("Store")),
              QStringLiteral("STORE to which Data Memory location?\r\n\r\n"));
}

TEST_F(CommandPadTest, TheQuestionIsAskedUntilTheAnswerIsAByte)
{
    // 256 is out of range, an undefined name is reported as such, 300 after it as out of range.
    Answer({"256", "NOSUCH", "300", "'FF"});
    pad.Press(QStringLiteral("Loadx"));
    EXPECT_EQ(ErrorBoxes(), (QStringList{"The argument value must lie between 0 and 255. Please try again",
                                         "You can't use a symbol name which has not been defined",
                                         "The argument value must lie between 0 and 255. Please try again"}));
    ASSERT_EQ(runner.records.size(), 1);
    const LineRecord& line = runner.records.at(0);
    EXPECT_EQ(line.at(FieldMnemonic), QStringLiteral("Loadx"));
    EXPECT_EQ(line.at(FieldOperand), QStringLiteral("'FF")) << "the text as typed";
    EXPECT_EQ(line.at(FieldLine), QString());
    EXPECT_EQ(line.at(FieldStepState), QString()) << "outside the task queue";
    // Three refused answers and one accepted make four questions, against three error boxes.
    ASSERT_EQ(Doubles().messages.prompts.size(), 4);
    EXPECT_EQ(Doubles().messages.prompts.at(0), QStringLiteral("What value do you want to LOAD into X? (0-255)\r\n\r\n"));
}

TEST_F(CommandPadTest, ANameIsLookedUpInTheCurrentDefinitions)
{
    Answer({"lamp"});
    pad.Press(QStringLiteral("On"));
    ASSERT_EQ(runner.records.size(), 1);
    // The name itself goes into the record, not its value 5; the lookup only decides whether the
    // answer is accepted.
    EXPECT_EQ(runner.records.at(0).at(FieldOperand), QStringLiteral("lamp"));
    EXPECT_EQ(documentSymbols.resets, 1);

    // Without a current document the name cannot be taken.
    documentSymbols.document = false;
    // The symbol double would still give 5 for LAMP, so the refusal comes from the missing
    // document alone, with the same message as for an undefined name.
    Answer({"LAMP", ""});
    pad.Press(QStringLiteral("On"));
    EXPECT_EQ(ErrorBoxes(), QStringList{"You can't use a symbol name which has not been defined"});
    // Still the one record from the first key press.
    EXPECT_EQ(runner.records.size(), 1);
}

TEST_F(CommandPadTest, CancelExecutesNothing)
{
    Answer({"256", ""});
    pad.Press(QStringLiteral("Loadx"));
    EXPECT_TRUE(runner.records.isEmpty());
    EXPECT_EQ(ErrorBoxes().size(), 1) << "only the range message; the cancel is silent";
}

TEST_F(CommandPadTest, OutcomesAndErrors)
{
    // No operand: no question.
    runner.outcome = 1; // a branch: ignored
    // The message is set although no box is expected: it is the outcome, not the presence of a
    // text, that decides whether an error is shown.
    runner.message = QStringLiteral("3");
    pad.Press(QStringLiteral("Push"));
    EXPECT_TRUE(Doubles().messages.prompts.isEmpty());
    EXPECT_TRUE(ErrorBoxes().isEmpty());

    // A negative outcome is an error, and the text the runner left in the record's line field
    // becomes the error box.
    runner.outcome = -2;
    runner.message = QStringLiteral("Stack trouble");
    pad.Press(QStringLiteral("Swap"));
    EXPECT_EQ(ErrorBoxes(), QStringList{"Stack trouble"});
    // Both instructions reached the runner, the failing one included.
    EXPECT_EQ(runner.records.size(), 2);
}

TEST_F(CommandPadTest, AKeyWhileAnInstructionWaitsIsRefused)
{
    // On needs an operand, so the empty prompt list shows that the key is refused before the
    // question is asked; the only sign is one beep.
    runner.executing = true;
    Answer({"5"});
    pad.Press(QStringLiteral("On"));
    EXPECT_TRUE(runner.records.isEmpty());
    EXPECT_TRUE(Doubles().messages.prompts.isEmpty());
    EXPECT_EQ(Doubles().sounds.beeps, 1);
}

TEST_F(CommandPadTest, VisibilityAcrossABoardLink)
{
    // A reference to the pad's own placement, so the changes made by the calls below are seen
    // through it. The cast is unchecked and relies on the pad returning a StoredPlacement.
    StoredPlacement& window = *static_cast<StoredPlacement*>(pad.Placement());
    window.visible = true;
    // Remembered while the pad is visible: link state 1 then hides it, and state 2 brings the
    // remembered visibility back.
    pad.RememberVisibility();
    CallArgs args{QStringLiteral("1")};
    pad.CallForm(PadLinkStateChanged, args);
    EXPECT_FALSE(window.visible);
    args = CallArgs{QStringLiteral("2")};
    pad.CallForm(PadLinkStateChanged, args);
    EXPECT_TRUE(window.visible);
}

} // namespace
} // namespace morva::test
