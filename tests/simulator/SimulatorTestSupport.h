#pragma once
// Doubles for the simulator's tests: a document held in memory, a run window that records what
// it is told, an executor that follows a script, and a fixture that makes the simulator with
// the stand-in ports and the vocabulary of a dialect.
#include "instructions/core/Dialects.h"
#include "peripherals/devices/core/FloatUnit.h"
#include "peripherals/devices/core/SimSerialPort.h"
#include "peripherals/devices/core/UVRegisters.h"
#include "peripherals/io/core/DataMemory.h"
#include "peripherals/io/core/NvMemory.h"
#include "simulator/core/run/RunControl.h"
#include "simulator/core/run/SimulatorCore.h"
#include "support/Doubles.h"
#include "support/SessionTranslator.h"
#include "support/PeripheralStandIns.h"
#include "support/RegistryNvem0Source.h"
#include "support/simulator/StandInPorts.h"
#include "translator/core/LineLabels.h"
#include "translator/core/LineTagFields.h"
#include "translator/core/SymbolLines.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace morva::test {

class MemoryDocument : public SimulatedDocument {
public:
    explicit MemoryDocument(QStringList text = {}) : lines(std::move(text)), symbolLines_(*this), labels_(symbolLines_, SessionTranslator()) {}

    int LineCount() const override { return int(lines.size()); }
    QString LineText(int index) const override { return lines.value(index); }
    int CaretLine() const override { return caret; }
    qint64 TextRevision() const override { return revision; }
    void GoToLine(int index) override { caret = index; }
    void SelectLine(int line, bool) override { caret = line; }
    int HighlightedLine() const override { return highlight; }
    void SetHighlightedLine(int line) override { highlight = line; }
    void ShowHighlightedLine() override {}
    bool HasBookmark(int line) const override { return bookmarks.contains(line); }
    void ToggleBookmarkAtCaret() override
    {
        if (!bookmarks.remove(caret))
            bookmarks.insert(caret);
    }
    qint32 LineOfLabel(const QString& name) override { return labels_.LineOfLabel(name); }
    void ResetSymbols() override
    {
        ++symbolResets;
        labels_.Clear();
    }
    void MarkNvem0NotBuilt() override { ++nvem0Resets; }
    bool ContextStale() const override { return stale; }
    void ClearContextStale() override { stale = false; }

    QStringList lines;
    qint64 revision = -1; // -1: the document cannot tell; a test that sets it counts its edits
    int caret = 0;
    int highlight = -1;
    QSet<int> bookmarks;
    bool stale = false;
    int symbolResets = 0;
    int nvem0Resets = 0;

private:
    // The document's own text as the label search reads it.
    class OwnLines : public SymbolLines {
    public:
        explicit OwnLines(const MemoryDocument& document) : document_(document) {}
        int LineCount() const override { return document_.LineCount(); }
        QString LineText(int index) const override { return document_.LineText(index); }
        QString CodeText(int index) const override { return StripTaggedComment(document_.LineText(index)); }
        bool MayDefine(int) const override { return true; }
        bool MayNameNvem0(int) const override { return true; }
        int LineBeingTranslated() const override { return -1; }

    private:
        const MemoryDocument& document_;
    };

    OwnLines symbolLines_;
    LineLabels labels_;
};

class RecordingRunWindow : public RunWindow {
public:
    void SetEditingEnabled(bool enabled) override { editing.append(enabled); }
    void UpdateStatusBar() override { ++statusUpdates; }
    void ShowNotInBoard(bool show) override { notInBoard.append(show); }
    void ShowBreakCaption(bool running) override { breakCaptions.append(running); }
    void ShowPermRecallMode(int mode) override { permModes.append(mode); }
    void FocusEditor() override { ++focuses; }
    void LetTutorialFollow() override {}

    QList<bool> editing;
    QList<bool> notInBoard;
    QList<bool> breakCaptions;
    QList<int> permModes;
    int statusUpdates = 0;
    int focuses = 0;
};

class FakeRegisterView : public RegisterView {
public:
    FakeRegisterView()
    {
        window.top = 600;
        window.left = 900;
        window.visible = true;
    }
    PlaceableWindow& Placement() override { return window; }
    void RegistersChanged() override { ++changes; }
    void FitRows(RegisterRows r) override { rows = r; }

