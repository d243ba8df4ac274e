#include "shell/core/startup/StartupController.h"
#include "shell/core/services/Services.h"
#include "shell/core/settings/EditorSettings.h"
#include "shell/core/settings/SettingsFile.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/startup/CommandLinePath.h"
#include "shell/core/startup/CommandLineSwitches.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/startup/ProgramFolder.h"
#include "shell/core/startup/ProgramVersion.h"
#include "shell/core/startup/SingleInstance.h"
#include "shell/core/text/StaleSideFiles.h"
#include "shell/core/windows/RequestCodes.h"
#include "shell/core/windows/WindowArrangement.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>

#include <initializer_list>
#include <utility>

namespace morva {

namespace {

void log(const QString& text)
{
    WriteStartupLog(text);
}

} // namespace

StartupController::StartupController(MainWindowFace& window, const ShellParts& parts)
    : window_(window)
    , parts_(parts)
    , instanceLock_(std::make_unique<SingleInstanceLock>())
{
}

StartupController::~StartupController() = default;

bool StartupController::Start()
{
    if (!mayRunBesideAnotherCopy())
        return false;
    setProgramDefaults();
    startLog();
    window_.Centre();
    setEditorDefaults();
    enterProgramFolder();
    // From here on a step may wait for the user (a box, the title screen, a build), and the user
    // may end the program from the main window's menu meanwhile: start-up then stops where it
    // is, and the program ends without running its event loop.
    using Step = void (StartupController::*)();
    const auto run = [this](std::initializer_list<Step> steps) {
        for (const Step step : steps) {
            (this->*step)();
            if (ended_)
                return false;
        }
        return true;
    };
    if (!run({&StartupController::readSettings, &StartupController::prepareEditing, &StartupController::greetUser,
              &StartupController::openCommandLineFile}))
        return false;
    log(QStringLiteral("Opend file OK"));
    const bool welcomeShown = offerWelcome();
    if (!run({&StartupController::startConnections, &StartupController::loadSimulatorWindows}))
        return false;
    // A first start (or a settings file that could not be read): the windows' places of a first
    // start, so that none opens over another. Given last, once the first boxes have shown what
    // frame the window manager puts round a window, so that the main window is mapped at its size.
    // Places saved on a larger screen: the windows that no longer fit are placed as a first start
    // would place them.
    if (!parts_.settings->FileRead())
        parts_.arrangement->PutAtDefaultPlaces();
    else
        parts_.arrangement->PlaceAnewWhatNoLongerFits();
    // The welcome window shows the main window when it closes.
    if (!welcomeShown)
        window_.ShowWindow();
    return true;
}

// Another copy running: OK goes on, Cancel ends the program before anything is done.
bool StartupController::mayRunBesideAnotherCopy()
{
    if (instanceLock_->TryAcquire())
        return true;
    const int answer = MsgBox(QStringLiteral("Warning there is already a copy of MorvaPC running"),
                              BoxOkCancel | BoxInformation, QStringLiteral("Error"));
    return answer != AnswerCancel;
}

// The version text and the board's defaults; the start-up log of the last run goes, and so do
// the files that a run killed while writing left in the per-user folder and its folders, and the
// work folders of killed runs.
void StartupController::setProgramDefaults()
{
    State().shell.VersionText = ProgramVersionText();
    const QString perUser = AppDataFolder();
    QFile::remove(perUser + QStringLiteral("log.log"));
    RemoveStaleSideFilesIn(perUser);
    for (const QString& folder : QDir(perUser).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        RemoveStaleSideFilesIn(perUser + folder);
    RemoveStaleWorkFolders(QDir::tempPath());
}

void StartupController::startLog()
{
    log(QStringLiteral("Start at ") + Now().time().toString(QStringLiteral("HH:mm:ss")));
    log(QStringLiteral("Command  <") + State().shell.CommandArguments.join(u' ') + u'>');
}

// The editor's settings until the settings file says otherwise.
void StartupController::setEditorDefaults()
{
    State().shell.ShowWhatsNew = QStringLiteral("NO");
    if (parts_.editorPreferences) {
        // The font and the interval as the program starts; the colour is kept.
        EditorPreferenceValues values;
        values.EditorForeColor = parts_.editorPreferences->Preferences().EditorForeColor;
        parts_.editorPreferences->SetPreferences(values);
    }
}

// The program's folder becomes the current folder (the command line's path was made absolute
// against the folder the program was started from).
void StartupController::enterProgramFolder()
{
    QDir::setCurrent(ProgramFolder());
}

// The board types first, then the settings file; a dialect is put in force when the file did
// not choose one.
void StartupController::readSettings()
{
    parts_.boardTypes->BuildBoardTypeList();
    State().shell.ShowConnectPrompt = -1;
    parts_.settings->ReadIni();
    // A read that stopped before the dialects' section leaves no vocabulary built either.
    if (!parts_.settings->FileRead() || !parts_.instructions->VocabularyBuilt())
        parts_.instructions->SelectDefaultDialect();
}

// The communications monitor as the command line asks, the document module and the printer.
void StartupController::prepareEditing()
{
    parts_.arrangement->ApplyCommsMonitorSwitch();
    parts_.documents->InitDocumentModule();
    parts_.documents->InitPrintSettings();
}

// The connection hints unless the user turned them off; the title screen unless a build script
// is to run or the command line asks for none.
void StartupController::greetUser()
{
    const ShellState& s = State().shell;
    if (s.ShowConnectPrompt != 0)
        window_.ShowConnectionHints();
    if (ended_)
        return;
    if (!CommandLineNamesBuildScript(s.CommandArguments) && !CommandLineHas(HiddenSwitch::NoTitle))
        window_.ShowTitleScreen();
}

// The command line's files, in order: a build script is built, a program opened (each open that
// fails says why, naming the file), a name too long is named in a box of its own. When none was
// built and no program opened, the user starts with one untitled document.
void StartupController::openCommandLineFile()
{
    const ShellState& s = State().shell;
    const CommandLineRequest request = InterpretCommandLine(s.CommandArguments, s.LaunchFolder);
    for (const QString& line : request.logLines)
        log(line);

    bool built = false;
    bool opened = false;
    for (const CommandLineFile& file : request.files) {
        // The user ended the program, or closed the main window, while a file was opening: the
        // rest are not opened.
        if (ended_ || closeAfterOpening_)
            return;
        if (file.kind == CommandLineFile::TooLong) {
            MsgBox(CommandLineTooLongText(file.given), BoxCritical, QStringLiteral("D'oh!"));
            continue;
        }
        if (file.kind == CommandLineFile::Build) {
            parts_.builder->StartBuild(file.path);
            built = true;
            continue;
        }
        log(QStringLiteral("Openfile >") + file.path + u'<');
        if (parts_.documents->OpenSourceFile(file.path, false, file.given) == -1 && !std::exchange(opened, true)) {
            log(QStringLiteral("Extract directory"));
            openDialogFolder_ = FolderPart(file.path);
        }
    }
    // A refused file leaves no window: the user then starts with an untitled one.
    if (!built && !ended_ && !parts_.documents->AnyDocumentOpen())
        NewDocument();
}

// The welcome window, unless the command line or the settings turn it off. True when shown.
bool StartupController::offerWelcome()
{
    const ShellState& s = State().shell;
    if (CommandLineHas(SwitchNoMT) || (s.ShowWelcomeMiniTute == 0 && s.WelcomeFormFlag == 0))
        return false;
    window_.ShowWelcome();
    return true;
}

// The version check, the board's port and the simulator's task queue and counter cells.
void StartupController::startConnections()
{
    window_.StartVersionCheck();
    parts_.boardPort->OpenBoardPort();
    parts_.simulator->CreateTaskQueue();
    parts_.simulator->CreateQuadratureCells();
}

// The simulator windows, loaded without being shown.
void StartupController::loadSimulatorWindows()
{
    for (const auto& [name, logName] : parts_.loadedWindows) {
        log(QStringLiteral("About to load ") + logName);
        parts_.simulator->LoadWindow(name);
        log(QStringLiteral("Loaded ") + logName);
    }
}

void StartupController::NewDocument()
{
    parts_.documents->NewUntitledDocument();
}

bool StartupController::CloseDocuments()
{
    if (parts_.documents->OpeningFile()) {
        // The file's window is half made (a box of the open, or its dialect's notice, let the
        // close through): closing it now would pull it from under the open.
        if (!std::exchange(closeAfterOpening_, true)) {
            log(QStringLiteral("u0 waits for the open"));
            parts_.documents->AfterOpening([this] {
                closeAfterOpening_ = false;
                window_.CloseWindow();
            });
        }
        return false;
    }
    log(QStringLiteral("u0"));
    // Every document answers before any window closes: a Cancel on any of them keeps them all,
    // and the unsaved work with them.
    if (!parts_.documents->AskToCloseAll())
        return false;
    return window_.CloseDocumentWindows();
}

void StartupController::Unload()
{
    log(QStringLiteral("u1"));
    State().shell.ProgramEnding = true;
    window_.LeaveMinimisedState();
    parts_.settings->WriteIni();
    log(QStringLiteral("u2"));
    parts_.simulator->UnloadIOWindow();
    log(QStringLiteral("u3"));
    parts_.simulator->UnloadAnalogWindow();
    log(QStringLiteral("u4"));
    if (!parts_.documents->AnyDocumentOpen()) {
        parts_.documents->DeleteTempFolder();
        ended_ = true;
        window_.EndProgram();
        return;
    }
    log(QStringLiteral("u5"));
}

} // namespace morva
