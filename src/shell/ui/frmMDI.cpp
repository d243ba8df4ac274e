#include "shell/ui/frmMDI.h"
#include "shell/core/services/HelpService.h"
#include "shell/core/services/VersionCheck.h"
#include "shell/core/settings/EditorSettings.h"
#include "shell/core/settings/SettingsFile.h"
#include "shell/core/windows/CallArgs.h"
#include "shell/core/windows/KeyForwarding.h"
#include "shell/core/text/NumberConversions.h"
#include "shell/core/windows/MainWindowRequests.h"
#include "shell/core/windows/Twips.h"
#include "shell/core/windows/WindowArrangement.h"
#include "shell/ui/WidgetPlacement.h"
#include "shell/ui/WindowHelpers.h"
#include "shell/ui/WindowFrame.h"
#include "shell/ui/WindowsOnScreen.h"
#include "shell/ui/frmConnectPrompt.h"
#include "shell/ui/frmHello.h"
#include "shell/ui/frmWelcome.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace morva {

namespace {

int px(int twips)
{
    return TwipsToPixels(twips);
}

QLabel* statusLabel(QWidget* parent, const char* name, const QString& caption, Qt::Alignment alignment)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

void setBackground(QWidget* w, const QColor& colour, bool opaque)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    w->setAutoFillBackground(opaque);
}

QFrame* sunkenBox(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setLineWidth(1);
    return frame;
}

} // namespace

frmMDI::frmMDI(const ShellParts& parts, QWidget* parent)
    : QMainWindow(parent)
    , workspace_(new QMdiArea)
    , placement_(std::make_unique<WidgetPlacement>(this))
    , parts_(parts)
{
    if (!parts_.editorPreferences)
        parts_.editorPreferences = &keptPreferences_;
    setObjectName(MainWindowName);
    setWindowTitle(QStringLiteral("Program Editor"));
    setAcceptDrops(true);
    resize(px(7830), px(3885));

    greetings_.ConnectionHints = [](QWidget* w) { morva::ShowConnectionHints(w); };
    greetings_.TitleScreen = [](QWidget* w) { morva::ShowTitleScreen(w); };
    greetings_.Welcome = [this](QWidget* w) { ShowWelcomeWindow(w, parts_.quickTour); };
    greetings_.About = [](QWidget* w) { ShowAbout(w); };
    // The event loop ends whatever the other windows would say to a close: they have had their
    // say before the main window unloaded, and they go with the process.
    EndProcess = [] { QCoreApplication::exit(0); };
    MainWindowFace& face = *this;
    startup_ = std::make_unique<StartupController>(face, parts_);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The hidden tool bar strip.
    picToolbar = new QWidget(central);
    picToolbar->setObjectName(QStringLiteral("picToolbar"));
    picToolbar->setFixedHeight(px(420));
    picToolbar->hide();
    layout->addWidget(picToolbar);

    workspace_->setObjectName(QStringLiteral("MDIClient"));
    workspace_->setParent(central);
    layout->addWidget(workspace_, 1);

    buildStatusBar();
    layout->addWidget(pictStatusBar);
    setCentralWidget(central);

    buildMenus();
    ownMenus_ = menuBar()->actions();
    KeepHiddenMenusFromKeys(menuBar());
    connect(workspace_, &QMdiArea::subWindowActivated, this, &frmMDI::showMenusOfChild);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] { fsmNotSimulated(QStringLiteral("T")); });
    Timer1->start();

    // The simulator's and the other tool windows stay above the main window.
    KeepToolWindowsAbove(this);
    Windows().Register(MainWindowName, this);
    if (parts_.arrangement)
        parts_.arrangement->SetMainWindowOutline(this);
}

frmMDI::~frmMDI()
{
    // The workspace and its children go after this: they no longer reach the menu bar.
    disconnect(workspace_, nullptr, this, nullptr);
    if (menuSource_)
        disconnect(menuSource_, nullptr, this, nullptr);
    Windows().Unregister(MainWindowName, this);
    if (parts_.arrangement)
        parts_.arrangement->SetMainWindowOutline(nullptr);
    QGuiApplication::setQuitOnLastWindowClosed(true);
}

