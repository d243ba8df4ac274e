/*
 * Shows a read-me text in a coloured dialog and brings up the main window once that dialog goes
 * away. ShowWelcomeWindow creates or reuses the dialog, whose constructor lays out the controls,
 * loads the text and starts a timer that reveals the "Later" button. The ways out, such as that
 * button, the tour and two Shift shortcuts, end in closeEvent or done, and both call
 * showMainWindow. Whether the window is wanted at the next start is kept in the shared shell
 * state, not in the dialog, so it outlives the window.
 */
#include "shell/ui/frmWelcome.h"
#include "shell/core/services/Services.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/startup/QuickTourPlayer.h"
#include "shell/core/text/GreetingTexts.h"
#include "shell/core/text/NewLine.h"
#include "shell/core/text/FileReadCheck.h"
#include "shell/core/windows/CallArgs.h"
#include "shell/core/windows/Twips.h"
#include "shell/core/windows/WindowRegistry.h"
#include "shell/ui/WindowHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace morva {

namespace {

// Text and background colours of an enabled control; a disabled one keeps the greyed text.
void setColours(QWidget* w, const QColor& text, const QColor& background)
{
    // Starts from the widget's present palette, so the Disabled group and the roles not named here
    // keep their values. An invalid background, as QColor(), changes the text colours only.
    QPalette pal = w->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::WindowText, text);
        pal.setColor(group, QPalette::Text, text);
        pal.setColor(group, QPalette::ButtonText, text);
    }
    if (background.isValid()) {
        pal.setColor(QPalette::Window, background);
        pal.setColor(QPalette::Base, background);
        pal.setColor(QPalette::Button, background);
    }
    w->setPalette(pal);
}

QFont boldFont(const QFont& base, qreal points)
{
    QFont f = base;
    f.setBold(true);
    f.setPointSizeF(points);
    return f;
}

QPointer<frmWelcome>& openWelcome()
{
    // Turns null by itself when the window is deleted. It is returned by reference so that
    // ShowWelcomeWindow can store a new window in it.
    static QPointer<frmWelcome> window;
    return window;
}

} // namespace

