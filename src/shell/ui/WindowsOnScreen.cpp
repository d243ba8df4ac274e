#include "shell/ui/WindowsOnScreen.h"
#include "shell/core/windows/Monitors.h"
#include "shell/ui/PlacedControlsFit.h"
#include "shell/ui/ScreenMonitors.h"
#include "shell/ui/WindowFrame.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QResizeEvent>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace morva {

QRect WorkAreaAt(const QPoint& point)
{
    const MonitorRecord m = MonitorList().MonitorForPoint(point.x(), point.y());
    return QRect(QPoint(m.WorkLeft, m.WorkTop), QPoint(m.WorkRight - 1, m.WorkBottom - 1));
}

QSize FitOnWorkArea(const QWidget* window, const QSize& wanted)
{
    const QMargins frame = FrameMarginsGuess(window);
    return wanted.boundedTo(WorkAreaAt(FrameCorner(window->geometry().topLeft(), frame)).size() - FrameExtra(frame));
}

namespace {

QMargins marginsOf(const QWidget* window)
{
    return FrameMarginsNow(window);
}

bool isTool(const QWidget* window)
{
    return window->windowType() == Qt::Tool;
}

bool frameInTheMaking(const QMargins& frame)
{
    return FrameInTheMaking(frame);
}

bool hasFixedSize(const QWidget* window)
{
    return window->minimumSize() == window->maximumSize();
}

// The frames last seen round windows of each kind: [tool][fixed size].
QMargins& seenFrame(bool tool, bool fixed)
{
    static QMargins seen[2][2];
    return seen[tool ? 1 : 0][fixed ? 1 : 0];
}

} // namespace

void NoteFrame(const QWidget* window)
{
    if (!window || !window->isWindow() || !window->isVisible())
        return;
    if (const QMargins frame = marginsOf(window); !frame.isNull())
        NoteFrame(window, frame);
}

void NoteFrame(const QWidget* window, const QMargins& frame)
{
    if (window && frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 && frame.bottom() >= 0)
        seenFrame(isTool(window), hasFixedSize(window)) = frame;
}

QMargins FrameMarginsGuess(const QWidget* window)
{
    if (!window)
        return QMargins();
    if (const QMargins own = marginsOf(window); !own.isNull() && !frameInTheMaking(own))
        return own;
    if (window->windowFlags() & Qt::FramelessWindowHint)
        return QMargins();
    // The same kind first; then a window of the same sizing, whose frame has the same handles.
    const bool tool = isTool(window);
    const bool fixed = hasFixedSize(window);
    for (const auto& [t, f] : {std::pair{tool, fixed}, {!tool, fixed}, {tool, !fixed}, {!tool, !fixed}}) {
        if (const QMargins seen = seenFrame(t, f); !seen.isNull())
            return seen;
    }
    return QMargins();
}

QSize FrameGuess(const QWidget* window)
{
    if (!window)
        return QSize(0, 0);
    return FrameExtra(FrameMarginsGuess(window));
}

