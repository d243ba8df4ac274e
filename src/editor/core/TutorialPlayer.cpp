/*
 * Plays a lesson by reading the script, cutting it into lines and carrying out each in turn, all
 * inside one StartScript call. Waits and glides run the event loop through the host, so the
 * window's events arrive while execute is still on the stack. They leave word in flags such as
 * nextClicked_, abortRequested_ and gliding_ and call Wake, and the waiting loop then looks at the
 * flags. When execute returns false, the loop in runScript stops. StartScript notes the main
 * window's place before the first line and puts it back afterwards, unless the program is
 * quitting.
 */
#include "editor/core/TutorialPlayer.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/services/Services.h"
#include "shell/core/services/Sounds.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/FileReadCheck.h"
#include "shell/core/text/NumberConversions.h"
#include "shell/core/windows/MainWindowRequests.h"
#include "shell/core/windows/Monitors.h"
#include "shell/core/windows/Twips.h"
#include "shell/core/windows/WindowPlacement.h"

#include <QRandomGenerator>
#include <QRect>
#include <QRegularExpression>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace morva {

namespace {

// Looks at the start only: "12abc" and ".5" pass, while "abc" and a lone "-" do not.
bool startsWithNumber(const QString& token)
{
    static const QRegularExpression number(QStringLiteral("^[-+]?(\\d|\\.\\d)"));
    return number.match(token).hasMatch();
}

} // namespace

QSize PrimaryScreenTwips()
{
    const MonitorPlatform& platform = MonitorPlatformInUse();
    QRect rect;
    QRect work;
    const qint64 primary = platform.PrimaryMonitor();
    QSize pixels = primary != 0 && platform.MonitorInfo(primary, &rect, &work) ? rect.size() : platform.ScreenSize();
    return QSize(PixelsToTwips(pixels.width()), PixelsToTwips(pixels.height()));
}

void GlideState::Start(const PlaceableWindow& window, double targetTop, double targetLeft, double screenWidth)
{
    const qint32 stepSize = qint32(std::lround(screenWidth / 5));
    StartTop = qint32(std::lround(window.Top()));
    StartLeft = qint32(std::lround(window.Left()));
    TargetTop = qint32(std::lround(targetTop));
    TargetLeft = qint32(std::lround(targetLeft));
    StepLeft = TargetLeft - StartLeft;
    StepTop = TargetTop - StartTop;
    // The longer of the two ways, divided by a fifth of the screen width and rounded down, gives
    // the count of moves. On a screen 19200 twips wide a fifth is 3840, so a way of 10000 takes 2
    // moves of 5000. A way shorter than a fifth gives 0, and the first tick goes straight to the
    // target.
    StepsLeft = stepSize > 0 ? qMax(std::abs(StepLeft), std::abs(StepTop)) / stepSize : 0;
    if (StepsLeft != 0) {
        StepLeft /= StepsLeft;
        StepTop /= StepsLeft;
    }
    Active = true;
}

bool GlideState::Tick(PlaceableWindow& window)
{
    if (!Active)
        return false;
    // Each move starts from where the window stands now. The last one leaves Active set, so
    // landing takes one more tick.
    if (StepsLeft != 0) {
        window.SetTop(window.Top() + StepTop);
        window.SetLeft(window.Left() + StepLeft);
        --StepsLeft;
        return false;
    }
    // Sets the target itself, which makes up for the twips lost when Start divided in whole
    // numbers.
    window.SetTop(TargetTop);
    window.SetLeft(TargetLeft);
    Active = false;
    return true;
}

TutorialPlayer::TutorialPlayer(TutorialHost& host, TutorialWindows& windows, TutorialFlags& flags,
                               ProgramRunFlag& run)
    : RandomSlot([] { return int(QRandomGenerator::global()->bounded(5)); })
    , host_(host)
    , windows_(windows)
    , flags_(flags)
    , run_(run)
{
}

