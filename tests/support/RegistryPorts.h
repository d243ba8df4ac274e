#pragma once
// The current editor document's symbol requests as the tests serve them: whatever document is
// registered under the current slot answers, and with none open a name is undefined. The
// peripherals' windows, registered by name, take Run > Reset, and the Board Type and register
// windows follow a change of dialect.
#include "boards/core/BoardTypeRequests.h"
#include "display/core/LcdRequests.h"
#include "editor/core/DocumentRequests.h"
#include "instructions/core/Dialects.h"
#include "instructions/core/MemoryLabels.h"
#include "instructions/core/OperandSymbols.h"
#include "peripherals/devices/core/FloatRequests.h"
#include "peripherals/devices/core/QuadratureCounter.h"
#include "peripherals/devices/core/UVRequests.h"
#include "peripherals/io/core/DataMemoryRequests.h"
#include "peripherals/io/core/DigitalIORequests.h"
#include "peripherals/io/core/NvemRequests.h"
#include "peripherals/io/core/TimerRequests.h"
#include "shell/core/windows/CallArgs.h"
#include "support/CurrentTestDocument.h"
#include "support/SessionInstructions.h"
#include "shell/core/windows/RequestCodes.h"
#include "shell/core/windows/WindowRegistry.h"
#include "simulator/core/document/DocumentSymbolReset.h"
#include "simulator/core/ports/PeripheralResets.h"
#include "simulator/core/run/SimulatorCodes.h"

namespace morva {

// The current document's symbol requests 5 and 7; with no document open a name is undefined.
class RegistryActiveDocument : public ActiveDocumentSymbols {
public:
    // The request carries no byte-list use: a name is read as in an operand.
    qint32 SymbolValue(const QString& name, NameUse) override { return ask(RequestSymbolValue, name); }
    qint32 Nvem0LabelAddress(const QString& name) override { return ask(RequestNvem0LabelAddress, name); }

private:
    static qint32 ask(int code, const QString& name)
    {
        const int slot = test::CurrentDocument();
        if (slot <= 0 || Windows().Document(slot) == nullptr)
            return -1;
        CallArgs args(2);
        args[1] = name;
        return Windows().CallDocument(slot, code, args);
    }
};

// The current document's SymbolValue request with an empty name empties its definition table.
class RegistryDocumentSymbolReset : public DocumentSymbolReset {
public:
    bool ForgetDefinitions() override
    {
        const int slot = test::CurrentDocument();
        if (slot <= 0 || Windows().Document(slot) == nullptr)
            return false;
        CallArgs args(1);
        Windows().CallDocument(slot, RequestSymbolValue, args);
        return true;
    }
};

// The window that shows the peripheral, which takes its ResetPeripheral request.
inline QString PeripheralWindowName(Peripheral peripheral)
{
    switch (peripheral) {
    case Peripheral::UV:
        return UVWindowName;
    case Peripheral::Quadrature:
        return QuadratureWindowName;
    case Peripheral::DataMemory:
        return DataMemoryWindowName;
    case Peripheral::Timers:
        return TimersWindowName;
    case Peripheral::IO:
        return IOWindowName;
    case Peripheral::FloatingPoint:
        return FloatingPointWindowName;
    case Peripheral::Display:
        return DisplayWindowName;
    case Peripheral::Nvem:
        return NvemWindowName;
    }
    return {};
}

// Each peripheral's window that a test registered takes its ResetPeripheral request.
class RegistryPeripheralResets : public PeripheralResets {
public:
    void Reset(Peripheral peripheral) override
    {
        CallArgs none;
        if (Windows().IsRegistered(PeripheralWindowName(peripheral)))
            Windows().CallForm(PeripheralWindowName(peripheral), ResetPeripheral, none);
    }
};

// The Board Type, register and I/O windows that a test registered follow the dialect; the others
// are not there to follow it.
class RegistryDialectFollowers : public DialectFollowers {
public:
    void RebuildBoardTypes() override
    {
        CallArgs boards(2);
        tell(BoardTypeWindowName, BoardTypeBuildList, boards);
    }
    void SetSubStackSize(int levels) override
    {
        CallArgs stack(2);
        stack.setCharCode(1, levels);
        tell(RegisterWindowName, VpSetSubStackSize, stack);
    }
    void RefreshIOPanel() override
    {
        CallArgs panel(2);
        tell(IOWindowName, IoRefreshPanel, panel);
    }
    void ShowDialectRows(int dialectByte) override
    {
        CallArgs rows(2);
        rows.setCharCode(1, dialectByte);
        tell(RegisterWindowName, VpFitRegisterRows, rows);
    }

private:
    static void tell(const QString& window, int code, CallArgs& args)
    {
        if (Windows().IsRegistered(window))
            Windows().CallForm(window, code, args);
    }
};

// The dialect put in force with whatever windows are registered following it. Its callers
// translate no Quick-lane forms: the renewed alert goes to a table of its own.
inline void SelectDialectWithWindows(int d)
{
    RegistryDialectFollowers followers;
    MemoryLabels labels;
    SelectDialect(test::SessionInstructions(), d, followers, labels);
}

} // namespace morva
