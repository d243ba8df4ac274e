#pragma once
// What an editor window knows about its document apart from the text: the dialect, the board
// image and its stale marks, the flags that tell the system's own changes from the user's, the
// tutorial lock, the changed-since-save mark, the file it reads and writes, and whether it is a
// build's merged program not saved yet. The window's caption is for display only: every read and
// write goes through Path.
#include <QByteArray>
#include <QString>

namespace morva {

struct DocumentFields {
    int DocumentDialect = 0;        // the document's dialect; made current on activation
    bool ImageStale = false;        // the text changed since the last translation
    bool ImageUnwritten = false;    // a translation made the image after the image file was written
    bool ContextStale = false;      // the text changed since the simulation context was built
    bool TogglingBreakpoint = false; // a breakpoint mark is being set or cleared
    bool BackingUp = false;         // the auto-backup is writing the text
    QByteArray BoardImage;          // the translated program
    int ImageDialect = 0;           // the dialect BoardImage was translated with
    int ImageReserved = 0;          // the reserved trailer byte of the image file read last
    QString NoClose;                // "T": a mini tutorial's file, the user may not close it
    QString ChangedSinceSave;       // "T": edited since the last save
    QString Path;                   // the file of the document; empty while never saved
    bool MergedUnsaved = false;     // a build's merged program: its first save over a file asks
};

// Only the exact text "T" counts as set.
inline bool FlagSet(const QString& label) { return label == QLatin1String("T"); }

// The caption without a leading "*".
QString WithoutStar(const QString& caption);
// True when the caption, without a leading "*", begins with "untitled" in any mix of case.
bool IsUntitledCaption(const QString& caption);
// "Untitled:" and the slot number.
QString UntitledCaption(int slot);
// The caption of a window holding a file: its path in upper case.
QString CaptionForPath(const QString& path);

// A document that was never saved (or was handed back to the user untitled) has no file.
bool IsUntitledDocument(const DocumentFields& fields, const QString& caption);

// The editor control's change event. `caption` gets or loses its "*" as the modified flag says;
// an edit (modified, not during a backup) marks the image, the context and the save state
// stale unless a breakpoint mark is being toggled, and consumes the flag. Returns the modified
// flag the control keeps.
bool ApplyChangeEvent(DocumentFields& fields, QString& caption, bool modified);

} // namespace morva