void KeepOnScreen(QWidget* window)
{
    if (!window || (window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QRect frame = FrameAround(window->geometry(), FrameMarginsNow(window));
    const QRect work = WorkAreaAt(frame.topLeft());
    QPoint place = frame.topLeft();
    if (frame.right() > work.right())
        place.setX(work.right() + 1 - frame.width());
    if (place.x() < work.left())
        place.setX(work.left());
    if (frame.bottom() > work.bottom())
        place.setY(work.bottom() + 1 - frame.height());
    if (place.y() < work.top())
        place.setY(work.top());
    if (place != frame.topLeft())
        window->move(window->pos() + (place - frame.topLeft()));
}

namespace {

class DialogFitter : public QObject {
public:
    explicit DialogFitter(QObject* parent)
        : QObject(parent)
    {
        qApp->installEventFilter(this);
        framePoll_.setInterval(100);
        connect(&framePoll_, &QTimer::timeout, this, &DialogFitter::lookForFrames);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWidgetType()) {
            auto* dialog = qobject_cast<QDialog*>(watched);
            if (dialog && dialog->isWindow()) {
                FitDialogOnScreen(dialog);
                // Fitted with the frame of another window, or none: fitted again once its own
                // frame is known.
                const QMargins own = marginsOf(dialog);
                if ((own.isNull() || frameInTheMaking(own)) && !(dialog->windowFlags() & Qt::FramelessWindowHint)) {
                    unframed_.append(dialog);
                    pollsLeft_ = FramePolls;
                    framePoll_.start();
                }
            }
        }
        // The frame is known once the window manager has framed the window. The dialog hears of it
        // at a move or resize, unless the frame came after the last one: its first paint or its
        // activation then shows it, and the dialog is fitted once those events are handled.
        const QEvent::Type type = event->type();
        if ((type == QEvent::Move || type == QEvent::Resize || type == QEvent::Paint || type == QEvent::WindowActivate)
            && unframed_.contains(watched)) {
            auto* dialog = static_cast<QWidget*>(watched);
            if (framed(dialog)) {
                unframed_.removeAll(watched);
                if (type == QEvent::Move || type == QEvent::Resize)
                    FitDialogOnScreen(dialog);
                else
                    QTimer::singleShot(0, dialog, [dialog] { FitDialogOnScreen(dialog); });
            }
        }
        // A message box sets its own size as it shows, after the fit above, and again whenever its
        // text changes: it is fitted each time it sizes itself.
        if (event->type() == QEvent::Resize && !fitting_ && qobject_cast<QMessageBox*>(watched)) {
            auto* box = static_cast<QWidget*>(watched);
            if (box->isWindow() && box->isVisible()) {
                const QScopedValueRollback<bool> inFit(fitting_, true);
                FitDialogOnScreen(box);
            }
        }
        if (event->type() == QEvent::Hide)
            unframed_.removeAll(watched);
        return false;
    }

private:
    static bool framed(const QWidget* dialog) { return dialog->isVisible() && !marginsOf(dialog).isNull(); }

    // The window manager may frame a dialog after the last event the dialog hears (fluxbox does,
    // now and then, seconds before the next one): a dialog shown at the screen's edge would stay
    // with its frame past it. The dialogs not framed yet are looked at a while longer.
    void lookForFrames()
    {
        QList<QWidget*> fit;
        unframed_.removeIf([&fit](const QPointer<QObject>& watched) {
            auto* dialog = qobject_cast<QWidget*>(watched.data());
            if (dialog && framed(dialog))
                fit.append(dialog);
            return !dialog || fit.contains(dialog);
        });
        for (QWidget* dialog : std::as_const(fit))
            FitDialogOnScreen(dialog);
        if (unframed_.isEmpty() || --pollsLeft_ <= 0)
            framePoll_.stop();
    }

    static constexpr int FramePolls = 50; // five seconds
    QList<QPointer<QObject>> unframed_;
    QTimer framePoll_;
    int pollsLeft_ = 0;
    bool fitting_ = false; // a message box is being fitted: its own resizes pass
};

} // namespace

void FitDialogOnScreen(QWidget* dialog)
{
    if (!dialog || !dialog->isWindow() || (dialog->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    // A dialog on the screen: its frame as the window system has it now. The dialog itself learns
    // of a frame the window manager put round it only at its next move, which may never come.
    // A frame still in the making counts as none.
    const QMargins framed = dialog->isVisible() ? marginsOf(dialog) : QMargins();
    QMargins frame = framed.isNull() ? FrameMarginsGuess(dialog) : framed;
    const bool guessed = framed.isNull() && !frameInTheMaking(frame);
    if (frameInTheMaking(frame))
        frame = QMargins();
    const auto corner = [dialog, framed, guessed] {
        return guessed ? dialog->pos() : FrameCorner(dialog->geometry().topLeft(), framed);
    };
    const QRect outer(corner(), dialog->size().grownBy(frame));
    QScreen* screen = QGuiApplication::screenAt(outer.center());
    if (!screen)
        screen = dialog->screen();
    if (!screen)
        return;
    const QRect work = FrameRoomOf(screen->availableGeometry(), screen->devicePixelRatio());
    const QSize room = work.size().shrunkBy(frame);
    const QSize size = dialog->size();
    if (size.width() > room.width() || size.height() > room.height()) {
        const QSize fitted = size.boundedTo(room);
        if (!dialog->layout() && hasFixedSize(dialog)) {
            const QSize shrunk = ScalePicturesInto(dialog, fitted);
            ShrinkPlacedControls(dialog, size.height() - shrunk.height(), true);
            ShrinkPlacedControls(dialog, size.width() - shrunk.width(), false);
            dialog->setFixedSize(shrunk);
        } else {
            QLayout* layout = dialog->layout();
            // Text that wraps takes fewer lines in a wider dialog: one too tall for the work area
            // is widened, as far as the work area allows, where that makes it shorter.
            QSize wanted = fitted;
            if (layout && layout->hasHeightForWidth() && size.height() > room.height() && size.width() < room.width()) {
                const int height = layout->totalHeightForWidth(room.width());
                if (height < size.height())
                    wanted = QSize(room.width(), qMin(height, room.height()));
            }
            // A layout whose least size is larger than the work area gives up what it must, from
            // its largest parts first, so that the buttons stay in the dialog.
            if (layout && (layout->minimumSize().width() > room.width() || layout->minimumSize().height() > room.height()))
                layout->setSizeConstraint(QLayout::SetNoConstraint);
            if (hasFixedSize(dialog)) {
                // A dialog that sizes itself (a message box) keeps a fixed size: the one that fits.
                dialog->setFixedSize(wanted);
            } else {
                dialog->setMinimumSize(dialog->minimumSize().boundedTo(wanted));
                dialog->setMaximumSize(dialog->maximumSize().boundedTo(room.expandedTo(dialog->minimumSize())));
                dialog->resize(wanted);
            }
        }
    }
    // Wholly on the work area where it fits; else its top-left corner, title bar first.
    const QSize whole = dialog->size().grownBy(frame);
    const QPoint from = corner();
    const int x = qMax(work.left(), qMin(from.x(), work.left() + work.width() - whole.width()));
    const int y = qMax(work.top(), qMin(from.y(), work.top() + work.height() - whole.height()));
    if (QPoint(x, y) != from)
        dialog->move(dialog->pos() + (QPoint(x, y) - from));
}

void FitDialogsOnScreen()
{
    static QPointer<DialogFitter> fitter;
    if (!fitter && qApp)
        fitter = new DialogFitter(qApp);
}

void KeepGrowingWindowOnScreen(QWidget* window, const QSize& oldSize)
{
    if (!window || !window->isWindow() || !window->isVisible() || !oldSize.isValid()
        || (window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QSize grown = window->size() - oldSize;
    if (grown.width() <= 0 && grown.height() <= 0)
        return;
    // The frame as the window system has it now (the widget hears of it only at its next move).
    const QWindow* handle = window->windowHandle();
    QMargins frame = handle && handle->isVisible() ? handle->frameMargins() : QMargins();
    if (frameInTheMaking(frame))
        frame = QMargins();
    const QRect outer = window->geometry().marginsAdded(frame);
    const QRect before(outer.topLeft(), outer.size() - grown.expandedTo(QSize(0, 0)));
    const QRect work = WorkAreaAt(outer.topLeft());
    QPoint corner = outer.topLeft();
    if (grown.width() > 0 && before.right() <= work.right() && outer.right() > work.right())
        corner.setX(qMax(work.left(), qMin(corner.x(), work.right() + 1 - outer.width())));
    if (grown.height() > 0 && before.bottom() <= work.bottom() && outer.bottom() > work.bottom())
        corner.setY(qMax(work.top(), qMin(corner.y(), work.bottom() + 1 - outer.height())));
    if (corner != outer.topLeft())
        window->move(window->pos() + (corner - outer.topLeft()));
}

namespace {

// Hears every window's growth, and keeps it on the screen once the events then waiting are
// handled: a window manager maximising a window gives it the new size before it tells the new
// state.
class GrowthWatcher : public QObject {
public:
    explicit GrowthWatcher(QObject* parent)
        : QObject(parent)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Resize || !watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow() || !window->isVisible() || qobject_cast<QDialog*>(window))
            return false;
        const Qt::WindowType type = window->windowType();
        if (type != Qt::Window && type != Qt::Tool)
            return false;
        const QSize old = static_cast<QResizeEvent*>(event)->oldSize();
        const QSize now = static_cast<QResizeEvent*>(event)->size();
        if (!old.isValid() || (now.width() <= old.width() && now.height() <= old.height()))
            return false;
        // The size before the first growth of those now waiting.
        const auto known = std::find_if(waiting_.begin(), waiting_.end(), [window](const auto& w) { return w.first == window; });
        if (known == waiting_.end())
            waiting_.append({window, old});
        QTimer::singleShot(0, this, [this, target = QPointer<QWidget>(window)] {
            waiting_.removeIf([](const auto& w) { return w.first.isNull(); });
            const auto at = std::find_if(waiting_.begin(), waiting_.end(), [&target](const auto& w) { return w.first == target; });
            if (!target || at == waiting_.end())
                return;
            const QSize before = at->second;
            waiting_.erase(at);
            KeepGrowingWindowOnScreen(target, before);
        });
        return false;
    }

private:
    QList<QPair<QPointer<QWidget>, QSize>> waiting_;
};

} // namespace

void KeepGrowingWindowsOnScreen()
{
    static QPointer<GrowthWatcher> watcher;
    if (!watcher && qApp)
        watcher = new GrowthWatcher(qApp);
}

namespace {

// Hears a window of a fixed size that the window manager puts in the full screen as it maps it,
// and takes it out again. The moment is the map's: from the window's show until the window
// manager has put it on the screen framed (a frameless window: on the screen) and the events that
// came with it are handled. A full screen at any other moment, or of a window the user may
// resize, is the user's, asked through the window manager (its menu, a key), and stands.
class FullScreenRefuser : public QObject {
public:
    explicit FullScreenRefuser(QObject* parent)
        : QObject(parent)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (!event->spontaneous() && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
                mapping_.removeIf([](const QPointer<QWidget>& window) { return window.isNull(); });
                mapping_.append(static_cast<QWidget*>(watched));
            }
            break;
        case QEvent::Hide:
            mapping_.removeAll(watched);
            break;
        case QEvent::Expose:
            if (auto* handle = qobject_cast<QWindow*>(watched); handle && handle->isExposed())
                endMomentOnceMapped(handle);
            break;
        case QEvent::WindowStateChange:
            return refuse(watched, event);
        default:
            break;
        }
        return false;
    }

private:
    // The window of the handle, shown and still being mapped.
    QWidget* mappedNow(const QWindow* handle) const
    {
        for (const QPointer<QWidget>& window : mapping_) {
            if (window && window->windowHandle() == handle)
                return window;
        }
        return nullptr;
    }

    void endMomentOnceMapped(const QWindow* handle)
    {
        QWidget* window = mappedNow(handle);
        if (!window || (FrameMarginsNow(window).isNull() && !(window->windowFlags() & Qt::FramelessWindowHint)))
            return;
        // The state the window manager gave with the map may be told with the map's last events.
        QTimer::singleShot(0, this, [this, shown = QPointer<QWidget>(window)] { mapping_.removeAll(shown); });
    }

    bool refuse(QObject* watched, QEvent* event)
    {
        if (!event->spontaneous() || !watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow() || !(window->windowState() & Qt::WindowFullScreen) || !hasFixedSize(window)
            || !mapping_.contains(window))
            return false;
        // Back in the state it had: the window manager frames it where it mapped it. The change
        // is the window's own, and no one else hears of the full screen.
        window->setWindowState(window->windowState() & ~Qt::WindowFullScreen);
        return true;
    }

    QList<QPointer<QWidget>> mapping_; // shown, and not yet on the screen framed
};

} // namespace

void KeepWindowsOutOfFullScreen()
{
    static QPointer<FullScreenRefuser> refuser;
    if (!refuser && qApp)
        refuser = new FullScreenRefuser(qApp);
}

namespace {

class ToolWindowOwner : public QObject {
public:
    explicit ToolWindowOwner(QWidget* mainWindow)
        : QObject(mainWindow)
        , main_(mainWindow)
    {
        qApp->installEventFilter(this);
        current = this;
    }

    // The owner of the main window made last.
    static inline QPointer<ToolWindowOwner> current;

    // While start-up stacks the tool windows: stacked again, once the events now waiting are
    // handled.
    void StackAgain()
    {
        if (stacking_)
            QTimer::singleShot(0, this, &ToolWindowOwner::stackByTop);
    }

    // A tool window to be shown before the main window has a window of its own, or while start-up
    // runs, waits for it.
    bool HoldForMainWindow(QWidget* window)
    {
        if (!window || !window->isWindow() || window->windowType() != Qt::Tool || window->parentWidget()
            || (main_->windowHandle() && !starting_))
            return false;
        if (!held_.contains(window))
            held_.append(window);
        return true;
    }
    bool Holds(const QWidget* window) const
    {
        return window && std::any_of(held_.begin(), held_.end(), [window](const QPointer<QWidget>& w) { return w == window; });
    }
    void Release(const QWidget* window)
    {
        held_.removeIf([window](const QPointer<QWidget>& w) { return w.isNull() || w == window; });
    }
    // Start-up ended: the windows held show with the main window, now when it shows already.
    void HoldWhileStarting(bool starting)
    {
        starting_ = starting;
        if (!starting && main_->isVisible() && !held_.isEmpty())
            showEarlyOnesAgain();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The frames the window manager puts round windows, for a window shown later.
        if ((event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Paint)
            && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            NoteFrame(static_cast<QWidget*>(watched));
        // A window's show event comes before the window system shows it, while the transient
        // parent can still be given to the window manager.
        // The windows the user opens go on top as the window manager puts them: the stacking of
        // start-up ends at the first click or key in the main window or a tool window (not in a
        // box of start-up, such as the connection hints).
        if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress) && watched->isWidgetType()) {
            const QWidget* top = static_cast<QWidget*>(watched)->window();
            if (top == main_ || top->windowType() == Qt::Tool) {
                stacking_ = false;
            }
        }
        if (event->type() == QEvent::Expose && reshown_.contains(watched) && static_cast<QWindow*>(watched)->isExposed()) {
            reshown_.removeAll(watched);
            watched->removeEventFilter(this);
            stackByTop();
            return false;
        }
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (window == main_) {
            if (!early_.isEmpty() || (!held_.isEmpty() && !starting_))
                QTimer::singleShot(0, this, &ToolWindowOwner::showEarlyOnesAgain);
            if (!stackedAtStart_) {
                stackedAtStart_ = true;
                stacking_ = true;
                QTimer::singleShot(0, this, &ToolWindowOwner::stackByTop);
            }
            return false;
        }
        if (stacking_ && window->isWindow() && window->windowType() == Qt::Tool)
            QTimer::singleShot(0, this, &ToolWindowOwner::stackByTop);
        if (!window->isWindow() || window->windowType() != Qt::Tool || window->parentWidget())
            return false;
        QWindow* handle = window->windowHandle();
        if (!handle || handle->transientParent())
            return false;
        // Shown before the main window (from the settings file): making the main window's own
        // window now would let the window manager place it at its will, so the tool window
        // waits for the main window.
        if (!main_->windowHandle())
            early_.append(window);
        else
            handle->setTransientParent(main_->windowHandle());
        return false;
    }

private:
    // The window manager learns whom a window stays above when the window is shown: the tool
    // windows that waited for the main window are shown now, and those shown before it anyway
    // (shown directly, not through their placement) are shown again.
    // They are shown from the highest to the lowest, each above the ones before: a window whose
    // title bar lies on a window higher up goes above it, so the title bars in view when the
    // places were saved are in view again, whatever order the settings file shows them in.
    void showEarlyOnesAgain()
    {
        QList<QPointer<QWidget>> early = std::exchange(early_, {});
        if (!starting_)
            early.append(held_);
        early.removeAll(nullptr);
        std::stable_sort(early.begin(), early.end(),
                         [](const QPointer<QWidget>& a, const QPointer<QWidget>& b) { return a->geometry().top() < b->geometry().top(); });
        for (const QPointer<QWidget>& tool : early) {
            if (!tool || !main_->windowHandle())
                continue;
            // Shown once, now that the main window has a window to stay above (given as it shows).
            // It counts as waiting until it is shown: the moves and resizes the show sends first
            // find a state given meanwhile still waiting for the window manager to map it.
            if (Holds(tool)) {
                tool->show();
                Release(tool);
                continue;
            }
            if (!tool->isVisible() || !tool->windowHandle())
                continue;
            tool->windowHandle()->setTransientParent(main_->windowHandle());
            tool->hide();
            tool->show();
            // Mapped again on top of the others: the stacking is made again once it shows.
            reshown_.append(tool->windowHandle());
            tool->windowHandle()->installEventFilter(this);
        }
    }

    // The tool windows shown at start-up (until the user first clicks or types), stacked from the
    // highest to the lowest, each above the ones before, as they show.
    void stackByTop()
    {
        if (!stacking_)
            return;
        QList<QWidget*> tools;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w != main_ && w->isVisible() && w->windowType() == Qt::Tool && w->windowHandle()
                && w->windowHandle()->transientParent() == main_->windowHandle())
                tools.append(w);
        }
        std::stable_sort(tools.begin(), tools.end(), [](const QWidget* a, const QWidget* b) { return a->geometry().top() < b->geometry().top(); });
        for (QWidget* w : tools) {
            w->raise();
            // Not on the screen yet: the window manager maps it on top, so the stacking is made
            // again once it shows.
            QWindow* handle = w->windowHandle();
            if (!handle->isExposed() && !reshown_.contains(handle)) {
                reshown_.append(handle);
                handle->installEventFilter(this);
            }
        }
    }

    QWidget* main_;
    QList<QPointer<QWidget>> early_;
    QList<QPointer<QWidget>> held_; // the tool windows to be shown with the main window
    QList<QObject*> reshown_; // the windows of start-up not on the screen yet
    bool starting_ = false; // start-up runs: the tool windows shown wait for its end
    bool stackedAtStart_ = false;
    bool stacking_ = false; // from the main window's first show until the user first acts
};

