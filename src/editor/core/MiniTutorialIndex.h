#pragma once
// The mini-tutorial index "MiniTute.ndx" in the program folder: comma-separated fields read two
// at a time, a script file (relative to the program folder) and the caption of its menu item.
// One pair per line is the usual layout; a line end also ends a field, a field may be enclosed
// in double quotes (and then hold commas), and blanks around an unquoted field are not part of it.
//   intro.txt, Intro (Quick tour)
//   "tutes\timers.txt", "Timers, and how to use them"
#include <QList>
#include <QString>
#include <QStringList>

namespace morva {

struct TutorialEntry {
    QString Caption;
    QString ScriptPath; // the program folder and the file name
};

struct TutorialIndex {
    bool Opened = false;          // the index could be read
    bool Available = false;       // the index could be read and was not empty
    QList<TutorialEntry> Entries; // the usable pairs, in the order of the index
    QString Refusal;              // why the index was not read (not an ordinary file, too large)
};

inline const QString TutorialIndexName = QStringLiteral("MiniTute.ndx");

// The fields of the index text, in order. *complete is false when the text ends in the middle of
// a quoted field.
QStringList ReadIndexFields(const QString& text, bool* complete = nullptr);

// Reads the index of the folder. A pair is usable when both fields read, neither is blank and the
// script file exists; other pairs are passed over without a word.
TutorialIndex ReadTutorialIndex(const QString& folder);

} // namespace morva
