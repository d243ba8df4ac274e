/*
 * Forms one editor window: it puts the text control, lexer, timers and menus together and joins
 * them to the document and command objects that hold the editing logic. Events of the control come
 * in here and go on to the document, to a running program or to the document list, which keeps
 * what the windows share, such as insert mode, preferences and the current slot. The tag gives the
 * slot number under which the window is registered. Closing first asks the document, then runs
 * Form_Unload once and sets unloaded_; from then until Qt deletes the window, activation and focus
 * events are ignored.
 */
#include "editor/ui/frmNotePad.h"
#include "editor/core/EditorHelp.h"
#include "editor/core/EditorPreferences.h"
#include "editor/core/EditorState.h"
#include "editor/core/HotKeys.h"
#include "editor/core/KeywordLists.h"
#include "editor/core/RecentFiles.h"
#include "editor/core/StatusBarTexts.h"
#include "editor/ui/ControlText.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/EditorControl.h"
#include "editor/ui/EditorDialogs.h"
#include "editor/ui/FileOpenSave.h"
#include "editor/ui/MorvaLexer.h"
#include "editor/ui/PathTitleStyle.h"
#include "editor/ui/SearchDialogs.h"
#include "editor/ui/frmMiniTute.h"
#include "instructions/core/DialectsRequests.h"
#include "instructions/core/MemoryLabels.h"
#include "shell/core/services/Services.h"
#include "shell/core/windows/CallArgs.h"
#include "shell/core/startup/ProgramRun.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/NumberConversions.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace morva {

namespace {

constexpr int InsertKey = 45;
constexpr int NoShift = 0;
constexpr int CtrlShift = 2;

// The preferences keep truth values as whole numbers, -1 for true. ApplyFontAndLanguage reads them
// back with "!= 0", so another non-zero value counts as true as well.
int truthFlag(bool value)
{
    return value ? -1 : 0;
}

} // namespace

frmNotePad::frmNotePad(DocumentList& documents, QWidget* parent)
    : QMdiSubWindow(parent)
    , documents_(documents)
{
    setObjectName(QStringLiteral("frmNotePad"));
    // The switches of the program's run decide which menu items Form_Load shows.
    programRun_ = documents.ProgramRunOf();
    // An accepted close makes Qt delete the window later, from the event loop, so a pointer to it
    // must not be kept after a successful Kill.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Untitled"));
    // A caption too long for the title bar keeps its file name in view.
    setStyle(PathTitleStyle::Instance());

    // The window's menus are shown by the main window in its own menu bar while this window is
    // the active one; the window's menu bar itself is never shown.
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    menuBar->setNativeMenuBar(false);
    menuBar->hide();
    // The editor control fills the whole client area.
    Text1 = new EditorControl(this);
    setWidget(Text1);
    lexer_ = new MorvaLexer(Text1);
    // Built from the inside out: the document works on text_, and the commands work on the
    // document. Each takes the one before it, so the order is fixed.
    text_ = std::make_unique<ControlText>(*Text1, documents_);
    document_ = std::make_unique<EditorDocument>(*text_, *this, documents_.SymbolLabels(), documents_.Board(),
                                                 documents_.Translator());
    commands_ = std::make_unique<DocumentCommands>(*document_, *this);

    tmrAutoBack = new QTimer(this);
    tmrAutoBack->setObjectName(QStringLiteral("tmrAutoBack"));
    // The timer is only prepared here; Form_Load starts it.
    tmrAutoBack->setInterval(BackupCountdown::TimerIntervalMs);
    connect(tmrAutoBack, &QTimer::timeout, this, &frmNotePad::tmrAutoBack_Timer);

    statusFrame_ = new QTimer(this);
    statusFrame_->setSingleShot(true);
    // About one frame at 60 Hz. Text1_SelChange starts the timer only when it is idle, so 50 caret
    // moves within 10 ms of a run lead to one status bar update, not 50.
    statusFrame_->setInterval(16);
    connect(statusFrame_, &QTimer::timeout, this, [this] {
        // The shot may come due after the window has closed but before it is deleted.
        if (!unloaded_)
            UpdateStatusBar();
    });

    // Form_Load, at the end of this constructor, shows and hides menu items, so the menus have to
    // exist by then.
    BuildMenus();

    connect(Text1, &EditorControl::Change, this, &frmNotePad::Text1_Change);
    connect(Text1, &EditorControl::BackToSavedText, this, [this] { document_->BackToSavedText(); });
    connect(Text1, &EditorControl::SelChange, this, &frmNotePad::Text1_SelChange);
    connect(Text1, &EditorControl::SettingsChange, this, &frmNotePad::Text1_SettingsChange);
    connect(Text1, &EditorControl::KeyDown, this, &frmNotePad::Text1_KeyDown);
    connect(Text1, &EditorControl::RegisteredCmd, this, &frmNotePad::Text1_RegisteredCmd);
    connect(Text1, &EditorControl::GotFocus, this, &frmNotePad::Text1_GotFocus);
    connect(Text1, &EditorControl::SearchCommand, this, &frmNotePad::searchCommand);
    connect(Text1, &EditorControl::CharactersReplaced, this, &ShowReplacedCharacters);
    // Only the step from inactive to active counts. Maximising a window that is active already has
    // the flag on both sides and does not run Form_Activate.
    connect(this, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
        if (!(before & Qt::WindowActive) && (now & Qt::WindowActive))
            Form_Activate();
    });

    Form_Load();
}

