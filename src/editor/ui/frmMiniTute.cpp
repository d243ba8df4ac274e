/*
 * Runs mini tutorial scripts in a window of their own and fills the editor menus that start them.
 * A script path comes in through CallForm or the quick tour, and the player then runs the script
 * inside that same call, asking this window to show text, wait for events and work the editor
 * windows. During a wait a nested event loop delivers clicks, closes and timer ticks to the
 * player, and Wake ends the wait early. MiniTutorial owns the window, makes it on first use and
 * answers requests under its registered name. The menu functions at the end read the tutorial
 * index and start a chosen script through that name.
 */
#include "editor/ui/frmMiniTute.h"
#include "editor/core/DocumentFields.h"
#include "editor/core/DocumentRequests.h"
#include "editor/core/MiniTuteRequests.h"
#include "editor/core/MiniTutorialIndex.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/frmNotePad.h"
#include "shell/core/services/Services.h"
#include "shell/core/startup/ProgramRun.h"
#include "shell/core/startup/ProgramFolder.h"
#include "shell/core/windows/Twips.h"
#include "shell/ui/ScrolledWhenCut.h"
#include "shell/ui/WidgetPlacement.h"
#include "shell/ui/WindowHelpers.h"
#include "shell/ui/frmBackground.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>
#include <utility>

namespace morva {

namespace {

// One name serves as the widget's object name, as the registry entry of MiniTutorial and as the
// target of a menu choice, so a request finds its receiver.
const QString& WindowName = MiniTuteWindowName;
// How a wait of the script ended.
constexpr int LookAgain = 101;
// Both codes differ from 0, which a plain quit gives an event loop: WaitForEvents can so tell the
// program's end from a time-out or a wake.
constexpr int Woken = 102;
const QString UnsavedFilesText = QStringLiteral(
    "You have one or more open, unsaved files. The Mini Tutorial needs to close them down. Please save all open "
    "files and then try for the Mini Tutorial again.");

// A text box paints its page with Base and the area around it with Window, so both take the same
// colour. Starting from the widget's present palette keeps its other roles.
void colour(QWidget* widget, const QColor& text, const QColor& back)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Base, back);
    p.setColor(QPalette::Window, back);
    widget->setPalette(p);
}

// An editor window's request; nothing when the slot holds no window.
void documentRequest(const DocumentList& documents, int slot, int code, const QString& argument = QString())
{
    if (frmNotePad* window = documents.Document(slot)) {
        // Only HighlightLine passes an argument; for the other requests args(1) is an empty
        // string. The window's answer is dropped.
        CallArgs args(6);
        args[1] = argument;
        window->CallForm(code, args);
    }
}

} // namespace

// CustomizeWindowHint switches off the default title bar buttons, so only those named after it
// appear: minimise and close, no maximise. The player receives this window as its host while the
// window is still being built, before its controls are set up below. The window is not shown here;
// ShowWindow does that.
frmMiniTute::frmMiniTute(DocumentList& documents, TutorialWindows& windows, TutorialFlags& flags, ProgramRunFlag& run, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , txtNarrative(new QPlainTextEdit(this))
    , cmdNext(new QPushButton(QStringLiteral("> Next"), this))
    , txtStepMessage(new QPlainTextEdit(this))
    , txtScriptFile(new QLineEdit(this))
    , Timer1(new QTimer(this))
    , documents_(documents)
    , player_(*this, windows, flags, run)
    , placement_(std::make_unique<WidgetPlacement>(this))
{
    setObjectName(WindowName);
    player_.SetProgramRun(documents.ProgramRunOf());
    setWindowTitle(QStringLiteral("Mini Tutorial"));
    setFixedSize(TwipsToPixels(6495), TwipsToPixels(3765));
    // Wider than a small screen at a large scale, the window is cut to the work area as it shows
    // and its controls scroll.
    ScrollWhenCut(this);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(grey);
    setAutoFillBackground(true);

    txtNarrative->setObjectName(QStringLiteral("txtNarrative"));
    txtNarrative->setGeometry(0, 0, TwipsToPixels(6480), TwipsToPixels(3375));
    txtNarrative->setReadOnly(true);
    txtNarrative->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont narrativeFont(QStringLiteral("Courier New"));
    narrativeFont.setPointSizeF(9.75);
    narrativeFont.setBold(true);
    txtNarrative->setFont(narrativeFont);
    colour(txtNarrative, Qt::blue, QColor(192, 255, 255));

    cmdNext->setObjectName(QStringLiteral("cmdNext"));
    // The button's top, 3380 twips, lies just below the narrative box, which ends at 3375. Later
    // only its left edge changes, in ShowNextButton.
    cmdNext->setGeometry(0, TwipsToPixels(3380), TwipsToPixels(735), TwipsToPixels(375));
    cmdNext->hide();
    // A focused button answers Space by itself; Enter presses it only with autoDefault, which is
    // off by default outside a QDialog.
    cmdNext->setAutoDefault(true);
    connect(cmdNext, &QPushButton::clicked, this, [this] { player_.ClickNext(); });

    txtStepMessage->setObjectName(QStringLiteral("txtStepMessage"));
    // 2760 + 615 = 3375: the hint covers the lowest strip of the narrative box and ends where the
    // box ends. Made after the box, it lies above it.
    txtStepMessage->setGeometry(TwipsToPixels(720), TwipsToPixels(2760), TwipsToPixels(5295), TwipsToPixels(615));
    txtStepMessage->setFrameShape(QFrame::NoFrame);
    txtStepMessage->setReadOnly(true);
    QFont stepFont(QStringLiteral("MS Sans Serif"));
    stepFont.setPointSizeF(9.75);
    stepFont.setBold(true);
    txtStepMessage->setFont(stepFont);
    colour(txtStepMessage, Qt::black, QColor(255, 128, 128));
    txtStepMessage->setPlainText(QStringLiteral("Make sure you exercise the program a bit before clicking Next"));
    txtStepMessage->hide();

    txtScriptFile->setObjectName(QStringLiteral("txtScriptFile"));
    txtScriptFile->hide();

    Timer1->setObjectName(QStringLiteral("Timer1"));
    // A tick of 10 ms; the timer stands still until SetGlideTimer starts it.
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, [this] { player_.TimerTick(); });

    cmdNext->installEventFilter(this);
    // A scroll area gets its mouse events on its viewport, so the filter sits there and not on the
    // box itself.
    txtNarrative->viewport()->installEventFilter(this);
    installEventFilter(this);
    // Without tracking, the window would hear of mouse moves only while a button is held down.
    setMouseTracking(true);

    CentreForm(this);
}

