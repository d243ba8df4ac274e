#pragma once
// The editor's keys pressed in a tool window that passes them on, counted where they arrive: the
// current editor window that the tests register counts the commands its keys select.
#include "shell/core/windows/WindowRegistry.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QStringList>
#include <Qt>

class QWidget;

namespace morva::test {

struct ForwardedKey {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int code;  // as the editor's table reads it
    int shift;
    QString Name() const;
};

// Every key of the editor's forwarded-key table, as the user presses it.
QList<ForwardedKey> ForwardedKeys();

// The current editor window: counts the commands its keys select. Like the real one, a command
// takes the focus away from the tool window (to `elsewhere`: a box it shows, the editor it
// brings forward). Registered as document 1 and made current for as long as it lives.
class CountingEditor : public CallFormTarget {
public:
    explicit CountingEditor(QWidget* elsewhere);
    ~CountingEditor() override;
    CountingEditor(const CountingEditor&) = delete;
    CountingEditor& operator=(const CountingEditor&) = delete;
    int CallForm(int code, CallArgs& args) override;
    QMap<QPair<int, int>, int> runs; // by key code and shift state

private:
    QWidget* elsewhere_;
};

// Presses each key of the table with the focus on the window itself and on each control in it
// that takes the focus (but those named in `keeping`, which keep their keys by design), and
// expects each to run its command once: exactly once for a function key or at the window
// itself, at most once for a Ctrl+letter, which a text box that does not pass keys on may keep
// as its own. Returns the number of presses made, and adds those whose Ctrl+letter a control
// kept to `kept`.
int ExpectEachKeyRunsOnce(QWidget* window, const char* name, CountingEditor& editor,
                          const QStringList& keeping = {}, int* kept = nullptr);

} // namespace morva::test