    StoredPlacement window;
    int changes = 0;
    RegisterRows rows = RegisterRows::All;
};

// Executes lines by a script: each call records the line and the mnemonic and answers what the
// script says (outcome 0 with element 1 empty when it says nothing). Delegates to another runner
// when given one and the script does not answer.
class ScriptedRunner : public InstructionRunner {
public:
    explicit ScriptedRunner(InstructionRunner* inner = nullptr) : inner_(inner) {}

    int ExecuteInstruction(LineRecord& record) override
    {
        lines.append(record.at(FieldLine).toInt());
        mnemonics.append(record.at(FieldMnemonic));
        executing_ = true;
        int outcome = OutcomeNext;
        if (script) {
            const auto current = script; // a script may replace itself
            outcome = current(record);
        } else if (inner_) {
            executing_ = false;
            return inner_->ExecuteInstruction(record);
        } else {
            record[FieldLine].clear();
        }
        executing_ = false;
        return outcome;
    }
    bool Executing() const override { return executing_ || (inner_ && inner_->Executing()); }

    std::function<int(LineRecord&)> script;
    QList<int> lines;
    QStringList mnemonics;

private:
    InstructionRunner* inner_;
    bool executing_ = false;
};

// The simulator with stand-in ports, the data memory, the U and V registers, the simulated
// serial port, the floating-point unit and the non-volatile memory (its NVEM0 table through the current editor window), and the vocabulary of a dialect in force ("Anything goes"
// unless the test says otherwise).
class SimulatorTest : public testing::Test {
protected:
    explicit SimulatorTest(int dialect = AnythingGoes)
    {
        SelectDialectWithWindows(dialect);
    }

    // Executes one instruction outside any document.
    int Execute(const QString& mnemonic, const QString& operand = QString(), const QString& line = "0")
    {
        record = LineRecord();
        record[FieldLine] = line;
        record[FieldMnemonic] = mnemonic;
        record[FieldOperand] = operand;
        record[FieldOperandText] = operand;
        return core.Executor().ExecuteInstruction(record);
    }
    // The processor whose registers the test sets and reads: the core's, unless a fixture
    // runs the instructions on a core of its own.
    virtual ProcessorState& StackProcessor() { return core.Processor(); }
    void SetStack(int x, int y, int z, int t)
    {
        ProcessorState& p = StackProcessor();
        p.X() = qint16(x);
        p.Y() = qint16(y);
        p.Z() = qint16(z);
        p.T() = qint16(t);
    }
    QList<int> Stack()
    {
        ProcessorState& p = StackProcessor();
        return {p.X(), p.Y(), p.Z(), p.T()};
    }
    QStringList ErrorBoxes() const
    {
        QStringList texts;
        for (const ShownBox& box : Doubles().errorBox.shown)
            texts.append(box.text);
        return texts;
    }

    StandInFloatVariableRefresh floats;
    RegistryDocumentSymbolReset documentSymbols;
    StandInPorts ports;
    DataMemory memory{floats, documentSymbols, ports.operandSymbols, ports.labels};
    UVRegisters uv;
    RegistryNvem0Source nvem0;
    NvMemory nv{nvem0};
    SimSerialPort serial;
    StandInFloatAnalog analog;
    FloatUnit fpu{FloatExecutorPorts{memory, analog, ports.timerValues, ports.operandSymbols, ports.notices, ports.labels}};
    SimulatorCore core{ports.Ports(memory, uv, nv, serial, fpu)};
    LineRecord record;
};

// A document run through the real step routine. The runner records every line that reaches the
// executor and hands it to the real executor unless its script answers.
class DocumentTest : public SimulatorTest {
protected:
    explicit DocumentTest(int dialect = AnythingGoes) : SimulatorTest(dialect) {}

    void Load(const QStringList& lines)
    {
        document.lines = lines;
        document.caret = 0;
        document.highlight = -1;
    }
    // Steps until the executor has seen `lines` lines or `most` steps were made.
    void StepUntilExecuted(int lines, int most = 200)
    {
        for (int i = 0; i < most && runner.lines.size() < lines; ++i)
            run.Step();
    }
    bool Running() const { return ports.run.IsRunning() != 0; }

    MemoryDocument document;
    RecordingRunWindow window;
    ScriptedRunner runner{&core.Executor()};
    RunControl run{core, document, window, &runner};
};

} // namespace morva::test