frmMiniTute::~frmMiniTute()
{
    if (wait_)
        wait_->exit(Woken);
    // Only an entry of this very window is withdrawn. MiniTutorial registers itself under the same
    // name, and its entry must outlast the window, which can be made again.
    if (Windows().Find(WindowName) == this)
        Windows().Unregister(WindowName, this);
}

// Answers 0 for any code, also an unknown one. The start request comes back only after the script
// has ended.
int frmMiniTute::CallForm(int code, CallArgs& args)
{
    if (code == RequestStartScript)
        SetScriptFile(args.at(1));
    return 0;
}

void frmMiniTute::SetScriptFile(const QString& path)
{
    // The waits of a running script let other events through, so a second start can arrive here in
    // the middle of the first. It is dropped, not queued.
    if (path.isEmpty() || player_.Running())
        return;
    // The hidden box holds the path only for the time of the run.
    txtScriptFile->setText(path);
    player_.StartScript(path);
    txtScriptFile->clear();
}

void frmMiniTute::ShowWindow()
{
    CutToWorkArea(this);
    show();
}

void frmMiniTute::HideWindow()
{
    hide();
}

void frmMiniTute::BringToFront()
{
    raise();
}

void frmMiniTute::CentreWindow()
{
    // The cut comes first, so that the window is centred at the size it will have on the screen.
    CutToWorkArea(this);
    CentreForm(this);
}

PlaceableWindow& frmMiniTute::Placement()
{
    return *placement_;
}

// Replaces the whole text of the box and shows it from stepStart_. If the box held 120 characters
// when Next was hidden, a new text of 200 is shown from position 120; a new text of 80 is shorter
// than that, so the start falls back to 0.
void frmMiniTute::ShowNarrative(const QString& text)
{
    QString shown = text;
    // The box counts a line break as one character, and stepStart_ is a position in its text.
    // "ab\r\ncd" has 6 characters and becomes 5, with "c" at position 3; left as it was, the size
    // compared below would be too large.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    txtNarrative->setPlainText(shown);
    // The step on show is read from its first line: the box scrolls down to the newest text,
    // then back up as far as the step's beginning.
    if (stepStart_ > shown.size())
        stepStart_ = 0;
    txtNarrative->verticalScrollBar()->setValue(txtNarrative->verticalScrollBar()->maximum());
    QTextCursor start = txtNarrative->textCursor();
    start.setPosition(stepStart_);
    txtNarrative->setTextCursor(start);
    // When the whole step fits the box, its start is in view already and nothing scrolls back.
    txtNarrative->ensureCursorVisible();
}

void frmMiniTute::ShowNextButton(double leftTwips)
{
    // The cast drops any fraction of a pixel.
    cmdNext->move(int(leftTwips / TwipsPerPixel), cmdNext->y());
    cmdNext->show();
    cmdNext->raise();
    // Enter or Space goes on, as a click does.
    activateWindow();
    cmdNext->setFocus();
}