MainWindowParts frmMDI::Outline() const
{
    // The frame as the window system has it now; not framed yet (or not shown), the frame as it
    // is expected. The workspace between the menu bar and the status bar as the layout will put
    // it while it does not show.
    const QMargins frame = FrameMarginsGuess(this);
    const QRect inside = geometry();
    QRect text;
    if (isVisible() && workspace_->isVisible())
        text = QRect(workspace_->mapToGlobal(QPoint(0, 0)), workspace_->size());
    else
        text = inside.adjusted(0, menuBar()->heightForWidth(inside.width()) > 0 ? menuBar()->heightForWidth(inside.width())
                                                                               : menuBar()->sizeHint().height(),
                               0, -pictStatusBar->height());
    return {.frame = FrameAround(inside, frame), .textArea = text, .titleHeight = frame.top()};
}

void frmMDI::buildStatusBar()
{
    // The status bar: 345 twips high, light grey, bold 8.25 point text; it takes no input.
    pictStatusBar = new QWidget;
    pictStatusBar->setObjectName(QStringLiteral("pictStatusBar"));
    pictStatusBar->setFixedHeight(px(345));
    pictStatusBar->setAttribute(Qt::WA_TransparentForMouseEvents);
    pictStatusBar->setFocusPolicy(Qt::NoFocus);
    setBackground(pictStatusBar, QColor(192, 192, 192), true);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    pictStatusBar->setFont(font);
    pictStatusBar->installEventFilter(this);

    // The line across the top, and the sunken boxes around the mode and position fields.
    auto* topLine = new QFrame(pictStatusBar);
    topLine->setObjectName(QStringLiteral("TopLine2"));
    topLine->setFrameShape(QFrame::HLine);
    topLine->setFrameShadow(QFrame::Sunken);
    topLine->setGeometry(0, 0, 4000, 2);

    QFrame* msgBox = sunkenBox(pictStatusBar, "MsgBox");
    msgBox->setGeometry(px(60), px(90) - 1, px(480) - px(60), px(195) + 2);
    QFrame* timeBox = sunkenBox(pictStatusBar, "TimeBox");
    timeBox->setGeometry(px(540), px(90) - 1, 4000, px(195) + 2);

    labelInsert = statusLabel(pictStatusBar, "labelInsert", QStringLiteral("Ovr"), Qt::AlignHCenter);
    labelInsert->setGeometry(px(60) + 1, px(90), px(405), px(195));
    setBackground(labelInsert, Qt::red, false); // red only while the editor makes it opaque

    labelPosition = statusLabel(pictStatusBar, "labelPosition", QString(), Qt::AlignLeft);
    labelPosition->setGeometry(px(600), px(90), px(3135), px(195));

    lblDialect = statusLabel(pictStatusBar, "lblDialect", QStringLiteral("Dialect"), Qt::AlignRight);
    lblDialect->resize(px(2415), px(195));

    lblNotInBoard = statusLabel(pictStatusBar, "lblNotInBoard", NotInBoardCaption, Qt::AlignHCenter);
    lblNotInBoard->setGeometry(px(600), px(90), px(7215), px(195));
    setBackground(lblNotInBoard, Qt::magenta, true);
    lblNotInBoard->hide();

    lblNotSimulated = statusLabel(pictStatusBar, "lblNotSimulated", NotSimulatedCaption, Qt::AlignHCenter);
    lblNotSimulated->setGeometry(px(600), px(90), px(5175), px(195));
    setBackground(lblNotSimulated, Qt::yellow, true);
    lblNotSimulated->hide();

    placeDialectField();
}

void frmMDI::placeDialectField()
{
    // At the right end of the status bar, 45 twips in from the edge.
    lblDialect->move(pictStatusBar->width() - lblDialect->width() - px(45), px(90));
    if (auto* timeBox = pictStatusBar->findChild<QFrame*>(QStringLiteral("TimeBox"), Qt::FindDirectChildrenOnly))
        timeBox->resize(qMax(0, pictStatusBar->width() - timeBox->x() - 1), timeBox->height());
    if (auto* top = pictStatusBar->findChild<QFrame*>(QStringLiteral("TopLine2"), Qt::FindDirectChildrenOnly))
        top->resize(pictStatusBar->width(), top->height());
    // A hidden banner is fitted when it shows.
    if (notSimulated_.Visible())
        fitNotSimulatedBanner();
    else
        bannerFitStale_ = true;
}

bool frmMDI::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pictStatusBar && event->type() == QEvent::Resize)
        placeDialectField();
    return QMainWindow::eventFilter(watched, event);
}

