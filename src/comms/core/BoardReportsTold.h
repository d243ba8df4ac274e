#pragma once
// What the boxes a board raises have told while the link stays up. A board whose record changes
// at every poll (a loose cable, a failing board) is identified again at each change, and may
// report one error at address after address, or a dialect this program does not know each time:
// a box at every identification would come for as long as the link is up. So a report already
// told is not told again, and of one kind (an error, whatever its address) two reports are told:
// the second with the count, then the rest of that kind only while the link forgets them (it
// drops, or the board clears its error). Another kind is told as before. What is kept is bounded:
// per kind the two reports told; the kinds are what a few bytes of the board's record can say.
#include <QHash>
#include <QString>
#include <QStringList>

namespace morva {

class BoardReportsTold {
public:
    // The reports of one kind told while the link stays up; the last of them says so.
    static constexpr int ToldOfAKind = 2;

    // Whether a report is to be shown, and of how many of its kind it is the last.
    struct Telling {
        bool show = false;
        // The reports of its kind told, this one included, and the names they gave, in turn.
        int told = 0;
        QStringList names;
        // The last that is told of its kind: its box says that no more of them are shown.
        bool Last() const { return told == ToldOfAKind; }
    };

    // A report of a kind (an error's description) naming what the board gave (its address): told
    // unless it was told already or its kind has been told ToldOfAKind times.
    Telling Tell(const QString& kind, const QString& report, const QString& name);
    // Forgotten: the next report of every kind is told again.
    void clear() { kinds_.clear(); }
    bool isEmpty() const { return kinds_.isEmpty(); }
    // What is kept: the kinds, and the reports told over all of them.
    qsizetype KindsKept() const { return kinds_.size(); }
    qsizetype size() const;
    // Reports of a kind not shown because its kind was told ToldOfAKind times.
    qint64 NotShown(const QString& kind) const;

private:
    struct Kind {
        QStringList reports;
        QStringList names;
        qint64 notShown = 0;
    };
    QHash<QString, Kind> kinds_;
};

} // namespace morva
