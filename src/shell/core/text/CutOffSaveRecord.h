#pragma once
// The record of saves in place under way ("CutOffSaves.list" in the per-user data folder): a line
// for each, with the file's device, inode, the kept texts' number and the file's path, written
// before anything of the save is made (a save stops when it cannot be written) and removed when
// the save ends whole. A save that a killed run cut off keeps its line until the user's answer to
// it has been carried out; the answer marks the line settled before the kept texts go, so that a
// run killed while they go leaves nothing to ask again. The line proves the kept texts of its
// number the program's own, and finds them from any folder the file is opened in (where the line's
// folder was renamed or moved, the folder scan finds them, and the line proves them there); what is
// done with them is decided by the files themselves.
#include <QList>
#include <QString>

#include <functional>

namespace morva {

struct CutOffSaveEntry {
    quint64 device = 0;
    quint64 inode = 0;
    int number = 0;
    QString path;          // the file's path when it was saved (after links)
    bool settled = false;  // the answer has been carried out; its kept texts go

    bool SameSave(const CutOffSaveEntry& other) const
    {
        return device == other.device && inode == other.inode && number == other.number && path == other.path;
    }
};

// The record as it is now (empty when there is none or it cannot be read).
QList<CutOffSaveEntry> ReadCutOffSaveRecord();

// A save under way: its line (replacing any settled one of the same save); 0 or the errno.
int RecordCutOffSave(const QString& file, quint64 device, quint64 inode, int number);
// The answer to a cut-off save carried out: its line marked settled (added where the record had
// none); 0 or the errno.
int SettleCutOffSaveEntry(const CutOffSaveEntry& entry);
// The save's line goes, whatever its state.
void ForgetCutOffSave(const QString& file, quint64 device, quint64 inode, int number);
// The lines for which `stale` answers true go.
void ForgetCutOffSavesIf(const std::function<bool(const CutOffSaveEntry&)>& stale);
// Of the lines for which `of` answers true, all but the latest `most` go.
void KeepLatestCutOffSavesOf(qsizetype most, const std::function<bool(const CutOffSaveEntry&)>& of);

// The record's path, for a box that says it could not be written.
QString CutOffSavesRecordPath();

} // namespace morva