void frmMDI::buildMenus()
{
    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFNew = mnuFile->addAction(QStringLiteral("&New"), this, &frmMDI::NewDocument);
    mnuFNew->setObjectName(QStringLiteral("mnuFNew"));
    mnuFOpen = mnuFile->addAction(QStringLiteral("&Open..."), this, &frmMDI::OpenFile);
    mnuFOpen->setObjectName(QStringLiteral("mnuFOpen"));
    mnuFBuild = mnuFile->addAction(QStringLiteral("&Build..."), this, [this] { parts_.builder->BuildWithDialog(); });
    mnuFBuild->setObjectName(QStringLiteral("mnuFBuild"));
    mnuFExit = mnuFile->addAction(QStringLiteral("E&xit"), this, &frmMDI::Exit);
    mnuFExit->setObjectName(QStringLiteral("mnuFExit"));
    const QStringList recent = {QStringLiteral("-"), QStringLiteral("RecentFile1"), QStringLiteral("RecentFile2"),
                                QStringLiteral("RecentFile3"), QStringLiteral("RecentFile4")};
    for (int i = 0; i < recent.size(); ++i) {
        QAction* item = mnuFile->addAction(recent.at(i));
        item->setObjectName(QStringLiteral("mnuRecentFile%1").arg(i));
        item->setVisible(false);
        connect(item, &QAction::triggered, this, [this, item] { openSourceFile(item->text(), false); });
        mnuRecentFile.append(item);
    }

    mnuOptions = menuBar()->addMenu(QStringLiteral("&Options"));
    mnuOptions->setObjectName(QStringLiteral("mnuOptions"));
    mnuOVP = mnuOptions->addAction(QStringLiteral("Virtual Processor"), this, [this] {
        parts_.arrangement->ShowAll();
        activateWindow();
        setFocus();
    });
    mnuOVP->setObjectName(QStringLiteral("mnuOVP"));
    mnuOVP->setShortcut(QKeySequence(Qt::Key_F11));
    mnuOToolbar = mnuOptions->addAction(QStringLiteral("&Tool Bar"), this, [this] { parts_.documents->ToggleToolbar(); });
    mnuOToolbar->setObjectName(QStringLiteral("mnuOToolbar"));
    mnuOToolbar->setCheckable(true);
    mnuOToolbar->setVisible(false);
    connect(mnuOptions, &QMenu::aboutToShow, this, [this] { mnuOToolbar->setChecked(picToolbar->isVisible()); });

    mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelpContents = mnuHelp->addAction(QStringLiteral("&Contents"), this, [] { ShowHelpContents(); });
    mnuHelpContents->setObjectName(QStringLiteral("mnuHelpContents"));
    mnuHInstructions = mnuHelp->addAction(QStringLiteral("&Instructions"), this, [] { ShowInstructionsHelp(); });
    mnuHInstructions->setObjectName(QStringLiteral("mnuHInstructions"));
    mnuHInstructions->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));
    mnuHelpTutorial = mnuHelp->addAction(QStringLiteral("&Tutorial"), this, [] { ShowTutorialHelp(); });
    mnuHelpTutorial->setObjectName(QStringLiteral("mnuHelpTutorial"));
    mnuHelpAbout = mnuHelp->addAction(QStringLiteral("&About..."), this, [this] { greetings_.About(this); });
    mnuHelpAbout->setObjectName(QStringLiteral("mnuHelpAbout"));
    mnuHelp->addSeparator();
    mnuOptionShowWelcome = mnuHelp->addAction(QStringLiteral("&Show Welcome Window"), this, [this] { greetings_.Welcome(this); });
    mnuOptionShowWelcome->setObjectName(QStringLiteral("mnuOptionShowWelcome"));
}

namespace {

// The menu bar a child window carries for the main window to show (never shown in the child).
QMenuBar* childMenus(QMdiSubWindow* child)
{
    if (!child)
        return nullptr;
    return child->findChild<QMenuBar*>(QStringLiteral("menuBar"), Qt::FindDirectChildrenOnly);
}

} // namespace