// Lowers the window once the window manager has put it on the screen.
class LowerWhenMapped : public QObject {
public:
    LowerWhenMapped(QWidget* widget, QWindow* window)
        : QObject(window)
        , widget_(widget)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            if (widget_)
                widget_->lower();
            deleteLater();
            watched->removeEventFilter(this);
        }
        return false;
    }

private:
    QPointer<QWidget> widget_;
};

} // namespace

void KeepToolWindowsAbove(QWidget* mainWindow)
{
    if (mainWindow && qApp)
        new ToolWindowOwner(mainWindow);
}

bool ShowWithMainWindow(QWidget* window)
{
    return ToolWindowOwner::current && ToolWindowOwner::current->HoldForMainWindow(window);
}

void HoldToolWindowsWhileStarting(bool starting)
{
    if (ToolWindowOwner::current)
        ToolWindowOwner::current->HoldWhileStarting(starting);
}

bool WaitsForMainWindow(const QWidget* window)
{
    return ToolWindowOwner::current && ToolWindowOwner::current->Holds(window);
}

void KeepFromShowingWithMainWindow(const QWidget* window)
{
    if (ToolWindowOwner::current)
        ToolWindowOwner::current->Release(window);
}

void StackStartUpWindowsAgain()
{
    if (ToolWindowOwner::current)
        ToolWindowOwner::current->StackAgain();
}

void ShowBehindOthers(QWidget* window)
{
    if (!window)
        return;
    // The window manager gives no focus to a window that takes none: the keys stay where they
    // were (the shortcut that showed the window closes it again).
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    if (!(window->windowFlags() & Qt::WindowDoesNotAcceptFocus))
        window->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    if (!window->isVisible()) {
        window->winId();
        if (QWindow* handle = window->windowHandle(); handle && !handle->isExposed())
            new LowerWhenMapped(window, handle);
        window->show();
    }
    window->lower();
}

} // namespace morva
