/*
 * Adapts the narrow ports that the cores call to the objects that do the work. A call goes on as a
 * typed call, as a numbered request with CallArgs on a model, or as a request sent through the
 * window registry by window name. The adapters for the current editor document ask DocumentList
 * afresh on each call, so they need no notice when the document changes. The objects held by
 * reference are not owned and must outlive the adapters.
 */
#include "CorePorts.h"

#include "comms/core/CommsLink.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/frmNotePad.h"
#include "peripherals/devices/core/AnalogChannels.h"
#include "peripherals/io/core/DataMemory.h"
#include "peripherals/io/core/DigitalIO.h"
#include "peripherals/io/core/DigitalIORequests.h"
#include "peripherals/io/core/NvMemory.h"
#include "peripherals/io/core/TimerBank.h"
#include "shell/core/windows/MainWindowRequests.h"
#include "shell/core/windows/RequestCodes.h"
#include "shell/core/windows/WindowPlacement.h"
#include "shell/core/windows/WindowRegistry.h"
#include "simulator/core/run/RegisterWindowModel.h"
#include "simulator/core/run/SimulatorCodes.h"
#include "translator/core/TranslatorService.h"
#include "translator/core/TranslatorState.h"

namespace morva {

namespace {

// One space goes before the number whatever its sign: 3 becomes " 3" and -1 becomes " -1". Link
// states and dialect numbers both travel in this form, so a change here reaches the windows'
// requests and PutInForce alike.
QString numberText(int linkState)
{
    return u' ' + QString::number(linkState);
}

} // namespace

// The context is the document's own, so the caller must neither delete the pointer nor keep it
// after the document closes.
SimulationContext* CurrentDocumentContext::CurrentContext()
{
    frmNotePad* document = documents_.Current();
    return document ? &document->Document().Context() : nullptr;
}

bool NvMemoryPageZero::LoadPageZero(const QString& bytes)
{
    // Latin-1 gives one byte for each character, so codes 0, 65 and 255 arrive as bytes 0, 65 and
    // 255. A code above 255 does not fit and loses its value.
    return memory_.LoadPageImage(0, bytes.toLatin1());
}

void ModelDialectFollowers::SetSubStackSize(int levels)
{
    registers_.SetSubStackSize(levels);
}

void ModelDialectFollowers::RefreshIOPanel()
{
    CallArgs panel(2);
    io_.CallForm(IoRefreshPanel, panel);
}

void ModelDialectFollowers::ShowDialectRows(int dialectByte)
{
    registers_.FitRegisterRows(dialectByte);
}

void RegisterInput7Counter::CountInput7Edge()
{
    registers_.CountInput7Edge();
}

void CurrentDocumentSymbols::RefreshSymbols()
{
    if (frmNotePad* document = documents_.Current())
        document->Commands().RefreshSymbols();
}

void ModelPeripheralResets::Reset(Peripheral peripheral)
{
    // Stays null for a value that matches no case, and then nothing is called.
    CallFormTarget* model = nullptr;
    switch (peripheral) {
    case Peripheral::UV:
        model = &models_.uv;
        break;
    case Peripheral::Quadrature:
        model = &models_.quadrature;
        break;
    case Peripheral::DataMemory:
        model = &models_.dataMemory;
        break;
    case Peripheral::Timers:
        model = &models_.timers;
        break;
    case Peripheral::IO:
        model = &models_.io;
        break;
    case Peripheral::FloatingPoint:
        model = &models_.floatingPoint;
        break;
    case Peripheral::Display:
        model = &models_.display;
        break;
    case Peripheral::Nvem:
        model = &models_.nvem;
        break;
    }
    if (model) {
        CallArgs none;
        model->CallForm(ResetPeripheral, none);
    }
}

// A missing document is settled before the request, so it cannot be confused with the request's
// codes. Of those, -2 and -1 have meanings of their own, and any other number, 0 included, counts
// as a table present. What the request leaves in args is not passed on.
Nvem0Data CurrentDocumentNvem0::GetNvem0Data()
{
    frmNotePad* document = documents_.Current();
    if (!document)
        return Nvem0Data::NoDocument;
    CallArgs args(3);
    switch (document->Symbols().GetNvem0DataRequest(args)) {
    case -2:
        return Nvem0Data::BuildFailed;
    case -1:
        return Nvem0Data::NoDirective;
    default:
        return Nvem0Data::Present;
    }
}

void WindowLinkState::LinkStateChanged(int linkState)
{
    CallArgs args{numberText(linkState)};
    // The window is looked up by name at each change, so this object can be made before the window
    // and holds no pointer to it.
    Windows().CallForm(window_, code_, args);
}

MainWindowLinkState::MainWindowLinkState() : WindowLinkState(MainWindowName, MdiLinkStateChanged) {}

void CurrentDocumentLinkState::LinkStateChanged(int linkState)
{
    if (frmNotePad* document = documents_.Current())
        document->LinkStateChanged(numberText(linkState));
}

TranslatorDownloadProgress::TranslatorDownloadProgress(TranslatorService& translator) : translator_(translator)
{
    // Relays one signal as another: whoever listens to the box hears the translator's cancel
    // without knowing the translator.
    connect(&translator_, &TranslatorService::DownloadCancelled, this, &DownloadProgressBox::Cancelled);
}

void TranslatorDownloadProgress::ShowProgressBox(const QString& caption)
{
    translator_.ShowDownloadBox(caption);
}

void TranslatorDownloadProgress::SetProgress(int percent)
{
    translator_.ShowDownloadProgress(percent);
}

void TranslatorDownloadProgress::HideProgressBox()
{
    translator_.HideDownloadBox();
}

LinkDownloadActivity::LinkDownloadActivity(CommsLink& link, TranslatorService& translator)
    : link_(link), translator_(translator)
{
    translator_.SetDownloadActivity(this);
}

LinkDownloadActivity::~LinkDownloadActivity()
{
    // Withdraws the pointer given in the constructor, so the translator must still exist here.
    translator_.SetDownloadActivity(nullptr);
}

bool LinkDownloadActivity::DownloadUnderWay() const
{
    return link_.Download().Running();
}

void ModelBoardSetup::SetProgramMemorySize(int pages)
{
    SetProgramMemoryPages(models_.translator, pages);
}

void ModelBoardSetup::SetDataMemorySize(int size)
{
    models_.dataMemory.SetMemorySize(size);
}

void ModelBoardSetup::SetSubStackSize(int size)
{
    models_.registers.SetSubStackSize(size);
}

void ModelBoardSetup::SetTimerGroups(int timers100ms, int timers10ms)
{
    models_.timers.SetTimerGroups(timers100ms, timers10ms);
}

void ModelBoardSetup::SetBoardIO(int inputs, int outputs, int keys, int firstKey, const QString& boardName)
{
    models_.io.SetBoardIO(inputs, outputs, keys, firstKey, boardName);
}

bool ModelBoardSetup::SetDialect(int dialect)
{
    return models_.dialects.PutInForce(numberText(dialect));
}

void ModelBoardSetup::SetAnalogConfiguration(int code)
{
    models_.analog.SetAnalogConfiguration(code);
}

void ModelBoardSetup::SetNvemChipSize(int units)
{
    SetNvemChipUnits(models_.translator, units);
}

void ModelBoardSetup::SetPage0Size(int units)
{
    models_.nvem.SetPage0Size(units);
}

namespace {

// The path goes in slot 1 of six. NewDocument gives none, so its slot 1 holds a null string.
void mainWindowRequest(int code, const QString& path = QString())
{
    CallArgs args(6);
    args[1] = path;
    Windows().CallForm(MainWindowName, code, args);
}

} // namespace

void TutorialWindowParts::NewDocument()
{
    mainWindowRequest(MdiNewDocument);
}

void TutorialWindowParts::OpenTutorialFile(const QString& path)
{
    mainWindowRequest(MdiOpenTutorialFile, path);
}

void TutorialWindowParts::OpenFileReadWrite(const QString& path)
{
    mainWindowRequest(MdiOpenFileReadWrite, path);
}

PlaceableWindow* TutorialWindowParts::MainPlacement()
{
    return FindPlacement(Windows(), MainWindowName);
}

PlaceableWindow* TutorialWindowParts::IOPlacement()
{
    return io_.Placement();
}

void TutorialWindowParts::RememberIOVisibility()
{
    io_.RememberVisibility();
}

void TutorialWindowParts::FullScreenIOPanel()
{
    CallArgs args(1);
    io_.CallForm(IoFullScreenPanel, args);
}

void TutorialWindowParts::SetBoardIO(int inputs, int outputs, int keys, const QString& boardName)
{
    // The tutorial's call has no first key, so 0 is passed for it.
    io_.SetBoardIO(inputs, outputs, keys, 0, boardName);
}

int TutorialWindowParts::RegisterX()
{
    return registers_.GetX();
}

} // namespace morva