void frmMDI::showMenusOfChild()
{
    QMdiSubWindow* source = workspace_->currentSubWindow();
    if (!childMenus(source)) {
        // While the workspace has no current child (another window has the focus), the menus of
        // an editor window that is still open stay.
        source = menuSource_ && !menuSource_->isHidden() && childMenus(menuSource_) && !source ? menuSource_.data()
                                                                                              : nullptr;
    }
    if (source != menuSource_) {
        if (menuSource_)
            disconnect(menuSource_, &QObject::destroyed, this, nullptr);
        menuSource_ = source;
        if (source)
            connect(source, &QObject::destroyed, this, [this] { QTimer::singleShot(0, this, &frmMDI::showMenusOfChild); });
    }
    const QList<QAction*> wanted = source ? childMenus(source)->actions() : ownMenus_;
    QMenuBar* bar = menuBar();
    if (bar->actions() == wanted)
        return;
    for (QAction* action : bar->actions())
        bar->removeAction(action);
    bar->addActions(wanted);
}

PlaceableWindow* frmMDI::Placement()
{
    return placement_.get();
}

bool frmMDI::Load()
{
    // The tool windows the settings file shows wait until start-up has placed them all.
    HoldToolWindowsWhileStarting(true);
    const bool started = startup_->Start();
    HoldToolWindowsWhileStarting(false);
    return started;
}

void frmMDI::Centre()
{
    CentreForm(this);
}

void frmMDI::ShowWelcome()
{
    hide();
    greetings_.Welcome(this);
}

void frmMDI::StartVersionCheck()
{
    morva::StartVersionCheck(*parts_.plugins, this);
}

void frmMDI::LeaveMinimisedState()
{
    if (isMinimized())
        placement_->SetWindowState(WindowNormal);
}

bool frmMDI::CloseDocumentWindows()
{
    workspace_->closeAllSubWindows();
    for (const QMdiSubWindow* window : workspace_->subWindowList()) {
        if (!window->isHidden())
            return false;
    }
    return true;
}

void frmMDI::closeEvent(QCloseEvent* event)
{
    if (!unloaded_) {
        // A document that stays open (its user chose to keep it) keeps the program running:
        // closing the main window now would take the unsaved work with it.
        if (!startup_->CloseDocuments()) {
            event->ignore();
            return;
        }
        unloaded_ = true;
        startup_->Unload();
    }
    // The main window's own close ends the program, also while it is hidden for a running board.
    QGuiApplication::setQuitOnLastWindowClosed(true);
    event->accept();
}

void frmMDI::Exit()
{
    parts_.settings->WriteIni();
    close();
}

void frmMDI::NewDocument()
{
    startup_->NewDocument();
}

void frmMDI::OpenFile()
{
    parts_.documents->OpenWithDialog(startup_->OpenDialogFolder());
}

void frmMDI::LoadSettings(SettingsReader& section)
{
    LoadEditorSettings(*placement_, *parts_.editorPreferences, section);
}

void frmMDI::SaveSettings(SettingsWriter& section)
{
    SaveEditorSettings(*placement_, *parts_.editorPreferences, section);
}

int frmMDI::CallForm(int code, CallArgs& args)
{
    switch (code) {
    case MdiLoadSettings:
        LoadSettingsRequest(*this, args);
        return 0;
    case MdiSaveSettings:
        SaveSettingsRequest(*this, args);
        return 0;
    case MdiLinkStateChanged:
        linkStateChanged(args.at(1));
        return 0;
    case MdiNewDocument:
        NewDocument();
        return 0;
    case MdiOpenTutorialFile:
        if (openSourceFile(args.at(1), true) != -1)
            return 0;
        parts_.documents->ForbidClose(parts_.documents->CurrentDocument());
        return -1;
    case MdiOpenFileReadWrite:
        if (openSourceFile(args.at(1), false) != -1)
            return 0;
        parts_.documents->DisableMiniTutorials(parts_.documents->CurrentDocument());
        return -1;
    case MdiShowNotSimulatedBanner:
        ReportNotSimulated(args.at(1));
        return 0;
    case MdiShowNotInBoardBanner:
        ShowNotInBoard(true);
        return 0;
    case MdiHideNotInBoardBanner:
        ShowNotInBoard(false);
        return 0;
    case MdiForwardShortcutKey:
        return SendKeyToDocument(Windows(), parts_.documents->CurrentDocument(), args);
    default:
        return 0;
    }
}

void frmMDI::linkStateChanged(const QString& state)
{
    const int linkState = int(RoundToLong(Val(state)).value_or(-1));
    linkState_ = linkState;
    switch (linkState) {
    case 0:
    case 2:
        hideForRunningBoard(false);
        break;
    case 1:
        hideForRunningBoard(true);
        break;
    default:
        break;
    }
}