void frmMiniTute::HideNextButton()
{
    cmdNext->hide();
    // What follows is a new step.
    stepStart_ = int(txtNarrative->toPlainText().size());
}

void frmMiniTute::ShowStepMessage(bool visible)
{
    txtStepMessage->setVisible(visible);
}

void frmMiniTute::WaitForEvents()
{
    // Sleeps in the event loop until a click, a close or the glide's end wakes it; the short
    // time-out only makes sure the script looks at its flags again now and then.
    QEventLoop loop;
    // The loop is the timer's context object: after an early wake the loop goes out of scope and
    // the pending shot is cancelled with it.
    QTimer::singleShot(100, &loop, [&loop] { loop.exit(LookAgain); });
    // Points to a local object, so it is set only while exec runs. Wake and the destructor take a
    // non-null value as a wait under way.
    wait_ = &loop;
    const int reason = loop.exec();
    wait_ = nullptr;
    // Any other end of the wait is the program ending its event loops.
    if (reason != LookAgain && reason != Woken)
        player_.RequestQuit();
}

// A wake with no wait under way is not remembered; the time-out of the next wait then brings the
// script back to its flags.
void frmMiniTute::Wake()
{
    if (wait_)
        wait_->exit(Woken);
}

void frmMiniTute::SetGlideTimer(bool running)
{
    if (running)
        Timer1->start();
    else
        Timer1->stop();
}

QList<int> frmMiniTute::OpenDocuments()
{
    return documents_.OpenSlots();
}

int frmMiniTute::CurrentDocument() const
{
    return documents_.CurrentDocument();
}

bool frmMiniTute::DocumentNoClose(int slot)
{
    const frmNotePad* window = documents_.Document(slot);
    // A slot without a window answers false.
    return window && FlagSet(window->Document().Fields().NoClose);
}

void frmMiniTute::CloseDocument(int slot)
{
    if (frmNotePad* window = documents_.Document(slot)) {
        // Kill runs the window's closeEvent at once, and that asks the document, so the flag has
        // to change before. The close can still be declined; Kill's answer is not looked at.
        window->Document().Fields().NoClose = QStringLiteral("F");
        window->Kill();
    }
}

void frmMiniTute::SetMiniTutorialsEnabled(int slot, bool enabled)
{
    frmNotePad* window = documents_.Document(slot);
    if (window && window->mnuH_MiniTute)
        window->mnuH_MiniTute->setEnabled(enabled);
}

void frmMiniTute::HideBackdrop()
{
    // This window holds no pointer to the backdrop, so it is found by its type among the top-level
    // windows.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (qobject_cast<frmBackground*>(top))
            top->hide();
    }
}

void frmMiniTute::SetEditorMenusEnabled(int slot, bool enabled)
{
    documentRequest(documents_, slot, enabled ? RequestEnableEditorMenus : RequestDisableEditorMenus);
}

void frmMiniTute::EndTutorialDocument(int slot)
{
    documentRequest(documents_, slot, RequestEndTutorialDocument);
}

void frmMiniTute::HighlightLine(int slot, qint64 line)
{
    documentRequest(documents_, slot, RequestGotoLabel, QString::number(line));
}

void frmMiniTute::StepLine(int slot)
{
    documentRequest(documents_, slot, RequestStepLine);
}

void frmMiniTute::RunProgram(int slot)
{
    documentRequest(documents_, slot, RequestRunProgram);
}

void frmMiniTute::ResetSimulation(int slot)
{
    documentRequest(documents_, slot, RequestResetSimulation);
}

void frmMiniTute::closeEvent(QCloseEvent* event)
{
    // At the program's end the close must be accepted, as a refused one can hold up Qt's quitting.
    // At other times it is refused and becomes a request to the player, so the window survives its
    // close button.
    if (const ProgramRun* run = documents_.ProgramRunOf(); run && run->Ending()) {
        event->accept();
        return;
    }
    event->ignore();
    player_.RequestClose();
}

bool frmMiniTute::eventFilter(QObject* watched, QEvent* event)
{
    // Only watches: the event goes on to its widget. The button's Leave event is not used, so the
    // hover lasts until the pointer is over the window or the narrative again.
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
        if (watched == cmdNext)
            player_.HoverNext(true);
        else if (watched == this || watched == txtNarrative->viewport())
            player_.HoverNext(false);
    }
    return QWidget::eventFilter(watched, event);
}

MiniTutorial::MiniTutorial(DocumentList& documents, TutorialWindows& windows, TutorialFlags& flags,
                           ProgramRunFlag& run)
    : documents_(documents), windows_(windows), flags_(flags), run_(run)
{
    // An entry already registered under the name is kept.
    if (!Windows().IsRegistered(WindowName))
        Windows().Register(WindowName, this);
}

