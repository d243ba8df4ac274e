#pragma once
// The interfaces the cores declare, answered for the program: typed calls on the models that
// serve them, and for the windows whose requests still go by name (the main window, the translator's
// link-state request, the dialects window, the current editor document), those requests.
#include "comms/core/BoardSetup.h"
#include "comms/core/CommsWindowModel.h"
#include "comms/core/LinkStateListener.h"
#include "comms/core/ProgramDownload.h"
#include "editor/core/SimulationContext.h"
#include "editor/core/TutorialPlayer.h"
#include "instructions/core/DialectChoice.h"
#include "instructions/core/Dialects.h"
#include "peripherals/io/core/DigitalIOLinks.h"
#include "peripherals/io/core/Nvem0Source.h"
#include "shell/core/startup/ShellParts.h"
#include "shell/core/windows/MainWindowRequests.h"
#include "shell/core/windows/ModalWindow.h"
#include "shell/core/windows/WindowRegistry.h"
#include "simulator/core/ports/PeripheralResets.h"
#include "translator/core/DownloadActivity.h"
#include "translator/core/Nvem0Table.h"

#include <QString>

namespace morva {

class AnalogChannels;
class DataMemory;
class DocumentList;
class DigitalIO;
class NvMemory;
class RegisterWindowModel;
class TimerBank;
class TranslatorService;
struct TranslatorState;

// The main window's notices, for the models made before the main window: they reach it once it
// is set and are dropped before and after.
class MainWindowNoticeRelay : public MainWindowNotices {
public:
    void SetTarget(MainWindowNotices* target) { target_ = target; }
    void ReportNotSimulated(const QString& mnemonic) override
    {
        if (target_)
            target_->ReportNotSimulated(mnemonic);
    }
    void ShowNotInBoard(bool show) override
    {
        if (target_)
            target_->ShowNotInBoard(show);
    }

private:
    MainWindowNotices* target_ = nullptr;
};

// The communications window's port chooser: the port dialog, shown modally once it is set (the
// dialog is made after the window's model).
class PortDialogPanels : public CommsPanels {
public:
    void SetPortDialog(ShowsModally* dialog) { dialog_ = dialog; }
    void ShowPortChooser() override
    {
        if (dialog_)
            dialog_->ShowModal();
    }

private:
    ShowsModally* dialog_ = nullptr;
};

// What follows the dialect in force: the register window's model, the digital I/O's panel and,
// once it is set (the Board Type window is made after the dialect choice), the board-type list.
class ModelDialectFollowers : public DialectFollowers {
public:
    ModelDialectFollowers(RegisterWindowModel& registers, DigitalIO& io) : registers_(registers), io_(io) {}
    void SetBoardTypes(BoardTypeList* boards) { boards_ = boards; }
    void RebuildBoardTypes() override
    {
        if (boards_)
            boards_->BuildBoardTypeList();
    }
    void SetSubStackSize(int levels) override;
    void RefreshIOPanel() override;
    void ShowDialectRows(int dialectByte) override;

private:
    RegisterWindowModel& registers_;
    DigitalIO& io_;
    BoardTypeList* boards_ = nullptr;
};

// The register window's counter C, counted down by each rising edge of input 7.
class RegisterInput7Counter : public Input7Counter {
public:
    explicit RegisterInput7Counter(RegisterWindowModel& registers) : registers_(registers) {}
    void CountInput7Edge() override;

private:
    RegisterWindowModel& registers_;
};

// The simulation context of the current editor document; null without one.
class CurrentDocumentContext : public CurrentSimulationContext {
public:
    explicit CurrentDocumentContext(DocumentList& documents) : documents_(documents) {}
    SimulationContext* CurrentContext() override;

private:
    DocumentList& documents_;
};

// Page 0 of the non-volatile memory, loaded by the editor documents' NVEM0 tables.
class NvMemoryPageZero : public Nvem0PageZero {
public:
    explicit NvMemoryPageZero(NvMemory& memory) : memory_(memory) {}
    bool LoadPageZero(const QString& bytes) override;

private:
    NvMemory& memory_;
};

// The current editor document's symbols refreshed (its RefreshSymbols request); nothing without
// one.
class CurrentDocumentSymbols : public IoSymbolRefresh {
public:
    explicit CurrentDocumentSymbols(DocumentList& documents) : documents_(documents) {}
    void RefreshSymbols() override;

private:
    DocumentList& documents_;
};

// The peripherals' models that Run > Reset puts back, each through its ResetPeripheral request.
struct PeripheralModels {
    CallFormTarget& uv;
    CallFormTarget& quadrature;
    CallFormTarget& dataMemory;
    CallFormTarget& timers;
    CallFormTarget& io;
    CallFormTarget& floatingPoint;
    CallFormTarget& display;
    CallFormTarget& nvem;
};

class ModelPeripheralResets : public PeripheralResets {
public:
    explicit ModelPeripheralResets(const PeripheralModels& models) : models_(models) {}
    void Reset(Peripheral peripheral) override;

private:
    PeripheralModels models_;
};

// The current editor document's NVEM0 table (its GetNvem0Data request). The editor window has no
// request that marks the table not built: the mark changes nothing.
class CurrentDocumentNvem0 : public Nvem0Source {
public:
    explicit CurrentDocumentNvem0(DocumentList& documents) : documents_(documents) {}
    Nvem0Data GetNvem0Data() override;
    void MarkNvem0NotBuilt() override {}

private:
    DocumentList& documents_;
};

// A window that takes the link state through its request, by name.
class WindowLinkState : public LinkStateListener {
public:
    WindowLinkState(const QString& window, int code) : window_(window), code_(code) {}
    void LinkStateChanged(int linkState) override;

private:
    QString window_;
    int code_;
};

// The main window's LinkStateChanged request.
class MainWindowLinkState : public WindowLinkState {
public:
    MainWindowLinkState();
};

// The current editor document's LinkStateChanged request; nothing without one.
class CurrentDocumentLinkState : public LinkStateListener {
public:
    explicit CurrentDocumentLinkState(DocumentList& documents) : documents_(documents) {}
    void LinkStateChanged(int linkState) override;

private:
    DocumentList& documents_;
};

// The translator's progress box as the download's: the user's close of the box cancels the
// download.
class TranslatorDownloadProgress : public DownloadProgressBox {
public:
    explicit TranslatorDownloadProgress(TranslatorService& translator);
    void ShowProgressBox(const QString& caption) override;
    void SetProgress(int percent) override;
    void HideProgressBox() override;

private:
    TranslatorService& translator_;
};

// The link says whether a download is under way, and the translator asks it: handed to the
// translator while this lives.
class LinkDownloadActivity : public DownloadActivity {
public:
    LinkDownloadActivity(CommsLink& link, TranslatorService& translator);
    ~LinkDownloadActivity() override;
    LinkDownloadActivity(const LinkDownloadActivity&) = delete;
    LinkDownloadActivity& operator=(const LinkDownloadActivity&) = delete;
    bool DownloadUnderWay() const override;

private:
    CommsLink& link_;
    TranslatorService& translator_;
};

// A board's identification set up in the models, the translator's values and the dialect choice.
struct BoardSetupModels {
    DialectChoice& dialects;
    TranslatorState& translator;
    DataMemory& dataMemory;
    RegisterWindowModel& registers;
    TimerBank& timers;
    DigitalIO& io;
    AnalogChannels& analog;
    NvMemory& nvem;
};

class ModelBoardSetup : public BoardSetup {
public:
    explicit ModelBoardSetup(const BoardSetupModels& models) : models_(models) {}
    void SetProgramMemorySize(int pages) override;
    void SetDataMemorySize(int size) override;
    void SetSubStackSize(int size) override;
    void SetTimerGroups(int timers100ms, int timers10ms) override;
    void SetBoardIO(int inputs, int outputs, int keys, int firstKey, const QString& boardName) override;
    bool SetDialect(int dialect) override;
    void SetAnalogConfiguration(int code) override;
    void SetNvemChipSize(int units) override;
    void SetPage0Size(int units) override;

private:
    BoardSetupModels models_;
};

// What a tutorial script reaches beyond the editor: the main window by its requests, the digital
// I/O and the register window's model.
class TutorialWindowParts : public TutorialWindows {
public:
    TutorialWindowParts(DigitalIO& io, RegisterWindowModel& registers) : io_(io), registers_(registers) {}
    void NewDocument() override;
    void OpenTutorialFile(const QString& path) override;
    void OpenFileReadWrite(const QString& path) override;
    PlaceableWindow* MainPlacement() override;
    PlaceableWindow* IOPlacement() override;
    void RememberIOVisibility() override;
    void FullScreenIOPanel() override;
    void SetBoardIO(int inputs, int outputs, int keys, const QString& boardName) override;
    int RegisterX() override;

private:
    DigitalIO& io_;
    RegisterWindowModel& registers_;
};

} // namespace morva