// Hidden while a board runs its program, the main window still holds the program open: a window
// that closes meanwhile (the box that asks about the running board, the terminal) must not end
// the program by Qt's last-window rule, whose quit asks every window to close and so brings up
// the Module window's quit question. Only the main window's own close ends the program.
void frmMDI::hideForRunningBoard(bool hidden)
{
    QGuiApplication::setQuitOnLastWindowClosed(!hidden);
    setVisible(!hidden);
}

namespace {

// A banner keeps its designed width, or grows to its text where the font in use is wider.
void fitBanner(QLabel* banner, int designedWidth)
{
    banner->resize(qMax(designedWidth, banner->fontMetrics().horizontalAdvance(banner->text()) + 8), banner->height());
}

} // namespace

void frmMDI::fitNotSimulatedBanner()
{
    const QString caption = notSimulated_.Caption();
    lblNotSimulated->setText(caption);
    fittedCaption_ = caption;
    fittedDialect_ = lblDialect->text();
    bannerFitStale_ = false;
    fitBanner(lblNotSimulated, px(5175));
    // The dialect field is right-aligned: its text begins this far in.
    const int dialectText = lblDialect->geometry().right() + 1 - lblDialect->contentsMargins().right() -
                            lblDialect->fontMetrics().horizontalAdvance(lblDialect->text());
    const int room = dialectText - px(60) - lblNotSimulated->x();
    if (lblNotSimulated->width() > room)
        lblNotSimulated->resize(qMax(0, room), lblNotSimulated->height());
    // Narrower than its text, the banner shows the text's start (the mnemonic) and "...", rather
    // than its middle cut at both ends.
    const int textRoom = lblNotSimulated->contentsRect().width() - 4;
    if (lblNotSimulated->fontMetrics().horizontalAdvance(caption) > textRoom)
        lblNotSimulated->setText(lblNotSimulated->fontMetrics().elidedText(caption, Qt::ElideRight, qMax(0, textRoom)));
}

void frmMDI::ReportNotSimulated(const QString& mnemonic)
{
    fsmNotSimulated(u'F' + mnemonic);
}

void frmMDI::ShowNotInBoard(bool show)
{
    showNotInBoard(show && linkState_ == 2);
}

void frmMDI::showNotInBoard(bool visible)
{
    fitBanner(lblNotInBoard, px(7215));
    lblNotInBoard->setVisible(visible);
    if (visible)
        lblNotInBoard->raise();
}

void frmMDI::fsmNotSimulated(const QString& event)
{
    const bool wasVisible = notSimulated_.Visible();
    notSimulated_.Event(event);
    // Fitted when its text changes (or the dialect field's, which it must not cover), not at
    // every tick: measuring the text shapes it.
    // (The label may show the caption elided, so the caption last fitted is kept apart.)
    if (notSimulated_.Caption() != fittedCaption_)
        bannerFitStale_ = true;
    if (notSimulated_.Visible() && (bannerFitStale_ || lblDialect->text() != fittedDialect_))
        fitNotSimulatedBanner();
    if (notSimulated_.Visible()) {
        if (event.startsWith(u'F')) {
            lblNotSimulated->show();
            lblNotSimulated->raise();
        }
    } else if (wasVisible) {
        lblNotSimulated->hide();
    }
}

namespace {

// The files of a drag; only these are opened.
QStringList droppedFiles(const QMimeData* data)
{
    QStringList paths;
    if (!data)
        return paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

} // namespace

void frmMDI::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag with no file (a link, text) is not taken: its source keeps what it dragged.
    if (!droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void frmMDI::dropEvent(QDropEvent* event)
{
    const QStringList paths = droppedFiles(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    OpenDroppedFiles(paths);
}

void frmMDI::OpenDroppedFiles(const QStringList& paths)
{
    for (const QString& path : paths) {
        DocumentHost& documents = *parts_.documents;
        if (openSourceFile(path, documents.OpenDialogReadOnly()) != -1)
            continue;
        documents.AddRecentFile(path);
        parts_.instructions->ClearSpareArrays();
        parts_.instructions->ClearSymbolLabels();
        documents.ApplyBlindFileRule(documents.CurrentDocument());
    }
}

int frmMDI::openSourceFile(const QString& path, bool readOnly)
{
    return parts_.documents->OpenSourceFile(path, readOnly);
}

} // namespace morva