// The dialog has no parent and no close button in its title bar. It deletes itself on close, so
// nobody else may delete it.
frmWelcome::frmWelcome(QWidget* mainWindow, QuickTourPlayer* quickTour)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , mainWindow_(mainWindow)
    , quickTour_(quickTour)
    , label1_(new QLabel(QStringLiteral("Please read this!"), this))
    , text1_(new QPlainTextEdit(this))
    , cmdTutorial_(new QPushButton(QStringLiteral("Take the Quick Tour now"), this))
    , cmdClose_(new QPushButton(QStringLiteral("Later"), this))
    , check1_(new QCheckBox(QStringLiteral("Display this window next time"), this))
    , text2_(new QLabel(QStringLiteral("Remember, the Mini Tutorials are designed to save you time!"), this))
    , timer1_(new QTimer(this))
{
    setObjectName(QStringLiteral("frmWelcome"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(TwipsToPixels(6180), TwipsToPixels(4215));
    setColours(this, Qt::white, QColor(0, 0, 192));
    setAutoFillBackground(true);

    const int buttonTop = TwipsToPixels(3840);
    const int buttonHeight = height() - buttonTop - 2;

    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setFont(boldFont(font(), 13.5));
    label1_->setAlignment(Qt::AlignCenter);
    setColours(label1_, QColor(255, 255, 0), QColor());

    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setReadOnly(true);
    text1_->setFrameShape(QFrame::NoFrame);
    text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text1_->setFont(boldFont(font(), 9.75));
    setColours(text1_, QColor(0, 0, 192), QColor(192, 192, 255));
    text1_->installEventFilter(this);

    cmdTutorial_->setObjectName(QStringLiteral("cmdTutorial"));
    setColours(cmdTutorial_, Qt::black, QColor(128, 128, 128));
    cmdTutorial_->installEventFilter(this);
    connect(cmdTutorial_, &QPushButton::clicked, this, &frmWelcome::takeQuickTour);

    cmdClose_->setObjectName(QStringLiteral("cmdClose"));
    {
        // An ordinary button on the blue window.
        const QPalette standard = QApplication::palette(cmdClose_);
        // The blue set on the dialog passes down to its children, so the standard colours are
        // copied back role by role, here for the Disabled group too.
        QPalette pal = cmdClose_->palette();
        for (const QPalette::ColorRole role : {QPalette::Button, QPalette::ButtonText, QPalette::Window, QPalette::WindowText}) {
            for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                pal.setColor(group, role, standard.color(group, role));
        }
        cmdClose_->setPalette(pal);
    }
    // Stays hidden until the timer's first tick, unless WelcomeFormFlag is set, which shows it
    // during loading.
    cmdClose_->setVisible(false);
    cmdClose_->installEventFilter(this);
    connect(cmdClose_, &QPushButton::clicked, this, &frmWelcome::Later);

    check1_->setObjectName(QStringLiteral("Check1"));
    setColours(check1_, Qt::white, QColor());
    {
        // The box itself light, with a dark mark, so that it shows on the blue window.
        QPalette pal = check1_->palette();
        // Must follow setColours, which made Text white as well: here Text becomes black for the
        // mark, while the caption keeps its white WindowText.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            pal.setColor(group, QPalette::Base, Qt::white);
            pal.setColor(group, QPalette::Text, Qt::black);
        }
        check1_->setPalette(pal);
    }
    check1_->setChecked(true);
    check1_->installEventFilter(this);
    // Tied to clicked, which only the user's action emits, so the setChecked calls in this file do
    // not write to the shell state.
    connect(check1_, &QCheckBox::clicked, this,
            [this](bool checked) { State().shell.ShowWelcomeMiniTute = checked ? 1 : 0; });

    text2_->setObjectName(QStringLiteral("Text2"));
    text2_->setFont(boldFont(font(), 9.75));
    setColours(text2_, QColor(255, 0, 0), QColor(0, 0, 192));
    text2_->setAutoFillBackground(true);
    text2_->setAlignment(Qt::AlignCenter);
    text2_->setWordWrap(true);
    text2_->setVisible(false);
    text2_->installEventFilter(this);

    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(15000);
    connect(timer1_, &QTimer::timeout, this, [this] {
        cmdClose_->setVisible(true);
        check1_->setVisible(true);
    });

    // Comes before the other placements because it may widen the window, and those below take
    // their widths from width().
    placeBottomRow(buttonTop, buttonHeight);
    // Lies over the lower part of the read-me text: in twips that text runs from 480 to 3240 and
    // this label from 2880 to 3735, just above the button row at 3840. Being created after the
    // text, the label is drawn on top of it.
    text2_->setGeometry(TwipsToPixels(3120), TwipsToPixels(2880), width() - TwipsToPixels(3120) - TwipsToPixels(120),
                        TwipsToPixels(855));

    // Loading: the title and the text across the whole width, then the read-me text.
    label1_->setGeometry(0, 0, width(), TwipsToPixels(480));
    text1_->setGeometry(0, label1_->height(), width(), TwipsToPixels(2760));
    text1_->clear();
    const ShellState& shell = State().shell;
    if (shell.WelcomeFormFlag != 0)
        cmdClose_->setVisible(true);
    const FileRead readme = ReadWholeFile(WelcomeReadmePath(), FileKind::Text);
    const bool read = readme.read;
    // Without a player this is false, so the tour button ends up disabled and takeQuickTour cannot
    // be reached by a click.
    const bool tutorials = quickTour_ && quickTour_->TutorialsAvailable();
    if (read)
        text1_->setPlainText(QString(WelcomeText(readme.Lines(), tutorials, cmdTutorial_->text())).replace(NewLine, QStringLiteral("\n")));
    // The button and the check box follow the tutorials and the flag even without a read-me.
    cmdTutorial_->setEnabled(tutorials);
    // Replaces the initial tick with the stored choice; any value but 0 counts as ticked.
    check1_->setChecked(shell.ShowWelcomeMiniTute != 0);
    CentreForm(this);
    if (!readme.refusal.isEmpty())
        MsgBox(readme.refusal, BoxExclamation, QStringLiteral("Morva32"));
    else if (!read)
        MsgBox(QStringLiteral("The ReadMe.txt and/or ReadMe1.txt file is missing."), BoxExclamation,
               QStringLiteral("Missing readme"));
    // Started once loading is over, so the fifteen seconds do not run from the start of the
    // constructor. It keeps ticking, but later ticks find the button already shown.
    timer1_->start();
}

void frmWelcome::placeBottomRow(int top, int rowHeight)
{
    // The check box at the left, "Later" at the right edge and the tour just before it, each as
    // wide as its caption needs at least; the window widens when the row needs more room.
    const int margin = TwipsToPixels(120);
    const int tutorialWidth = qMax(TwipsToPixels(2430), cmdTutorial_->sizeHint().width());
    const int laterWidth = qMax(TwipsToPixels(630), cmdClose_->sizeHint().width());
    const int checkWidth = check1_->sizeHint().width();
    // In twips, with both buttons at their least widths, this is 4 * 120 + 2430 + 630 = 3540 plus
    // the check box, so a window of 6180 has room for a check box of up to 2640.
    const int needed = margin + checkWidth + margin + tutorialWidth + margin + laterWidth + margin;
    if (needed > width())
        setFixedSize(needed, height());
    const int laterLeft = width() - margin - laterWidth;
    const int tutorialLeft = laterLeft - margin - tutorialWidth;
    cmdClose_->setGeometry(laterLeft, top, laterWidth, rowHeight);
    cmdTutorial_->setGeometry(tutorialLeft, top, tutorialWidth, rowHeight);
    // Takes what is left before the tour button, less a margin on either side. In the case above
    // laterLeft is 5430 and tutorialLeft 2880, which gives 2880 - 240 = 2640.
    check1_->setGeometry(margin, top, tutorialLeft - 2 * margin, rowHeight);
}

void frmWelcome::showMainWindow()
{
    // May run several times during one close, as Later calls it and closeEvent and done follow;
    // showing a window that is already visible changes nothing.
    if (mainWindow_)
        mainWindow_->show();
}

void frmWelcome::Later()
{
    showMainWindow();
    close();
}

void frmWelcome::takeQuickTour()
{
    // Closing first brings up the main window through closeEvent, before the tour starts.
    // Delete-on-close only schedules the deletion for the event loop, so quickTour_ can still be
    // read on the next line.
    close();
    if (quickTour_)
        quickTour_->StartQuickTour();
}

// Watches the child controls for two things: Ctrl+Shift with a mouse press on the tour button,
// which leaves without the tour, and the pointer entering a control, which shows or hides the
// reminder label.
bool frmWelcome::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cmdTutorial_ && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const Qt::KeyboardModifiers both = Qt::ShiftModifier | Qt::ControlModifier;
        if ((mouse->modifiers() & both) == both) {
            // The quiet way out: no welcome window at the next start.
            check1_->setChecked(false);
            // Written by hand because setChecked does not emit clicked, so the check box's own
            // handler does not run.
            State().shell.ShowWelcomeMiniTute = 0;
            showMainWindow();
            close();
            // Swallows the press, so the button never goes down and no click starts the tour.
            return true;
        }
    }
    // The reminder appears over the two controls that put the tutorials off and goes when the
    // pointer reaches the tour button, the text or the reminder itself. Entering anything else
    // leaves it as it is.
    if (event->type() == QEvent::Enter) {
        if (watched == check1_ || watched == cmdClose_)
            text2_->setVisible(true);
        else if (watched == cmdTutorial_ || watched == text1_ || watched == text2_)
            text2_->setVisible(false);
    }
    return QDialog::eventFilter(watched, event);
}