frmNotePad::~frmNotePad()
{
    // Slot 0 stands for a window that has no registration to withdraw.
    if (const int slot = Slot())
        Windows().UnregisterDocument(slot, this);
}

void frmNotePad::Form_Load()
{
    mnuHSecrets->setVisible(programRun_ && programRun_->CommandLineHas(HiddenSwitch::SecretFeatures));
    MemoryLabels& labels = document_->SymbolLabels();
    // The labels come from the list and are shared by its windows, so the end is set only while it
    // is still 0; a value already there survives the opening of another window.
    if (labels.DataMemoryEnd() == 0)
        labels.SetDataMemoryEnd(249);
    // The window remembers the dialect in force when it is made, and Form_Activate sends it on at
    // each activation.
    document_->Fields().DocumentDialect = document_->Board().CurrentDialect();
    document_->Fields().ImageStale = false;
    mnuFSaveObject->setVisible(programRun_ && programRun_->CommandLineHas(HiddenSwitch::ObjectOutput));
    BuildMiniTutorialsMenu();
    Text1->SetColor(1, QColor(224, 224, 224));
    tmrAutoBack->start();
}

void frmNotePad::SetTag(const QString& tag)
{
    // The old registration goes before the tag changes, because Slot() reads the tag. Going from
    // "3" to "5" frees 3 and takes 5; going from "3" to a tag that is no number only frees 3.
    if (const int old = Slot())
        Windows().UnregisterDocument(old, this);
    tag_ = tag;
    if (const int slot = Slot())
        Windows().RegisterDocument(slot, this);
}

// A tag that is no whole number gives 0, which the destructor, SetTag and Form_Unload take as
// having no slot: "7" gives 7, "x" gives 0.
int frmNotePad::Slot() const
{
    bool ok = false;
    const int slot = tag_.toInt(&ok);
    return ok ? slot : 0;
}

void frmNotePad::ShowDocument()
{
    showMaximized();
    // An area that has this window active already is left alone.
    if (QMdiArea* area = mdiArea(); area && area->activeSubWindow() != this)
        area->setActiveSubWindow(this);
    Text1->setFocus();
}

// Inside an area the answer is the area's top-level window; outside one, the main window known to
// the list. It is null when there is neither, so callers must check.
QWidget* frmNotePad::mainWindow() const
{
    if (QMdiArea* area = mdiArea())
        return area->window();
    if (QWidget* main = documents_.MainWindow())
        return main;
    return nullptr;
}

int frmNotePad::GetLineNo() const
{
    return Text1->GetLineNo();
}

QString frmNotePad::GetCurrentLine() const
{
    return Text1->GetCurrentLine();
}

// False when the close was declined: close() reports whether closeEvent accepted it.
bool frmNotePad::Kill()
{
    return close();
}

// ---- the window as its document and commands see it ----

void frmNotePad::UpdateStatusBar()
{
    documents_.UpdateStatusBar();
}