void TutorialPlayer::StartScript(const QString& path)
{
    // A second script waits for the first to end (the menus are disabled meanwhile).
    if (path.isEmpty() || running_)
        return;
    running_ = true;
    // Accepts both kinds of separator: "lessons\intro.txt" gives "lessons\", which LOAD, LOADRW
    // and PLAYSOUND put before their argument. A path without one leaves the earlier folder in
    // place.
    const qsizetype separator = qMax(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    if (separator >= 0)
        scriptFolder_ = path.left(separator + 1);
    host_.ShowWindow();
    const PlaceableWindow* main = windows_.MainPlacement();
    mainBefore_.reset();
    if (main)
        mainBefore_ = MainPlace{main->Top(), main->Left(), main->Width(), main->Height(), main->WindowState()};
    mainMoved_ = false;
    runScript(path);
    // The program is ending: no window is touched.
    if (!quitting_)
        putMainBack();
    host_.HideWindow();
    flags_.running = false;
    running_ = false;
    quitting_ = false;
}

void TutorialPlayer::runScript(const QString& path)
{
    const FileRead script = ReadProgramText(LocalPath(path), path);
    if (!script.read) {
        ErrorBox(script.refusal.isEmpty() ? QStringLiteral("The Mini Tutorial script ") + path + QStringLiteral(" cannot be read.")
                                          : script.refusal);
        // Returns before flags_.running is set, so the other windows are never told of a lesson
        // that could not be read.
        return;
    }
    const QStringList lines = script.Lines();
    flags_.running = true;
    for (int slot : host_.OpenDocuments())
        host_.SetMiniTutorialsEnabled(slot, false);

    lineNumber_ = 0;
    skipping_ = false;
    for (const QString& raw : lines) {
        // Counts blank, comment and skipped lines too, so an error message names the line's real
        // place in the script.
        ++lineNumber_;
        WriteStartupLog(u' ' + QString::number(lineNumber_) + raw);
        ScriptLine line;
        if (!ParseScriptLine(raw, &line))
            continue;
        if (skipping_) {
            // Conditions do not nest: the first ENDIF ends the skipped block.
            if (line.Command.toUpper() == QLatin1String("ENDIF"))
                skipping_ = false;
        } else if (!execute(line)) {
            // waitForNext has already ended the lesson, or the program is quitting, so endTutorial
            // must not run from here.
            return;
        }
        host_.BringToFront();
    }
    endTutorial();
}

void TutorialPlayer::putMainBack()
{
    PlaceableWindow* main = windows_.MainPlacement();
    const std::optional<MainPlace> before = std::exchange(mainBefore_, std::nullopt);
    if (!main || !before || !std::exchange(mainMoved_, false))
        return;
    // Size and place are set in the normal state, and maximising comes after them. A window that
    // was found minimised ends up normal.
    main->SetWindowState(WindowNormal);
    main->SetWidth(before->width);
    main->SetHeight(before->height);
    main->SetTop(before->top);
    main->SetLeft(before->left);
    if (before->state == WindowMaximised)
        main->SetWindowState(WindowMaximised);
}

int TutorialPlayer::currentDocument() const
{
    return host_.CurrentDocument();
}

void TutorialPlayer::scriptError(const QString& text)
{
    MsgBox(text, BoxCritical, QStringLiteral("Oops"));
}

// Returns true after a script error as well, so a bad line costs a message box and the lesson goes
// on; HOLD and STALL are the commands that can return false. Both main and io may be null, so a
// branch has to check before using them.
bool TutorialPlayer::execute(const ScriptLine& line)
{
    const QString command = line.Command.toUpper();
    const QString& argument = line.Argument;
    const QSize screen = PrimaryScreenTwips();
    PlaceableWindow& tutor = host_.Placement();
    PlaceableWindow* main = windows_.MainPlacement();
    PlaceableWindow* io = windows_.IOPlacement();
    const QString where = QStringLiteral(" in line number ") + QString::number(lineNumber_);

    if (command == QLatin1String("?")) {
        narrative_ += NarrativeText(argument);
        host_.ShowNarrative(narrative_);
    } else if (command == QLatin1String("CLS")) {
        narrative_.clear();
        host_.ShowNarrative(narrative_);
    } else if (command == QLatin1String("HOLD")) {
        showNextButton();
        return waitForNext();
    } else if (command == QLatin1String("STALL")) {
        return waitForNext();
    } else if (command == QLatin1String("HIDENEXT")) {
        host_.HideNextButton();
    } else if (command == QLatin1String("NEWFILE")) {
        windows_.NewDocument();
    } else if (command == QLatin1String("LOAD")) {
        // The flag stays up through DoEvents, so events queued by the opening are handled while
        // the rebuild is still held. The menus come last, when the new window is the current
        // document.
        flags_.holdIOPanelRebuild = true;
        windows_.OpenTutorialFile(LocalPath(scriptFolder_ + argument));
        DoEvents();
        flags_.holdIOPanelRebuild = false;
        host_.SetEditorMenusEnabled(currentDocument(), false);
    } else if (command == QLatin1String("LOADRW")) {
        flags_.holdIOPanelRebuild = false;
        windows_.OpenFileReadWrite(LocalPath(scriptFolder_ + argument));
        DoEvents();
    } else if (command == QLatin1String("CLOSEFILE")) {
        flags_.holdIOPanelRebuild = true;
        if (currentDocument() != 0)
            host_.CloseDocument(currentDocument());
        DoEvents();
        flags_.holdIOPanelRebuild = false;
    } else if (command == QLatin1String("ORPHAN")) {
        host_.EndTutorialDocument(currentDocument());
    } else if (command == QLatin1String("HILITE") || command == QLatin1String("HIGHLIGHT")
               || command == QLatin1String("HIGHLITE")) {
        const std::optional<qint32> n = RoundToLong(Val(argument));
        if (!startsWithNumber(argument) || !n) {
            scriptError(line.Command + QStringLiteral(" needs a line number") + where);
        } else {
            // Scripts count lines from 1 and the host from 0: "HILITE 12" passes 11. Widening
            // before the subtraction keeps the smallest 32-bit number from overflowing.
            host_.HighlightLine(currentDocument(), qint64(*n) - 1);
        }
    } else if (command == QLatin1String("STEP")) {
        host_.StepLine(currentDocument());
    } else if (command == QLatin1String("RUN")) {
        // The button has to be there before the run starts, because RunProgram returns only when
        // the run ends, and ClickNext is one way to end it. That click does not carry over: a HOLD
        // or STALL after RUN clears it and waits for a new one.
        showNextButton();
        exerciseHint_ = true;
        host_.RunProgram(currentDocument());
    } else if (command == QLatin1String("RESETCPU")) {
        host_.ResetSimulation(currentDocument());
    } else if (command == QLatin1String("IFXTRUE") || command == QLatin1String("IFXFALSE")) {
        const int x = windows_.RegisterX();
        // Skips when the condition fails: with X = 3, IFXTRUE goes on and IFXFALSE skips to the
        // next ENDIF.
        skipping_ = command == QLatin1String("IFXTRUE") ? x == 0 : x != 0;
    } else if (command == QLatin1String("ENDIF")) {
        // Outside a skipped block: nothing.
    } else if (command == QLatin1String("SHOWEDITOR")) {
        if (main) {
            main->SetVisible(true);
            if (main->WindowState() != WindowNormal) {
                main->SetWindowState(WindowNormal);
                mainMoved_ = true;
            }
        }
        host_.SetEditorMenusEnabled(currentDocument(), false);
    } else if (command == QLatin1String("HIDEEDITOR")) {
        if (main)
            main->SetVisible(false);
    } else if (command == QLatin1String("SIZEEDITOR")) {
        const QStringList t = ArgumentTokens(argument, 2);
        if (main) {
            main->SetWindowState(WindowNormal);
            main->SetWidth(screen.width() * Val(t.at(0)));
            main->SetHeight(screen.height() * Val(t.at(1)));
            mainMoved_ = true;
        }
    } else if (command == QLatin1String("POSITIONEDITOR")) {
        const QStringList t = ArgumentTokens(argument, 2);
        if (main) {
            main->SetWindowState(WindowNormal);
            // Both arguments are fractions of the primary screen, so 0.5 of a height of 12000
            // twips gives 6000. The vertical one comes first here, while SIZEEDITOR starts with
            // the width.
            main->SetTop(screen.height() * Val(t.at(0)));
            main->SetLeft(screen.width() * Val(t.at(1)));
            mainMoved_ = true;
        }
    } else if (command == QLatin1String("DOCKEDITLEFT")) {
        if (main) {
            main->SetTop(tutor.Top());
            main->SetLeft(tutor.Left() - main->Width());
            mainMoved_ = true;
        }
    } else if (command == QLatin1String("CENTERME")) {
        host_.CentreWindow();
    } else if (command == QLatin1String("MOVEMERIGHT")) {
        glide_.Start(tutor, tutor.Top(), screen.width() - tutor.Width(), screen.width());
        gliding_ = true;
        host_.SetGlideTimer(true);
        // TimerTick clears gliding_ on landing. The user's close does not break this loop and is
        // seen at the next wait; quitting does break it.
        while (gliding_ && !quitting_)
            host_.WaitForEvents();
    } else if (command == QLatin1String("SHOWIO")) {
        if (programRun_ && programRun_->CommandLineHas(SwitchNoIO)) {
            ShowNoIONotice();
        } else {
            if (io)
                io->SetVisible(true);
            windows_.RememberIOVisibility();
        }
    } else if (command == QLatin1String("HIDEIO")) {
        if (io)
            io->SetVisible(false);
        windows_.RememberIOVisibility();
    } else if (command == QLatin1String("MAXSIZEIO")) {
        windows_.FullScreenIOPanel();
    } else if (command == QLatin1String("DOCKIOLEFT")) {
        if (io) {
            io->SetTop(tutor.Top());
            io->SetLeft(tutor.Left() - io->Width());
        }
    } else if (command == QLatin1String("DOCKIOTOPLEFT")) {
        if (io) {
            io->SetTop(tutor.Top() - io->Height());
            io->SetLeft(tutor.Left() - io->Width());
        }
    } else if (command == QLatin1String("IOCONF")) {
        const QStringList t = ArgumentTokens(argument, 4);
        if (t.at(0).isEmpty() || t.at(1).isEmpty() || t.at(2).isEmpty()) {
            scriptError(line.Command + QStringLiteral(" needs a board name, an input count and an output count") + where);
            return true;
        }
        int counts[3] = {};
        for (int i = 0; i < 3; ++i) {
            const std::optional<qint32> n = RoundToLong(Val(t.at(i + 1)));
            if (!n || *n < 0 || *n > 255) {
                scriptError(line.Command + QStringLiteral(" counts must lie between 0 and 255") + where);
                return true;
            }
            counts[i] = *n;
        }
        windows_.SetBoardIO(counts[0], counts[1], counts[2], t.at(0));
    } else if (command == QLatin1String("PLAYSOUND")) {
        PlaySoundFile(LocalPath(scriptFolder_ + argument));
    } else if (command == QLatin1String("SOUNDERROR")) {
        PlayErrorSound();
    } else {
        scriptError(QStringLiteral("Unknown script command ") + line.Command + where);
    }
    return true;
}

bool TutorialPlayer::waitForNext()
{
    // Clicks made before the wait began do not count.
    nextClicked_ = false;
    for (;;) {
        if (nextClicked_) {
            nextClicked_ = false;
            host_.HideNextButton();
            return true;
        }
        host_.WaitForEvents();
        // Tested straight after the yield and before the click, so a close that arrives together
        // with a click wins. When quitting, endTutorial is left out because it touches windows.
        if (abortRequested_) {
            abortRequested_ = false;
            if (!quitting_)
                endTutorial();
            return false;
        }
    }
}

void TutorialPlayer::showNextButton()
{
    const double slotWidth = std::round(host_.Placement().Width() / 5);
    // Draws again until the slot differs from the last one, so a RandomSlot that kept giving the
    // same number would never get out of this loop. lastNextSlot_ starts at 0, so the player's
    // first button is never in slot 0.
    do {
        nextSlot_ = RandomSlot();
    } while (nextSlot_ == lastNextSlot_);
    lastNextSlot_ = nextSlot_;
    // Adds a quarter slot of margin: a window 6000 wide has slots of 1200, and slot 2 gives 2400 +
    // 300 = 2700.
    host_.ShowNextButton(nextSlot_ * slotWidth + slotWidth / 4);
}

void TutorialPlayer::endTutorial()
{
    bool remains = false;
    // OpenDocuments returns its list by value, so closing windows inside the loop does not disturb
    // the walk.
    for (int slot : host_.OpenDocuments()) {
        if (host_.DocumentNoClose(slot)) {
            host_.CloseDocument(slot);
        } else {
            host_.SetEditorMenusEnabled(slot, true);
            remains = true;
        }
    }
    if (!remains) {
        // No window was left: every window open after the request is the new one (it need not
        // be current yet, which takes its activation).
        windows_.NewDocument();
        for (int slot : host_.OpenDocuments())
            host_.SetMiniTutorialsEnabled(slot, true);
    }
    // The main window shows also when a script hid it and left no editor window: the new
    // document would otherwise open in a hidden window once the tutorial window hides.
    if (PlaceableWindow* main = windows_.MainPlacement())
        main->SetVisible(true);
}

// Clearing the run flag lets a RUN in progress come to its end, and Wake cuts the host's wait
// short so the click is seen.
void TutorialPlayer::ClickNext()
{
    nextClicked_ = true;
    exerciseHint_ = false;
    run_.SetIsRunning(0);
    host_.Wake();
}

void TutorialPlayer::HoverNext(bool overNext)
{
    host_.ShowStepMessage(overNext && exerciseHint_);
}

void TutorialPlayer::RequestClose()
{
    exerciseHint_ = false;
    host_.ShowStepMessage(false);
    // Stays set until waitForNext reads it, so a close during RUN or a glide takes effect at the
    // next HOLD or STALL.
    abortRequested_ = true;
    run_.SetIsRunning(0);
    host_.HideBackdrop();
    if (host_.Placement().WindowState() == WindowMinimised)
        host_.Placement().SetWindowState(WindowNormal);
    host_.Wake();
}

void TutorialPlayer::RequestQuit()
{
    // This flag breaks a glide and keeps endTutorial and putMainBack from running; abortRequested_
    // is what ends a wait.
    quitting_ = true;
    abortRequested_ = true;
    host_.Wake();
}

void TutorialPlayer::TimerTick()
{
    // True once per glide, on landing. gliding_ is cleared before Wake, so the MOVEMERIGHT loop
    // finds it down when its wait ends.
    if (glide_.Tick(host_.Placement())) {
        gliding_ = false;
        host_.SetGlideTimer(false);
        host_.Wake();
    }
}

} // namespace morva
