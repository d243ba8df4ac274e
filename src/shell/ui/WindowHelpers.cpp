#include "shell/ui/WindowHelpers.h"
#include "shell/core/windows/KeyForwarding.h"
#include "shell/core/windows/Twips.h"
#include "shell/core/windows/WindowRegistry.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QShortcutEvent>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <iterator>

namespace morva {

void OrderTabsTopToBottom(QWidget* window)
{
    if (QLayout* layout = window->layout())
        layout->activate();
    // A field's place: the places of its frames from the window inwards, then its own.
    struct Field {
        QWidget* widget;
        QList<QPoint> place;
    };
    QList<Field> fields;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!(widget->focusPolicy() & Qt::TabFocus) || widget->isWindow())
            continue;
        QList<QPoint> place;
        bool inner = false; // the editing part of a combo box or a spin box goes with its box
        for (QWidget* w = widget; w && w != window; w = w->parentWidget()) {
            if (w != widget && (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)))
                inner = true;
            place.prepend(w->pos());
        }
        if (!inner)
            fields.append({widget, place});
    }
    // Tops within a few pixels of each other make one row.
    const auto before = [](const Field& a, const Field& b) {
        for (qsizetype i = 0; i < qMin(a.place.size(), b.place.size()); ++i) {
            const QPoint p = a.place.at(i);
            const QPoint q = b.place.at(i);
            if (qAbs(p.y() - q.y()) > 4)
                return p.y() < q.y();
            if (p.x() != q.x())
                return p.x() < q.x();
        }
        return a.place.size() < b.place.size();
    };
    std::stable_sort(fields.begin(), fields.end(), before);
    for (qsizetype i = 1; i < fields.size(); ++i)
        QWidget::setTabOrder(fields.at(i - 1).widget, fields.at(i).widget);
}

void CentreForm(QWidget* window)
{
    if (!window)
        return;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect s = screen->geometry();
    const QRect frame = window->frameGeometry();
    window->move(s.left() + (s.width() - frame.width()) / 2, s.top() + (s.height() - frame.height()) / 2);
}

namespace {

struct FocusOnItsWay {
    QPointer<QWidget> window; // brought to the front
    QPointer<QWidget> from;   // the active window then
};

FocusOnItsWay& focusOnItsWay()
{
    static FocusOnItsWay pending;
    return pending;
}

} // namespace

void BringToFront(QWidget* window)
{
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
    focusOnItsWay() = {window, QApplication::activeWindow()};
}

QWidget* BoxOwner()
{
    FocusOnItsWay& pending = focusOnItsWay();
    QWidget* active = QApplication::activeWindow();
    if (pending.window && pending.window->isVisible() && active == pending.from && active != pending.window)
        return pending.window;
    pending = {};
    return active;
}

void SetUpFixedDialog(QWidget* dialog, const QString& name, const QString& caption, int widthTwips,
                      int heightTwips)
{
    dialog->setObjectName(name);
    dialog->setWindowTitle(caption);
    dialog->setFixedSize(TwipsToPixels(widthTwips), TwipsToPixels(heightTwips));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    dialog->setFont(font);
    QPalette grey = dialog->palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    dialog->setPalette(grey);
    dialog->setAutoFillBackground(true);
}

int KeyCodeOf(const QKeyEvent* event)
{
    const int key = event->key();
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return keypad ? 96 + (key - Qt::Key_0) : '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Clear: return 12;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Asterisk: return keypad ? 106 : 0;
    case Qt::Key_Plus: return keypad ? 107 : 187;
    case Qt::Key_Minus: return keypad ? 109 : 189;
    case Qt::Key_Period: return keypad ? 110 : 190;
    case Qt::Key_Slash: return keypad ? 111 : 191;
    case Qt::Key_NumLock: return 144;
    case Qt::Key_ScrollLock: return 145;
    case Qt::Key_Semicolon: return 186;
    case Qt::Key_Equal: return 187;
    case Qt::Key_Comma: return 188;
    case Qt::Key_QuoteLeft: return 192;
    case Qt::Key_BracketLeft: return 219;
    case Qt::Key_Backslash: return 220;
    case Qt::Key_BracketRight: return 221;
    case Qt::Key_Apostrophe: return 222;
    default: return 0;
    }
}