MiniTutorial::~MiniTutorial()
{
    Unload();
    Windows().Unregister(WindowName, this);
}

frmMiniTute& MiniTutorial::Window()
{
    if (!window_) {
        // The window has no parent, so no other widget deletes it; Unload does, at the latest when
        // the application quits. With the window as context the connection dies with it, and a
        // window made anew connects afresh.
        window_ = new frmMiniTute(documents_, windows_, flags_, run_);
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, window_, [this] { Unload(); });
    }
    return *window_;
}

frmMiniTute* MiniTutorial::VisibleWindow() const
{
    frmMiniTute* window = window_.data();
    return window && window->isVisible() ? window : nullptr;
}

void MiniTutorial::EndForQuit()
{
    // Looks at the pointer instead of calling Window(), which would make a window just to end it.
    frmMiniTute* window = window_.data();
    if (window && window->Player().Running())
        window->Player().RequestQuit();
}

void MiniTutorial::Unload()
{
    // Deletes at once, not through the event loop; with no window made, deleting null does
    // nothing.
    delete window_.data();
    window_ = nullptr;
}

void MiniTuteQuickTour::StartQuickTour()
{
    // While the offer's path is empty, SetScriptFile does nothing.
    tutorial_.Window().SetScriptFile(offer_.QuickTourPath);
}

void FillMiniTutorialsMenu(QMenu* menu, DocumentList& documents)
{
    if (!menu)
        return;
    QuickTourOffer& offer = documents.TourOffer();
    // Item 0 exists from the start; the click of every item runs the script in its data.
    auto connectItem = [menu, &documents](QAction* item) {
        // Item 0 may stem from an earlier fill. The mark keeps it from being connected twice,
        // which would answer one click with two choices.
        if (item->property("tutorialItem").toBool())
            return;
        item->setProperty("tutorialItem", true);
        // The script path is read from the item at the click, because the data is set only further
        // down, after this connection.
        QObject::connect(item, &QAction::triggered, menu,
                         [menu, item, &documents] { ChooseMiniTutorial(menu, documents, item->data().toString()); });
    };
    QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().constFirst();
    if (!first) {
        first = menu->addAction(QStringLiteral("Intro (Quick tour)"));
        first->setObjectName(QStringLiteral("mnuAutoDem"));
    }
    connectItem(first);

    // The shared flag is swapped only when the index was refused: the first refusal finds it false
    // and shows the box, later ones find it true and stay quiet.
    const TutorialIndex index = ReadTutorialIndex(ProgramFolder());
    // Every editor window reads the index for its menu: a refused one is reported once.
    if (!index.Refusal.isEmpty() && !std::exchange(documents.Values().TutorialIndexRefusalShown, true))
        MsgBox(index.Refusal, BoxExclamation, QStringLiteral("Morva32"));
    if (!index.Opened) {
        offer.TutorialsAvailable = false;
        menu->setEnabled(false);
        return;
    }
    // The offer belongs to the whole list and is only raised here: an index that opens without
    // being available leaves the earlier value.
    if (index.Available)
        offer.TutorialsAvailable = true;
    // The first entry takes over item 0 and becomes the quick tour; the others are appended. With
    // entries A, B and C, item 0 is renamed A, and B and C follow as new items.
    for (qsizetype i = 0; i < index.Entries.size(); ++i) {
        const TutorialEntry& entry = index.Entries.at(i);
        QAction* item = first;
        if (i == 0) {
            offer.QuickTourPath = entry.ScriptPath;
        } else {
            item = menu->addAction(entry.Caption);
            item->setObjectName(QStringLiteral("mnuAutoDem"));
            connectItem(item);
        }
        item->setText(entry.Caption);
        item->setData(entry.ScriptPath);
    }
}

void ChooseMiniTutorial(QMenu* menu, const DocumentList& documents, const QString& scriptPath)
{
    if (documents.AnyUnsavedDocument()) {
        MsgBox(UnsavedFilesText, BoxExclamation | BoxOkOnly, QStringLiteral("Unsaved files alert"));
        return;
    }
    // An index without a usable pair leaves the first item without a script.
    if (scriptPath.isEmpty())
        return;
    // Disabled before the request, since that returns only when the script has ended and its waits
    // let menu clicks through. Nothing here enables the menu again; SetMiniTutorialsEnabled can do
    // so for a slot.
    if (menu)
        menu->setEnabled(false);
    CallArgs args(1);
    args[1] = scriptPath;
    Windows().CallForm(WindowName, frmMiniTute::RequestStartScript, args);
}

} // namespace morva
