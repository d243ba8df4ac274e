// A name typed into a window beside the editor (the keypad's operand, a data-memory cell, a
// timer's value) is looked up in the current editor document as its text defines it: any number
// of times in a row, and after a name the document does not define. The document, its symbols
// and the look-up are the program's own; only the text and the window around it are held in
// memory.
#include "editor/core/DocumentFakes.h"
#include "editor/core/EditorDocument.h"
#include "instructions/core/Dialects.h"
#include "peripherals/io/core/CommandPad.h"
#include "peripherals/io/core/DataMemory.h"
#include "peripherals/io/core/TimerBank.h"
#include "simulator/core/document/ContextSymbolLookup.h"
#include "support/Doubles.h"
#include "support/PeripheralStandIns.h"
#include "support/RegistryPorts.h"
#include "support/SessionTranslator.h"
#include "support/StateResets.h"
#include "translator/core/TranslatorSymbols.h"

#include <gtest/gtest.h>
#include <functional>

namespace morva::test {
namespace {

class OneDocument : public CurrentSimulationContext {
public:
    SimulationContext* CurrentContext() override { return context; }
    SimulationContext* context = nullptr;
};

class RecordingRunner : public InstructionRunner {
public:
    int ExecuteInstruction(LineRecord& record) override
    {
        operands.append(record.at(FieldOperand));
        return 0;
    }
    bool Executing() const override { return false; }
    QStringList operands;
};

class WindowNameLookupTest : public testing::Test {
protected:
    WindowNameLookupTest()
    {
        SelectDialectWithWindows(AnythingGoes);
        current.context = &document.Context();
    }

    FakeText text{{QStringLiteral("LED     EQU 2")}};
    FakeWindow window;
    EditorDocument document{text, window, SessionLabels(), SessionBoard(), SessionTranslator()};
    OneDocument current;
    ContextSymbolLookup lookup{current};
    TranslatorSymbolSource operands{lookup, SessionLabels().EquSymbols(), SessionTranslator()};
    RecordingRunner runner;
    CommandPad pad{SessionInstructions(), runner, operands, lookup};
    StandInFloatVariableRefresh floats;
    DataMemory memory{floats, lookup, operands, SessionLabels()};
    TimerBank timers{lookup, operands};
};

TEST_F(WindowNameLookupTest, ANameIsFoundEveryTimeAndAfterAnUndefinedOne)
{
    // Each window takes the name as its value 2; false when it refused it.
    struct Window {
        const char* name;
        std::function<bool(const QString&)> type;
    };
    const Window windows[] = {
        {"keypad",
         [this](const QString& name) {
             // A refused name is asked for again; the empty answer gives up.
             Doubles().messages.inputAnswers = {name, QString()};
             const qsizetype before = runner.operands.size();
             pad.Press(QStringLiteral("On"));
             return runner.operands.size() == before + 1 && runner.operands.last() == name;
         }},
        {"data memory",
         [this](const QString& name) {
             const CellCommit commit = memory.CommitCellText(40, name);
             return !commit.undefinedSymbol && !commit.illegalValue && commit.value == 2;
         }},
        {"timers",
         [this](const QString& name) {
             timers.EditValueText(3, name);
             timers.CommitValue(3);
             return timers.ValueText(3) == QStringLiteral("2");
         }},
    };
    const QString undefined = QStringLiteral("The operand FOO is either not defined or not suitable for this instruction");
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        for (const QString name : {"LED", "LED", "LED", "FOO", "LED"}) {
            SCOPED_TRACE(name.toStdString());
            Doubles().errorBox.shown.clear();
            const bool defined = name == u"LED";
            EXPECT_EQ(w.type(name), defined);
            QStringList boxes;
            for (const ShownBox& box : Doubles().errorBox.shown)
                boxes.append(box.text);
            const std::string shown = boxes.join('|').toStdString();
            if (defined)
                EXPECT_TRUE(boxes.isEmpty()) << shown;
            else
                EXPECT_TRUE(!boxes.isEmpty() && boxes.first().startsWith(undefined)) << shown;
            EXPECT_FALSE(boxes.join('|').contains(QStringLiteral("twice"))) << shown;
        }
    }
}

} // namespace
} // namespace morva::test