void frmNotePad::FocusEditor()
{
    // While a run has disabled the control, the window takes the focus: its keys still act.
    if (Text1->isEnabled())
        Text1->setFocus();
    else
        setFocus();
}

void frmNotePad::SetRun(std::unique_ptr<DocumentRun> run)
{
    // This window owns the run, and the commands hold only a bare pointer to it. Both are set here
    // together, so that the commands do not keep the pointer of a run that is gone; null clears
    // both.
    run_ = std::move(run);
    commands_->SetRun(run_.get());
}

// Gives a visible tutorial window the focus and then lets events run for two spells of 100 ms,
// about 200 ms in all. Without one it returns at once.
void frmNotePad::LetTutorialFollow()
{
    MiniTutorial* tutorial = documents_.Tutorial();
    frmMiniTute* tutor = tutorial ? tutorial->VisibleWindow() : nullptr;
    if (!tutor)
        return;
    tutor->activateWindow();
    tutor->setFocus();
    // Other events are handled in these loops, even ones that destroy the tutorial window, so
    // tutor is not used from here on.
    for (int i = 0; i < 2; ++i) {
        QEventLoop wait;
        QTimer::singleShot(100, &wait, &QEventLoop::quit);
        wait.exec();
        DoEvents();
    }
}

void frmNotePad::TakeBackInput()
{
    // Only a top-level window can be activated, so the window around this one is asked.
    window()->activateWindow();
}

bool frmNotePad::CurrentDocumentReadOnly() const
{
    // The current document need not be this window's own; with none, the answer is false.
    frmNotePad* current = documents_.Current();
    return current && current->Text1->ReadOnly();
}

QString frmNotePad::AskSaveAsName()
{
    // The namespace has to be named: inside the class the plain name finds this method itself,
    // which hides the free function.
    return morva::AskSaveAsName(documents_);
}

QString frmNotePad::AskFileNameAsChosen()
{
    // The function passed along hands the chosen name back unchanged.
    return morva::AskSaveAsName(documents_, [](const QString& chosen) { return chosen; });
}

bool frmNotePad::OpenElsewhere(const QString& path) const
{
    return IsFileOpenElsewhere(documents_, path, Slot()) != 0;
}

// ---- events ----

void frmNotePad::Form_Activate()
{
    // Qt can still activate the window between its close and its deletion.
    if (unloaded_)
        return;
    // Insert mode belongs to the list and may have been toggled in another window, so the control
    // is brought into line at each activation.
    Text1->ExecuteCmd(documents_.Values().InsertMode ? EditorControl::CmdInsert : EditorControl::CmdOverwrite);
    UpdateStatusBar();
    SetEditingEnabled(documents_.IsRunning() == 0);
    UpdateTranslateMenus();
    RebuildSimulationContext();
    CallArgs args(10);
    const int dialect = document_->Fields().DocumentDialect;
    // A number that is not negative gets a space where the minus sign would stand: 3 becomes " 3",
    // while -1 stays "-1".
    args[1] = dialect >= 0 ? u' ' + QString::number(dialect) : QString::number(dialect);
    Windows().CallForm(DialectsWindowName, DialectsSetDialect, args);
    ApplyFontAndLanguage();
}

void frmNotePad::Text1_GotFocus()
{
    if (unloaded_)
        return;
    // The document that has the focus is the current one before the status bar tells of it.
    bool ok = false;
    // The tag is read directly because Slot() gives 0 both for "0" and for a tag that is no
    // number; only the latter leaves the current document as it was.
    const int slot = tag_.toInt(&ok);
    if (ok)
        documents_.SetCurrentDocument(slot);
    UpdateStatusBar();
    if (frmFind* find = MadeFindDialog(documents_); find && find->isVisible())
        find->raise();
    UpdateTranslateMenus();
    RegisterLanguage(Text1);
}

void frmNotePad::Text1_Change()
{
    // The document gets the present modified mark and answers with the one to set.
    Text1->SetModified(document_->ApplyChange(Text1->Modified()));
}

