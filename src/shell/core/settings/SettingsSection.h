#pragma once
// One section of the settings file as a value: the reader that an owner's LoadSettings takes its
// lines from, and the writer that its SaveSettings fills. A section's lines are numbered from 1
// and end at the first empty entry; the first six are the window's placement lines
// (WindowPlacement.h), the rest its owner's keys.
#include "shell/core/windows/CallArgs.h"

#include <QList>
#include <QString>
#include <functional>

namespace morva {

class SettingsReader {
public:
    SettingsReader() = default;
    explicit SettingsReader(CallArgs lines) : lines_(std::move(lines)) {}

    // The lines as read, with "DONE" where a placement line was applied.
    const CallArgs& Lines() const { return lines_; }
    QString Line(int index) const { return lines_.at(index); }

    // The line the next reader starts at: the first line the placement lines left, where they
    // stopped.
    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }

    // A reader took the line (a placement line applied, a key its owner knows): the line goes
    // back into the file, as it was or as the owner's value now. A line that no reader took is
    // lost at the next write.
    void MarkUsed(int index);
    bool Used(int index) const { return used_.value(index); }
    // A placement line applied: it becomes "DONE", is used and passed over.
    void MarkDone(int index);
    // The placement lines dealt with the line (applied it, or told it as bad): the owner's own
    // reader passes over it.
    void PassOver(int index);
    bool PassedOver(int index) const { return passed_.value(index); }

    // Reads the rest of the section, from Index() to the first empty entry, where the index is
    // left. A line passed over, and one whose key is "DONE", is skipped; every other line goes to
    // read with its key. A line that read knows (it returns true) is marked used; one it does not
    // know becomes the invalid item. A key that read has taken once already is a line too many:
    // it becomes the invalid item and is not read, so the first stands.
    void ReadRest(const std::function<bool(const QString& key, const QString& line)>& read);

    // The last line of the section that its owner did not know or whose value it refused; the
    // file reports the last of the whole file once it is read.
    const QString& InvalidItem() const { return invalidItem_; }
    void SetInvalidItem(const QString& line) { invalidItem_ = line; }

private:
    CallArgs lines_;
    int index_ = 1;
    QList<bool> used_;
    QList<bool> passed_;
    QString invalidItem_;
};

class SettingsWriter {
public:
    // The line at Index() becomes key=value, or the text; the index moves on by one.
    void Add(const QString& key, const QString& value) { AddLine(key + u'=' + value); }
    void Add(const QString& key, qint64 value) { Add(key, QString::number(value)); }
    void Add(const QString& key, int value) { Add(key, qint64(value)); }
    void Add(const QString& key, const char* value) { Add(key, QString::fromUtf8(value)); }
    void AddLine(const QString& line) { lines_[index_++] = line; }

    int Index() const { return index_; }
    // The lines written, numbered from 1; the section is the lines before the first empty one.
    const CallArgs& Lines() const { return lines_; }
    QStringList Written() const;

private:
    CallArgs lines_;
    int index_ = 1;
};

// The owner of a section: a model, or a window's entry while the window is not made.
class SettingsOwner {
public:
    virtual ~SettingsOwner() = default;
    virtual void LoadSettings(SettingsReader& section) = 0;
    virtual void SaveSettings(SettingsWriter& section) = 0;
};

// Requests 1 and 2 of a window's request entry, where a window answers them: the section's lines
// are the arguments. Loading leaves the lines as the reader has them ("DONE" for each placement
// line applied).
void LoadSettingsRequest(SettingsOwner& owner, CallArgs& args);
void SaveSettingsRequest(SettingsOwner& owner, CallArgs& args);
void LoadSettingsRequest(const std::function<void(SettingsReader&)>& load, CallArgs& args);
void SaveSettingsRequest(const std::function<void(SettingsWriter&)>& save, CallArgs& args);

// The text before the first "="; "BAD" when there is none or the line starts with it.
QString IniKey(const QString& line);
// The text after the first "="; "BAD" when there is none or the line starts with it.
QString IniValue(const QString& line);
// The leading number after the first "=" (of the whole line without one), rounded halves to
// even; 0 when it is no number. A number beyond the range of a long gives the nearer end of the
// range, so that a window's own limits apply to it.
qint32 IniNumber(const QString& line);

// A line of the file as a box shows it: LineForBox (its first 200 characters, and "..." when
// there are more).
QString IniLineForBox(const QString& line);

} // namespace morva
