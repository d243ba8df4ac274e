#pragma once
// Boxes raised by what a board sends. A board may ask for the same box again and again, far
// faster than anyone answers it, and what it sent while a box was up is handled only once the
// box is closed: shown one by one, such boxes would keep coming long after the board stopped.
// So a box is shown once while it is up, and the same box asked again before the program is idle
// again after it closed (the requests that arrived meanwhile) is only counted; the count is told
// then in one more box of the same title, itself counted over the same way. A box is the same
// when its title and its whole text are. A box that names something the board gave (a file, a
// value) is of one kind with every box of its title, whatever each names: the box that tells the
// count names the first few of them, so that no other name goes untold as a repeat of the first.
// Nothing is queued, so the boxes end soon after the board stops.
// What a port kept while a box was up may be worked through in slices between events: the
// program is idle again only once that is done, and until then the counts wait (RepeatsHold).
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

namespace morva {

// The most names that the box telling a count gives.
inline constexpr int MoreBoxesNamed = 5;

// The line added to the box that tells how many more were asked: with the names they gave (the
// first few, then "..." when there were more) when they were not all the shown box's own.
QString MoreBoxesLine(int more, const QStringList& names = {}, bool moreNames = false);

// Held by whoever works through kept input between events: while any holds, the counts of
// repeated boxes wait, and they are told soon after the last lets go.
class RepeatsHold {
public:
    RepeatsHold() = default;
    ~RepeatsHold() { Release(); }
    RepeatsHold(const RepeatsHold&) = delete;
    RepeatsHold& operator=(const RepeatsHold&) = delete;
    void Hold();
    void Release();
    // Whether anyone holds.
    static bool AnyHeld();

private:
    bool held_ = false;
};

class RepeatedBoxes {
public:
    // The box through the message-box service, unless the same box (title and text) is up or
    // has just closed: then it is counted and answered with its first button.
    int Show(const QString& text, int style, const QString& title);
    // A box that names what the board gave (name, as the text shows it): counted with any box
    // of its title that is up or has just closed, whatever that one names.
    int Show(const QString& text, int style, const QString& title, const QString& name);

private:
    struct Kind {
        QString text;
        QString title;
        int style = 0; // the first box's
        int more = 0;  // asked since the last box was shown, not yet told
        // Of those: the names given, the first few; whether there were more; whether any box
        // said other than the one shown.
        QStringList names;
        bool moreNames = false;
        bool otherText = false;
    };
    int show(const QString& kind, const QString& text, int style, const QString& title, const QString* name);
    // What was counted since the last of these boxes, told in one more box, until none was.
    void tell(const QString& key);

    QHash<QString, Kind> kinds_;
    // The telling waits for the event loop; it goes with the boxes.
    QObject context_;
};

} // namespace morva