void frmNotePad::Text1_KeyDown(int keyCode, int shiftState)
{
    // A run hears of the key first, whichever it is; the keys handled below are no exception.
    if (run_)
        run_->KeyPressed();
    if (keyCode != InsertKey)
        return;
    // The shift state is compared as a whole, so Insert with any other combination does nothing
    // here. Plain Insert changes the mode shared by the list; the second case changes read-only
    // for this window's text alone.
    if (shiftState == NoShift) {
        documents_.ToggleInsertMode();
    } else if (shiftState == CtrlShift) {
        Text1->SetReadOnly(!Text1->ReadOnly());
        UpdateStatusBar();
    }
}

void frmNotePad::Text1_SelChange()
{
    // A Shift+click, or a caret moved with Shift held, puts the highlight on the caret's line.
    if (run_ && (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier))
        run_->HighlightCaretLine();
    // While a program runs the caret moves every line: the status bar follows once a frame.
    if (documents_.IsRunning() == 0)
        UpdateStatusBar();
    else if (!statusFrame_->isActive())
        statusFrame_->start();
}

void frmNotePad::Text1_SettingsChange()
{
    // The font goes into the preferences of the list, so other windows take it over when they are
    // next activated.
    EditorPreferenceValues& s = documents_.Preferences();
    const QFont font = Text1->Font();
    s.EditorFontName = font.family();
    s.EditorFontBold = truthFlag(font.bold());
    s.EditorFontItalic = truthFlag(font.italic());
    s.EditorFontUnderline = truthFlag(font.underline());
    // The preference holds whole points, so 9.75 is stored as 10. When the rounding gives no
    // number, the old size stays.
    if (const auto size = RoundToInteger(font.pointSizeF()))
        s.EditorFontSize = *size;
}

void frmNotePad::Text1_RegisteredCmd(int command)
{
    // Only Ctrl+Shift+F12 has an action of its own: Reload and Go when there is nothing to
    // rebuild. Every other hot key acts through its menu item only.
    if (command != RebuildCommand || !mnuFile->isEnabled())
        return;
    // An enabled Rebuild item answers the key itself. Only when it is disabled and Reload and Go
    // is enabled is there something left to do here; a disabled File menu has already ruled out
    // both.
    if (!mnuFRebuild->isEnabled() && mnuFReloadAndGo->isEnabled())
        mnuFReloadAndGo->trigger();
}

// ---- colouring language and font ----

void frmNotePad::RegisterLanguage(EditorControl* control)
{
    // The keyword lists follow the vocabulary of the dialect in force; the text is coloured
    // afresh only when they changed.
    auto* lexer = control == Text1 ? lexer_ : control->Language();
    // This window's own control uses lexer_, any other control the language it already has. A
    // control without one is left alone.
    if (!lexer)
        return;
    lexer->SetKeywordLists(CurrentKeywordLists(documents_.Instructions()));
    control->SetLanguage(lexer);
}

void frmNotePad::ApplyFontAndLanguage()
{
    const EditorPreferenceValues& s = documents_.Preferences();
    QFont font = Text1->Font();
    font.setFamily(s.EditorFontName);
    // Zero or less is no usable point size; Qt itself reports -1 for a font set in pixels. The
    // control then keeps its present size.
    if (s.EditorFontSize > 0)
        font.setPointSize(s.EditorFontSize);
    font.setBold(s.EditorFontBold != 0);
    font.setItalic(s.EditorFontItalic != 0);
    font.setUnderline(s.EditorFontUnderline != 0);
    Text1->SetFont(font);
    RegisterLanguage(Text1);
}

// ---- closing ----

void frmNotePad::closeEvent(QCloseEvent* event)
{
    if (!unloaded_) {
        // closeAgreed_ means that AskCloseQuestion has had its yes already, so the user is not
        // asked twice. A no leaves before the base class sees the event: the window stays open and
        // Kill returns false.
        if (!closeAgreed_ && !Form_QueryUnload()) {
            event->ignore();
            return;
        }
        Form_Unload();
        // Keeps a second close event from running Form_Unload again and from freeing the slot
        // twice.
        unloaded_ = true;
    }
    QMdiSubWindow::closeEvent(event);
    // A maximised window that closes puts back the main window's caption of the time it was
    // first maximised (for the start-up document, the caption before any mode word): the last
    // window leaves the mode word.
    if (event->isAccepted() && !documents_.AnyDocumentOpen())
        documents_.UpdateStatusBar();
}