int ShiftStateOf(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers m = event->modifiers();
    int state = 0;
    if (m & Qt::ShiftModifier)
        state |= 1;
    if (m & Qt::ControlModifier)
        state |= 2;
    if (m & Qt::AltModifier)
        state |= 4;
    return state;
}

namespace {

// A box the user types into.
bool isTextBox(const QWidget* widget)
{
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)
        || qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

// The key is one that the focused text box edits its text with (select all, copy, cut, paste,
// undo, a typed character, ...): the box says so itself when asked whether it overrides a
// shortcut with the key. Return and the editing shortcuts are the box's in any case.
bool keptByTextBox(QWidget* focus, const QKeyEvent* key)
{
    if (!focus || !isTextBox(focus))
        return false;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        return true;
    // These are the box's whether or not it may be changed here (a box the window types into
    // itself, a read-only one): select all and copy are what the user meant, never a command.
    static constexpr QKeySequence::StandardKey editing[] = {QKeySequence::SelectAll, QKeySequence::Copy,
                                                            QKeySequence::Cut,       QKeySequence::Paste,
                                                            QKeySequence::Undo,      QKeySequence::Redo};
    if (std::any_of(std::begin(editing), std::end(editing), [key](QKeySequence::StandardKey k) { return key->matches(k); }))
        return true;
    QKeyEvent ask(QEvent::ShortcutOverride, key->key(), key->modifiers(), key->nativeScanCode(),
                  key->nativeVirtualKey(), key->nativeModifiers(), key->text(), key->isAutoRepeat(),
                  ushort(key->count()));
    ask.ignore();
    QCoreApplication::sendEvent(focus, &ask);
    return ask.isAccepted();
}

// A key press is delivered first to the focused widget and then, when it ignores the key, to
// its parents. The filter forwards it at its first delivery among the watched widgets only; a
// key that ran an editor command is used up there, so that no widget of the window acts on it
// and no later delivery (the command may have moved the focus) forwards it again.
class ShortcutForwarder : public QObject {
public:
    ShortcutForwarder(QWidget* window, const QList<QWidget*>& sources)
        : QObject(window), window_(window)
    {
        window->installEventFilter(this);
        for (QWidget* w : sources) {
            if (w && w != window) {
                sources_.append(w);
                w->installEventFilter(this);
            }
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        QWidget* focus = QApplication::focusWidget();
        if (watched != firstWatchedFrom(focus))
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // A key that edits the text of the box with the focus is the box's own: a command run
        // by it would take the focus away, and what the user types next would go elsewhere.
        if (keptByTextBox(focus, key))
            return false;
        const int code = KeyCodeOf(key);
        if (code == 0 || !ForwardKeyToEditor(Windows(), code, ShiftStateOf(key)))
            return false;
        key->accept();
        return true;
    }

private:
    // The first watched widget on the way from the focused widget up to the window: the one
    // that sees the key first.
    QObject* firstWatchedFrom(QWidget* focus) const
    {
        for (QWidget* w = focus; w; w = w->parentWidget()) {
            if (w == window_.data())
                return w;
            for (const QPointer<QWidget>& s : sources_) {
                if (s.data() == w)
                    return w;
            }
        }
        return window_.data();
    }

    QPointer<QWidget> window_;
    QList<QPointer<QWidget>> sources_;
};

// The menu bar takes the Alt+letter of every menu it holds, shown or hidden, and opens a hidden
// one where nothing shows while the bar keeps the keyboard. A letter that only hidden menus carry
// does nothing here, and the keyboard stays with the widget that has the focus.
class HiddenMenuKeyFilter : public QObject {
public:
    explicit HiddenMenuKeyFilter(QMenuBar* bar)
        : QObject(bar), bar_(bar)
    {
        bar->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != bar_ || event->type() != QEvent::Shortcut)
            return false;
        const QKeySequence key = static_cast<QShortcutEvent*>(event)->key();
        bool hidden = false;
        for (QAction* action : bar_->actions()) {
            if (QKeySequence::mnemonic(action->text()) != key)
                continue;
            if (action->isVisible())
                return false;
            hidden = true;
        }
        return hidden;
    }

private:
    QMenuBar* bar_;
};

} // namespace

void KeepHiddenMenusFromKeys(QMenuBar* bar)
{
    if (bar)
        new HiddenMenuKeyFilter(bar);
}

void ForwardShortcutKeys(QWidget* window, const QList<QWidget*>& sources)
{
    if (window)
        new ShortcutForwarder(window, sources);
}

} // namespace morva