void frmWelcome::mouseReleaseEvent(QMouseEvent* event)
{
    // Shift and a release on the bare window means "Later, and not next time". The childAt test is
    // needed because a label passes mouse events it does not handle up to the dialog, so a release
    // over the title would otherwise count too.
    if ((event->modifiers() & Qt::ShiftModifier) && !childAt(event->position().toPoint())) {
        State().shell.ShowWelcomeMiniTute = 0;
        Later();
        return;
    }
    QDialog::mouseReleaseEvent(event);
}

void frmWelcome::done(int result)
{
    // Escape arrives here through reject without a close event of its own, so the main window has
    // to be shown here as well as in closeEvent. It is shown first, so that a window is still open
    // when this one goes.
    showMainWindow();
    QDialog::done(result);
}

void frmWelcome::closeEvent(QCloseEvent* event)
{
    // However the window closes, the main window must not stay hidden.
    showMainWindow();
    QDialog::closeEvent(event);
}

frmWelcome* ShowWelcomeWindow(QWidget* mainWindow, QuickTourPlayer* quickTour)
{
    // A reference, so the assignment below updates the shared pointer. A window still visible is
    // reused and both arguments are then ignored; a hidden one is merely replaced here and
    // finishes its own deletion.
    QPointer<frmWelcome>& window = openWelcome();
    if (!window || !window->isVisible()) // a hidden one is already on its way out
        window = new frmWelcome(mainWindow, quickTour);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace morva