bool frmNotePad::AskCloseQuestion(bool programEnding)
{
    // Asks without closing and keeps the answer for the close event that follows. A window already
    // unloaded counts as agreed, and a later no takes back an earlier yes.
    closeAgreed_ = unloaded_ || Form_QueryUnload(programEnding);
    return closeAgreed_;
}

bool frmNotePad::Form_QueryUnload(bool programEnding)
{
    return document_->QueryClose(documents_.IsRunning() != 0, programEnding);
}

void frmNotePad::Form_Unload()
{
    WriteStartupLog(QStringLiteral("T4"));
    // The run ends first, because the status bar and the editing state below are worked out from
    // whether one is running.
    documents_.StopRun();
    UpdateStatusBar();
    SetEditingEnabled(true);
    if (const int slot = Slot())
        documents_.FreeDocumentSlot(slot);
    WriteStartupLog(QStringLiteral("T5"));
    if (isMinimized())
        showNormal();
    // Told a second time, as the slot has been freed since the first update.
    UpdateStatusBar();
    SetEditingEnabled(documents_.IsRunning() == 0);
    // The window lives on until Qt deletes it, and a tick in that time would still reach the
    // backup of a closed document.
    tmrAutoBack->stop();
}

// ---- keyword help and colour picker ----

void frmNotePad::hlpKeyWordHelp_Click()
{
    const QString word = Text1->WordAtCaret();
    // A word of unsuitable length ends quietly; a suitable one without a help reference beeps.
    if (!KeywordHelpWordFits(int(word.size())))
        return;
    const QString reference = KeywordHelpReference(documents_.Instructions(), word);
    if (reference.isEmpty()) {
        Beep();
        return;
    }
    OnlineInstructionHelp(reference);
}

void frmNotePad::ColourPicker_Click()
{
    // The dialog works on a copy, so cancelling it leaves the last picked colour as it was.
    QColor chosen = pickerColour_;
    if (documents_.Dialogs().ChooseColour(this, &chosen))
        pickerColour_ = chosen;
    // The dialog's colour is copied whether the user confirmed or cancelled.
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(ColourConstantText(pickerColour_));
}

// ---- saving ----

void frmNotePad::mnuFSave_Click()
{
    document_->Save();
    UpdateTranslateMenus();
}

void frmNotePad::mnuFSaveAs_Click()
{
    const QString path = AskSaveAsName();
    // A cancelled dialog gives an empty path and saves nothing. A file held by another window is
    // not added to the recent files.
    if (!path.isEmpty() && document_->SaveUnder(path) != EditorDocument::SaveResult::HeldElsewhere)
        AddRecentFile(path);
    UpdateTranslateMenus();
}

bool frmNotePad::WriteSource(const QString& path)
{
    // Only -1 counts as a failed save.
    return SaveDocumentAs(this, path) != -1;
}

QString frmNotePad::MainWindowCaption() const
{
    return documents_.MainCaption();
}

void frmNotePad::SetMainWindowCaption(const QString& caption)
{
    documents_.SetMainCaption(caption);
}

void frmNotePad::mnuFont_Click()
{
    documents_.ChooseEditorFont();
    // Only this window changes at once; the others follow when they are activated.
    ApplyFontAndLanguage();
}

// ---- auto-backup ----

void frmNotePad::tmrAutoBack_Timer()
{
    // The interval is handed over at each tick, so a changed setting takes effect without
    // restarting the timer.
    document_->AutoBackupTick(documents_.Preferences().AutoBackupInterval, documents_.IsRunning() != 0);
}

void frmNotePad::mnuAutoback_Click()
{
    const QString answer = InputBox(AutoBackupPrompt(AutoBackupFolder()), AutoBackupTitle,
                                    AutoBackupIntervalText(documents_.Preferences().AutoBackupInterval));
    // The setting is shared by the list, so the answer given in one window also holds for the
    // timers of the others.
    documents_.Preferences().AutoBackupInterval = AutoBackupIntervalFromAnswer(answer);
}

} // namespace morva
